// Tests of the warning-list conversion: which entries are kept, their bytes,
// their order, the progress dots and the refusal of a list not in the old
// form.
#include "upgrade/warn_list_upgrade.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal.h"
#include "tests/console_capture.h"
#include "tests/record_bytes.h"
#include "tests/seams.h"
#include "tests/test_support.h"

namespace {

struct OldEntry {
  std::string name;
  Countdown countdown;
};

// A Vigilorn directory holding the old list, with LORD's directory "LORD"
// beside it holding the given players.
class WarnListUpgrade : public ::testing::Test {
 protected:
  void Make(const std::vector<OldEntry>& old_entries,
            const std::string& players) {
    std::string list;
    for (const OldEntry& e : old_entries) {
      list += OldEntryBytes(e.name, e.countdown);
    }
    WriteBytes(dir_.File("VIGILORN.DAT"), list);
    MakeDir(dir_.File("LORD"), 0755);
    WriteBytes(dir_.File("LORD/PLAYER.DAT"), players);
  }
  // Builds the new list with the console recorded and puts it in place;
  // returns the entries kept.
  int Convert() {
    ScopedCurrentDir in(dir_.path());
    std::string new_list;
    {
      ScopedConsoleRecording recorded(&screen_);
      new_list = BuildNewWarnList("LORD");
    }
    ReplaceWarnList(new_list);
    return static_cast<int>(new_list.size() / 518);
  }
  std::string WarnList() { return ReadBytes(dir_.File("VIGILORN.DAT")); }

  ScopedTempDir dir_;
  ConRecording screen_;
};

TEST_F(WarnListUpgrade, KeepsMatchedEntriesInOrderWithTheirRealNames) {
  const Countdown alice{3, 1234, 1, 0};
  const Countdown gone{5, 77, 0, 1};
  const Countdown bob{-2, -300, 1, 1};
  Make({{"Alice", alice}, {"Gone", gone}, {"Bob", bob}},
       PlayerNameBytes("Bob", "Robert Roe") +
           PlayerNameBytes("Carl", "Carl C") +
           PlayerNameBytes("Alice", "Alice Smith") +
           PlayerNameBytes("Alice", "Second Alice"));
  EXPECT_EQ(Convert(), 2);
  EXPECT_EQ(WarnList(), NewEntryBytes("Alice", alice, "Alice Smith") +
                            NewEntryBytes("Bob", bob, "Robert Roe"));
  EXPECT_FALSE(PathExists(dir_.File("T$E$M$P.TMP")));

  // One dot per old entry, on the line of the heading, in the sign colour.
  EXPECT_EQ(screen_.clears, 1);
  EXPECT_EQ(screen_.text_at_clear, "");
  EXPECT_EQ(screen_.text, "Now Updating VIGILORN.DAT....");
  EXPECT_EQ(ColourDigits(screen_.attrs), "C444C44444444CCCCCCCC9CCC9999");
}

// Names are compared whole and case-sensitive; a player Name whose length
// byte claims more than 20 characters counts as its first 20.
TEST_F(WarnListUpgrade, MatchesNamesExactly) {
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  std::string long_player = PlayerNameBytes(twenty, "Long Name");
  long_player[0] = 25;
  struct Case {
    std::string old_name;
    std::string players;
    bool kept;
  } cases[] = {
      {"X", PlayerNameBytes("Xavier", "Xavier X"), false},
      {"X",
       PlayerNameBytes("Xavier", "Xavier X") + PlayerNameBytes("X", "Mr X"),
       true},
      {"alice", PlayerNameBytes("Alice", "Alice Smith"), false},
      {"Alice ", PlayerNameBytes("Alice", "Alice Smith"), false},
      {"Alic", PlayerNameBytes("Alice", "Alice Smith"), false},
      {"`2Alice", PlayerNameBytes("`2Alice", "Alice Smith"), true},
      {twenty, long_player, true},
      {twenty + "UVWXY", long_player, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old_name);
    Make({{c.old_name, Countdown{}}}, c.players);
    EXPECT_EQ(Convert(), c.kept ? 1 : 0);
    EXPECT_EQ(WarnList().size(), c.kept ? 518u : 0u);
  }
}

TEST_F(WarnListUpgrade, TakesRealNameCutToFiftyCharacters) {
  const std::string fifty(50, 'r');
  std::string player = PlayerNameBytes("Dan", fifty);
  player[21] = 60;  // the length byte claims more than the field holds
  Make({{"Dan", Countdown{}}}, player);
  EXPECT_EQ(Convert(), 1);
  EXPECT_EQ(WarnList(), NewEntryBytes("Dan", Countdown{}, fifty));
}

// With nothing kept the list becomes empty and no temporary file is left.
TEST_F(WarnListUpgrade, NoEntryKeptLeavesAnEmptyList) {
  Make({{"Gone", Countdown{}}, {"X", Countdown{}}},
       PlayerNameBytes("Alice", "Alice Smith"));
  EXPECT_EQ(Convert(), 0);
  bool exists = false;
  EXPECT_EQ(ReadBytes(dir_.File("VIGILORN.DAT"), &exists), "");
  EXPECT_TRUE(exists);
  EXPECT_FALSE(PathExists(dir_.File("T$E$M$P.TMP")));
  EXPECT_EQ(screen_.text, "Now Updating VIGILORN.DAT...");
}

TEST_F(WarnListUpgrade, EmptyOldListStaysEmptyWithoutReadingPlayers) {
  Make({}, "");  // an empty player file would end the run if it were read
  EXPECT_EQ(Convert(), 0);
  EXPECT_EQ(WarnList(), "");
  EXPECT_EQ(screen_.text, "Now Updating VIGILORN.DAT.");
}

// A stale temporary file of an earlier, broken run is replaced.
TEST_F(WarnListUpgrade, ReplacesAStaleTemporaryFile) {
  Make({{"Alice", Countdown{}}}, PlayerNameBytes("Alice", "Alice Smith"));
  WriteBytes(dir_.File("T$E$M$P.TMP"), std::string(2000, 'z'));
  EXPECT_EQ(Convert(), 1);
  EXPECT_EQ(WarnList(), NewEntryBytes("Alice", Countdown{}, "Alice Smith"));
  EXPECT_FALSE(PathExists(dir_.File("T$E$M$P.TMP")));
}

TEST(OldWarnList, IsRecognisedByAWholeNumberOfEntries) {
  struct Case {
    size_t size;
    bool old_form;
  } cases[] = {{0, true},     {262, true},  {786, true}, {518, false},
               {1036, false}, {261, false}, {263, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    ScopedTempDir dir;
    WriteBytes(dir.File("VIGILORN.DAT"), std::string(c.size, 'a'));
    ScopedCurrentDir in(dir.path());
    EXPECT_EQ(IsOldWarnList(), c.old_form);
  }
}

}  // namespace
