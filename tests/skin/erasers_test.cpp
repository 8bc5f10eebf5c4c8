// The background erasers on a control: colours by state, the clip
// rectangle, transparent windows, and the DC pool running dry.
#include <vector>

#include "control_screen.h"
#include "painter_screen.h"

namespace {

using Eraser = int (*)(HWND, HDC, const Rect*);

// These colours and the ones below all differ from each other and from kBefore, so a wrong element
// or an unpainted pixel shows up in the comparison.
constexpr uint32_t kCaptionDisabled = 0x210000, kControlNormal = 0x002300, kControlSelected = 0x000026;
constexpr uint32_t kDefControl = 0x353535, kTop = 0x370037, kBottom = 0x383800, kStatic = 0x070707;

class ErasersTest : public ControlScreenTest {
 protected:
  void SetUp() override {
    ControlScreenTest::SetUp();
    Mark(WE_bkc_caption_disabled, kCaptionDisabled);
    Mark(WE_bkc_control_normal, kControlNormal);
    Mark(WE_bkc_control_selected, kControlSelected);
    Mark(WE_bkc_defcontrol_normal, kDefControl);
    Mark(WE_bkc_onerase_top, kTop);
    Mark(WE_bkc_onerase_bottom, kBottom);
    Mark(WE_wec_frame_control_disabled, kEdge);
    // Written directly, since Mark reaches WinElementColors alone; the base TearDown restores both
    // tables.
    szExtraColors[EC_bkc_static] = kStatic;
  }
  void TearDown() override {
    // The pictures belong to objects local to a test body, which are gone by now. Emptying the
    // table keeps later tests from drawing with them.
    skin_pictures = SkinPictures{};
    ControlScreenTest::TearDown();
  }
  void SetDisabled(bool disabled) {
    if (disabled)
      IncludeWindowStyle(control_, STYLE_DISABLED);
    else
      ExcludeWindowStyle(control_, STYLE_DISABLED);
  }
  // Box bounds are inclusive: with a height of 30 the top colour covers rows 0 to 14 and the
  // bottom colour rows 15 to 29.
  Canvas Split(uint32_t top, uint32_t bottom) const {
    return Canvas().Box(0, kWidth - 1, 0, kHeight / 2 - 1, top).Box(0, kWidth - 1, kHeight / 2, kHeight - 1, bottom);
  }
  Canvas Whole(uint32_t colour) const { return Canvas().Box(0, kWidth - 1, 0, kHeight - 1, colour); }
};

TEST_F(ErasersTest, FlatAndSplitErasersFillTheClientAreaByState) {
  struct Case {
    const char* name;
    Eraser erase;
    Canvas enabled, disabled;
  };
  // The two split erasers agree while the control is enabled; they differ in the disabled colour,
  // selected for one and disabled caption for the other.
  const Case cases[] = {
      {"container", EraseContainerBackground, Whole(kDefControl), Whole(kCaptionDisabled)},
      {"flat", EraseFlatBackground, Whole(kControlNormal), Whole(kCaptionDisabled)},
      {"split: upper half and the rest", EraseSplitBackground, Split(kTop, kBottom), Whole(kControlSelected)},
      {"split without caret", EraseSplitBackgroundNoCaret, Split(kTop, kBottom), Whole(kCaptionDisabled)},
  };
  for (const Case& c : cases) {
    for (bool disabled : {false, true}) {
      Clear();
      SetDisabled(disabled);
      EXPECT_EQ(c.erase(control_, 0, nullptr), 0) << c.name;
      const PixelMap& expected = (disabled ? c.disabled : c.enabled).pixels();
      EXPECT_EQ(Drawn(), expected) << c.name << (disabled ? " disabled: " : " enabled: ")
                                   << Difference(Drawn(), expected);
    }
  }
}

TEST_F(ErasersTest, AClipRectangleLimitsTheErasingAndAGivenDCIsUsed) {
  // Right and bottom are exclusive, so this clip covers columns 5 to 14 and rows 4 to 8.
  const Rect clip{5, 4, 15, 9};
  EraseFlatBackground(control_, 0, &clip);
  EXPECT_EQ(Drawn(), Canvas().Box(5, 14, 4, 8, kControlNormal).pixels());

  Clear();
  HDC dc = GetClientDC(control_);
  ASSERT_NE(dc, 0u);
  const Rect small{0, 0, 2, 2};
  // The caller's DC is narrowed to 2 by 2 pixels and no clip rectangle is passed. An eraser that
  // fetched a DC of its own would fill the whole control instead.
  ClipRectIntersect(dc, &small);
  EraseContainerBackground(control_, dc, nullptr);
  ReleaseDC(dc);
  EXPECT_EQ(Drawn(), Canvas().Box(0, 1, 0, 1, kDefControl).pixels()) << "drawn through the caller's clipped DC";
}

TEST_F(ErasersTest, FramedErasersDrawTheSkinFrameOverTheClientArea) {
  TestPicture corner{4, 4, [](int, int) { return 0xC0C0C0u; }};
  // Enabled and disabled controls look up different corner pictures, so both slots are filled for
  // the cases below.
  skin_pictures.edit_corner = corner.get();
  skin_pictures.edit_corner_disabled = corner.get();
  struct Case {
    const char* name;
    Eraser erase;
    bool disabled;
    // The colour expected in the last column at half height: the edge colour where the frame has a
    // right side, the fill colour where the fill runs through to the border.
    uint32_t inside, right_column;
  };
  const Case cases[] = {
      {"framed", EraseFramedBackground, false, kControlNormal, kEdge},
      {"framed, disabled", EraseFramedBackground, true, kCaptionDisabled, kEdge},
      {"framed without caret", EraseFramedBackgroundNoCaret, false, kControlNormal, kEdge},
      {"framed 2: the static colour, no right edge", EraseFramedBackground2, false, kStatic, kStatic},
      {"framed 2, disabled", EraseFramedBackground2, true, kCaptionDisabled, kCaptionDisabled},
  };
  for (const Case& c : cases) {
    Clear();
    SetDisabled(c.disabled);
    EXPECT_EQ(c.erase(control_, 0, nullptr), 0) << c.name;
    EXPECT_EQ(At(30, 15), c.inside) << c.name;
    EXPECT_EQ(At(kWidth - 1, 15), c.right_column) << c.name;
    EXPECT_EQ(At(0, 15), kEdge) << c.name << ": left edge";
    EXPECT_EQ(At(30, 0), kEdge) << c.name << ": top edge";
  }
  skin_pictures = SkinPictures{};
  Clear();
  SetDisabled(false);
  EXPECT_EQ(EraseFramedBackground(control_, 0, nullptr), 0);
  EXPECT_TRUE(Drawn().empty()) << "no corner picture: the frame draws nothing";
}

TEST_F(ErasersTest, BitmapBackgroundUsesThePictureForTimeBarStylesOrTheWindowColour) {
  // Set on this one window, not in the global table, so the expected colour can only come from the
  // control's own setting.
  SetWindowElementColorEx(control_, WE_bkc_timetagtrack_normal, 0x484848);
  EXPECT_EQ(EraseBitmapBackground(control_, 0, nullptr), 0);
  EXPECT_EQ(Drawn(), Whole(0x484848).pixels()) << "without the picture: the window's colour 48";

  Clear();
  const Rect clip{10, 5, 20, 25};
  EraseBitmapBackground(control_, 0, &clip);
  EXPECT_EQ(Drawn(), Canvas().Box(10, 19, 5, 24, 0x484848).pixels()) << "only the clip rectangle";

  // The low digit of each pixel is its column in the picture, so a colour read from the screen
  // tells which part of the strip was drawn there.
  TestPicture strip{9, 3, [](int x, int) { return 0x900000u + uint32_t(x); }};
  skin_pictures.timebar_background = strip.get();
  for (DWORD style : {0x200u, 0x800u}) {
    Clear();
    IncludeWindowStyle(control_, style);
    EraseBitmapBackground(control_, 0, nullptr);
    ExcludeWindowStyle(control_, style);
    PixelMap drawn = Drawn();
    EXPECT_EQ(drawn.size(), size_t(kWidth * 3)) << "style " << style << ": a strip 3 rows high at the top";
    EXPECT_EQ(At(0, 0), 0x900000u);
    EXPECT_EQ(At(kWidth - 1, 2), 0x900008u);
    // The strip is used in thirds: columns 0 to 2 at the left, 6 to 8 at the right, and 3 to 5
    // repeated between. At x = 30, (30 - 3) % 3 is 0, which gives picture column 3.
    EXPECT_EQ(At(30, 0), 0x900003u + (30 - 3) % 3);
  }
  Clear();
  EraseBitmapBackground(control_, 0, nullptr);
  EXPECT_TRUE(Drawn().empty()) << "other styles draw nothing over the picture";
}

TEST_F(ErasersTest, StyledBackgroundPicksTheEndsByStyleOrFillsInsideTheFrame) {
  TestPicture normal{9, 3, [](int x, int) { return 0xB00000u + uint32_t(x); }};
  TestPicture disabled{9, 3, [](int x, int) { return 0x00B000u + uint32_t(x); }};
  skin_pictures.edit_background = normal.get();
  skin_pictures.edit_background_disabled = disabled.get();
  struct Case {
    const char* name;
    DWORD style;
    // Without an end piece the repeated middle runs to the border. With the first end only, 60 - 3
    // = 57 columns hold 19 whole middles, so the last column shows picture column 5; with the last
    // end only, the first shows column 3.
    uint32_t first_column, last_column;
  };
  // The 3-row picture is centred in the 30-row client area: rows 13 to 15.
  const Case cases[] = {
      {"both ends", 0, 0xB00000, 0xB00008},
      {"first end only (0x80)", 0x80, 0xB00000, 0xB00005},
      {"last end only (0x2000)", 0x2000, 0xB00003, 0xB00008},
      {"no end (0x4000)", 0x4000, 0xB00003, 0xB00005},
      {"disabled: its own picture", STYLE_DISABLED, 0x00B000, 0x00B008},
  };
  for (const Case& c : cases) {
    Clear();
    IncludeWindowStyle(control_, c.style);
    EXPECT_EQ(EraseStyledBackground(control_, 0, nullptr, nullptr), 0) << c.name;
    ExcludeWindowStyle(control_, c.style);
    EXPECT_EQ(At(0, 14), c.first_column) << c.name;
    EXPECT_EQ(At(kWidth - 1, 14), c.last_column) << c.name;
    // Row 12 lies just above the three picture rows and must keep the colour from Clear.
    EXPECT_EQ(At(0, 12), kBefore) << c.name << ": centred across";
  }

  // Without pictures the eraser fills with a colour instead. With no inner rectangle given, the
  // inset of 2 leaves columns 2 to 57 and rows 2 to 27.
  skin_pictures = SkinPictures{};
  Clear();
  EraseStyledBackground(control_, 0, nullptr, nullptr);
  EXPECT_EQ(Drawn(), Canvas().Box(2, kWidth - 3, 2, kHeight - 3, kControlNormal).pixels()) << "inset by 2";
  Clear();
  SetDisabled(true);
  const Rect inner{10, 10, 20, 20};
  EraseStyledBackground(control_, 0, nullptr, &inner);
  // The inner rectangle keeps its full width, columns 10 to 19, but loses its top and bottom row,
  // leaving rows 11 to 18.
  EXPECT_EQ(Drawn(), Canvas().Box(10, 19, 11, 18, kCaptionDisabled).pixels()) << "the inner rectangle less a row";
}

// Brings the erasers to one signature, without a clip rectangle, so the tests below can run the
// same checks on each. The styled one takes an extra inner rectangle, passed as null here.
std::vector<std::pair<const char*, std::function<int(HWND, HDC)>>> AllErasers() {
  return {
      {"container", [](HWND w, HDC dc) { return EraseContainerBackground(w, dc, nullptr); }},
      {"split", [](HWND w, HDC dc) { return EraseSplitBackground(w, dc, nullptr); }},
      {"split no caret", [](HWND w, HDC dc) { return EraseSplitBackgroundNoCaret(w, dc, nullptr); }},
      {"flat", [](HWND w, HDC dc) { return EraseFlatBackground(w, dc, nullptr); }},
      {"framed", [](HWND w, HDC dc) { return EraseFramedBackground(w, dc, nullptr); }},
      {"framed 2", [](HWND w, HDC dc) { return EraseFramedBackground2(w, dc, nullptr); }},
      {"framed no caret", [](HWND w, HDC dc) { return EraseFramedBackgroundNoCaret(w, dc, nullptr); }},
      {"bitmap", [](HWND w, HDC dc) { return EraseBitmapBackground(w, dc, nullptr); }},
      {"styled", [](HWND w, HDC dc) { return EraseStyledBackground(w, dc, nullptr, nullptr); }},
  };
}

TEST_F(ErasersTest, TransparentWindowsAreNotErased) {
  TestPicture corner{4, 4, [](int, int) { return 0xC0C0C0u; }};
  // The framed erasers draw nothing without a corner picture, so without this line they would pass
  // whether or not they heeded the transparent style.
  skin_pictures.edit_corner = corner.get();
  IncludeWindowExStyle(control_, EXSTYLE_TRANSPARENT);
  HDC dc = GetClientDC(control_);
  for (const auto& [name, erase] : AllErasers()) {
    EXPECT_EQ(erase(control_, 0), 0) << name;
    // A DC handed in by the caller must not get round the transparent style either.
    EXPECT_EQ(erase(control_, dc), 0) << name << " with a DC";
    EXPECT_TRUE(Drawn().empty()) << name;
  }
  ReleaseDC(dc);
}

TEST_F(ErasersTest, WithoutAPooledDCNothingIsDrawnAnywhere) {
  TestPicture corner{4, 4, [](int, int) { return 0xC0C0C0u; }};
  skin_pictures.edit_corner = corner.get();
  // A null DC would reach the screen DC's output from its top-left corner.
  SetBrushColor(0, kBefore);
  // The same size as the control, filled at the screen's origin, so that output meant for the
  // control but sent to the null DC would change pixels there.
  FillBox(0, 0, 0, kWidth, kHeight);
  ASSERT_EQ(GetPixel(0, 0, 0), kBefore);
  // Takes DCs until none is left. They are fetched for the main window, yet the control's erasers
  // run dry too, because the pool is shared.
  std::vector<HDC> held;
  while (HDC dc = GetClientDC(main_)) held.push_back(dc);
  EXPECT_LE(held.size(), 16u);
  for (const auto& [name, erase] : AllErasers()) {
    EXPECT_EQ(erase(control_, 0), 0) << name;
    EXPECT_TRUE(Drawn().empty()) << name;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(GetPixel(0, x, y), kBefore) << name << " drew on the screen at " << x;
  }
  // The held DCs must go back before the last check, which shows that the eraser failed for want
  // of a DC and not for some lasting reason.
  for (HDC dc : held) ReleaseDC(dc);
  EXPECT_EQ(EraseFlatBackground(control_, 0, nullptr), 0);
  EXPECT_EQ(Drawn(), Whole(kControlNormal).pixels()) << "with DCs back the eraser draws again";
}

TEST_F(ErasersTest, HandlesThatAreNoWindowAreLeftAlone) {
  // Both the zero handle and HWND_INVALID must give 0 from each eraser, the same answer as a
  // normal run.
  for (HWND window : {HWND(0), HWND_INVALID}) {
    for (const auto& [name, erase] : AllErasers()) EXPECT_EQ(erase(window, 0), 0) << name;
  }
}

}  // namespace
