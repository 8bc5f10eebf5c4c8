// The live view with its quick toolbar shown under window 1 of the main
// output, user 0 logged in, and a way into the loop of a modal window that
// an action opens.
#pragma once
#include <functional>

#include "core/device/device.h"
#include "liveview/live_view_fixture.h"

class ToolbarTest : public LiveViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  HWND toolbar() const;
  HWND control(int id) const { return GetDlgItem(toolbar(), id); }
  bool shown(int id) const;
  Rect rect_of(HWND window) const;
  // The toolbar's MSG_ITEM_COMMAND for the control with the notification code.
  void notify(int id, int code);
  // Shows the toolbar under the selected window as a click does.
  void show_toolbar();
  // Pumps the live view's thread until no message waits.
  void settle();

  // Runs call; the first modal window that comes up meanwhile (not one of
  // those already there) is handed to inside, which must end it. False when
  // none came.
  bool with_modal(const std::function<void()>& call, const std::function<void(HWND)>& inside);
  // The modal's child texts.
  static std::vector<std::string> child_texts(HWND window);

  DeviceCaps saved_caps_{};
};
