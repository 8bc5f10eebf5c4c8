// The smart search's tool strip over the live picture: the user draws a
// motion area or a line or area rule with the live view's tools, searches
// the day of the one played channel and sees the outcome; the hits mark the
// time bar. The simulated device finds nothing. GUI thread.
#pragma once

#include "lumgui.h"

enum SmartSearchId {
  ID_SMART_DRAW_LINE = 17712,
  ID_SMART_DRAW_AREA = 17713,
  ID_SMART_DRAW_RECT = 17714,
  ID_SMART_ADD_FULL = 17715,
  ID_SMART_DELETE_ALL = 17716,
  ID_SMART_RUN_SEARCH = 17717,
  ID_SMART_RESULT_TEXT = 17761,
};

// The open page (HWND_INVALID when closed) and whether a search ran on it.
extern HWND smartsearch_window;
extern int smartsearch_search_run;

HWND open_smartsearch(HWND host);
LRESULT smartsearch_proc(HWND window, int message, WPARAM wParam, LPARAM lParam);
void on_smartsearch_draw_kind(WPARAM command);
void on_smartsearch_delete_all(WPARAM command);
void on_smartsearch_search(int output, HWND window);
void prepare_smart_search_condition(int output);
void on_smartsearch_exit(HWND window);
int open_smartsearch_result(HWND host);
// The outcome text of the last search into out (256 bytes).
void smart_search_outcome_text(int output, char* out, size_t size);
