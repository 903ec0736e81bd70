// The run log's entries: an empty line, each line centred in 80 columns,
// the centred separator; nothing while the log is not open.
#include "nightly/run_log.h"

#include <gtest/gtest.h>

#include <string>

#include "nightly/nightly_state.h"
#include "platform/terminal.h"
#include "tests/seams.h"
#include "tests/test_support.h"

namespace {

TEST(RunLog, SeparatorAlternatesTheYenSignAndHyphens) {
  std::string expected;
  // Sixteen pairs make 32 characters and the single one added below makes 33, so the line begins
  // and ends with the same character.
  for (int i = 0; i < 16; ++i) expected += "\x9D-";
  EXPECT_EQ(LogSeparator(), expected + "\x9D");
}

TEST(RunLog, EntryLinesAreCentredIn80ColumnsAndCutToAText) {
  // The 33 characters of the separator get (80 - 33) / 2 = 23 blanks in front, the odd blank being
  // dropped.
  const std::string separator = std::string(23, ' ') + LogSeparator();
  struct Case {
    std::string line;
    // What the log must hold for line: "abc" gets (80 - 3) / 2 = 38 blanks, an empty line still
    // gets 40, and 300 characters are cut to 255 and get none.
    std::string written;
  } const cases[] = {
      {"abc", std::string(38, ' ') + "abc"},
      {"ab", std::string(39, ' ') + "ab"},
      {std::string(79, 'x'), std::string(79, 'x')},  // (80 - 79) / 2 is 0
      {std::string(78, 'y'), " " + std::string(78, 'y')},
      {std::string(80, 'z'), std::string(80, 'z')},
      {std::string(300, 'w'), std::string(255, 'w')},
      {"", std::string(40, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.size());
    // A fresh directory for each case, since the log is appended to and would still hold the case
    // before.
    ScopedTempDir dir;
    ScopedCurrentDir in_dir(dir.path());
    ConRecording rec;
    ScopedConsoleRecording recorded(&rec);
    RunLog log;
    NightPlan plan;
    // This entry is dropped rather than kept for the opening, so the contents compared below must
    // not show it.
    LogEntry(log, plan, {"before the log is open"});
    EXPECT_FALSE(PathExists(dir.File("VIGILORN.LOG")));
    WriteBytes(dir.File("VIGILORN.LOG"), "earlier\r\n");
    OpenRunLog(log);
    LogEntry(log, plan, {c.line, "two"});
    CloseRunLog(log);
    EXPECT_EQ(ReadBytes(dir.File("VIGILORN.LOG")),
              "earlier\r\n\r\n" + c.written + "\r\n" + std::string(38, ' ') +
                  "two\r\n" + separator + "\r\n");
    EXPECT_EQ(rec.text, "") << "nothing to tell";
  }
}

}  // namespace
