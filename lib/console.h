// The coloured screen writers: one-colour, class, band and colour-code
// writers, the Enter prompt and centring. Writers set colours and write at
// the cursor; none restores the colour it found.
#pragma once

#include <string>
#include <string_view>

void ColorWrite(std::string_view text, int colour);
void ColorWriteLn(std::string_view text, int colour);
void ClassWrite(std::string_view text, int base);
void ClassWriteLn(std::string_view text, int base);
void LetterClassWrite(std::string_view text, int base);
void LetterClassWriteLn(std::string_view text, int base);
void DualClassWrite(std::string_view text, int letter, int sign);
void DualClassWriteLn(std::string_view text, int letter, int sign);
void BandWrite(std::string_view text, int colour);
void BandWriteLn(std::string_view text, int colour);
void CodeWrite(std::string_view text, int base);
void PipeWrite(std::string_view text);
void HexCodeWrite(std::string_view text);
void HexCodeWriteLn(std::string_view text);
// On a terminal smaller than 80 x 24: one line that says so, then a key.
void WarnIfTerminalTooSmall();
void EnterPrompt();
void WaitForEnter(bool clear);
std::string CenterText(std::string_view text);
