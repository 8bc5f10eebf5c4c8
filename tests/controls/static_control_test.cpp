// The static's creation adjustments, its tip and hit answers, and its
// notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "controls/control_fixture.h"
#include "gfx/font/system_fonts.h"
#include "lumgui.h"

namespace {

class StaticTest : public ControlTest {
 protected:
  int FontSize(HWND control) { return GetWindowFont(control)->size; }
  int CaptionWidth(HWND control) {
    HDC dc = GetClientDC(control);
    SelectFont(dc, GetWindowFont(control));
    Size size{};
    GetTextExtent(dc, GetWindowCaption(control), -1, &size);
    ReleaseDC(dc);
    return size.cx;
  }
};

TEST_F(StaticTest, ALowStaticNotifiesAndCutsItsCaptionATallOneIsATabStop) {
  // The controls are created with the main window's 16-pixel font (painting
  // then selects their own).
  LogFont wanted = *g_SysLogFont[5];
  wanted.size = 14;  // the outline font's device height for 14 is 16
  std::unique_ptr<LogFont, void (*)(LogFont*)> font(CreateLogFontIndirect(&wanted), DestroyLogFont);
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->size, 16);
  SetWindowFont(main_, font.get());
  ASSERT_EQ(GetWindowFont(main_), font.get());
  auto make = [&](DWORD style, int top, int height) {
    return Make("static", style, "Name", Rect{10, top, 200, top + height}, 7, 0, EXSTYLE_PARENT_FONT);
  };
  HWND low = make(STATIC_STYLE_LEFT, 10, 20);
  struct Case {
    HWND control;
    const char* name;
    bool notify, tab_stop;
  } cases[] = {
      {low, "20 pixels", true, false},
      {make(STATIC_STYLE_LEFT, 40, 40), "40 pixels", false, true},
      {make(STATIC_STYLE_LEFT, 90, 31), "31 pixels", true, false},
      {make(STATIC_STYLE_RIGHT, 130, 32), "32 pixels", false, true},
      {make(STATIC_STYLE_LABEL, 170, 40), "a framed label always notifies", true, true},
      {make(STATIC_STYLE_GROUP_BOX, 220, 100), "a group box is never a tab stop", true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bool(GetWindowStyle(c.control) & STATIC_STYLE_NOTIFY), c.notify) << c.name;
    EXPECT_EQ(bool(GetWindowExStyle(c.control) & EXSTYLE_ELLIPSIS_TIP), c.notify) << c.name;
    EXPECT_EQ(bool(GetWindowStyle(c.control) & 0x10000), c.tab_stop) << c.name;
  }
  EXPECT_EQ(GetWindowStyle(cases[4].control) & 0x6000, 0x6000u) << "dim text even when enabled";
  for (const Case& c : cases) DestroyWindow(c.control);
  SetWindowFont(main_, g_SysLogFont[5]);
}

TEST_F(StaticTest, ALabelOffersItsTipOnceTheCaptionPassesTheWidthLessTwelve) {
  HWND probe = Make("static", STATIC_STYLE_LABEL, "Recording schedule", Rect{10, 10, 400, 36});
  const int text = CaptionWidth(probe);
  DestroyWindow(probe);
  HWND fits = Make("static", STATIC_STYLE_LABEL, "Recording schedule", Rect{10, 10, 10 + text + 12, 36});
  HWND cut = Make("static", STATIC_STYLE_LABEL, "Recording schedule", Rect{10, 50, 10 + text + 11, 76});
  EXPECT_EQ(SendMessage(fits, MSG_QUERY_TIP_AT, 0, 0), 0);
  EXPECT_EQ(SendMessage(cut, MSG_QUERY_TIP_AT, 0, 0), 2);

  TipRecord record{};
  record.buffer_size = 8;
  record.placement = 4;
  EXPECT_EQ(SendMessage(cut, MSG_QUERY_TIP_TEXT, 0, LPARAM(&record)), 7);
  EXPECT_STREQ(record.text, "Recordi");
}

TEST_F(StaticTest, AGroupBoxIsHitOnlyOverItsCaption) {
  HWND group = Make("static", STATIC_STYLE_GROUP_BOX, "Alarm", Rect{50, 60, 250, 200});
  const int f = FontSize(group);
  const int caption_right = f + CaptionWidth(group) + 1;
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {f, 2, 12}, {caption_right - 1, 4, 12}, {caption_right + 1, 4, 3}, {f - 2, 4, 3}, {60, 80, 3}, {5, 130, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(group, MSG_LOCATE_POINT, WPARAM(50 + c.x), LPARAM(60 + c.y)), c.hit) << c.x << ", " << c.y;

  HWND quiet = Make("static", STATIC_STYLE_LEFT, "Text", Rect{10, 300, 200, 360});
  HWND notifying = Make("static", STATIC_STYLE_LEFT, "Text", Rect{10, 370, 200, 390});
  EXPECT_EQ(SendMessage(quiet, MSG_LOCATE_POINT, 20, 310), 1) << "the pointer passes through";
  EXPECT_EQ(SendMessage(notifying, MSG_LOCATE_POINT, 20, 375), 12);
}

