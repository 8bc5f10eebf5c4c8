// The RS-232 and hot spare pages opened from their system menu items, and
// what their tabs show.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "network/network_fixture.h"

// The pages' Apply button.
inline constexpr int kApply = 4098;

class SystemPageTest : public NetworkTest {
 protected:
  void TearDown() override;
  // Opens the system menu, then its item; runs inside with the page's tab.
  void with_item_tab(int item, const std::function<void(HWND tab)>& inside);
  // The entries' texts of a list.
  static std::vector<std::string> entries_of(HWND window, int id);
  static bool shown(HWND window, int id);
  // A list view's cell text and row count.
  static std::string cell_text(HWND list, int row, int column);
  static int row_count(HWND list);
};
