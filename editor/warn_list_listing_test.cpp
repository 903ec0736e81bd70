// The warning list as tab-separated text.
#include "editor/warn_list_listing.h"

#include <gtest/gtest.h>

#include "tests/record_bytes.h"

namespace {

// Builds entries field by field and compares the text WarnListListing makes of them, whole, with
// the expected lines. No file is involved: the list is a string of joined entries.
std::string Entry(const std::string& name, const std::string& real_name,
                  int16_t days, int16_t stamp, uint8_t tried, uint8_t given) {
  return EntryBytes({name, real_name, days, stamp, tried, given});
}

// Written out again here, so a changed column in the listing's own header fails these tests.
const char* kHeader =
    "Index\tName\tRealName\tDaysLeft\tTriedDragon\tGraceGiven\tLastDayStamp\t"
    "Shown\n";

}  // namespace

TEST(WarnListListing, EveryEntryWithWhetherTheEditorShowsIt) {
  std::string list = Entry("Barak", "Barak Real", 5, 12, 0, 0) +
                     Entry("X", "Gone Player", 3, 7, 0, 0) +          // X
                     Entry("`#Violet", "Vi\x9d Real", 8, -2, 1, 1) +  // 8
                     Entry("Neg", "Neg Real", -3, 300, 1, 0) +
                     std::string(100, 'z');  // a fragment is no entry
  // Violet is hidden by her 8 days, Neg is shown with -3. Without plain the colour code `# stays,
  // byte 0x9D becomes U+00A5, and the stamp -2 keeps its sign.
  EXPECT_EQ(WarnListListing(list),
            std::string(kHeader) +
                "0\tBarak\tBarak Real\t5\t0\t0\t12\tyes\n"
                "1\tX\tGone Player\t3\t0\t0\t7\tno\n"
                "2\t`#Violet\tVi\u00A5 Real\t8\t1\t1\t-2\tno\n"
                "3\tNeg\tNeg Real\t-3\t1\t0\t300\tyes\n");
}

TEST(WarnListListing, ControlBytesInANameCannotBreakTheColumns) {
  // A tab or line end stored in a name shows as its CP437 glyph.
  EXPECT_EQ(
      WarnListListing(Entry("a\tb\r\n", "c", 1, 1, 0, 0)),
      std::string(kHeader) + "0\ta\u25CBb\u266A\u25D9\tc\t1\t0\t0\t1\tyes\n");
  // An empty list still gives the header.
  EXPECT_EQ(WarnListListing(""), kHeader);
}
