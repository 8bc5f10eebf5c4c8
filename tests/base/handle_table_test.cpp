// Handles of slot and generation: a slot used again never answers to the
// handles it had before.
#include "base/handle_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The table has one slot, so all 101 records pass through it in turn. The set keeps each handle
// already removed, so a generation that came back within the 100 rounds would make the insert
// fail.
TEST(HandleTable, ARemovedHandleNamesNoLaterRecordInItsSlot) {
  HandleTable<int> table(1);
  int records[2] = {1, 2};
  std::set<uintptr_t> given;
  uintptr_t previous = table.add(&records[0]);
  for (int round = 0; round < 100; ++round) {
    ASSERT_EQ(table.remove(previous), &records[round % 2]);
    EXPECT_EQ(table.remove(previous), nullptr) << "a second removal takes nothing";
    const uintptr_t next = table.add(&records[(round + 1) % 2]);
    // The low 32 bits name the slot and must match; what tells the two handles apart sits above
    // them.
    EXPECT_EQ(uint32_t(next), uint32_t(previous)) << "the slot is used again";
    EXPECT_EQ(table.find(previous), nullptr) << "round " << round;
    EXPECT_EQ(table.find(next), &records[(round + 1) % 2]);
    EXPECT_TRUE(given.insert(previous).second);
    previous = next;
  }
}

TEST(HandleTable, HandlesOfNoSlotNameNothing) {
  HandleTable<int> table(1);
  int record = 0;
  const uintptr_t handle = table.add(&record);
  // Near misses of a live handle, among them the same slot one generation on, and the record's own
  // address.
  for (uintptr_t other : {uintptr_t(0), ~uintptr_t(0), HandleTable<int>::make(0, 1), handle + 1,
                          handle + (uintptr_t(1) << 32), reinterpret_cast<uintptr_t>(&record)})
    EXPECT_EQ(table.find(other), nullptr) << std::hex << other;
  EXPECT_TRUE(table.holds(&record));
  table.remove(handle);
  EXPECT_FALSE(table.holds(&record));
}

}  // namespace
