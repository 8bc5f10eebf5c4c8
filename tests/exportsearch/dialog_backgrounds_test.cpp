// The shared dialog backgrounds: what each paints where, that an update
// rectangle limits it, that a borrowed DC goes back to the pool, and the
// host-closing helper of tab pages.
#include "core/pages/dialog_backgrounds.h"

#include <gtest/gtest.h>

#include "exportsearch/exportsearch_fixture.h"

namespace {

constexpr int kW = 200, kH = 150;

// Erasing is answered without painting, so the pixels a test reads come from its own fills and the
// painter under test. Close requests are only counted, in the second additional data, and the
// window stays alive to be asked for the count.
LRESULT QuietProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ERASE_BACKGROUND) return 0;
  if (message == MSG_CLOSE_REQUEST) {
    SetWindowAdditionalData2(window, GetWindowAdditionalData2(window) + 1);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

class DialogBackgroundTest : public ExportSearchTest {
 protected:
  void SetUp() override {
    ExportSearchTest::SetUp();
    window_ = MakeMainWindow(Rect{300, 200, 300 + kW, 200 + kH}, STYLE_VISIBLE, 0, QuietProc);
    ASSERT_NE(window_, HWND_INVALID);
    // Messages pending from the window's creation are handled before a test starts to paint.
    pump();
    GetClientRect(window_, &client_);
  }
  void TearDown() override {
    // The window goes before the base fixture is torn down, the reverse of the order in SetUp().
    DestroyAndCleanUp(window_);
    ExportSearchTest::TearDown();
  }
  uint32_t pixel(int x, int y) {
    const HDC dc = GetClientDC(window_);
    const uint32_t p = GetPixel(dc, x, y);
    ReleaseDC(dc);
    return p;
  }
  uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) { return RGB2Pixel(0, r, g, b); }
  // White is none of the colours expected from the painters, so a pixel still white afterwards was
  // not painted.
  void fill_white() {
    const HDC dc = GetClientDC(window_);
    SetBrushColor(dc, rgb(255, 255, 255));
    FillBox(dc, 0, 0, width(), height());
    ReleaseDC(dc);
  }
  int width() const { return client_.right - client_.left; }
  int height() const { return client_.bottom - client_.top; }
  // Takes client rows and gives the full-width strip in screen coordinates, the form in which the
  // painters get their update rectangle.
  Rect screen_rect(int top, int bottom) const {
    Rect r{0, top, width(), bottom};
    ClientToScreen(window_, &r.left, &r.top);
    ClientToScreen(window_, &r.right, &r.bottom);
    return r;
  }

  HWND window_ = 0;
  Rect client_{};
};

TEST_F(DialogBackgroundTest, TheBandPaintersFillTheMenuColourOverADarkBand) {
  using Painter = void (*)(HWND, HDC, const Rect*);
  // The two painters take the same three arguments in different orders; the lambdas bring them to
  // one signature so that both pass the same checks.
  const struct {
    const char* name;
    Painter paint;
  } painters[] = {
      {"band", [](HWND w, HDC dc, const Rect* r) { erase_dialog_background_band(r, w, dc); }},
      {"exporting", [](HWND w, HDC dc, const Rect* r) { erase_exporting_background(dc, w, r); }},
  };
  for (const auto& p : painters) {
    SCOPED_TRACE(p.name);
    fill_white();
    // DC 0 makes the painter borrow one itself, and a null rectangle means the whole client area.
    p.paint(window_, 0, nullptr);
    EXPECT_EQ(pixel(5, 5), SystemInfo.background_pixel);
    // The last row above the band; the next check reads the band's first row, so the two fix the
    // border to the pixel.
    EXPECT_EQ(pixel(width() - 1, height() - DIALOG_BAND_HEIGHT - 1), SystemInfo.background_pixel);
    EXPECT_EQ(pixel(0, height() - DIALOG_BAND_HEIGHT), rgb(28, 26, 27));
    EXPECT_EQ(pixel(width() - 1, height() - 1), rgb(28, 26, 27));

    fill_white();
    const Rect band = screen_rect(height() - DIALOG_BAND_HEIGHT, height());
    p.paint(window_, 0, &band);
    EXPECT_EQ(pixel(5, 5), rgb(255, 255, 255)) << "a band-only update leaves the top";
    EXPECT_EQ(pixel(5, height() - DIALOG_BAND_HEIGHT - 1), rgb(255, 255, 255));
    EXPECT_EQ(pixel(5, height() - 5), rgb(28, 26, 27));
  }
}

TEST_F(DialogBackgroundTest, TheFileManagementPainterFillsEverything) {
  fill_white();
  erase_filemanage_background(0, window_, nullptr);
  // The opposite corners and a point inside have one colour: this painter has no band.
  for (const Point at : {Point{0, 0}, Point{kW / 2, kH / 2}, Point{width() - 1, height() - 1}})
    EXPECT_EQ(pixel(at.x, at.y), rgb(34, 34, 34));
}

TEST_F(DialogBackgroundTest, BorrowedDCsGoBackToThePool) {
  for (int i = 0; i < 20; ++i) {
    erase_dialog_background_band(nullptr, window_, 0);
    erase_exporting_background(0, window_, nullptr);
    erase_filemanage_background(0, window_, nullptr);
  }
  std::vector<HDC> taken;
  // The 60 painter calls above each borrow a DC. Holding sixteen at once would come up short if
  // the painters had kept theirs.
  for (int i = 0; i < 16; ++i) taken.push_back(GetClientDC(window_));
  for (HDC dc : taken) EXPECT_NE(dc, 0u);
  // EXPECT_NE does not stop the test, so the DCs that were obtained are returned even after a
  // failure.
  for (HDC dc : taken)
    if (dc) ReleaseDC(dc);
}

TEST_F(DialogBackgroundTest, CloseHostWindowClosesTheStoredHostOnly) {
  const HWND tab = MakeMainWindow(Rect{0, 0, 50, 50}, 0, 0, QuietProc);
  // The tab's additional data holds the handle of its host; 0 stands for no host.
  SetWindowAdditionalData(tab, 0);
  close_host_window(tab);
  close_host_window(HWND_INVALID);
  close_host_window(0);
  // A tab without a host and two handles that name no tab must all leave the host's count alone.
  EXPECT_EQ(GetWindowAdditionalData2(window_), 0);
  SetWindowAdditionalData(tab, static_cast<LPARAM>(window_));
  close_host_window(tab);
  // Exactly one request, and no pump() before the check: it has to reach the host before
  // close_host_window() returns.
  EXPECT_EQ(GetWindowAdditionalData2(window_), 1);
  DestroyAndCleanUp(tab);
}

}  // namespace
