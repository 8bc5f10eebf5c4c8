// How often each page was opened on each output; kept in memory only.
#pragma once
#include <cstdint>

constexpr int PAGE_NAME_COUNT = 116;

struct page_name_row {
  char name[64];
  int32_t id;
};
extern const page_name_row page_name_table[PAGE_NAME_COUNT];

struct page_visit_record {
  int32_t page_id;
  int32_t count;
  char name[128];
};
// One block of records per output 0..3, in the order of page_name_table.
extern page_visit_record page_visits[4][PAGE_NAME_COUNT];

// Every record: its id and name, count 0. Called once at the live view's start.
void init_page_visit_table();
// Counts one opening of the page on output 0..3; other outputs and unknown
// ids change nothing. GUI threads.
void count_page_visit(int output, int page_id);