TEST_F(StaticTest, NotificationsNeedTheNotifyStyle) {
  HWND s = Make("static", STATIC_STYLE_LEFT, "Text", Rect{10, 10, 200, 30}, 9);
  HWND quiet = Make("static", STATIC_STYLE_LEFT, "Text", Rect{10, 40, 200, 100}, 8);
  for (HWND control : {s, quiet}) {
    SendMessage(control, MSG_LEFT_BUTTON_PRESSED, 0, 0);
    SendMessage(control, MSG_LEFT_BUTTON_DOUBLE_CLICK, 0, 0);
    SendMessage(control, MSG_POINTER_ENTER_LEAVE, 1, 0);
    SendMessage(control, MSG_POINTER_ENTER_LEAVE, 0, 0);
  }
  EXPECT_EQ(Commands(), (std::vector<Command>{{s, NOTIFY_STATIC_CLICKED, 9},
                                              {s, NOTIFY_STATIC_DBLCLK, 9},
                                              {s, NOTIFY_STATIC_POINTER_ENTER, 9},
                                              {s, NOTIFY_STATIC_POINTER_LEAVE, 9}}));
}

TEST_F(StaticTest, ImageAndColourMessages) {
  const Bitmap* first = GetStockBitmap("date", -1, -1);
  const Bitmap* second = GetStockBitmap("time", -1, -1);
  HWND s = Make("static", STATIC_STYLE_BITMAP, "", Rect{10, 10, 60, 60}, 7, LPARAM(first));
  EXPECT_EQ(SendMessage(s, MSG_STATIC_GET_IMAGE, 0, 0), LRESULT(first));
  EXPECT_EQ(SendMessage(s, MSG_STATIC_SET_IMAGE, WPARAM(second), 0), LRESULT(first));
  EXPECT_EQ(SendMessage(s, MSG_STATIC_GET_IMAGE, 0, 0), LRESULT(second));
  Pump();
  SendMessage(s, MSG_STATIC_SET_COLOR, 0, 0x123456);
  EXPECT_FALSE(NeedsPaint(s)) << "no repaint";
  EXPECT_EQ(GetWindowBkColor(s), 0x123456u);
}

// Bands of rows holding anything but the ground colour (the top right pixel).
int InkedBands(const testsupport::RgbPicture& shown) {
  const uint8_t* ground = shown.at(shown.width - 1, 0);
  int bands = 0;
  bool above = false;
  for (int y = 0; y < shown.height; ++y) {
    bool inked = false;
    for (int x = 0; x < shown.width && !inked; ++x) inked = !std::equal(ground, ground + 3, shown.at(x, y));
    if (inked && !above) ++bands;
    above = inked;
  }
  return bands;
}

// Pixels off the ground colour right of x in the top rows.
int InkRightOf(const testsupport::RgbPicture& shown, int x0, int rows) {
  const uint8_t* ground = shown.at(shown.width - 1, 0);
  int ink = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = x0; x < shown.width; ++x) ink += !std::equal(ground, ground + 3, shown.at(x, y));
  return ink;
}

// A line end in a caption starts a new line in every script, also in a
// vertically centred static whose caption would fit on one line; it is
// never drawn as a glyph (the Thai face draws it as an empty box).
TEST_F(StaticTest, ALineEndStartsANewLineInEveryScript) {
  constexpr int kEnglish = 1, kRussian = 20, kThai = 10;
  const struct {
    int language;
    const char* caption;  // in the language's charset
  } cases[] = {
      {kEnglish, "Start:\n2026-12-17"},
      {kRussian, "\xbd\xd0\xe7\xd0\xdb\xde:\n2026-12-17"},
      {kThai, "\xe0\xc3\xd4\xe8\xc1:\n2026-12-17"},
  };
  const DWORD styles[] = {STATIC_STYLE_LEFT, STATIC_STYLE_LEFT | STATIC_STYLE_VCENTER};
  const Rect box{10, 10, 262, 62};
  for (const auto& c : cases) {
    ASSERT_EQ(RecreateSystemFonts(c.language), 1);
    for (DWORD style : styles) {
      SCOPED_TRACE(testing::Message() << "language " << c.language << ", style " << style);
      HWND s = Make("static", style, c.caption, box);
      Pump();
      const Rect client = ClientOnScreen(box.right, box.bottom);
      const testsupport::RgbPicture shown =
          Capture(Rect{client.left + box.left, client.top + box.top, client.left + box.right, client.top + box.bottom});
      HDC dc = GetClientDC(s);
      SelectFont(dc, GetWindowFont(s));
      Size first_line{};
      GetTextExtent(dc, c.caption, int(std::strchr(c.caption, '\n') - c.caption), &first_line);
      ReleaseDC(dc);
      DestroyWindow(s);
      EXPECT_EQ(InkedBands(shown), 2) << "the caption's two lines";
      EXPECT_EQ(InkRightOf(shown, first_line.cx + 2, shown.height / 2 - 2), 0) << "after the first line's end";
    }
  }
  ASSERT_EQ(RecreateSystemFonts(kEnglish), 1);
}

