// A small program built from the library for the terminal harness's own
// tests: a few writers' output, a line input, the Enter prompt, and the codes
// of the keys typed until "q".
#include "lib/console.h"
#include "lib/input.h"
#include "lib/numbers.h"
#include "platform/errors.h"
#include "platform/program.h"
#include "platform/terminal.h"

static int ShowDemo() {
  ConSetBackground(0);
  ConSetTextColor(7);
  ConClearScreen();
  ClassWriteLn("Harness Demo 1.", 12);
  CodeWrite("Code: `2green`% white", 7);
  ConEndLine();
  ColorWrite("Yen: ", 14);
  ConWriteChar(0x9D);
  ColorWrite(" Box: ", 14);
  ConWrite("\xC9\xCD\xBB");
  ConEndLine();
  ConSetBackground(1);
  ColorWrite("White on blue", 15);
  ConSetBackground(0);
  ConSetTextColor(28);
  ConWrite(" blink");
  ConSetTextColor(7);
  ConEndLine();
  ColorWrite("Name: ", 10);
  std::string name = LineInput("", 20);
  ColorWriteLn("Typed: [" + name + "]", 11);
  WaitForEnter(false);
  ConEndLine();
  ColorWrite("Keys:", 13);
  ConSetTextColor(7);
  for (;;) {
    uint8_t key = ConReadKey();
    ConWrite(" " + IntToStr(key));
    if (key == 'q') break;
  }
  ConEndLine();
  ColorWriteLn("Bye.", 15);
  return 0;
}

int main(int argc, char** argv) {
  StartProgram(argc, argv, "harness_demo",
               "harness_demo: shows a few coloured lines, reads a name, waits "
               "for Enter,\nthen shows the codes of the keys typed until q.\n");
  return RunToEnd(ShowDemo);
}
