// Tests of the paragraph writer: the lines it writes and its failures.
#include "lib/paragraph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/test_support.h"

namespace {

// Runs WriteWrapped on text files in a temporary directory and compares the bytes read back, so
// indents and line ends count as well as the words. The second test gives it files that cannot be
// written and expects the error number to come back.
TEST(Paragraph, WriteWrappedIndentsAndWrapsAtSpaces) {
  // In the width 4 case, "aaa  bbb" breaks at its first space and leaves " bbb". That rest is
  // exactly 4 long, and its space at index 0 makes a line with nothing but the indent before "bbb"
  // follows.
  struct {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } const cases[] = {
      {"aaa bbb ccc ddd", 10, {"  aaa bbb", "  ccc ddd"}},
      {"", 71, {"  "}},
      {"short", 71, {"  short"}},
      {"abcd ", 5, {"  abcd "}},  // width long, ending in a space: whole
      {"ab cd", 5, {"  ab", "  cd"}},
      {"The quick brown fox jumps over the lazy dog",
       20,
       {"  The quick brown fox", "  jumps over the lazy", "  dog"}},
      {"aaa  bbb", 4, {"  aaa", "  ", "  bbb"}},
      // Words without a space within the width are broken, never lost.
      {"abcdefghijkl", 5, {"  abcde", "  fghij", "  kl"}},
      {"abcdefghij", 5, {"  abcde", "  fghij"}},
      {"ab abcdefghij", 5, {"  ab", "  abcde", "  fghij"}},
      {"abcde", 5, {"  abcde"}},
  };
  ScopedTempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextFile file;
    ASSERT_EQ(TextOpen(file, dir.path() + "\\NEWS.TXT", TextMode::kCreate), 0);
    EXPECT_EQ(WriteWrapped(file, c.text, c.width), 0);
    ASSERT_EQ(TextClose(file), 0);
    EXPECT_EQ(ReadBytes(dir.File("NEWS.TXT")), DosLines(c.lines));
  }
}

// At width 5 this text needs three lines, so the error comes from a write inside the wrapping loop
// and not from the last line.
TEST(Paragraph, WriteWrappedReportsTheFirstFailedWrite) {
  TextFile closed;  // never opened
  EXPECT_EQ(WriteWrapped(closed, "aaa bbb ccc", 5), kDosFileNotOpen);
  ScopedTempDir dir;
  WriteBytes(dir.File("NEWS.TXT"), "old\r\n");
  TextFile input;
  ASSERT_EQ(TextOpen(input, dir.path() + "\\NEWS.TXT", TextMode::kRead), 0);
  EXPECT_EQ(WriteWrapped(input, "aaa bbb ccc", 5), kDosNotOpenForOutput);
  TextClose(input);
  // A refused write must leave the file's earlier contents alone.
  EXPECT_EQ(ReadBytes(dir.File("NEWS.TXT")), "old\r\n");
}

}  // namespace
