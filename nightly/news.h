// LORD's daily news LOGNOW.TXT: a short story in the game's tone for every
// penalty digit that has one, written only where LORD runs its daily
// maintenance (MAINT.BAT present).
#pragma once

#include <string>
#include <string_view>

struct NightlyState;

// The story of a penalty digit ('1' to '9'), "" for the digits without one
// and for any other character. name is the warning entry's Name; she
// picks the female wording; and_flag is the mail's And flag as it stood
// before this digit's notice line.
std::string NewsStory(char digit, std::string_view name, bool she,
                      bool and_flag);

// Tests for MAINT.BAT in the LORD directory and, when it is there, opens or
// creates LOGNOW.TXT. The news is on while the file is open.
void OpenNews(NightlyState& night);

// The news header, the story wrapped at 71 columns, the news footer.
void WriteNewsStory(NightlyState& night, std::string_view story);

// Closes LOGNOW.TXT when it was opened.
void CloseNews(NightlyState& night);
