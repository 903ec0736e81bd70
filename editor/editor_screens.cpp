// The editor's screens, with their exact texts and colours.
#include "editor/editor_screens.h"

#include <string>

#include "lib/console.h"
#include "lib/numbers.h"
#include "platform/terminal.h"
#include "platform/version.h"

namespace {

// The letterings are drawn with '#' for a full block, '^' for an upper half
// block and '_' for a lower half block, turned into CP437 when written.
constexpr const char* kNameLettering[3] = {
    "                   #   #  #  _^^^  #  #     _^^_  #^^_  #_ #",
    "                    # #   #  # ^#  #  #     #  #  #^#   # ^#",
    "                     #    #  ^__^  #  #___  ^__^  #  #  #  #",
};
// One colour per row of kNameLettering, matched by index, so a row added there needs a colour here
// and a higher loop bound in ShowEditorBanner.
constexpr int kNameColours[3] = {1, 5, 13};

constexpr const char* kEditorLettering[4] = {
    "                        #^^^  #^^_  #  ^^#^^  _^^_  #^^_",
    "                        #__   #  #  #    #    #  #  #__^",
    "                        #     #  #  #    #    #  #  # ^_",
    "                        #___  #__^  #    #    ^__^  #  #",
};
// Runs the other way from kNameColours: the name goes 1, 5, 13 downwards and this lettering comes
// back 13, 5, 1 after its first row in 15.
constexpr int kEditorColours[4] = {15, 13, 5, 1};

// Swaps one byte for one byte, so the columns of the drawings stay aligned: "#_ ^" becomes DB DC
// 20 DF. No replacement byte is itself a drawing character, so the successive tests cannot change
// a character twice.
std::string Blocks(const char* drawing) {
  std::string line;
  for (const char* p = drawing; *p != '\0'; ++p) {
    char c = *p;
    if (c == '#') c = '\xDB';
    if (c == '^') c = '\xDF';
    if (c == '_') c = '\xDC';
    line.push_back(c);
  }
  return line;
}

// Leaves the line open; the caller writes the value behind it and ends the line.
void ShowChoice(const char* label, const char* field) {
  ClassWrite(label, 13);
  ClassWrite(field, 10);
}

// Only exactly 1 counts as yes: 0 and 2 to 255 all give "No".
const char* YesNo(uint8_t flag) { return flag == 1 ? "Yes" : "No"; }

}  // namespace

void ShowEditorBanner() {
  ConClearScreen();
  for (int i = 0; i < 3; ++i) {
    ColorWriteLn(Blocks(kNameLettering[i]), kNameColours[i]);
  }
  for (int i = 0; i < 4; ++i) {
    ColorWriteLn(Blocks(kEditorLettering[i]), kEditorColours[i]);
  }
  ConEndLine();
  ClassWriteLn(
      std::string("               Vigilorn Editor Version ") + kProgramVersion,
      10);
  ConEndLine();
}

void ShowNotFoundScreen() {
  ConClearScreen();
  ClassWriteLn(
      "VGLEdit Was Unable To Find \"VIGILORN.DAT.\"  This Means One Of The "
      "Following: ",
      12);
  ConEndLine();
  BandWriteLn("You're Not In Your Vigilorn Directory ", 11);
  ClassWriteLn("      (This MUST Be Run From Your Vigilorn Directory!),", 13);
  BandWriteLn("You Haven't Run Vigilorn At All, Yet,", 12);
  BandWriteLn("Or, You Have Previously Deleted All The Entries, With VGLEdit.",
              9);
  ConEndLine();
  WaitForEnter(true);
}

void ShowNoEntriesMessage() {
  BandWriteLn(
      "There Are No Players That Are Currently Being Warned Or Penalized!", 13);
  ConEndLine();
  WaitForEnter(true);
}

// Takes the fields from state.Entry but the choices from the indexes, so the record at
// CurrentIndex must have been read first. FindLastVisible alone does not ensure this: when it
// steps down from 1 to 0, Entry still holds record 1.
void ShowEntry(const EditorState& state) {
  const auto& bytes = state.Entry.Bytes;
  ShowChoice("<A> ", "Player's Name: ");
  CodeWrite(GetText(bytes, kWarnName), 12);
  ConEndLine();
  ConEndLine();
  ShowChoice("<B> ", "Player's Real Name: ");
  ClassWriteLn(GetText(bytes, kWarnRealName), 12);
  ShowChoice("<C> ", "Days Before Being Penalized: ");
  ColorWriteLn(IntToStr(GetInt16(bytes, kDaysLeft)), 12);
  ShowChoice("<D> ", "Has Attempted To Kill The Dragon? ");
  ClassWriteLn(YesNo(GetInt8(bytes, kTriedDragon)), 12);
  ShowChoice("<E> ", "Has Already Received A 7-Day Grace Period? ");
  ClassWriteLn(YesNo(GetInt8(bytes, kGraceGiven)), 12);
  // With FirstVisible 2 and LastVisible 5, entry 2 offers only Advance, entry 5 only Decline, and
  // 3 or 4 both; a single shown entry offers neither.
  if (state.CurrentIndex < state.LastVisible) {
    HexCodeWrite("@X0F> @X0CAdvance@X0F, ");
  }
  if (state.CurrentIndex > state.FirstVisible) {
    HexCodeWrite("@X0F< @X0CDecline@X0F, ");
  }
  HexCodeWriteLn(
      "@X0F<@X0DX@X0F> @X0CDelete From @X0AVGL@X0F, @X0F<@X0DESC@X0F> "
      "@X0Cto EXIT");
  ConEndLine();
  HexCodeWrite("@X0BWhich @X0F: ");
}
