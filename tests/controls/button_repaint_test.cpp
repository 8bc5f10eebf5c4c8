// Buttons drawn from pictures with soft, see-through corners: every repaint
// and every state change back shows the same pixels as the first paint, the
// parent's colour shining through the corners instead of the button's own
// earlier pixels.
#include <gtest/gtest.h>

#include <string>

#include "controls/control_fixture.h"
#include "lumgui.h"

namespace {

constexpr Rect kPlace{20, 20, 172, 56};

class ButtonRepaintTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // A parent colour no button picture uses, so that a corner blended twice
    // shows at once.
    SetWindowBkColor(main_, RGB2Pixel(0, 40, 170, 60));
    InvalidateRect(main_, nullptr, 1);
    Pump();
  }

  // The button and a margin of parent around it.
  testsupport::RgbPicture Shot() {
    Pump();
    int x = kPlace.left - 4, y = kPlace.top - 4;
    ClientToScreen(main_, &x, &y);
    return Capture(Rect{x, y, x + (kPlace.right - kPlace.left) + 8, y + (kPlace.bottom - kPlace.top) + 8});
  }

  // The skin setter keeps pictures it does not own; the stock ones live for the session.
  static Bitmap* Stock(const char* name) { return const_cast<Bitmap*>(GetStockBitmap(name, 0, 0)); }
};

// How many pixels differ, and the first of them.
std::string Difference(const testsupport::RgbPicture& want, const testsupport::RgbPicture& got) {
  if (want.width != got.width || want.height != got.height) return "sizes differ";
  int count = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < want.height; ++y) {
    for (int x = 0; x < want.width; ++x) {
      const uint8_t* a = want.at(x, y);
      const uint8_t* b = got.at(x, y);
      if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) continue;
      if (count++ == 0) first_x = x, first_y = y;
    }
  }
  if (count == 0) return "";
  return std::to_string(count) + " pixels, the first at (" + std::to_string(first_x) + ", " + std::to_string(first_y) +
         ")";
}

struct Case {
  const char* name;
  DWORD style;
  bool strip;           // a strip whose clear corner is the button's top-left pixel
  const char* picture;  // the additional data picture, or none
  // Skin pairs: normal and focused foreground and background.
  const char* normal_fg = nullptr;
  const char* normal_bg = nullptr;
  const char* focused_fg = nullptr;
  const char* focused_bg = nullptr;
};

TEST_F(ButtonRepaintTest, RepaintsAndStateChangesKeepTheFirstPaintsPixels) {
  const Case cases[] = {
      {"push", BUTTON_STYLE_PUSH, true, nullptr},
      {"push, pushed shows the hilite strip", BUTTON_STYLE_PUSH_HILITE, true, nullptr},
      {"picture push", BUTTON_STYLE_PICTURE_PUSH | BUTTON_STYLE_AUTO_SIZE, true, "radiobutton"},
      {"picture frame (a menu item)", BUTTON_STYLE_PICTURE_FRAME | BUTTON_STYLE_AUTO_SIZE, true, "radiobutton"},
      {"skinned, soft pictures without backgrounds", BUTTON_STYLE_SKINNED | 0xD00, false, "pushbutton", nullptr,
       nullptr, "pushbutton_hilite"},
      {"skinned, soft backgrounds in both states", BUTTON_STYLE_SKINNED | 0xD00, false, "date", "date",
       "zoom_bk_normal", "date", "zoom_bk_hover"},
      {"skinned, caption beside soft backgrounds", BUTTON_STYLE_SKINNED | 0xA00, false, "date", "date",
       "zoom_bk_normal", "date", "zoom_bk_hover"},
      {"check box", BUTTON_STYLE_AUTO_CHECKBOX, false, nullptr},
  };
  // The focus sits on another control, which gets it back once the pointer has passed.
  const HWND other = Make("button", BUTTON_STYLE_PUSH, "Other", Rect{20, 100, 172, 136}, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HWND b = Make("button", c.style, "Apply", kPlace, 7, LPARAM(c.picture ? Stock(c.picture) : nullptr));
    SetFocusChild(other);
    if (c.normal_fg || c.normal_bg)
      SetWindowSkinBitmaps(b, c.normal_fg ? Stock(c.normal_fg) : nullptr, c.normal_bg ? Stock(c.normal_bg) : nullptr,
                           1);
    if (c.focused_fg || c.focused_bg)
      SetWindowSkinBitmaps(b, c.focused_fg ? Stock(c.focused_fg) : nullptr,
                           c.focused_bg ? Stock(c.focused_bg) : nullptr, 2);
    InvalidateRect(b, nullptr, 1);
    const testsupport::RgbPicture first = Shot();
    if (c.strip) {
      const uint8_t* parent = first.at(0, 0);
      const uint8_t* corner = first.at(4, 4);
      EXPECT_TRUE(corner[0] == parent[0] && corner[1] == parent[1] && corner[2] == parent[2])
          << "the clear corner shows the parent";
    }

    for (int i = 0; i < 3; ++i) InvalidateRect(b, nullptr, 0);
    EXPECT_EQ(Difference(first, Shot()), "") << "repainted without erasing";
    for (int i = 0; i < 3; ++i) UpdateWindow(b, 0);
    EXPECT_EQ(Difference(first, Shot()), "") << "updated at once";

    SendMessage(b, MSG_POINTER_ENTER_LEAVE, 1, 0);
    const testsupport::RgbPicture hovered = Shot();
    InvalidateRect(b, nullptr, 0);
    EXPECT_EQ(Difference(hovered, Shot()), "") << "repainted while hovered";
    SendMessage(b, MSG_POINTER_ENTER_LEAVE, 0, 0);
    EXPECT_EQ(Difference(first, Shot()), "") << "after the pointer passed";

    SendMessage(b, MSG_BTN_SET_PUSHED, 1, 0);
    Shot();
    SendMessage(b, MSG_BTN_SET_PUSHED, 0, 0);
    EXPECT_EQ(Difference(first, Shot()), "") << "after a push";

    DestroyWindow(b);
    InvalidateRect(main_, nullptr, 1);
    Pump();
  }
}

}  // namespace
