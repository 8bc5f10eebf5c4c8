/*
 * Sets up one main window with one control, fills the control with a known colour and reads back
 * what a painter changed. The colour tables are saved before a test can alter them through Mark
 * and copied back in TearDown.
 */
#include "control_screen.h"

#include <algorithm>

#include "host/offscreen.h"

void ControlScreenTest::SetUp() {
  GuiSessionTest::SetUp();
  std::copy(std::begin(WinElementColors), std::end(WinElementColors), saved_elements_.begin());
  std::copy(std::begin(szExtraColors), std::end(szExtraColors), saved_extras_.begin());
  RegisterLoggingClass("skintest");
  main_ = MakeMainWindow(Rect{100, 100, 400, 300});
  control_ = CreateWindowEx("skintest", "", STYLE_VISIBLE, 0, 7, 20, 20, kWidth, kHeight, main_, 0);
  ASSERT_NE(control_, HWND_INVALID);
  // Pending messages are handled before Clear, so that the control's first painting does not land
  // on top of the test colour.
  PumpMessages(main_);
  Clear();
}

void ControlScreenTest::TearDown() {
  DestroyAndCleanUp(main_);
  std::copy(saved_elements_.begin(), saved_elements_.end(), std::begin(WinElementColors));
  std::copy(saved_extras_.begin(), saved_extras_.end(), std::begin(szExtraColors));
}

void ControlScreenTest::Clear() {
  HDC dc = GetClientDC(control_);
  ASSERT_NE(dc, 0u);
  SetBrushColor(dc, kBefore);
  FillBox(dc, 0, 0, kWidth, kHeight);
  ReleaseDC(dc);
}

// The mask keeps the three colour bytes, so the frame's top byte cannot upset a comparison.
uint32_t ControlScreenTest::ScreenAt(int x, int y) { return host::OffscreenBackend::active()->pixel(x, y) & 0xFFFFFF; }

uint32_t ControlScreenTest::At(int x, int y) const {
  ClientToScreen(control_, &x, &y);
  return ScreenAt(x, y);
}

PixelMap ControlScreenTest::Drawn() const {
  return ReadPixels(kWidth, kHeight, kBefore, [this](int x, int y) { return At(x, y); });
}

uint32_t ControlScreenTest::Mark(int index, uint32_t pixel) {
  WinElementColors[index] = pixel;
  return pixel;
}
