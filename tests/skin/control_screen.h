// A running toolkit with one main window holding one control, for the
// painters that draw through a control's client DC; pixels are read from the
// off-screen frame in the control's client coordinates.
#pragma once
#include <array>

#include "pixel_canvas.h"
#include "support/gui_session.h"

class ControlScreenTest : public GuiSessionTest {
 protected:
  static constexpr int kWidth = 60, kHeight = 30;
  static constexpr uint32_t kBefore = 0x5A5A5A;

  void SetUp() override;
  void TearDown() override;
  // The control's client area filled with kBefore.
  void Clear();
  uint32_t At(int x, int y) const;
  // What differs from kBefore in the control's client area.
  PixelMap Drawn() const;
  // A screen pixel.
  static uint32_t ScreenAt(int x, int y);
  uint32_t Mark(int index, uint32_t pixel);

  HWND main_ = 0;
  HWND control_ = 0;

 private:
  std::array<uint32_t, WINDOWELEMENTCOLORS_COUNT> saved_elements_{};
  std::array<uint32_t, EXTRACOLORS_COUNT> saved_extras_{};
};
