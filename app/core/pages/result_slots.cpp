// Result list slots.
#include "core/pages/result_slots.h"

#include <array>
#include <cstddef>

namespace {

std::array<result_slot, RESULT_SLOT_COUNT>& slots() {
  static std::array<result_slot, RESULT_SLOT_COUNT> all{};
  return all;
}

}  // namespace

result_slot& result_slot_at(int slot) {
  return slots()[slot >= 0 && slot < RESULT_SLOT_COUNT ? static_cast<std::size_t>(slot) : 0];
}

// Page 1 starts at index 0, page 3 at (3 - 1) * 100 = 200.
int result_page_first_index(int slot) { return (result_slot_at(slot).page - 1) * RESULT_ROWS_PER_PAGE; }

// The clamped index is returned even when the slot is out of range and nothing is stored.
int set_result_selection(int index, int slot) {
  const int stored = index < 0 ? 0 : index;
  if (slot >= 0 && slot < RESULT_SLOT_COUNT) result_slot_at(slot).selected = stored;
  return stored;
}

// A fresh result_slot has page 1 and page count 1, so the first index is 0 again.
void reset_result_slots() { slots().fill(result_slot{}); }
