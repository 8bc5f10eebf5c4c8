// The live view with its quick toolbar, and what the PTZ, image settings,
// copy and new-folder tests read off their dialogs.
#pragma once
#include <string>
#include <vector>

#include "liveextra/toolbar_fixture.h"

class PtzDialogTest : public ToolbarTest {
 protected:
  void TearDown() override;

  static int visits(int output, int page_id);
  static Rect child_rect(HWND dialog, int id);
  static std::vector<std::string> list_texts(HWND list, int column = 0);
  // The list of a PTZ tab (0 camera .. 3 pattern) of the open panel.
  static HWND tab_list(HWND dialog, int tab, int id);
  static void command(HWND dialog, int id, int code = 0);
  // with_modal for a window that comes up while another modal runs: the
  // outer watch is left alone.
  static bool with_inner_modal(const std::function<void()>& call, const std::function<void(HWND)>& inside);
};