// Rows of a label's picture that hold its text: pixels in the middle
// columns that are neither the fill (the right end of the middle row) nor
// the frame's edge (the middle of the top row).
std::pair<int, int> TextRows(const testsupport::RgbPicture& shown) {
  const uint8_t* fill = shown.at(shown.width - 6, shown.height / 2);
  const uint8_t* edge = shown.at(shown.width / 2, 0);
  int first = -1, last = -1;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 6; x < shown.width - 6; ++x) {
      const uint8_t* p = shown.at(x, y);
      if (std::equal(fill, fill + 3, p) || std::equal(edge, edge + 3, p)) continue;
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

// Rows at the top and at the bottom in the frame's edge colour.
std::pair<int, int> FrameRows(const testsupport::RgbPicture& shown) {
  const uint8_t* edge = shown.at(shown.width / 2, 0);
  const int x = shown.width - 6;
  int top = 0, bottom = 0;
  while (top < shown.height && std::equal(edge, edge + 3, shown.at(x, top))) ++top;
  while (bottom < shown.height && std::equal(edge, edge + 3, shown.at(x, shown.height - 1 - bottom))) ++bottom;
  return {top, bottom};
}

// A framed label's text keeps a clear row between its ink and the frame, in
// every script: Thai tone marks stand as high as the line reaches. Where
// the ink is clear already the line stays where it was.
TEST_F(StaticTest, ALabelsTextKeepsClearOfItsFrameInEveryScript) {
  constexpr int kEnglish = 1, kRussian = 20, kThai = 10;
  const struct {
    int language;
    const char* caption;  // in the language's charset
    int first_row;        // where the text's ink starts; 0: only clear of the frame
  } cases[] = {
      {kEnglish, "Camera", 9},
      {kEnglish, "Recording (g/j)", 9},
      {kRussian, "\xba\xd0\xdc\xd5\xe0\xd0", 9},                // camera
      {kThai, "\xa1\xc5\xe9\xcd\xa7", 0},                       // camera: a tone mark
      {kThai, "\xbb\xd9\xe8 \xb7\xd5\xe8\xc3\xd0\xba\xba", 0},  // a tone mark and a low vowel
  };
  // Plain edges are one row; a labelled row's label rounds its left corners
  // and its edges are two rows.
  const DWORD corners[] = {0, 0x11};
  const Rect box{10, 10, 250, 40};
  for (const auto& c : cases) {
    ASSERT_EQ(RecreateSystemFonts(c.language), 1);
    for (DWORD ex_style : corners) {
      SCOPED_TRACE(testing::Message() << "language " << c.language << ", " << c.caption << ", ex style " << ex_style);
      HWND label = Make("static", STATIC_STYLE_LABEL, c.caption, box, 7, 0, ex_style);
      Pump();
      const Rect client = ClientOnScreen(box.right, box.bottom);
      const testsupport::RgbPicture shown =
          Capture(Rect{client.left + box.left, client.top + box.top, client.left + box.right, client.top + box.bottom});
      DestroyWindow(label);
      const auto [frame_top, frame_bottom] = FrameRows(shown);
      const auto [first, last] = TextRows(shown);
      ASSERT_GT(frame_top, 0);
      ASSERT_GE(first, 0) << "the text is drawn";
      EXPECT_GT(first, frame_top) << "a clear row under the frame's top edge";
      EXPECT_LT(last, shown.height - frame_bottom - 1) << "a clear row over the frame's bottom edge";
      if (c.first_row) {
        EXPECT_EQ(first, c.first_row) << "text that is clear stays in place";
      }
    }
  }
  ASSERT_EQ(RecreateSystemFonts(kEnglish), 1);
}

}  // namespace
