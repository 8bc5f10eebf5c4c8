// The frame's sizes: window sizes for a client size, the client area inside
// a frame, the least size a frame keeps, and which part of the frame a point
// is on.
#include <set>
#include <string>

#include "frame/frame_support.h"
#include "lumgui/sysres.h"

namespace frametest {
namespace {

using FrameGeometry = FrameTest;

// The menu bar takes 20 + 8 = 28 rows of the window's height, and the cases below add it as one
// block.
constexpr int kMenuBar = 20 + 2 * 4;  // menubary + 2 x menubaroffy

// Gives 0 for a picture that can't be had, so the caller's ASSERT_GT ends the test instead of a
// null pointer being read.
int Height(const char* picture) {
  const Bitmap* b = GetStockBitmap(picture, -1, -1);
  return b ? static_cast<int>(b->height) : 0;
}

TEST_F(FrameGeometry, WindowSizeAddsTheFramePartsTheStyleHas) {
  // Both heights must be above 0. With a height of 0, a caption left out of the sum would still
  // give the expected result.
  const int H = CaptionHeight(), alt = Height("winextra_caption");
  ASSERT_GT(H, 0);
  ASSERT_GT(alt, 0);
  // Each sum starts from a client of 100 x 100. Caption, border and menu give 100 + 2 * 2 + H + 28
  // rows and 104 columns. A thin frame adds one pixel on each side, a thick frame as much as a
  // border. A horizontal bar adds to the height and a vertical one to the width. STYLE_ALT_CAPTION
  // adds nothing by itself: it only changes which picture's height counts once STYLE_CAPTION is
  // set.
  const struct {
    const char* name;
    DWORD style;
    // Only the height function takes this, since a menu bar doesn't change the width.
    int has_menu;
    int height;
    int width;
  } cases[] = {
      {"caption with menu", STYLE_CAPTION, 1, 100 + H + kMenuBar, 100},
      {"caption, border, menu", STYLE_CAPTION | STYLE_BORDER, 1, 100 + 2 * kBorder + H + kMenuBar, 100 + 2 * kBorder},
      {"caption, border", STYLE_CAPTION | STYLE_BORDER, 0, 100 + 2 * kBorder + H, 100 + 2 * kBorder},
      {"other caption", STYLE_CAPTION | STYLE_ALT_CAPTION, 0, 100 + alt, 100},
      {"other caption bit alone", STYLE_ALT_CAPTION, 0, 100, 100},
      {"thin frame, horizontal bar", STYLE_THIN_FRAME | STYLE_HSCROLL, 0, 100 + 2 + kBarWidth, 100 + 2},
      {"thick frame, vertical bar", STYLE_THICK_FRAME | STYLE_VSCROLL, 0, 100 + 2 * kBorder,
       100 + 2 * kBorder + kBarWidth},
      {"border wins over the frames", STYLE_BORDER | STYLE_THIN_FRAME, 0, 100 + 2 * kBorder, 100 + 2 * kBorder},
      {"nothing", 0, 1, 100 + kMenuBar, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClientHeightToWindowHeight(c.style, 100, c.has_menu), c.height) << c.name;
    EXPECT_EQ(ClientWidthToWindowWidth(c.style, 100), c.width) << c.name;
  }
}

TEST_F(FrameGeometry, ClientAreaLiesInsideBorderCaptionMenuAndBars) {
  const int H = CaptionHeight();
  const DWORD framed = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER;
  const struct {
    const char* name;
    DWORD style;
    HMENU menu;
    // In screen coordinates, with right and bottom exclusive. With both bars the right edge is 400
    // - 2 - 16 = 382 and the bottom 300 - 2 - 16 = 282. The thin frame takes one pixel a side, so
    // its right edge is 400 - 1 - 16 = 383.
    Rect client;
  } cases[] = {
      {"plain", STYLE_VISIBLE, 0, {100, 100, 400, 300}},
      {"caption and border", framed, 0, {102, 102 + H, 398, 298}},
      {"menu bar", framed, 1, {102, 102 + H + kMenuBar, 398, 298}},
      {"both bars", framed | STYLE_HSCROLL | STYLE_VSCROLL, 0, {102, 102 + H, 382, 282}},
      {"thin frame, vertical bar", STYLE_VISIBLE | STYLE_THIN_FRAME | STYLE_VSCROLL, 0, {101, 101, 383, 299}},
  };
  for (const auto& c : cases) {
    // A menu value of 1 is enough to get room for the bar; 0 stands for no menu.
    HWND w = Main({100, 100, 400, 300}, c.style, 0, "test", c.menu);
    ASSERT_NE(w, HWND_INVALID) << c.name;
    Rect client, window;
    GetWindowRect(w, &window);
    client = Record(w)->client_rect;
    // The window must have kept the rectangle it was given, or the client edges below would be
    // measured from another frame.
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.bottom, 300) << c.name;
    EXPECT_EQ(client.left, c.client.left) << c.name;
    EXPECT_EQ(client.top, c.client.top) << c.name;
    EXPECT_EQ(client.right, c.client.right) << c.name;
    EXPECT_EQ(client.bottom, c.client.bottom) << c.name;
  }
}

TEST_F(FrameGeometry, AWindowIsKeptAtTheLeastSizeItsFrameNeeds) {
  const int H = CaptionHeight();
  // A bar's least length is its two arrows plus twice kMinBar, the same for both directions.
  const int bars_high = 2 * kMinBar + 2 * kArrow, bars_wide = 2 * kMinBar + 2 * kArrow;
  // A vertical bar adds its thickness to the least width and asks for its least length in height;
  // a horizontal bar does the reverse. A main window also starts from kMinWidth and counts its
  // caption's height, while a control starts from 1 x 1. The border's own pixels are in neither
  // sum: the captioned main window with a border is just H high.
  const struct {
    const char* name;
    bool main;
    DWORD style;
    int width, height;
  } cases[] = {
      {"main window, no frame", true, 0, kMinWidth, 1},
      {"main window with caption", true, STYLE_CAPTION | STYLE_BORDER, kMinWidth, H},
      {"main window, vertical bar", true, STYLE_VSCROLL, kMinWidth + kBarWidth, bars_high},
      {"main window, horizontal bar", true, STYLE_HSCROLL, kMinWidth + bars_wide, kBarWidth},
      {"main window, both bars", true, STYLE_CAPTION | STYLE_HSCROLL | STYLE_VSCROLL, kMinWidth + kBarWidth + bars_wide,
       H + bars_high + kBarWidth},
      {"control, no frame", false, STYLE_BORDER, 1, 1},
      {"control, vertical bar", false, STYLE_VSCROLL, kBarWidth, bars_high},
      {"control, horizontal bar", false, STYLE_HSCROLL, bars_wide, kBarWidth},
  };
  // The parent has no frame and lies at (0, 0), so a control's left and top of 50 and 60 are the
  // same numbers in the parent and on the screen.
  HWND parent = Main({0, 0, 600, 400}, STYLE_VISIBLE);
  for (const auto& c : cases) {
    Rect r;
    if (c.main) {
      // Asking for 1 x 1 pixel puts each case below its limit, so the size that comes back is the
      // limit itself.
      HWND w = Main({50, 60, 51, 61}, STYLE_VISIBLE | c.style);
      GetWindowRect(w, &r);
    } else {
      HWND w = Control(parent, {50, 60, 51, 61}, STYLE_VISIBLE | c.style);
      ASSERT_NE(w, HWND_INVALID) << c.name;
      r = Record(w)->window_rect;
    }
    EXPECT_EQ(r.left, 50) << c.name << ": the left and top edges stay";
    EXPECT_EQ(r.top, 60) << c.name;
    EXPECT_EQ(r.right - r.left, c.width) << c.name;
    EXPECT_EQ(r.bottom - r.top, c.height) << c.name;
  }
}

// Main window (100, 100)-(400, 300) with caption, border, both boxes and
// both bars: close box x 380-395, maximise 360-375, minimise 342-357, in the
// rows t .. t + 15 with t = B + (B + H - 16) / 2; bars (102, 282, 382, 298)
// and (382, 102 + H, 398, 282); corners H square.
class FrameHitTest : public FrameTest {
 protected:
  static constexpr DWORD kFull = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER | STYLE_MAXIMISE_BOX |
                                 STYLE_MINIMISE_BOX | STYLE_HSCROLL | STYLE_VSCROLL;
  // A row five below the boxes' top row, well inside their 16 rows. With a caption 20 high it is
  // 100 + 2 + (2 + 20 - 16) / 2 + 5 = 110, and the boxes cover rows 105 to 120.
  int BoxRow() const { return 100 + kBorder + (kBorder + CaptionHeight() - kBoxHeight) / 2 + 5; }

