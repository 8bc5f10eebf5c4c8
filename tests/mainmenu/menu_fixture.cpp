/*
 * Runs test steps inside a menu's modal loop and sets up the users, rights and device features
 * that its items depend on. with_menu passes the opener to with_box and closes the menu if the
 * steps leave it standing; click_item works within that loop, recording show commands through a
 * replaced window procedure and closing whatever the click opens. The recorder and the user table
 * are shared by the whole file, so only one menu can be observed at a time. SetUp saves the device
 * features and TearDown restores them with the globals the menus change. A layout entry can also
 * be hidden by renaming its record for a while.
 */
#include "mainmenu/menu_fixture.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/mainmenu.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"

namespace {

// The show commands the menu under observation received, in order.
std::vector<WPARAM> show_commands;
WNDPROC observed_proc = nullptr;

// Notes the show commands and passes every message on unchanged, so the menu behaves as it would
// unobserved. It needs observed_proc, which click_item sets when it installs this procedure.
LRESULT ObservingProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_SHOW_STATE) show_commands.push_back(wParam);
  return observed_proc(window, message, wParam, lParam);
}

UserRecord test_users[USER_COUNT];

}  // namespace

void MenuTest::SetUp() {
  AppGuiTest::SetUp();
  host_ = host::OffscreenBackend::active();
  ASSERT_NE(host_, nullptr);
  saved_features_ = device_caps.features;
  saved_channels_ = device_caps.analog_channels;
}

void MenuTest::TearDown() {
  // The override points into test_users, so it is dropped before the administrator logs in again.
  set_user_table_override(nullptr);
  log_in_administrator();
  device_caps.features = saved_features_;
  device_caps.analog_channels = saved_channels_;
  // These globals outlive a single test; without the reset, the next one would start from the
  // output state this one left behind.
  std::fill(std::begin(playback_opened_from_menu), std::end(playback_opened_from_menu), 0);
  output_view_mode = OutputPair{0, 0};
  output_idle_lock_enabled = OutputPair{1, 1};
  resolution_change_pending = 0;
  AppGuiTest::TearDown();
}

int MenuTest::with_menu(int (*opener)(HWND host), const std::function<void(HWND menu)>& inside) {
  return with_box([&] { return opener(page()); },
                  [&](HWND menu) {
                    inside(menu);
                    // A failed assertion leaves inside early; the menu must not outlive the test.
                    if (IsWindow(menu)) close(menu);
                  });
}

ItemOutcome MenuTest::click_item(HWND menu, LPARAM id) {
  ItemOutcome outcome;
  // The list is shared by all clicks; commands from the menu's opening or an earlier click would
  // otherwise count for this one.
  show_commands.clear();
  observed_proc = SetWindowCallbackProc(menu, ObservingProc);
  const std::string attention = caption_of("commons", "attention");
  // Windows standing over the menu before the click: what the click opens
  // stands over the menu or over one of these.
  std::vector<HWND> before;
  // Follows the chain upwards from window to hosted window. A submenu's open page is on it, for
  // instance, and must not be taken for something the click opened.
  for (HWND w = GetFirstHosted(menu); w && w != HWND_INVALID; w = GetFirstHosted(w)) before.push_back(w);
  const auto stood_before = [&](HWND w) { return std::find(before.begin(), before.end(), w) != before.end(); };
  bool clicking = true;
  with_box(
      [&] {
        // SendMessage returns only when the menu has handled the click, which for a modal item
        // means after that window has closed. clicking stays true for exactly that time.
        SendMessage(menu, MSG_ITEM_COMMAND, static_cast<WPARAM>(id & 0xFFFF),
                    static_cast<LPARAM>(GetDlgItem(menu, id)));
        clicking = false;
        return 0;
      },
      [&](HWND) {
        // Only while the click still runs: then a modal window it opened runs this.
        if (!clicking) return;
        // Climbs past the windows that stood before; the first new one is what the click opened.
        // If there is none, the outcome keeps its zeros.
        HWND over = GetFirstHosted(menu);
        while (over && over != HWND_INVALID && stood_before(over)) over = GetFirstHosted(over);
        if (!over || over == HWND_INVALID) return;
        outcome.opened = over;
        outcome.opened_over = GetHosting(over);
        // The texts have to be read before the close request below destroys the box. Only a window
        // titled as the attention box counts as one.
        if (title_of(over) == attention) outcome.box_texts = texts_of(over);
        SendMessage(over, MSG_CLOSE_REQUEST, 0, 0);
      });
  // Late show commands must still reach the observer, so the queue is emptied before the menu's
  // own procedure is put back.
  pump();
  SetWindowCallbackProc(menu, observed_proc);
  const auto has = [](WPARAM command) {
    return std::find(show_commands.begin(), show_commands.end(), command) != show_commands.end();
  };
  outcome.hidden = has(SHOW_CMD_HIDE);
  outcome.shown_again = has(SHOW_CMD_SHOW_ACTIVE);
  return outcome;
}

