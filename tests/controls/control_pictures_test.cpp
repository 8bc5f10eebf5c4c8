// What the static, the button and a message box built from them put in the
// frame, against reference pictures: every button kind in each of its
// states, every form of the static.
#include <gtest/gtest.h>

#include "controls/control_fixture.h"
#include "lumgui.h"

namespace {

using testsupport::matches_reference_picture;

// The const is cast away so that a stock picture can be passed on as a button's skin or additional
// data.
Bitmap* Stock(const char* name) { return const_cast<Bitmap*>(GetStockBitmap(name, -1, -1)); }

class ControlPictures : public ControlTest {};

struct ButtonRow {
  DWORD style;
  const char* caption;
  bool picture;  // the creation's additional data is a picture
};

// The order is the left-to-right order on the sheet. kColumns stands last because it serves as the
// count, 7 here: it ends the loop and sets the width of the captured area, so a new state goes in
// before it.
enum Column { kNormal, kFocused, kPushed, kChecked, kThird, kDisabled, kDisabledChecked, kColumns };

// The state is reached through messages to a finished button, not through creation styles. kNormal
// has no case of its own and leaves the button as made.
void PutInState(HWND b, int column) {
  switch (column) {
    case kFocused: SendMessage(b, MSG_FOCUS_GAINED, 0, 0); break;
    case kPushed: SendMessage(b, MSG_BTN_SET_PUSHED, 1, 0); break;
    case kChecked: SendMessage(b, MSG_BTN_SET_CHECK, 1, 0); break;
    case kThird: SendMessage(b, MSG_BTN_SET_CHECK, 2, 0); break;
    // The check is set first and the fall-through then disables the button, so this column shows
    // both at once.
    case kDisabledChecked: SendMessage(b, MSG_BTN_SET_CHECK, 1, 0); [[fallthrough]];
    case kDisabled: SendMessage(b, MSG_SET_ENABLED, 0, 0); break;
    default: break;
  }
}

// Lays out 18 kinds by 7 states as one sheet and compares it in a single picture. The row order is
// part of the reference: moving or adding a row shifts everything below it.
TEST_F(ControlPictures, EveryButtonKindInEachState) {
  const ButtonRow rows[] = {
      {BUTTON_STYLE_PUSH, "Apply", false},
      {BUTTON_STYLE_DEFAULT_PUSH, "Default", false},
      {BUTTON_STYLE_CHECKBOX, "Motion", false},
      {BUTTON_STYLE_AUTO_CHECKBOX, "Motion", false},
      {BUTTON_STYLE_RADIO, "Day", false},
      {BUTTON_STYLE_THREE_STATE, "Partly", false},
      {BUTTON_STYLE_AUTO_THREE_STATE, "Partly", false},
      {BUTTON_STYLE_PICTURE_PUSH, "Record", true},
      {BUTTON_STYLE_PICTURE_FRAME, "Record", true},
      {BUTTON_STYLE_AUTO_RADIO, "Night", false},
      {BUTTON_STYLE_SKINNED | 0xA00, "Play", true},
      {BUTTON_STYLE_ONOFF_THREE_STATE, "", false},
      {BUTTON_STYLE_ONOFF, "", false},
      {BUTTON_STYLE_ARROW, "", false},
      {BUTTON_STYLE_ARROW | 0x700, "", false},
      {BUTTON_STYLE_PUSH_HILITE, "Apply", false},
      {BUTTON_STYLE_AUTO_CHECKBOX | BUTTON_STYLE_FLAT, "Flat", false},
      {BUTTON_STYLE_AUTO_CHECKBOX | BUTTON_STYLE_FRAMED, "Framed", false},
  };
  // A button of 104 by 28 in a cell of 112 by 36 leaves a gap of 8 each way, so neighbours do not
  // paint over each other.
  constexpr int kCellW = 112, kCellH = 36;
  int y = 4;
  for (const ButtonRow& row : rows) {
    for (int column = 0; column < kColumns; ++column) {
      // The low four bits select the kind, so the arrow with 0x700 added is small as well.
      const bool small = (row.style & 0xF) == BUTTON_STYLE_ARROW;
      // For column 2 of the first row this gives left 228 and right 332, at y 4 to 32.
      const Rect r{4 + column * kCellW, y, 4 + column * kCellW + (small ? 20 : 104), y + (small ? 20 : 28)};
      const LPARAM data = row.picture ? LPARAM(Stock("date")) : 0;
      HWND b = Make("button", row.style, row.caption, r, 7, data);
      // A skinned button gets two further picture pairs after its creation, before its state is
      // set and before anything is painted.
      if ((row.style & 0xF) == BUTTON_STYLE_SKINNED) {
        SetWindowSkinBitmaps(b, Stock("date"), Stock("zoom_bk_normal"), 1);
        SetWindowSkinBitmaps(b, Stock("date"), Stock("zoom_bk_hover"), 2);
      }
      PutInState(b, column);
    }
    y += kCellH;
  }
  // The one pump comes after the whole grid is built, so the buttons are painted in their final
  // states.
  Pump();
  // By now y has moved past the last row: 4 + 18 * 36 = 652. The picture is 8 + 7 * 112 = 792
  // wide.
  EXPECT_TRUE(matches_reference_picture("button_states", Capture(ClientOnScreen(8 + kColumns * kCellW, y))));
}

TEST_F(ControlPictures, EveryFormOfTheStatic) {
  struct Form {
    DWORD style;
    const char* caption;
    LPARAM data;
  };
  // The position in this list decides the cell, four to a row, so a form put in the middle moves
  // those after it in the reference picture.
  const Form forms[] = {
      {STATIC_STYLE_LEFT, "Channel name", 0},
      {STATIC_STYLE_CENTER, "Channel name", 0},
      {STATIC_STYLE_RIGHT, "Channel name", 0},
      {STATIC_STYLE_ICON | STATIC_STYLE_REAL_SIZE_IMAGE | STATIC_STYLE_CENTER_IMAGE, "", LPARAM(LargeSystemIcon[1])},
      {STATIC_STYLE_MENU_FILL, "", 0},
      {STATIC_STYLE_LABEL, "Framed label", 0},
      {STATIC_STYLE_SELECTED_FILL, "", 0},
      {STATIC_STYLE_BLACK_FRAME, "", 0},
      {STATIC_STYLE_GREY_FRAME, "", 0},
      {STATIC_STYLE_WHITE_FRAME, "", 0},
      {STATIC_STYLE_GROUP_BOX, "Group", 0},
      {STATIC_STYLE_PLAIN_LINE, "Plain line", 0},
      {STATIC_STYLE_LEFT_NOWRAP, "Tab\tstop", 0},
      {STATIC_STYLE_FRAMED, "Framed text", 0},
      {STATIC_STYLE_BITMAP | STATIC_STYLE_REAL_SIZE_IMAGE, "", LPARAM(Stock("date"))},
      {STATIC_STYLE_LEFT | STATIC_STYLE_HILITE_TEXT, "Highlighted", 0},
      {STATIC_STYLE_LEFT | STYLE_DISABLED, "Disabled", 0},
      {STATIC_STYLE_LABEL, "A label too long for its frame", 0},
      {STATIC_STYLE_LEFT | 0x10000, "Two lines of word-wrapped text", 0},
      {STATIC_STYLE_CENTER | STATIC_STYLE_VCENTER, "Centred", 0},
  };
  constexpr int kCellW = 170, kCellH = 48, kPerRow = 4;
  int i = 0;
  for (const Form& f : forms) {
    // The seventh form, i = 6, lands in column 2 of row 1: x = 344, y = 52.
    const int x = 4 + (i % kPerRow) * kCellW, y = 4 + (i / kPerRow) * kCellH;
    // The wrapped text needs room for a second line and the group box for its frame. The tallest,
    // 42, still fits the row pitch of 48.
    const int h = f.style & 0x10000 ? 40 : (f.style & 0xF) == STATIC_STYLE_GROUP_BOX ? 42 : 26;
    Make("static", f.style, f.caption, Rect{x, y, x + 160, y + h}, 7, f.data);
    ++i;
  }
  Pump();
  // Rounds up so that a partly filled last row is captured too: 20 forms give 5 rows, 21 would
  // give 6.
  const int rows = (i + kPerRow - 1) / kPerRow;
  EXPECT_TRUE(
      matches_reference_picture("static_forms", Capture(ClientOnScreen(8 + kPerRow * kCellW, 8 + rows * kCellH))));
}

// The box is modal: its owner's timer, which comes after every paint,
// takes the picture and ends it.
testsupport::RgbPicture box_picture;
constexpr int kCaptureTimer = 5;

// Runs inside the message box's own loop, while the test is still waiting in MessageBox. That is
// why the picture is handed over in box_picture.
LRESULT BoxOwnerProc(HWND owner, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_TIMER_FIRED && wParam == kCaptureTimer) {
    // Stopped first, so that the timer does its work once.
    KillTimer(owner, kCaptureTimer);
    if (HWND box = GetFirstHosted(owner)) {
      Rect r{};
      GetWindowRect(box, &r);
      box_picture = ControlTest::CaptureScreen(r);
      // Comes after the capture, while the box is still on the screen. The code given here is what
      // MessageBox returns to the test.
      EndDialog(box, DLG_ID_NO);
    }
    return 0;
  }
  return DefaultWindowProc(owner, message, wParam, lParam);
}

TEST_F(ControlPictures, AMessageBoxOfRealStaticsAndButtons) {
  HWND owner = MakeMainWindow(Rect{100, 100, 700, 500}, STYLE_VISIBLE, 0, BoxOwnerProc);
  ASSERT_NE(owner, HWND_INVALID);
  // The owner is painted before the timer and the box exist.
  PumpMessages(owner);
  box_picture = {};
  // Has to be set before the call below, which does not return until the box has been ended.
  SetTimer(owner, kCaptureTimer, 2);
  EXPECT_EQ(MessageBox(owner, "Delete the selected recordings?", "Confirm", MSGBOX_YES_NO | MSGBOX_ICON_2), DLG_ID_NO);
  DestroyAndCleanUp(owner);
  // box_picture was cleared above, so a width of 0 means that the timer branch found no box.
  ASSERT_GT(box_picture.width, 0) << "the box was not captured";
  EXPECT_TRUE(matches_reference_picture("message_box", box_picture));
}

}  // namespace
