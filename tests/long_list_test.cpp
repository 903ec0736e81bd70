// Warning lists of gigabytes (sparse files: a list a LORD could never fill,
// or a file that went wrong): the nightly run and the editor read its
// length as it is, past 2 GiB and past 4 GiB, on 32-bit hosts too, and
// refuse a list longer than a warning list can hold, saying so, before
// they change anything. A list of exactly that many entries is read, and
// the nightly run does not make it longer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/nightly_support.h"
#include "tests/test_support.h"

namespace {

constexpr int64_t kBound = 1048576;  // the most entries a list holds

// VIGILORN.DAT as a sparse file of entries entries of zeros, then the
// given entries.
void WriteLongList(const NightlyDirs& d, int64_t entries,
                   const std::vector<WarnEntry>& last = {}) {
  const std::string path = d.System("VIGILORN.DAT");
  WriteBytes(path, "");
  ASSERT_EQ(truncate(path.c_str(), entries * kWarnEntrySize), 0);
  std::ofstream out(path, std::ios::binary | std::ios::app);
  const std::string bytes = RecordBytes(last);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The last entry's bytes of a list too long to read whole in a test.
std::string LastEntry(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(-kWarnEntrySize, std::ios::end);
  std::string bytes(kWarnEntrySize, '\0');
  in.read(bytes.data(), kWarnEntrySize);
  return bytes;
}

int64_t SizeOf(const std::string& path) {
  return static_cast<int64_t>(std::filesystem::file_size(path));
}

ProgramResult RunEditor(const NightlyDirs& d,
                        const std::vector<std::string>& args) {
  return RunProgram(BinDir() + "/vgledit", args, d.system, "");
}

TEST(LongList, OverTwoAndFourGiBIsRefusedWithTheBound) {
  struct Case {
    const char* what;
    int64_t bytes;
  };
  const Case cases[] = {{"over 2 GiB", (int64_t{1} << 31) + 3 * 518 + 100},
                        {"over 4 GiB", (int64_t{1} << 32) + 3 * 518 + 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NightlyDirs d;
    d.WriteConfig({});
    d.WritePlayers({MakePlayer("Barak", "Barak Real", 12, 20000000, 40)});
    const std::string list = d.System("VIGILORN.DAT");
    WriteBytes(list, "");
    if (truncate(list.c_str(), c.bytes) != 0) {
      GTEST_SKIP() << "the file system holds no file of " << c.bytes
                   << " bytes";
    }
    const std::string players = ReadBytes(d.Lord("PLAYER.DAT"));
    const std::string entries = std::to_string(c.bytes / kWarnEntrySize);

    ProgramResult night = RunVigilorn(d.system);
    EXPECT_EQ(night.exit_code, 1);
    const std::vector<std::string> lines = {
        "Could not read " + list + ":",
        "it holds " + entries +
            " entries, more than the 1048576 a warning list can hold.  "
            "Nothing was done."};
    EXPECT_EQ(night.out,
              std::string(kTitle) + lines[0] + "\n" + lines[1] + "\n");
    EXPECT_EQ(night.err, "vigilorn: " + lines[0] + " " + lines[1] + "\n");
    EXPECT_EQ(ReadBytes(d.System("VIGILORN.LOG")), LogEntryText(lines));
    EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), players);
    EXPECT_EQ(SizeOf(list), c.bytes);
    EXPECT_EQ(Listing(d.system),
              (std::vector<std::string>{"CONFIG.DAT", "VIGILORN.DAT",
                                        "VIGILORN.LOG"}));

    const std::string refused = "vgledit: " + list + " holds " + entries +
                                " entries, more than the 1048576 a warning "
                                "list can hold; nothing was changed\n";
    ProgramResult listing = RunEditor(d, {"--list"});
    EXPECT_EQ(listing.exit_code, 1);
    EXPECT_EQ(listing.out, "");
    EXPECT_EQ(listing.err, refused);
    ProgramResult editor = RunEditor(d, {});
    EXPECT_EQ(editor.exit_code, 1);
    EXPECT_NE(editor.out.find("VIGILORN.DAT Holds " + entries +
                              " Entries, More Than The 1048576 A Warning "
                              "List Can Hold."),
              std::string::npos)
        << editor.out;
    EXPECT_EQ(editor.err, refused);
    EXPECT_EQ(SizeOf(list), c.bytes);
  }
}

TEST(LongList, AtTheBoundIsReadAndNotMadeLonger) {
  NightlyDirs d;
  d.WriteConfig({});
  // Barak is on the list, in its last entry; Violet would need a new one.
  d.WritePlayers({MakePlayer("Barak", "Barak Real", 12, 20000000, 40),
                  MakePlayer("Violet", "Violet Real", 12, 20000000, 40)});
  WriteLongList(d, kBound - 1, {MakeEntry("Barak", "Barak Real", 7, 39)});
  const std::string list = d.System("VIGILORN.DAT");
  const std::string players = ReadBytes(d.Lord("PLAYER.DAT"));

  // The night is planned in full before anything is written: Barak's
  // countdown is not written either.
  ProgramResult night = RunVigilorn(d.system);
  EXPECT_EQ(night.exit_code, 1);
  EXPECT_EQ(night.err, "vigilorn: Could not add an entry to " + list +
                           ": it holds 1048576 entries, the most a warning "
                           "list can hold.  Nothing was done.\n");
  EXPECT_EQ(SizeOf(list), kBound * kWarnEntrySize);
  EXPECT_EQ(LastEntry(list),
            RecordBytes(MakeEntry("Barak", "Barak Real", 7, 39)));
  EXPECT_EQ(ReadBytes(d.Lord("PLAYER.DAT")), players);
  EXPECT_EQ(
      Listing(d.system),
      (std::vector<std::string>{"CONFIG.DAT", "VIGILORN.DAT", "VIGILORN.LOG"}));

  // The editor lists it whole.
  ProgramResult listing = RunEditor(d, {"--list"});
  EXPECT_EQ(listing.exit_code, 0) << listing.err;
  const std::string& out = listing.out;
  ASSERT_GT(out.size(), 2u);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), kBound + 1);
  const std::string last_line = out.substr(out.rfind('\n', out.size() - 2) + 1);
  EXPECT_EQ(last_line.substr(0, 25), "1048575\tBarak\tBarak Real\t");
}

}  // namespace
