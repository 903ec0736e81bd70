// The console output as a console with text attributes but no escape
// sequences takes it (Windows without virtual-terminal processing, wine).
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/console_host.h"

namespace {

// The steps in a line each: "text:abc@0x07", "attr@0x1C", "clear@0x1C", ...
std::string Steps(std::string_view bytes, uint16_t attribute) {
  // Indexed by the numeric value of step.kind, so the order here has to follow the enumerators of
  // ConsoleStep::Kind.
  static const char* const kName[] = {"text", "attr", "clear", "home", "index"};
  std::string out;
  for (const ConsoleStep& step : ConsoleStepsFrom(bytes, attribute)) {
    // Room for the four hex digits a 16-bit value can take, and the terminating zero.
    char attr[8];
    std::snprintf(attr, sizeof attr, "%02X", step.attribute);
    out += kName[step.kind];
    // The text goes in raw, so a CR LF inside it shows up before the @.
    if (step.kind == ConsoleStep::kText) out += ":" + step.text;
    out += std::string("@") + attr + "\n";
  }
  return out;
}

}  // namespace

// One sequence gives one step however many parameters it has: from 0x0C, 44 gives 0x1C, then 5
// sets the top bit, and only 0x9C is reported.
TEST(ConsoleSteps, TheSequencesOfThePortablePartAsAttributes) {
  struct Case {
    const char* what;
    // ESC before D is spelled \033, because a hex escape would take the D as another digit.
    std::string bytes;
    // In force before the first byte; 91 on 0x19 keeps the high 0x10 and gives 0x1C.
    uint16_t attribute;
    std::string steps;
  } cases[] = {
      {"plain text keeps the attribute", "Vigilorn Setup Version 3.0", 0x1E,
       "text:Vigilorn Setup Version 3.0@1E\n"},
      {"the whole rendition behind a reset: light blue on black",
       "\x1b[0;94;40mabc", 0x07, "attr@09\ntext:abc@09\n"},
      {"a new foreground alone keeps the background", "\x1b[91md", 0x19,
       "attr@1C\ntext:d@1C\n"},
      {"background blue and blink", "\x1b[44;5me", 0x0C,
       "attr@9C\ntext:e@9C\n"},
      {"each ANSI colour is its PC colour",
       "\x1b[30m\x1b[31m\x1b[32m\x1b[33m\x1b[34m\x1b[35m\x1b[36m\x1b[37m", 0x00,
       "attr@00\nattr@04\nattr@02\nattr@06\nattr@01\nattr@05\nattr@03\n"
       "attr@07\n"},
      {"bright colours and backgrounds",
       "\x1b[90m\x1b[93m\x1b[97m\x1b[41m\x1b[46m\x1b[47m", 0x00,
       "attr@08\nattr@0E\nattr@0F\nattr@4F\nattr@3F\nattr@7F\n"},
      {"blink off", "\x1b[25m", 0x9C, "attr@1C\n"},
      {"clear in the attribute, then home", "\x1b[40m\x1b[2J\x1b[Hc", 0x1E,
       "attr@0E\nclear@0E\nhome@0E\ntext:c@0E\n"},
      {"a line feed in mid-line", "ab\033Dc\r\n", 0x07,
       "text:ab@07\nindex@07\ntext:c\r\n@07\n"},
      {"UTF-8 stays whole", "\xc2\xa5\x1b[92m\xe2\x86\x90", 0x07,
       "text:\xc2\xa5@07\nattr@0A\ntext:\xe2\x86\x90@0A\n"},
      {"a sequence cut short ends the bytes", "a\x1b[9", 0x07, "text:a@07\n"},
      {"the reset at the end", "z\x1b[0m", 0x4E, "text:z@4E\nattr@07\n"},
  };
  for (const Case& c : cases) {
    // Names the failing row; EXPECT_EQ then lets the later rows run.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Steps(c.bytes, c.attribute), c.steps);
  }
}
