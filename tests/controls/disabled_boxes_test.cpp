// Disabled boxes that host edits (the drop-down and spin boxes, the address
// edit) keep the outline of a disabled field all round, arrow column
// included, whether they were made disabled or disabled later; their values
// stay shown in the disabled text colour.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "controls/edit_fixture.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

Rgb ColourOf(DWORD pixel) {
  Rgb c{};
  Pixel2RGB(HDC(0), pixel, &c[0], &c[1], &c[2]);
  return c;
}

Rgb At(const testsupport::RgbPicture& p, int x, int y) { return {p.at(x, y)[0], p.at(x, y)[1], p.at(x, y)[2]}; }

std::string RgbText(const Rgb& c) {
  return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

class DisabledBoxTest : public EditTest {
 protected:
  // Boxes stand on a page's background, which the disabled fill shares.
  void SetUp() override {
    EditTest::SetUp();
    SetWindowBkColor(main_, WinElementColors[WE_bkc_caption_disabled]);
    InvalidateRect(main_, nullptr, 1);
    Pump();
  }

  // The box as drawn on the screen.
  testsupport::RgbPicture Shot(HWND box) {
    Pump();
    Rect r{};
    GetWindowRect(box, &r);
    return Capture(r);
  }

  // Every pixel of the outline (two columns at each side, the top and the
  // bottom row) in the edge colour, and the inside probes in the fill.
  static void ExpectOutlined(const testsupport::RgbPicture& p, const std::vector<std::pair<int, int>>& inside,
                             const char* what) {
    const Rgb edge = ColourOf(WinElementColors[WE_wec_frame_control_disabled]);
    const Rgb fill = ColourOf(WinElementColors[WE_bkc_caption_disabled]);
    ASSERT_NE(edge, fill) << "the outline needs a colour of its own";
    int wrong = 0;
    std::string first;
    auto check = [&](int x, int y, const Rgb& want) {
      if (At(p, x, y) == want) return;
      if (wrong++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + RgbText(At(p, x, y));
    };
    for (int y = 0; y < p.height; ++y)
      for (int x : {0, 1, p.width - 2, p.width - 1}) check(x, y, edge);
    for (int x = 0; x < p.width; ++x)
      for (int y : {0, p.height - 1}) check(x, y, edge);
    EXPECT_EQ(wrong, 0) << what << ": outline pixels not in " << RgbText(edge) << ", first " << first;
    for (auto [x, y] : inside) EXPECT_EQ(At(p, x, y), fill) << what << ": inside at (" << x << ", " << y << ")";
  }

  static bool HasColour(const testsupport::RgbPicture& p, const Rgb& c) {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (At(p, x, y) == c) return true;
    return false;
  }

  HWND DropDown(DWORD style, int y, const char* value) {
    HWND cb = Make("combobox", COMBOBOX_KIND_DROPDOWN | style, "", Rect{10, y, 250, y + 26}, 20 + y, 120);
    SendMessage(cb, MSG_CB_ADD_STRING, 1, LPARAM(value));
    SendMessage(cb, MSG_CB_SET_CUR_VALUE, 1, 0);
    return cb;
  }
};

TEST_F(DisabledBoxTest, ADisabledDropDownKeepsItsOutlineAndShowsItsValueDimmed) {
  const struct {
    bool disabled_later;
    const char* what;
  } cases[] = {{false, "made disabled"}, {true, "disabled later"}};
  int y = 10;
  for (const auto& c : cases) {
    HWND cb = DropDown(c.disabled_later ? 0 : STYLE_DISABLED, y, "Root Directory");
    if (c.disabled_later) {
      Pump();
      SendMessage(cb, MSG_SET_ENABLED, 0, 0);
    }
    const testsupport::RgbPicture p = Shot(cb);
    // Inside the value's part, beyond its text, and inside the arrow column
    // above its arrow.
    ExpectOutlined(p, {{p.width / 2, p.height / 2}, {p.width - 8, 3}, {p.width - 8, p.height - 4}}, c.what);
    EXPECT_TRUE(HasColour(p, ColourOf(GetWindowElementColorEx(cb, WE_fc_control_disabled)))) << c.what << ": the value";
    y += 40;
  }
  // Enabled again: one box in the control colour, no outline left over.
  HWND cb = DropDown(STYLE_DISABLED, y, "Root Directory");
  Pump();
  SendMessage(cb, MSG_SET_ENABLED, 1, 0);
  const testsupport::RgbPicture p = Shot(cb);
  const Rgb normal = ColourOf(WinElementColors[WE_bkc_control_normal]);
  for (auto [x, yy] : {std::pair{1, 1}, {p.width / 2, p.height / 2}, {p.width - 2, p.height - 2}, {p.width - 8, 3}})
    EXPECT_EQ(At(p, x, yy), normal) << "enabled again, at (" << x << ", " << yy << ")";
}

TEST_F(DisabledBoxTest, ADisabledAddressEditIsOneOutlinedBoxTallerThanItsFields) {
  // Taller than its fields' background, as on the network pages.
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4 | STYLE_DISABLED, "192.168.1.10", Rect{10, 10, 300, 44}, 30);
  HWND later = Make("ipedit", IPEDIT_STYLE_IPV4, "", Rect{10, 60, 300, 94}, 31);
  Pump();
  SendMessage(later, MSG_SET_ENABLED, 0, 0);
  for (HWND box : {ip, later}) {
    const testsupport::RgbPicture p = Shot(box);
    // Right of the last field's text, near each corner and between the
    // fields' backgrounds and the frame.
    ExpectOutlined(p, {{p.width - 6, p.height / 2}, {p.width - 3, 2}, {p.width - 3, p.height - 3}, {3, 2}},
                   box == ip ? "made disabled" : "disabled later");
  }
  EXPECT_TRUE(HasColour(Shot(ip), ColourOf(GetWindowElementColorEx(ip, WE_fc_control_disabled)))) << "the address";
}

TEST_F(DisabledBoxTest, ANewValueInADisabledBoxLeavesNothingOfTheOld) {
  // Each box gets a wide value and then a short one while disabled, and
  // must then look as a box made with the short one.
  const struct {
    const char* cls;
    DWORD style;
    const char* before;
    const char* after;
  } cases[] = {
      {"ipedit", IPEDIT_STYLE_IPV4, "188.188.188.188", "1.2.3.4"},
      {"ipedit", IPEDIT_STYLE_MAC, "88:88:88:88:88:88", "1:2::4"},
      {"sledit", EDIT_STYLE_FLAT, "888888888888", "1"},
  };
  for (const auto& c : cases) {
    HWND changed = Make(c.cls, c.style | STYLE_DISABLED, c.before, Rect{10, 10, 300, 44}, 30);
    HWND fresh = Make(c.cls, c.style | STYLE_DISABLED, c.after, Rect{10, 60, 300, 94}, 31);
    Pump();
    SendMessage(changed, MSG_REPLACE_TEXT, 0, LPARAM(c.after));
    EXPECT_EQ(Shot(changed).rgb, Shot(fresh).rgb) << c.cls << " " << c.before << " -> " << c.after;
    DestroyWindow(changed);
    DestroyWindow(fresh);
    InvalidateRect(main_, nullptr, 1);
    Pump();
  }
}

TEST_F(DisabledBoxTest, DisabledBoxesLookAsTheReferenceShows) {
  DropDown(STYLE_DISABLED, 10, "Root Directory");
  DropDown(0, 44, "Root Directory");
  HWND spin = Make("combobox", COMBOBOX_KIND_SPIN | STYLE_DISABLED, "", Rect{10, 78, 250, 104}, 40);
  SendMessage(spin, MSG_CB_SPIN_SET_VALUE, 42, 0);
  Make("ipedit", IPEDIT_STYLE_IPV4 | STYLE_DISABLED, "192.168.1.10", Rect{10, 112, 250, 146}, 41);
  Make("ipedit", IPEDIT_STYLE_IPV4, "192.168.1.10", Rect{10, 152, 250, 186}, 42);
  Make("sledit", STYLE_DISABLED, "disabled", Rect{10, 192, 250, 220}, 43);
  Pump();
  const Rect client = ClientOnScreen(1024, 768);
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "disabled_boxes", Capture(Rect{client.left, client.top, client.left + 260, client.top + 230})));
}

}  // namespace
