/*
 * Prepares the record page tests and gives their steps ways to meet message boxes and read the
 * screen. SetUp starts the application fixture first, then takes its off-screen host and enlarges
 * the page window. TearDown resets the user, the device and the record menu's global handles
 * before the application fixture ends.
 */
#include "record/record_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "config/layout_store.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "record/record_menu.h"
#include "support/screen_area.h"

bool SeenBox::has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }

HiddenLayoutItem::HiddenLayoutItem(const char* section, const char* key) {
  ControlLayout* record = nullptr;
  if (!GetControlLayout(section, key, &record)) return;
  item_ = record;
  name_ = item_->name;
  // Lookups go through the store's indexes, so the renamed item stays reachable under its old key
  // until they are rebuilt. The destructor repeats both steps in the same order.
  std::snprintf(item_->name, sizeof item_->name, "%s_hidden", name_.c_str());
  layout::loaded_store()->build_indexes();
}

HiddenLayoutItem::~HiddenLayoutItem() {
  if (!item_) return;
  std::snprintf(item_->name, sizeof item_->name, "%s", name_.c_str());
  layout::loaded_store()->build_indexes();
}

void RecordPageTest::SetUp() {
  AppGuiTest::SetUp();
  host_ = host::OffscreenBackend::active();
  ASSERT_NE(host_, nullptr);
  // The pages open right of the menu's divider: the whole screen leaves them
  // their full size.
  MoveWindow(page(), 0, 0, 1024, 768, 1);
  pump();
}

void RecordPageTest::TearDown() {
  log_in_as(0);
  prepare_simulated_device();
  recordmenu_window = HWND_INVALID;
  recordmenu_page = HWND_INVALID;
  AppGuiTest::TearDown();
}

SeenBox RecordPageTest::catch_box(const std::function<void()>& call) {
  SeenBox seen;
  const HWND before = GetActiveWindow();
  in_modal(call, [&](HWND box) {
    // If the call raised no box, the step may be handed the window that was active before.
    // Answering that one would press OK in the dialog under test.
    if (!box || box == before || !IsDialog(box)) return;
    seen.shown = true;
    seen.title = title_of(box);
    seen.texts = texts_of(box);
    answer(box, DLG_ID_OK);
  });
  return seen;
}

bool RecordPageTest::enabled(HWND parent, int id) {
  const HWND control = GetDlgItem(parent, id);
  return control && !(GetWindowStyle(control) & STYLE_DISABLED);
}

void RecordPageTest::log_in_as(int user_index) { output_copy(output_user_index, current_output) = user_index; }

uint32_t RecordPageTest::pixel_at(HWND window, int x, int y) {
  ClientToScreen(window, &x, &y);
  const testsupport::RgbPicture picture = testsupport::screen_area(Rect{x, y, x + 1, y + 1});
  const uint8_t* p = picture.at(0, 0);
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}
