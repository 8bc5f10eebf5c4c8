/*
 * Starts one GUI session for the whole suite and gives each test a fresh host window, then helps
 * tests create controls in it, read the notices they sent and read pixels off the screen. The
 * calendar clock returns a static count of seconds that SetToday sets, so dates do not depend on
 * the machine. Notices and ClearNotices share one message log: both dispatch waiting messages
 * first, then empty it.
 */
#include "lists/lists_fixture.h"

#include <cstdlib>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "host/offscreen.h"
#include "lists/keeping_edit.h"
#include "support/screen_area.h"
#include "window/desktop_handlers.h"

namespace liststest {
namespace {

int64_t& clock_seconds() {
  static int64_t seconds = 0;
  return seconds;
}

int64_t test_clock() { return clock_seconds(); }

}  // namespace

void ListsTest::SetUpTestSuite() { StartSuite(keeping_edit::Register); }

void ListsTest::StartSuite(int (*register_sledit)()) {
  setenv("TZ", "UTC", 1);
  tzset();
  SetToday(2024, 3, 15);
  SetDesktopCalendarClock(test_clock);
  // The inner lambda captures nothing but may still use a static local, so the registrar reaches
  // it this way instead of as a parameter.
  static int (*registrar)() = nullptr;
  registrar = register_sledit;
  session_ = new GuiSession(1, [](StartupSteps& steps) {
    steps.RegisterBuiltinControls = [] {
      builtin_control_registrars.RegisterSleditClass = registrar;
      return RegisterBuiltinControls() == 1;
    };
  });
}

void ListsTest::SetUp() {
  GuiSessionTest::SetUp();
  ShowCursor(0);
  SetToday(2024, 3, 15);
  host_ = MakeMainWindow(Rect{kHostX, kHostY, kHostX + 700, kHostY + 560});
  ASSERT_NE(host_, HWND_INVALID);
  SetWindowBkColor(host_, WinElementColors[WE_bkc_control_normal]);
  Repaint();
}

void ListsTest::TearDown() {
  DestroyAndCleanUp(host_);
  ShowCursor(1);
}

HWND ListsTest::Create(const char* class_name, DWORD style, const Rect& r, const char* caption, LPARAM id, LPARAM data,
                       DWORD ex_style) {
  HWND control = CreateWindowEx(class_name, caption, style | STYLE_VISIBLE | STYLE_CHILD, ex_style, id, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, host_, data);
  return control;
}

std::vector<int> ListsTest::Notices(HWND control) {
  Pump();
  std::vector<int> codes;
  // Taking the log removes the entries of other controls too, so read one control's notices per
  // action. The notice code sits in the upper half of wParam.
  for (const LoggedMessage& m : message_log().take())
    if (m.window == host_ && m.message == MSG_ITEM_COMMAND && HWND(m.lParam) == control)
      codes.push_back(int(m.wParam >> 16));
  return codes;
}

void ListsTest::ClearNotices() {
  Pump();
  message_log().clear();
}

int ListsTest::EditLimit(HWND edit) { return keeping_edit::states()[edit].limit; }

std::string ListsTest::Text(HWND control) {
  char buffer[256] = {};
  SendMessage(control, MSG_QUERY_TEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  return buffer;
}

testsupport::RgbPicture ListsTest::Capture(const Rect& r) { return testsupport::screen_area(r); }

uint32_t ListsTest::At(int x, int y) { return Rgb(host::OffscreenBackend::active()->pixel(x, y)); }

uint32_t ListsTest::Rgb(uint32_t pixel) {
  uint8_t r = 0, g = 0, b = 0;
  Pixel2RGB(0, pixel, &r, &g, &b);
  return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

void ListsTest::SetToday(int year, int month, int day) {
  // struct tm counts years from 1900 and months from 0, so 15 March 2024 is stored as 124, 2, 15.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  clock_seconds() = int64_t(timegm(&t));
}

}  // namespace liststest
