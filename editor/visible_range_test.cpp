// The hidden-entry rule and the searches for the first and last shown entry.
#include "editor/visible_range.h"

#include <gtest/gtest.h>

#include "editor/warn_list_file.h"
#include "tests/editor_support.h"
#include "tests/test_support.h"

namespace {

// Checks which entries count as hidden, then runs both searches on real list files. The rule is
// tested on entries in memory. For the searches, Layout turns a string of letters into entries,
// and the fixture's Open writes them as VIGILORN.DAT in a temporary directory and opens that. Each
// round sets the start index by hand, searches, and closes the list before the next round writes
// the file again.
TEST(HiddenEntry, NameExactlyXOrDaysLeftEightOrMore) {
  // "x", "X " and "XX" pin the exact match on the name, 7 and 8 the limit on the days. The last
  // case is hidden by its name alone, since -3 days would be shown.
  struct Case {
    std::string name;
    int16_t days_left;
    bool hidden;
  } cases[] = {
      {"X", 5, true},     {"x", 5, false},        {"X ", 5, false},
      {"XX", 5, false},   {"", 5, false},         {"Bob", 7, false},
      {"Bob", 8, true},   {"Bob", 32767, true},   {"Bob", 0, false},
      {"Bob", -1, false}, {"Bob", -32768, false}, {"X", -3, true},
  };
  for (const Case& c : cases) {
    TestEntry test_entry = Shown(c.name);
    test_entry.days_left = c.days_left;
    std::string bytes = EntryBytes(test_entry, EntryPattern());
    WarnEntry entry;
    std::copy(bytes.begin(), bytes.end(), entry.Bytes.begin());
    EXPECT_EQ(IsHiddenEntry(entry), c.hidden)
        << "name '" << c.name << "' days " << c.days_left;
  }
}

// One letter per entry: 's' shown, 'x' named X, '8' DaysLeft 8, '-' DaysLeft
// -2 (shown).
std::vector<TestEntry> Layout(const std::string& letters) {
  std::vector<TestEntry> entries;
  for (char c : letters) {
    // Each letter starts as a shown entry, which the tests below then change; 's' matches none of
    // them and stays as it is.
    TestEntry entry = Shown("P");
    if (c == 'x') entry = NamedX();
    if (c == '8') entry.days_left = 8;
    if (c == '-') entry.days_left = -2;
    entries.push_back(entry);
  }
  return entries;
}

class VisibleRange : public ::testing::Test {
 protected:
  // The list is opened by its bare name, so the fixture must already have made the temporary
  // directory current. The state comes back with the file open, and the caller closes it.
  EditorState Open(const std::string& letters) {
    WriteBytes(dir_.File("VIGILORN.DAT"), ListBytes(Layout(letters)));
    EditorState state;
    OpenWarnList(state);
    return state;
  }

  // Declared before in_dir_, which needs its path. Members are destroyed in reverse order, so
  // in_dir_ is gone before the directory it points to.
  ScopedTempDir dir_;
  ScopedCurrentDir in_dir_{dir_.path()};
};

TEST_F(VisibleRange, FindFirstVisibleStopsAtTheFirstShownEntry) {
  // "8xs8" from 0 passes entries 0 and 1 and stops at 2. "ssx" from 2 runs off the end and gives
  // 3, the entry count. "s8s" starts at the count, so nothing is read.
  struct Case {
    std::string letters;
    int start;
    int first;  // FirstVisible after the search
  } cases[] = {
      {"", 0, 0},    {"s", 0, 0},    {"x", 0, 1},    {"8", 0, 1},
      {"xs", 0, 1},  {"8xs8", 0, 2}, {"xx8", 0, 3},  {"sxs", 1, 2},
      {"ssx", 2, 3}, {"-", 0, 0},    {"x8-s", 0, 2}, {"s8s", 3, 3},
  };
  for (const Case& c : cases) {
    EditorState state = Open(c.letters);
    state.FirstVisible = c.start;
    // An index outside every list here: still finding it afterwards shows that this search, unlike
    // FindLastVisible, leaves CurrentIndex alone.
    state.CurrentIndex = 77;
    FindFirstVisible(state);
    EXPECT_EQ(state.FirstVisible, c.first)
        << "'" << c.letters << "' from " << c.start;
    EXPECT_EQ(state.CurrentIndex, 77) << "'" << c.letters << "'";
    CloseEditorList(state);
  }
}

TEST_F(VisibleRange, FindLastVisibleStopsAtTheLastShownEntryAndMakesItCurrent) {
  // "8s88" from 3 passes 3 and 2 and stops at 1. "xxx" from 2 ends on 0 although that entry is
  // hidden, because the search does not examine entry 0. The empty list starts at -1 and stays
  // there.
  struct Case {
    std::string letters;
    int start;
    int last;  // LastVisible and CurrentIndex after the search
  } cases[] = {
      {"", -1, -1},   {"s", 0, 0},    {"x", 0, 0},   {"sx", 1, 0},
      {"s8", 1, 0},   {"ssx8", 3, 1}, {"sxs", 2, 2}, {"xxx", 2, 0},
      {"8s88", 3, 1}, {"s-8", 2, 1},  {"ssx", 0, 0}, {"sss", 1, 1},
  };
  for (const Case& c : cases) {
    EditorState state = Open(c.letters);
    state.LastVisible = c.start;
    FindLastVisible(state);
    EXPECT_EQ(state.LastVisible, c.last)
        << "'" << c.letters << "' from " << c.start;
    EXPECT_EQ(state.CurrentIndex, c.last) << "'" << c.letters << "'";
    CloseEditorList(state);
  }
}

}  // namespace
