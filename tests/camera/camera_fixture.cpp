/*
 * Gives the camera page tests a known start and undoes what they change. Set-up installs a
 * recorder as the store's watch, so a settings record reported to it lands in stored_settings in
 * call order. Tear-down closes the open page first, then drops the watch and puts back the user,
 * device and menu globals. Pages open straight on the fixture's page, and message boxes are
 * answered from a step that runs inside their modal loop.
 */
#include "camera_fixture.h"

#include "camera/cameramenu.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/copychan.h"
#include "core/pages/page_framework.h"

std::vector<StoredSettings> stored_settings;

namespace {

void record_store(int channel, const camera_settings& settings) { stored_settings.push_back({channel, settings}); }

}  // namespace

void CameraPageTest::SetUp() {
  AppGuiTest::SetUp();
  // Pages open right of the menu's divider; the whole screen leaves them their full size.
  MoveWindow(page(), 0, 0, 1024, 768, 1);
  pump();
  stored_settings.clear();
  camera_store_watch = record_store;
}

void CameraPageTest::TearDown() {
  close_page();
  camera_store_watch = nullptr;
  output_copy(output_user_index, current_output) = 0;
  set_user_table_override(nullptr);
  prepare_simulated_device();
  cameramenu_window = HWND_INVALID;
  cameramenu_page = HWND_INVALID;
  AppGuiTest::TearDown();
}

HWND CameraPageTest::open(HWND (*opener)(HWND menu)) {
  page_window_ = opener(page());
  pump();
  const HWND sheet = GetDlgItem(page_window_, PAGE_PROPSHEET_ID);
  return static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
}

void CameraPageTest::close_page() {
  if (page_window_ == HWND_INVALID) return;
  // A test may have closed the page itself; the message goes out only while the menu still names
  // this window as its page.
  if (cameramenu_page == page_window_) SendMessage(page_window_, MSG_CLOSE_REQUEST, 0, 0);
  page_window_ = HWND_INVALID;
  pump();
}

std::vector<std::string> CameraPageTest::catch_box(const std::function<void()>& call) {
  std::vector<std::string> texts;
  const HWND before = GetActiveWindow();
  in_modal(call, [&](HWND box) {
    // Only a dialog that was not active before the call counts, so a call that shows nothing
    // yields an empty list.
    if (!box || box == before || !IsDialog(box)) return;
    texts = texts_of(box);
    answer(box, DLG_ID_OK);
  });
  return texts;
}

bool CameraPageTest::enabled(HWND parent, int id) {
  const HWND control = GetDlgItem(parent, id);
  return control && control != HWND_INVALID && !(GetWindowStyle(control) & STYLE_DISABLED);
}

bool CameraPageTest::visible(HWND parent, int id) {
  const HWND control = GetDlgItem(parent, id);
  return control && control != HWND_INVALID && IsWindowVisible(control);
}

Rect CameraPageTest::rect_of(HWND parent, int id) {
  Rect r{};
  GetWindowRect(GetDlgItem(parent, id), &r);
  return r;
}
