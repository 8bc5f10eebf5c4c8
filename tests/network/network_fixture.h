// The network pages over the system menu's fixture: the page opened from
// its menu item, typed fields and the boxes a click shows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "system/system_fixture.h"

class NetworkTest : public SystemTest {
 protected:
  void TearDown() override;
  // Opens the system menu, then its network item; runs inside with the
  // network page.
  void with_netset(const std::function<void(HWND page)>& inside);
  // Opens the maintenance menu and its network detection item; runs inside
  // with the page, then closes the menu.
  void with_netda(const std::function<void(HWND netda_page)>& inside);
  static void type(HWND window, int id, const char* text, int code);
  static void choose(HWND window, int id, int value);
  static bool enabled(HWND window, int id);
  // The values of a combobox's entries, and the text it shows.
  static std::vector<int> values_of(HWND window, int id);
  static std::string combo_text(HWND window, int id);
  // List rows by index: their count and a cell's text.
  static int row_count(HWND list);
  static LRESULT row_at(HWND list, int index);
  static std::string cell_text(HWND list, int index, int column);
  // The box a command shows, answered with answer_id; "" when none showed.
  std::string box_of(HWND window, int id, int code = 0, int answer_id = 1);
  // The box a call shows; "" when none showed.
  std::string box_during(const std::function<void()>& call, int answer_id = 1);
  // The icon bits of the last box box_during saw.
  int last_box_style = 0;
};
