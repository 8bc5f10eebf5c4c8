// What the painters take from the window they paint for: its own 3D
// colours, its background under embossed text, its font by extended style.
#include "control_screen.h"

namespace {

constexpr uint32_t kGlobalLight = 0xE0E0E0, kGlobalDark = 0x101010, kOwnLight = 0xFFD0A0, kOwnDark = 0x402000;

// Gives the global light and dark colours and the control's own ones four different values, so a
// single pixel tells which set a painter used.
class WindowColoursTest : public ControlScreenTest {
 protected:
  void SetUp() override {
    ControlScreenTest::SetUp();
    for (int index : {WE_wec_3dbox_normal, WE_wec_3dbox_reverse}) Mark(index, 0x0000C0);
    Mark(WE_wec_3dbox_light, kGlobalLight);
    Mark(WE_wec_3dbox_dark, kGlobalDark);
    SetWindowElementColorEx(control_, WE_wec_3dbox_light, kOwnLight);
    SetWindowElementColorEx(control_, WE_wec_3dbox_dark, kOwnDark);
  }
};

TEST_F(WindowColoursTest, FramesTakeTheWindowsOwnColoursButTheThickFrameTheGlobalOnes) {
  struct Case {
    const char* name;
    void (*draw)(HDC dc, HWND window);
    // Sample points on the light and the dark side. The control frame has them the other way
    // round, and the far corner is (11, 9) for border and control but (12, 10) for thin and thick.
    Point light_at, dark_at;
    uint32_t light, dark;
  };
  const Case cases[] = {
      {"border", [](HDC dc, HWND w) { Draw3DBorderEx(dc, w, 2, 2, 12, 10); }, {11, 9}, {2, 2}, kOwnLight, kOwnDark},
      {"thin",
       [](HDC dc, HWND w) { Draw3DThinFrameEx(dc, w, 2, 2, 12, 10, 1, 0); },
       {12, 10},
       {2, 2},
       kOwnLight,
       kOwnDark},
      {"control",
       [](HDC dc, HWND w) { Draw3DControlFrameEx(dc, w, 2, 2, 12, 10, 0, 0); },
       {2, 2},
       {11, 9},
       kOwnLight,
       kOwnDark},
      {"thick: the window is not asked",
       [](HDC dc, HWND w) { Draw3DThickFrameEx(dc, w, 2, 2, 12, 10, 1, 0); },
       {12, 10},
       {2, 2},
       kGlobalLight,
       kGlobalDark},
  };
  for (const Case& c : cases) {
    Clear();
    HDC dc = GetClientDC(control_);
    c.draw(dc, control_);
    ReleaseDC(dc);
    EXPECT_EQ(At(c.light_at.x, c.light_at.y), c.light) << c.name;
    EXPECT_EQ(At(c.dark_at.x, c.dark_at.y), c.dark) << c.name;
  }
}

TEST_F(WindowColoursTest, DisabledTextIsTheLightTextUnderTheDarkOneLeftAndUpByAPixel) {
  HDC dc = GetClientDC(main_);
  ASSERT_NE(dc, 0u);
  // Opaque mode is set before the call, so a match with the transparent reference below means that
  // the call draws transparently itself; an opaque dark text would cover the light one.
  SetBkMode(dc, BM_OPAQUE);
  int width = DisabledTextOutEx(dc, control_, 100, 10, "Ab");
  SetBkMode(dc, BM_TRANSPARENT);
  SetTextColor(dc, kOwnLight);
  // The reference is drawn by hand 70 pixels lower, light at (101, 81), then dark at (100, 80);
  // the order matters where the two overlap.
  TextOutLen(dc, 101, 81, "Ab", -1);
  SetTextColor(dc, kOwnDark);
  int plain = TextOutLen(dc, 100, 80, "Ab", -1);
  ReleaseDC(dc);
  EXPECT_GT(width, 0);
  EXPECT_EQ(width, plain) << "the width of the dark text";

  auto at = [&](int x, int y) {
    ClientToScreen(main_, &x, &y);
    return ScreenAt(x, y);
  };
  int light = 0, dark = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      ASSERT_EQ(at(x + 95, y + 5), at(x + 95, y + 75)) << "at " << x << "," << y;
      light += at(x + 95, y + 5) == kOwnLight;
      dark += at(x + 95, y + 5) == kOwnDark;
    }
  // Without any light or dark pixel the loop would have compared two areas with no text in them.
  EXPECT_GT(light, 0);
  EXPECT_GT(dark, 0);
  EXPECT_EQ(at(95, 5), GetWindowBkColor(main_)) << "transparent: the window's background stays";
}

TEST_F(WindowColoursTest, ControlFontFollowsTheExtendedStyle) {
  struct Case {
    DWORD ex_style;
    int font;
  };
  // Where two of the bits are set the smaller one wins, 0x200 before 0x8000 before 0x2000000; with
  // none of them the font is number 5.
  const Case cases[] = {{0x200, 7}, {0x8000, 8}, {0x2000000, 9}, {0x200 | 0x8000, 7}, {0x8000 | 0x2000000, 8}, {0, 5}};
  for (const Case& c : cases) {
    SetWindowExStyle(control_, c.ex_style);
    SelectControlFontByExStyle(control_);
    EXPECT_EQ(GetWindowFont(control_), g_SysLogFont[c.font]) << "ex style " << std::hex << c.ex_style;
  }
  LogFont* before = GetWindowFont(main_);
  // The same bit gives a control font 7, so an unchanged font here comes from main_ not being a
  // control.
  SetWindowExStyle(main_, 0x200);
  SelectControlFontByExStyle(main_);
  EXPECT_EQ(GetWindowFont(main_), before) << "only controls";
  SelectControlFontByExStyle(0);
  SelectControlFontByExStyle(HWND_INVALID);
}

}  // namespace
