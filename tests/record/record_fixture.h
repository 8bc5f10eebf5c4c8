// The record pages over the application fixture: modal dialogs driven from
// steps that run inside their loops, boxes caught and answered, layout items
// put aside for one test, and the frame read back.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "appsupport/app_fixture.h"
#include "host/offscreen.h"

// A message box as a step saw it.
struct SeenBox {
  bool shown = false;
  std::string title;
  std::vector<std::string> texts;
  bool has(const std::string& text) const;
};

// Puts a layout item aside (its key no longer found) for the fixture's life.
class HiddenLayoutItem {
 public:
  HiddenLayoutItem(const char* section, const char* key);
  ~HiddenLayoutItem();
  HiddenLayoutItem(const HiddenLayoutItem&) = delete;
  HiddenLayoutItem& operator=(const HiddenLayoutItem&) = delete;

 private:
  ControlLayout* item_ = nullptr;
  std::string name_;
};

class RecordPageTest : public AppGuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs call and answers the box it shows; the box as seen (shown false
  // when none came up).
  SeenBox catch_box(const std::function<void()>& call);
  static bool enabled(HWND parent, int id);
  // The user of the current output: 0 administrator, 1 guest.
  static void log_in_as(int user_index);
  // The pixel at a point of the window's client area, as 0xRRGGBB.
  static uint32_t pixel_at(HWND window, int x, int y);

  host::OffscreenBackend* host_ = nullptr;
};
