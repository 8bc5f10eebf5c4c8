/*
 * Gives the frame tests a fixed set of metrics, windows that draw and log their own frame, and a
 * way to put pointer messages into the frame code by hand. SetUp saves the metric table before
 * overwriting entries, and TearDown destroys the windows collected by Main before the table goes
 * back. FrameMessage picks the hit code for a point and pumps afterwards, so a test can read the
 * results from the log with ScrollsOf straight away.
 */
#include "frame/frame_support.h"

#include "lumgui/metrics.h"
#include "lumgui/sysres.h"

namespace frametest {

LRESULT FrameProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_DRAW_FRAME) {
    // This message returns without reaching LoggingProc, so it is logged here; tests search the
    // log for it.
    message_log().add(window, message, wParam, lParam);
    DrawWindowFrame(static_cast<HDC>(wParam), window, reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  return LoggingProc(window, message, wParam, lParam);
}

void FrameTest::SetUp() {
  GuiSessionTest::SetUp();
  // The whole table is saved, so entries missing from the list below are restored as well.
  std::copy(std::begin(WinMainMetrics), std::end(WinMainMetrics), saved_.begin());
  const std::pair<int, int> fixed[] = {{MWM_minwidth, kMinWidth}, {MWM_border, kBorder},    {MWM_thickframe, kBorder},
                                       {MWM_thinframe, 1},        {MWM_iconx, kIcon},       {MWM_icony, kIcon},
                                       {MWM_menubary, 20},        {MWM_menubaroffy, 4},     {MWM_sb_height, kBoxHeight},
                                       {MWM_sb_width, kBoxWidth}, {MWM_sb_interx, kBoxGap}, {MWM_cxvscroll, kBarWidth},
                                       {MWM_cyvscroll, kArrow},   {MWM_cxhscroll, kArrow},  {MWM_cyhscroll, kBarWidth},
                                       {MWM_minbarlen, kMinBar},  {MWM_defbarlen, kDefBar}};
  for (auto [index, value] : fixed) WinMainMetrics[index] = value;
}

void FrameTest::TearDown() {
  for (HWND w : mains_) DestroyAndCleanUp(w);
  std::copy(saved_.begin(), saved_.end(), std::begin(WinMainMetrics));
}

HWND FrameTest::Main(const Rect& r, DWORD style, DWORD ex_style, const char* caption, HMENU menu, HICON icon) {
  MainWindowCreateInfo info{style,     ex_style, caption, menu,    0,        icon,     0,
                            FrameProc, r.left,   r.top,   r.right, r.bottom, 0x30302A, 0};
  HWND w = CreateMainWindow(&info);
  if (w != HWND_INVALID) mains_.push_back(w);
  PumpMessages(w);
  return w;
}

HWND FrameTest::Control(HWND parent, const Rect& r, DWORD style) {
  RegisterLoggingClass("framectl");  // once per session; a repeat is refused
  // Takes a width and height where Main passes edges: {10, 10, 60, 40} becomes 50 by 30.
  return CreateWindowEx("framectl", "", style, 0, 1, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, 0);
}

int FrameTest::CaptionHeight() {
  const Bitmap* caption = GetStockBitmap("caption", -1, -1);
  return caption ? static_cast<int>(caption->height) : 0;
}

WindowFields* Record(HWND window) { return static_cast<WindowFields*>(registered_window(window)); }

void FrameMessage(HWND window, int message, int x, int y) {
  WindowFields* w = Record(window);
  const Rect& c = w->client_rect;
  // Right and bottom are exclusive: with client_rect.right at 382, x 381 is client and x 382 goes
  // to HitTestFrame.
  const bool client = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
  HandleFrameMouseMessage(w, message, client ? HIT_CLIENT : HitTestFrame(w, x, y), x, y);
  PumpMessages(GetMainWindowHandle(window));
}

std::vector<Scroll> ScrollsOf(HWND window) {
  std::vector<Scroll> found;
  for (const LoggedMessage& m : message_log().entries(window))
    if (m.message == MSG_HORZ_SCROLL || m.message == MSG_VERT_SCROLL)
      found.push_back(Scroll{m.message, m.wParam, m.lParam});
  return found;
}

uint32_t At(int x, int y) { return host::OffscreenBackend::active()->pixel(x, y) & 0xFFFFFF; }

}  // namespace frametest
