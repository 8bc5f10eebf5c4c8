// The result lists' page numbers, page counts and selected rows, one slot
// per list kind; 100 rows a page. GUI thread.
#pragma once

constexpr int RESULT_SLOT_COUNT = 12;
constexpr int RESULT_ROWS_PER_PAGE = 100;

struct result_slot {
  int page = 1;      // 1-based
  int selected = 0;  // index in the whole result list
  int page_count = 1;
};

// The slot; a slot outside 0..11 gives slot 0.
result_slot& result_slot_at(int slot);
int result_page_first_index(int slot);
// Stores max(index, 0) as the slot's selected item and returns it; a slot
// outside 0..11 stores nothing.
int set_result_selection(int index, int slot);
void reset_result_slots();
