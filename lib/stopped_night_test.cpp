// Where a stopped night's step puts its entry: one rule for the nightly
// run's finishing and for what the other programs show of it.
#include "lib/stopped_night.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PlaceStepEntry, FindsThePlayersEntryAndNeverGoesBeyondTheEnd) {
  struct Case {
    const char* name;
    std::vector<std::string> list;  // the RealNames of the entries
    int32_t index;                  // the step's EntryIndex
    bool new_entry;
    long place;
    bool his;
  } const cases[] = {
      {"at its index", {"Ann", "Bob", "Cy"}, 1, false, 1, true},
      {"moved: the first with his name",
       {"Ann", "Cy", "Bob"},
       1,
       false,
       2,
       true},
      {"right behind the end", {"Ann", "Cy"}, 2, true, 2, false},
      {"gone: a new one at the end", {"Ann", "Cy"}, 0, false, 2, false},
      {"a list cut short: at the end, not beyond", {"Ann"}, 3, true, 1, false},
      {"a new entry's place holding no one",
       {"Ann", "", "Cy"},
       1,
       true,
       1,
       false},
      {"an old entry's place holding no one",
       {"Ann", "", "Bob"},
       1,
       false,
       2,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NightStep step;
    step.RealName = "Bob";
    step.EntryIndex = c.index;
    step.NewEntry = c.new_entry;
    bool his = !c.his;
    long place = PlaceStepEntry(
        step, static_cast<long>(c.list.size()),
        [&](long i) { return c.list.at(static_cast<size_t>(i)); }, his);
    EXPECT_EQ(place, c.place);
    EXPECT_EQ(his, c.his);
  }
}

}  // namespace