bool MenuTest::click_with_pointer(HWND control) {
  Rect r{};
  GetWindowRect(control, &r);
  int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  // A control's rectangle is relative to its parent and needs converting; a main window's is
  // already in screen coordinates.
  if (IsControl(control)) ClientToScreen(GetParent(control), &x, &y);
  host_->inject_pointer(x, y);
  host_->inject_button(host::kButtonLeft, true);
  // The button is released only after the control has captured the pointer, so the press is sure
  // to have been handled. The result tells whether that capture came.
  const bool held = pump_until([&] { return GetCapture() == control; });
  host_->inject_button(host::kButtonLeft, false);
  return held;
}

// Only injects the key; the caller has to pump before its effect can be seen.
void MenuTest::press_key(int code) {
  host_->inject_key(code, true);
  host_->inject_key(code, false);
}

void MenuTest::log_in_user_with(uint32_t rights) {
  std::memset(test_users, 0, sizeof test_users);
  test_users[0].rights = ~0u;
  test_users[1].rights = rights;
  // std::ref makes the loop write to the table's own entries; a plain list of records would hold
  // copies. With every channel bit set, only the rights mask can decide what the user may do.
  for (UserRecord& user : {std::ref(test_users[0]), std::ref(test_users[1])}) {
    user.local_record_channels = user.local_playback_channels = user.local_ptz_channels = ~uint64_t{0};
    user.local_backup_channels = ~uint64_t{0};
  }
  set_user_table_override(test_users);
  set_output_login(-1, 1, current_output);
}

void MenuTest::log_in_administrator() { set_output_login(-1, 0, current_output); }

void MenuTest::set_analog_channels(int count) { device_caps.analog_channels = static_cast<uint8_t>(count); }

void MenuTest::set_picture_feature(bool on) {
  constexpr uint32_t kPictures = 0x80;
  // Changes this one bit and keeps the others: 0x81 becomes 0x01 when switched off and 0x81 again
  // when switched on.
  device_caps.features = on ? device_caps.features | kPictures : device_caps.features & ~kPictures;
}

std::string MenuTest::caption_of(const char* section, const char* key) {
  const char* caption = layout_caption(section, key);
  return caption ? caption : "";
}

std::string MenuTest::hint_line_text(HWND menu) {
  const char* text = GetWindowCaption(GetDlgItem(menu, 0));
  return text ? text : "";
}

HiddenLayoutEntry::HiddenLayoutEntry(const char* section, const char* key) {
  if (!GetControlLayout(section, key, &record_)) {
    record_ = nullptr;
    ADD_FAILURE() << "no entry (" << section << ", " << key << ") to hide";
    return;
  }
  // The name is saved before the shared record is overwritten in place; the destructor writes it
  // back, or does nothing if no record was found.
  name_ = record_->name;
  std::snprintf(record_->name, sizeof record_->name, "hidden_for_test");
}

HiddenLayoutEntry::~HiddenLayoutEntry() {
  if (record_) std::snprintf(record_->name, sizeof record_->name, "%s", name_.c_str());
}
