#include "controls/sheet_fixture.h"

#include "controls/builtin_controls.h"
#include "host/offscreen.h"
#include "support/screen_area.h"

namespace controltest {
namespace {

std::vector<Notice>& notices() {
  static std::vector<Notice> list;
  return list;
}

LRESULT Record(HWND control, LPARAM, int code, DWORD) {
  notices().push_back(Notice{control, code});
  return 0;
}

// What a page needs of a "static": a background colour it can be told.
LRESULT StandInStatic(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_STATIC_SET_COLOR) SetWindowBkColor(window, DWORD(lParam));
  return DefaultWindowProc(window, message, wParam, lParam);
}

void RegisterStandInStatic() {
  if (RegisterStaticClass()) return;
  WindowClassInfo info{"static", 0, 0, 0, 0, WinElementColors[WE_bkc_control_normal], StandInStatic, 0};
  AddNewControlClass(&info);  // refused when the class is there already
}

}  // namespace

void ControlTest::SetUpTestSuite() {
  GuiSessionTest::SetUpTestSuite();
  if (!session_->started()) return;
  // A registrar refuses a class that is registered already, as it is once
  // start-up registers the built-in classes.
  RegisterSegrateClass();
  RegisterProgressbarClass();
  RegisterPropsheetClass();
  RegisterStandInStatic();
  // The edit's class loads the frame corners once it registers; until then
  // the framed forms take them from the stock pictures here.
  if (!skin_pictures.edit_corner) {
    skin_pictures.edit_corner = const_cast<Bitmap*>(GetStockBitmap("editcorner", -1, -1));
    skin_pictures.edit_corner_disabled = const_cast<Bitmap*>(GetStockBitmap("editcorner_dis", -1, -1));
  }
}

void ControlTest::SetUp() {
  GuiSessionTest::SetUp();
  notices().clear();
  host_ = MakeMainWindow(Rect{kHostX, kHostY, kHostX + 600, kHostY + 400});
  ASSERT_NE(host_, HWND_INVALID);
  Pump();
}

void ControlTest::TearDown() { DestroyAndCleanUp(host_); }

HWND ControlTest::Create(const char* class_name, DWORD style, const Rect& r, const char* caption, LPARAM id) {
  HWND control = CreateWindowEx(class_name, caption, style | STYLE_VISIBLE | STYLE_CHILD, 0, id, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, host_, 0);
  EXPECT_NE(control, HWND_INVALID) << class_name;
  if (control != HWND_INVALID) SetNotificationCallback(control, Record);
  return control;
}

std::vector<int> ControlTest::Notices(HWND control) {
  std::vector<int> codes;
  for (const Notice& n : notices())
    if (n.control == control) codes.push_back(n.code);
  std::erase_if(notices(), [control](const Notice& n) { return n.control == control; });
  return codes;
}

testsupport::RgbPicture ControlTest::Capture(const Rect& r) { return testsupport::screen_area(r); }

uint32_t ControlTest::At(int x, int y) { return Rgb(host::OffscreenBackend::active()->pixel(x, y)); }

uint32_t ControlTest::Rgb(uint32_t pixel) {
  uint8_t r = 0, g = 0, b = 0;
  Pixel2RGB(0, pixel, &r, &g, &b);
  return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

}  // namespace controltest
