// The alarm and exception pages over the record pages' fixture: list cells,
// rows checked by index, boxes answered with a chosen button.
#pragma once
#include <functional>
#include <string>

#include "lumgui/listview.h"
#include "record/record_fixture.h"

class AlarmPageTest : public RecordPageTest {
 protected:
  void TearDown() override;

  static int row_count(HWND list);
  static LRESULT row_handle(HWND list, int row);
  static std::string cell_text(HWND list, int row, int column);
  static bool row_checked(HWND list, int row);
  static void set_row_checked(HWND list, int row, bool on);
  static void select_row(HWND list, int row);
  // The box's Yes and No buttons, as answer_box takes them.
  static constexpr int kYes = 6, kNo = 7;
  // Runs call and answers the box it shows with the button id; the box as seen.
  SeenBox answer_box(const std::function<void()>& call, int id);
  // A key as the focused window of the dialog or tab receives it.
  static void key(HWND window, int code);
  static std::string text_of(HWND window, int id);
  static std::string caption(const char* section, const char* key);
  static HWND sheet_page(HWND page, int index);
};
