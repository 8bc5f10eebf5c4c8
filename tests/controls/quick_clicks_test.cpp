// The real controls under quick clicks, the raw input posted to their page
// as the desktop posts it: an edit lets go of the pointer with the release
// of a back-to-back click, and a double click acts as one more press unless
// the control gives it a meaning of its own.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/combobox_data.h"
#include "controls/edit_fixture.h"
#include "lumgui/combine.h"

namespace {

constexpr WPARAM kLeftDown = 0x1000;

class QuickClicksTest : public EditTest {
 protected:
  // Posts the raw messages at the centre of the control (or of a rectangle
  // of its client area), then dispatches.
  void Clicks(HWND control, std::initializer_list<int> raw, const Rect* part = nullptr) {
    Rect r{};
    if (part)
      r = *part;
    else
      GetClientRect(control, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    ClientToScreen(control, &x, &y);
    for (int m : raw) PostMessage(main_, m, m == MSG_RAW_LEFT_RELEASED ? 0 : kLeftDown, MAKE_POINT_PARAM(x, y));
    Pump();
  }
};

TEST_F(QuickClicksTest, AnEditLetsGoOfThePointerWithTheReleaseOfItsClick) {
  HWND edit = Field(0);
  Clicks(edit, {MSG_RAW_LEFT_PRESSED, MSG_RAW_LEFT_RELEASED});
  EXPECT_EQ(GetCapture(), 0u);
  const std::vector<int> codes = Codes(edit);
  EXPECT_NE(std::ranges::find(codes, NOTIFY_EDIT_CLICKED), codes.end());
}

TEST_F(QuickClicksTest, ADoubleClickIsOneMorePressUnlessTheControlGivesItAMeaning) {
  constexpr auto kPress = MSG_RAW_LEFT_PRESSED, kRelease = MSG_RAW_LEFT_RELEASED, kDouble = MSG_RAW_LEFT_DOUBLE_CLICK;
  HWND button = Make("button", BUTTON_STYLE_PUSH, "OK", Rect{20, 80, 120, 110}, 8);
  Commands();
  Clicks(button, {kPress, kRelease, kDouble, kRelease});
  const std::vector<Command> commands = Commands();
  EXPECT_EQ(std::ranges::count(commands, Command{button, NOTIFY_BTN_CLICKED, 8}), 2) << "a button clicks twice";

  HWND edit = Field(0, "hello");
  Clicks(edit, {kPress, kRelease, kDouble, kRelease});
  EXPECT_EQ(Data(edit).selection_start, 0) << "an edit keeps the word its double click selected";
  EXPECT_EQ(Data(edit).selection_end, 5);

  // A cell's list steps on its arrow, which lies inside the cell's own box.
  HWND cell = Make("combine", 0, "Ch 1", Rect{250, 20, 370, 80}, 9);
  for (const char* text : {"Off", "Low", "High", "Auto"}) SendMessage(cell, MSG_COMBINE_ADD_STRING, 0, LPARAM(text));
  SendMessage(cell, MSG_COMBINE_SET_CUR, 0, 0);
  HWND list = 0;
  SendMessage(cell, MSG_COMBINE_GET_CHILD, 0, LPARAM(&list));
  const Rect arrow = reinterpret_cast<ComboBoxData*>(GetWindowAdditionalData2(list))->first_arrow;
  const LRESULT before = SendMessage(cell, MSG_COMBINE_GET_CUR, 0, 0);
  Clicks(list, {kPress, kRelease}, &arrow);
  const LRESULT once = SendMessage(cell, MSG_COMBINE_GET_CUR, 0, 0);
  ASSERT_NE(once, before) << "a click steps";
  Clicks(list, {kPress, kRelease, kDouble, kRelease}, &arrow);
  EXPECT_EQ(SendMessage(cell, MSG_COMBINE_GET_CUR, 0, 0), (once + 2 * (once - before) + 4) % 4)
      << "the arrow of a cell steps twice";
}

}  // namespace
