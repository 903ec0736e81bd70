// Record files past 2 GiB and past 4 GiB, on every host (a 32-bit one and
// Windows, whose long has 32 bits, included): positions, counts and sizes
// are 64-bit through the file layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/test_support.h"

// A record written beyond the mark into an empty file (sparse where the
// file system can), read back alone and with the hole before it, and a
// fragment behind it cut off again.
TEST(RecordFile, RecordsBeyondTwoAndFourGiB) {
  constexpr int kSize = 518;  // a warning entry
  struct Case {
    const char* what;
    int64_t index;  // the first record that starts past the mark
  };
  const Case cases[] = {{"past 2 GiB", (int64_t{1} << 31) / kSize + 1},
                        {"past 4 GiB", (int64_t{1} << 32) / kSize + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir dir;
    RecordFile f;
    ASSERT_EQ(RecOpen(f, dir.path() + "\\BIG.DAT", kSize, RecordMode::kCreate),
              0);
    std::vector<uint8_t> record(kSize), got(kSize);
    for (int i = 0; i < kSize; ++i) record[i] = static_cast<uint8_t>(i * 7 + 1);
    ASSERT_EQ(RecSeek(f, c.index), 0);
    int written = RecWrite(f, record.data());
    if (written != 0 && c.index > (int64_t{1} << 32) / kSize) {
      RecClose(f);
      GTEST_SKIP() << "the file system holds no file over 4 GiB";
    }
    ASSERT_EQ(written, 0);
    EXPECT_EQ(f.position, (c.index + 1) * kSize);
    int64_t records = 0, fragment = -1;
    EXPECT_EQ(RecCount(f, records, &fragment), 0);
    EXPECT_EQ(records, c.index + 1);
    EXPECT_EQ(fragment, 0);

    // Read back alone, and in a block with the hole before it.
    ASSERT_EQ(RecSeek(f, c.index), 0);
    EXPECT_EQ(RecRead(f, got.data()), 0);
    EXPECT_EQ(got, record);
    std::vector<uint8_t> block(3 * kSize, 0xEE);
    int64_t read = 0;
    EXPECT_EQ(RecReadBlock(f, c.index - 1, 3, block.data(), read), 0);
    EXPECT_EQ(read, 2);
    EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.begin() + kSize),
              std::vector<uint8_t>(kSize, 0));
    EXPECT_EQ(
        std::vector<uint8_t>(block.begin() + kSize, block.begin() + 2 * kSize),
        record);

    // A fragment behind it, counted apart, then cut off again.
    ASSERT_EQ(RecWriteBytes(f, record.data(), 5), 0);
    EXPECT_EQ(RecCount(f, records, &fragment), 0);
    EXPECT_EQ(records, c.index + 1);
    EXPECT_EQ(fragment, 5);
    ASSERT_EQ(RecSeek(f, c.index + 1), 0);
    EXPECT_EQ(RecTruncate(f), 0);
    EXPECT_EQ(RecClose(f), 0);
    EXPECT_EQ(std::filesystem::file_size(dir.File("BIG.DAT")),
              static_cast<uintmax_t>((c.index + 1) * kSize));
  }
}
