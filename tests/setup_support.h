// Shared by the setup program's tests: a fixture that runs each test in a
// fresh directory with empty settings and a recorded console, LORD's
// directory as C:\LORD, and checks of the recorded bytes and their colours.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal.h"
#include "setup/config_settings.h"
#include "setup/questions.h"
#include "tests/console_capture.h"
#include "tests/seams.h"
#include "tests/test_support.h"

// One piece of a screen: a text as one writer shows it, and whether the
// writer ends the line (the Ln variants, and blank lines).
enum class Writer {
  kColor,  // one colour
  kClass,  // lower case colour - 8, capitals and digits colour, signs white
  kBand,   // five bands
  kTag,    // the menu tag "<X> ": signs 10, letter 13, blank 10
  kPlain,  // colour not checked (blank lines, the Enter prompt)
};
struct Piece {
  Writer writer;
  std::string text;
  int colour;
  bool line_end;
};
inline Piece Color(std::string text, int c) {
  return {Writer::kColor, std::move(text), c, false};
}
inline Piece ColorLn(std::string text, int c) {
  return {Writer::kColor, std::move(text), c, true};
}
inline Piece Class(std::string text, int c) {
  return {Writer::kClass, std::move(text), c, false};
}
inline Piece ClassLn(std::string text, int c) {
  return {Writer::kClass, std::move(text), c, true};
}
inline Piece BandLn(std::string text, int c) {
  return {Writer::kBand, std::move(text), c, true};
}
inline Piece Tag(char letter) {
  return {Writer::kTag, std::string("<") + letter + "> ", 0, false};
}
inline Piece Blank() { return {Writer::kPlain, "", 0, true}; }
inline Piece Plain(std::string text) {
  return {Writer::kPlain, std::move(text), 0, false};
}
// The Enter prompt of WaitForEnter, as it reads.
inline Piece EnterPromptPiece() { return Plain("< EnTeR > "); }

class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_ = ConfigSettings{};
    Script("");
    ConSetBackground(0);
    ConSetTextColor(7);
  }

  // A fresh recording that hands out keys.
  void Script(const std::string& keys) {
    rec_ = ConRecording();
    rec_.keys = keys;
    at_ = 0;
  }

  // LORD's directory C:\LORD, the folder "C:/LORD" of the test directory,
  // with its PLAYER.DAT (a LORD without one is told on every screen).
  static constexpr const char* kLord = "C:\\LORD";
  std::string LordFile(const std::string& name) const {
    return dir_.File("C:/LORD/" + name);
  }
  void MakeLord() {
    MakeDir(dir_.File("C:"));
    MakeDir(dir_.File("C:/LORD"));
    WriteBytes(LordFile("PLAYER.DAT"), "");
  }
  // A LORD of 3.55 or later: it has a MAINT.BAT.
  void MakeLordWithMaint(const std::string& bytes = "@ECHO OFF\r\n") {
    MakeLord();
    WriteBytes(LordFile("MAINT.BAT"), bytes);
  }

  // Finds text in the recording after the last text found, so a test can
  // follow the screens in order. Gives its position, or npos (and fails).
  size_t Next(std::string_view text) {
    size_t pos = rec_.text.find(text, at_);
    EXPECT_NE(pos, std::string::npos) << "not shown (in order): " << text;
    if (pos != std::string::npos) at_ = pos + text.size();
    return pos;
  }
  // Whether text is shown anywhere after the last text found.
  bool ShownLater(std::string_view text) const {
    return rec_.text.find(text, at_) != std::string::npos;
  }

  // Every byte of text at pos in one colour.
  void ExpectColour(size_t pos, std::string_view text, int colour) const {
    for (size_t i = 0; i < text.size(); ++i) {
      ASSERT_LT(pos + i, rec_.attrs.size());
      EXPECT_EQ(rec_.attrs[pos + i], AttrOf(colour))
          << "character " << i << " of \"" << text << "\"";
    }
  }
  // Colours of a class-written text: lower case base - 8, capitals and
  // digits base, punctuation white, anything else the colour before it.
  void ExpectClassColours(size_t pos, std::string_view text, int base) const {
    static const std::string kPunctuation =
        "`\"'<>,.][:;\\/?=-_+!@#$%^&*()\x9d";
    for (size_t i = 0; i < text.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      char want;
      if (c >= 'a' && c <= 'z') {
        want = AttrOf(base - 8);
      } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        want = AttrOf(base);
      } else if (kPunctuation.find(static_cast<char>(c)) != std::string::npos) {
        want = AttrOf(15);
      } else {
        if (pos + i == 0) continue;
        want = rec_.attrs[pos + i - 1];
      }
      ASSERT_LT(pos + i, rec_.attrs.size());
      EXPECT_EQ(rec_.attrs[pos + i], want)
          << "character " << i << " of \"" << text << "\"";
    }
  }
  // Colours of a band-written text: five bands dim, bright, white, bright,
  // dim; the remainder goes to the last.
  void ExpectBandColours(size_t pos, std::string_view text, int colour) const {
    size_t n = text.size() / 5;
    for (size_t i = 0; i < text.size(); ++i) {
      size_t band = n == 0 ? 4 : std::min<size_t>(i / n, 4);
      int want = band == 2                  ? 15
                 : (band == 1 || band == 3) ? colour
                                            : colour - 8;
      EXPECT_EQ(rec_.attrs[pos + i], AttrOf(want))
          << "character " << i << " of \"" << text << "\"";
    }
  }

  // The pieces shown one after the other from pos, text and colours; gives
  // the position after them.
  size_t ExpectPieces(size_t pos, const std::vector<Piece>& pieces) {
    for (const Piece& p : pieces) {
      std::string want = p.text + (p.line_end ? "\r\n" : "");
      EXPECT_EQ(rec_.text.substr(pos, want.size()), want);
      if (rec_.text.compare(pos, want.size(), want) != 0) return pos;
      switch (p.writer) {
        case Writer::kColor:
          ExpectColour(pos, p.text, p.colour);
          break;
        case Writer::kClass:
          ExpectClassColours(pos, p.text, p.colour);
          break;
        case Writer::kBand:
          ExpectBandColours(pos, p.text, p.colour);
          break;
        case Writer::kTag:
          ExpectColour(pos, "<", 10);
          ExpectColour(pos + 1, "X", 13);
          ExpectColour(pos + 2, "> ", 10);
          break;
        case Writer::kPlain:
          break;
      }
      pos += want.size();
    }
    return pos;
  }

  // What ShowSetupTitle writes, recorded apart.
  std::string TitleText() {
    ConRecording title;
    ScopedConsoleRecording recording(&title);
    ShowSetupTitle();
    return title.text;
  }

  // The nine selections as one character each: the first character, or
  // "-" for an empty selection.
  std::string Selections() {
    std::string shown;
    for (int n = 1; n <= kPenaltySelections; ++n) {
      const std::string& s = PenaltySelection(settings_, n);
      shown += s.empty() ? '-' : s[0];
    }
    return shown;
  }
  void SetSelections(const std::string& shown) {
    for (int n = 1; n <= kPenaltySelections; ++n) {
      char c = shown[static_cast<size_t>(n - 1)];
      PenaltySelection(settings_, n) = c == '-' ? "" : std::string(1, c);
    }
  }

  ConfigSettings settings_;  // the record every screen reads and changes
  ScopedTempDir dir_;
  ScopedCurrentDir in_dir_{dir_.path()};
  ConRecording rec_;
  ScopedConsoleRecording recording_{&rec_};
  size_t at_ = 0;
};
