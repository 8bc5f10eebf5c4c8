// The main menu and its sub-menus run over the application fixture's page,
// which stands in for the live view: steps that run inside a menu's modal
// loop, what an item's click led to, users of chosen rights, and layout
// entries hidden for a test.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "appsupport/app_fixture.h"
#include "host/offscreen.h"

// What clicking an item led to: the texts of the box it showed (empty for
// none), whether the menu hid and showed itself again, and what opened over
// it meanwhile (0 none) and over what.
struct ItemOutcome {
  std::vector<std::string> box_texts;
  bool hidden = false;
  bool shown_again = false;
  HWND opened = 0;
  HWND opened_over = 0;  // what it was opened over
};

class MenuTest : public AppGuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs opener over page() with inside running in the menu's loop, given
  // the menu; the menu is closed after inside when it still stands.
  int with_menu(int (*opener)(HWND host), const std::function<void(HWND menu)>& inside);
  static void close(HWND menu) { SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0); }

  // Sends the item's click notification to the menu and answers what it
  // led to; a modal box or menu that it opened is closed again.
  ItemOutcome click_item(HWND menu, LPARAM id);
  // A person's click on the control: a press and release in its middle.
  bool click_with_pointer(HWND control);
  void press_key(int code);

  // The current output's user is user 1 with these rights (index 0 is the
  // administrator, who holds every right).
  static void log_in_user_with(uint32_t rights);
  static void log_in_administrator();
  static void set_analog_channels(int count);
  static void set_picture_feature(bool on);

  // The menu's item as a layout caption; "" when missing.
  static std::string caption_of(const char* section, const char* key);
  static std::string hint_line_text(HWND menu);

  host::OffscreenBackend* host_ = nullptr;

 private:
  uint32_t saved_features_ = 0;
  uint8_t saved_channels_ = 0;
};

// Renames a layout entry while it lives, so that look-ups of its key fail.
class HiddenLayoutEntry {
 public:
  HiddenLayoutEntry(const char* section, const char* key);
  ~HiddenLayoutEntry();
  HiddenLayoutEntry(const HiddenLayoutEntry&) = delete;
  HiddenLayoutEntry& operator=(const HiddenLayoutEntry&) = delete;

 private:
  ControlLayout* record_ = nullptr;
  std::string name_;
};
