// Painters that paste pieces of pictures: the skin frame's corners, the
// three-part box and the strip.
#include "painter_screen.h"
#include "support/watchdog.h"

namespace {

constexpr uint32_t kFillColour = 0x103050;

// Each quarter of a 4 x 4 corner picture in a colour of its own.
uint32_t Quarters(int x, int y, uint32_t base) { return base + uint32_t((y / 2) * 2 + x / 2); }

// Points the shared skin_pictures at two corner pictures owned by the fixture, normal and
// disabled, so the colour of a pasted pixel tells which picture and which quarter it came from.
class SkinPicturesTest : public PainterTest {
 protected:
  void SetUp() override {
    PainterTest::SetUp();
    Mark(WE_wec_frame_control_disabled, kEdge);
    skin_pictures.edit_corner = normal_corner.get();
    skin_pictures.edit_corner_disabled = disabled_corner.get();
  }
  void TearDown() override {
    // The pictures die with the fixture, after TearDown, so the global pointers to them are
    // cleared here. The clip goes too, because DrawBoxFromBitmap can leave one set on DC 0.
    skin_pictures = SkinPictures{};
    SelectClipRect(0, nullptr);
    PainterTest::TearDown();
  }

  // The quarters add 0 to 3 in the order upper left, upper right, lower left, lower right: pixel
  // (3, 1) gives (1 / 2) * 2 + 3 / 2 = 1, so 0xA00001.
  TestPicture normal_corner{4, 4, [](int x, int y) { return Quarters(x, y, 0xA00000); }};
  TestPicture disabled_corner{4, 4, [](int x, int y) { return Quarters(x, y, 0x00D000); }};
};

TEST_F(SkinPicturesTest, SkinFramePastesTheCornersItsExtendedStyleNames) {
  struct Case {
    const char* name;
    DWORD style, ex_style;
    BOOL right_edge;
    std::function<void(Canvas&)> edges_and_corners;
  };
  // The frame covers (10, 10) to (30, 24), right and bottom exclusive.
  const Case cases[] = {
      {"upper corners: a 2-pixel top edge", 0, 0x1 | 0x10000, TRUE,
       [](Canvas& c) {
         c.Box(10, 11, 10, 23, kEdge).Box(10, 29, 10, 11, kEdge).Box(28, 29, 10, 23, kEdge).Row(10, 29, 23, kEdge);
         // The corners go on after the edges and cover them: each is the 2 x 2 quarter for its
         // place, here quarters 0 and 1 at the two upper ends.
         c.Box(10, 11, 10, 11, 0xA00000).Box(28, 29, 10, 11, 0xA00001);
       }},
      {"lower corners of the disabled picture: a 2-pixel bottom edge, no right edge", STYLE_DISABLED, 0x10 | 0x80000,
       FALSE,
       [](Canvas& c) {
         c.Box(10, 11, 10, 23, kEdge).Row(10, 29, 10, kEdge).Box(10, 29, 22, 23, kEdge);
         // Quarters 2 and 3 come from the disabled picture, and the right one is pasted at columns
         // 28 and 29 although the right edge is left out.
         c.Box(10, 11, 22, 23, 0x00D002).Box(28, 29, 22, 23, 0x00D003);
       }},
      {"no corner: one-pixel top and bottom edges", 0, 0, TRUE,
       [](Canvas& c) {
         c.Box(10, 11, 10, 23, kEdge).Row(10, 29, 10, kEdge).Box(28, 29, 10, 23, kEdge).Row(10, 29, 23, kEdge);
       }},
  };
  const Rect frame{10, 10, 30, 24};
  for (const Case& c : cases) {
    Clear();
    EXPECT_EQ(DrawSkinFrame(kFillColour, &frame, 0, c.style, c.ex_style, c.right_edge), 0) << c.name;
    Canvas expected;
    // The fill covers the whole frame, 20 x 14 pixels, so it goes down first; the case then draws
    // its edges over it.
    expected.Box(10, 29, 10, 23, kFillColour);
    c.edges_and_corners(expected);
    EXPECT_EQ(Drawn(), expected.pixels()) << c.name << ": " << Difference(Drawn(), expected.pixels());
  }
}

TEST_F(SkinPicturesTest, SkinFrameWithoutRectangleOrCornerPictureDrawsNothing) {
  const Rect frame{10, 10, 30, 24};
  EXPECT_EQ(DrawSkinFrame(kFillColour, nullptr, 0, 0, 0x1, TRUE), -1);
  // Just the picture that the style selects matters: without the disabled one a disabled frame
  // fails, while the same call in the normal style succeeds.
  skin_pictures.edit_corner_disabled = nullptr;
  EXPECT_EQ(DrawSkinFrame(kFillColour, &frame, 0, STYLE_DISABLED, 0x1, TRUE), -1) << "the disabled picture is missing";
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(DrawSkinFrame(kFillColour, &frame, 0, 0, 0x1, TRUE), 0) << "the normal one is there";
}

// A 9 x 3 picture whose pixel tells its column and row.
uint32_t ColumnAndRow(int x, int y) { return 0x400000u | uint32_t(y) << 8 | uint32_t(x); }

TEST_F(SkinPicturesTest, BoxFromBitmapDrawsTheEndsAndRepeatsTheMiddle) {
  struct Case {
    const char* name;
    Rect rect;
    BOOL horizontal, clip;
    std::function<void(Canvas&)> expected;
  };
  // Horizontal: ends at 10-12 and 24-26, the middle third (columns 3-5)
  // from 13 on, the right end over the last middle piece's last column.
  auto horizontal_rows = [](int first_row, int last_row) {
    return [=](Canvas& c) {
      for (int y = first_row; y <= last_row; ++y) {
        // The strip is 3 rows high and centred: (10 + 20 - 3) >> 1 = 13, so y = 13 shows picture
        // row 0 and y = 15 row 2.
        int row = y - ((10 + 20 - 3) >> 1);
        for (int x = 10; x <= 26; ++x) {
          // The middle is 11 columns wide, no multiple of 3, so its last repeat is cut: x = 22 and
          // 23 show columns 3 and 4, and x = 24 already starts the right end at column 6.
          int column = x < 13 ? x - 10 : x < 24 ? 3 + (x - 13) % 3 : 6 + (x - 24);
          c.Pixel(x, y, ColumnAndRow(column, row));
        }
      }
    };
  };
  const Case cases[] = {
      {"horizontal, centred across", Rect{10, 10, 27, 20}, TRUE, FALSE, horizontal_rows(13, 15)},
      {"vertical: the same along y", Rect{5, 8, 16, 25}, FALSE, FALSE,
       [](Canvas& c) {
         // A 3 x 9 picture (the 9 x 3 one turned) centred at x = (5 + 16 - 3) >> 1 = 9.
         for (int y = 8; y <= 24; ++y) {
           int row = y < 11 ? y - 8 : y < 22 ? 3 + (y - 11) % 3 : 6 + (y - 22);
           for (int x = 9; x <= 11; ++x) c.Pixel(x, y, ColumnAndRow(row, x - 9));
         }
       }},
  };
  TestPicture across{9, 3, ColumnAndRow};
  TestPicture along{3, 9, [](int x, int y) { return ColumnAndRow(y, x); }};
  for (const Case& c : cases) {
    Clear();
    DrawBoxFromBitmap(0, &c.rect, c.horizontal ? across.get() : along.get(), c.horizontal, c.clip);
    Canvas expected;
    c.expected(expected);
    EXPECT_EQ(Drawn(), expected.pixels()) << c.name << ": " << Difference(Drawn(), expected.pixels());
  }
}

TEST_F(SkinPicturesTest, BoxFromBitmapClipsToItsRectangleOnlyWhenAsked) {
  TestPicture across{9, 3, ColumnAndRow};
  const Rect low{10, 10, 19, 12};  // two rows: the strip is centred at y = 9
  DrawBoxFromBitmap(0, &low, across.get(), TRUE, FALSE);
  EXPECT_EQ(Drawn().size(), 27u) << "rows 9 to 11, columns 10 to 18";
  Clear();
  DrawBoxFromBitmap(0, &low, across.get(), TRUE, TRUE);
  PixelMap drawn = Drawn();
  EXPECT_EQ(drawn.size(), 18u) << "row 9 clipped off";
  EXPECT_EQ(drawn.count({10, 9}), 0u);
  EXPECT_EQ(drawn.at({10, 10}), ColumnAndRow(0, 1));
  // A white box outside the rectangle would show if the clip had been lifted. This check comes
  // last because the clip stays on until TearDown removes it.
  SetBrushColor(0, 0xFFFFFF);
  FillBox(0, 40, 30, 5, 5);
  EXPECT_TRUE(Drawn().count({40, 30}) == 0) << "the clipping stays after the call";
}

TEST_F(SkinPicturesTest, BoxFromBitmapTooThinToCutInThreeDrawsNothing) {
  Watchdog watchdog(std::chrono::seconds(20), "DrawBoxFromBitmap with a picture thinner than 3 pixels");
  // 2 / 3 is 0 in integer arithmetic, so a middle piece would have no width and repeating it would
  // never advance; hence the watchdog.
  TestPicture narrow{2, 5, [](int, int) { return 0x777777u; }};
  TestPicture low{5, 2, [](int, int) { return 0x777777u; }};
  const Rect box{5, 5, 40, 30};
  DrawBoxFromBitmap(0, &box, narrow.get(), TRUE, FALSE);
  DrawBoxFromBitmap(0, &box, low.get(), FALSE, FALSE);
  EXPECT_TRUE(Drawn().empty());
  DrawBoxFromBitmap(0, &box, low.get(), TRUE, FALSE);
  EXPECT_FALSE(Drawn().empty()) << "5 pixels across cut into thirds of 1";
}

TEST_F(SkinPicturesTest, StripFillsTheRectangleWidthWithBothEnds) {
  TestPicture strip{9, 3, ColumnAndRow};
  // The rectangle is 18 wide: two ends of 3 leave 12 columns, four whole repeats of the middle.
  // Its height of 30 is not filled; only the picture's 3 rows appear.
  const Rect rect{10, 10, 28, 40};
  EXPECT_EQ(FillRectWithBitmapStrip(&rect, strip.get(), 0), 0);
  Canvas expected;
  for (int y = 10; y <= 12; ++y)
    for (int x = 10; x <= 27; ++x) {
      int column = x < 13 ? x - 10 : x < 25 ? 3 + (x - 13) % 3 : 6 + (x - 25);
      expected.Pixel(x, y, ColumnAndRow(column, y - 10));
    }
  EXPECT_EQ(Drawn(), expected.pixels()) << Difference(Drawn(), expected.pixels());
  Clear();
  EXPECT_EQ(FillRectWithBitmapStrip(nullptr, strip.get(), 0), -1);
  EXPECT_EQ(FillRectWithBitmapStrip(&rect, nullptr, 0), -1);
  EXPECT_TRUE(Drawn().empty());
}

}  // namespace