  // Every hit code answered somewhere outside the client area.
  std::set<int> CodesAnswered(HWND w) {
    std::set<int> codes;
    WindowFields* record = Record(w);
    const Rect c = record->client_rect;
    // Tries each pixel of the window at (100, 100)-(400, 300) and skips the client area, so a code
    // missing from the set is answered nowhere on the frame.
    for (int y = 100; y < 300; ++y)
      for (int x = 100; x < 400; ++x)
        if (!(x >= c.left && x < c.right && y >= c.top && y < c.bottom)) codes.insert(HitTestFrame(record, x, y));
    return codes;
  }
};

TEST_F(FrameHitTest, EachPartOfTheFrameAnswersItsCode) {
  const HICON icon = reinterpret_cast<HICON>(LargeSystemIcon[0]);
  ASSERT_NE(icon, 0u);
  // The icon is passed in here because HIT_ICON is only answered for a window that has one; the
  // "all parts" case further down has none and expects the code to be absent.
  HWND w = Main({100, 100, 400, 300}, kFull, 0, "test", 0, icon);
  const int row = BoxRow(), H = CaptionHeight();
  // The points sit on both sides of the limits. Close covers 380 to 395, so 396 is caption again,
  // as are 377 and 359 in the gaps between boxes. A corner reaches H pixels past the first one
  // along each edge: 100 + H still answers the corner, 101 + H the plain border.
  const struct {
    int x, y, code;
  } cases[] = {
      {388, row, HIT_CLOSE_BUTTON},
      {380, row, HIT_CLOSE_BUTTON},
      {395, row, HIT_CLOSE_BUTTON},
      {396, row, HIT_CAPTION},
      {368, row, HIT_MAXIMISE_BUTTON},
      {377, row, HIT_CAPTION},
      {350, row, HIT_MINIMISE_BUTTON},
      {359, row, HIT_CAPTION},
      {110, row, HIT_ICON},
      {200, 105, HIT_CAPTION},
      {388, 102, HIT_CAPTION},
      {200, 290, HIT_HORZ_SCROLL_BAR},
      {390, 200, HIT_VERT_SCROLL_BAR},
      {250, 100, HIT_BORDER_TOP},
      {250, 299, HIT_BORDER_BOTTOM},
      {100, 200, HIT_BORDER_LEFT},
      {399, 200, HIT_BORDER_RIGHT},
      {100, 100, HIT_CORNER_TOP_LEFT},
      {399, 100, HIT_CORNER_TOP_RIGHT},
      {100, 299, HIT_CORNER_BOTTOM_LEFT},
      {399, 299, HIT_CORNER_BOTTOM_RIGHT},
      {100, 100 + H, HIT_CORNER_TOP_LEFT},
      {100, 101 + H, HIT_BORDER_LEFT},
      {100 + H, 100, HIT_CORNER_TOP_LEFT},
      {101 + H, 100, HIT_BORDER_TOP},
  };
  for (const auto& c : cases) EXPECT_EQ(HitTestFrame(Record(w), c.x, c.y), c.code) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(FrameHitTest, AMenuBarAnswersUnderTheCaptionOrAtTheTop) {
  const int H = CaptionHeight();
  HWND captioned = Main({100, 100, 400, 300}, STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER, 0, "test", 1);
  // The menu bar answers from one row below the caption, or below the border when there is no
  // caption: in the bare window row 102 is the first inside the border and gives HIT_NONE, row 103
  // the menu bar.
  EXPECT_EQ(HitTestFrame(Record(captioned), 200, 102 + H + 1), HIT_MENU_BAR);
  EXPECT_EQ(HitTestFrame(Record(captioned), 200, 102 + H + kMenuBar), HIT_MENU_BAR);
  HWND bare = Main({100, 100, 400, 300}, STYLE_VISIBLE | STYLE_BORDER, 0, "test", 1);
  EXPECT_EQ(HitTestFrame(Record(bare), 200, 103), HIT_MENU_BAR);
  EXPECT_EQ(HitTestFrame(Record(bare), 200, 102), HIT_NONE) << "the row above the menu bar";
}

TEST_F(FrameHitTest, NoCodeAnswersWhereTheStyleHasNoSuchPart) {
  const std::set<int> borders{HIT_BORDER_TOP,         HIT_BORDER_BOTTOM,      HIT_BORDER_LEFT,
                              HIT_BORDER_RIGHT,       HIT_CORNER_TOP_LEFT,    HIT_CORNER_TOP_RIGHT,
                              HIT_CORNER_BOTTOM_LEFT, HIT_CORNER_BOTTOM_RIGHT};
  // Each style is judged by the codes found over its whole frame. HIT_NONE turns up once a part is
  // gone but its pixels remain, as with the border that can't be resized. Without a caption the
  // top and left edges stop answering as resize borders too.
  const struct {
    const char* name;
    DWORD style;
    DWORD ex_style;
    std::set<int> absent;
    std::set<int> present;
  } cases[] = {
      {"all parts", kFull, 0, {HIT_ICON, HIT_NONE}, {HIT_CLOSE_BUTTON, HIT_MAXIMISE_BUTTON, HIT_MINIMISE_BUTTON}},
      {"no close box", kFull, EXSTYLE_NO_CLOSE_BOX, {HIT_CLOSE_BUTTON}, {HIT_MAXIMISE_BUTTON, HIT_MINIMISE_BUTTON}},
      {"no boxes",
       kFull & ~(STYLE_MAXIMISE_BOX | STYLE_MINIMISE_BOX),
       0,
       {HIT_MAXIMISE_BUTTON, HIT_MINIMISE_BUTTON},
       {HIT_CLOSE_BUTTON, HIT_CAPTION}},
      {"no resize border", kFull | STYLE_NO_RESIZE_BORDER, 0, borders, {HIT_NONE, HIT_CAPTION}},
      {"no caption",
       kFull & ~STYLE_CAPTION,
       0,
       {HIT_CAPTION, HIT_CLOSE_BUTTON, HIT_MAXIMISE_BUTTON, HIT_MINIMISE_BUTTON, HIT_BORDER_TOP, HIT_BORDER_LEFT},
       {HIT_NONE, HIT_HORZ_SCROLL_BAR}},
      {"no bars", kFull & ~(STYLE_HSCROLL | STYLE_VSCROLL), 0, {HIT_HORZ_SCROLL_BAR, HIT_VERT_SCROLL_BAR}, {}},
  };
  for (const auto& c : cases) {
    HWND w = Main({100, 100, 400, 300}, c.style, c.ex_style);
    const std::set<int> codes = CodesAnswered(w);
    for (int code : c.absent) EXPECT_EQ(codes.count(code), 0u) << c.name << ": code " << code;
    for (int code : c.present) EXPECT_EQ(codes.count(code), 1u) << c.name << ": code " << code;
    // All cases use the same rectangle, so each window goes before the next one is made there.
    DestroyAndCleanUp(w);
  }
}

// The boxes are placed from the right in order, so a missing close box moves the others up one
// place: maximise takes x 380-395 and minimise 360-375.
TEST_F(FrameHitTest, WithoutACloseBoxTheFirstBoxIsTheMaximiseBox) {
  HWND w = Main({100, 100, 400, 300}, kFull, EXSTYLE_NO_CLOSE_BOX);
  const int row = BoxRow();
  EXPECT_EQ(HitTestFrame(Record(w), 388, row), HIT_MAXIMISE_BUTTON) << "where the close box would be";
  EXPECT_EQ(HitTestFrame(Record(w), 368, row), HIT_MINIMISE_BUTTON);
}

}  // namespace
}  // namespace frametest
