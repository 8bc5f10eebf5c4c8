#include "trackbar_fixture.h"

#include "controls/builtin_controls.h"
#include "host/offscreen.h"

namespace {

LRESULT Record(HWND, LPARAM, int code, DWORD data) {
  TrackbarTest::Sent().push_back({code, data});
  return 0;
}

}  // namespace

void TrackbarTest::SetUpTestSuite() {
  GuiSessionTest::SetUpTestSuite();
  // When start-up has registered the built-in classes these fail, which is fine.
  // The time bar's zoom buttons are buttons.
  RegisterTrackbarClass();
  BuildCheckMarkBitmap();
  RegisterButtonClass();
  // The framed background's corners come with the single-line edit's class,
  // which may not be registered yet.
  if (!skin_pictures.edit_corner) skin_pictures.edit_corner = const_cast<Bitmap*>(GetStockBitmap("editcorner", -1, -1));
  if (!skin_pictures.edit_corner_disabled)
    skin_pictures.edit_corner_disabled = const_cast<Bitmap*>(GetStockBitmap("editcorner_dis", -1, -1));
}

void TrackbarTest::SetUp() {
  GuiSessionTest::SetUp();
  // Away from the pointer, which is drawn over the frame at the top left.
  main_ = MakeMainWindow(Rect{100, 100, 900, 500});
  ASSERT_NE(main_, HWND_INVALID);
  PumpMessages(main_);
  Sent().clear();
}

void TrackbarTest::TearDown() { DestroyAndCleanUp(main_); }

std::vector<Notification>& TrackbarTest::Sent() {
  static std::vector<Notification> sent;
  return sent;
}

std::vector<int> TrackbarTest::Codes() {
  std::vector<int> codes;
  for (const Notification& n : Sent()) codes.push_back(n.code);
  Sent().clear();
  return codes;
}

HWND TrackbarTest::Make(DWORD style, int w, int h, int x, int y) {
  HWND control = CreateWindowEx("trackbar", "", STYLE_VISIBLE | style, 0, 7, x, y, w, h, main_, 0);
  EXPECT_NE(control, HWND_INVALID);
  if (control == HWND_INVALID) return control;
  SetNotificationCallback(control, Record);
  Paint();
  Sent().clear();
  return control;
}

void TrackbarTest::Paint() { PumpMessages(main_); }

testsupport::RgbPicture TrackbarTest::Capture(HWND control, int width) const {
  Rect r{};
  GetClientRect(control, &r);
  int x = 0, y = 0;
  ClientToScreen(control, &x, &y);
  auto* frame = host::OffscreenBackend::active();
  const std::vector<uint8_t> rgb = frame->rgb();
  const int pitch = frame->format().width * 3;
  testsupport::RgbPicture picture{width < 0 ? r.right : width, r.bottom, {}};
  for (int row = 0; row < picture.height; ++row) {
    const auto start = rgb.begin() + ptrdiff_t(y + row) * pitch + x * 3;
    picture.rgb.insert(picture.rgb.end(), start, start + picture.width * 3);
  }
  return picture;
}
