// Two places that share a slot of a place memo both stay remembered.
#include <gtest/gtest.h>

#include "core/exec/place_memo.hpp"

namespace sora {
namespace {

struct Entry {
  const char* at = nullptr;
  int value = 0;
};

TEST(PlaceSlots, APlaceTakesItsOwnAnEmptyOrTheEarlierFilledEntry) {
  // One slot of two entries: every place shares it.
  PlaceSlots<Entry, 1> slots;
  const char text[] = "abcd";
  const char* a = text;
  const char* b = text + 1;
  const char* c = text + 2;
  const char* d = text + 3;
  const auto fill = [&](const char* at, int value) {
    Entry& entry = slots.Claim(at);
    entry.at = at;
    entry.value = value;
  };
  const auto value_at = [&](const char* at) { return slots.Held(at) ? slots.Held(at)->value : 0; };

  fill(a, 1);
  fill(b, 2);
  EXPECT_EQ(value_at(a), 1);
  EXPECT_EQ(value_at(b), 2);
  // A third place drops the one filled earlier.
  fill(c, 3);
  EXPECT_EQ(value_at(a), 0);
  EXPECT_EQ(value_at(b), 2);
  EXPECT_EQ(value_at(c), 3);
  // A place filled again keeps its entry and counts as filled last.
  const Entry* b_entry = slots.Held(b);
  fill(b, 4);
  EXPECT_EQ(slots.Held(b), b_entry);
  fill(d, 5);
  EXPECT_EQ(value_at(b), 4);
  EXPECT_EQ(value_at(c), 0);
  EXPECT_EQ(value_at(d), 5);
}

}  // namespace
}  // namespace sora
