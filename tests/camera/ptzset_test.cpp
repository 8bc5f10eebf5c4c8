// The PTZ settings page: the serial tab's address rule, protocol choice,
// IP-camera fields and copy-then-apply reset; the PTZ tab's key points with
// and without a camera buffer, the reset operation, the auto bit, both forms
// of the page; and the preset and key point dialogs.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "camera/cameramenu.h"
#include "camera/ptz_keypoint_dialogs.h"
#include "camera/ptz_patrols.h"
#include "camera/ptzset_page.h"
#include "camera_fixture.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/ptz_control.h"
#include "core/pages/caption_format.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/ptz_state.h"
#include "lumgui/listview.h"
#include "support/screen_area.h"

namespace {

// Drives the PTZ settings sheet and its dialogs by window messages and compares the controls with
// the globals behind them. The serial tab works on ptz_serial_working and holds changed cameras in
// ptz_serial_pending until Apply, which also clears patrols in ptz_patrol_store. The PTZ tab edits
// that store directly, one key point at a time, and its auto button flips bits in ptz_auto_bits.
// The fixture resets the patrol store, the auto bits and the menu flag; a test that changes
// ptz_speed or ptz_control_camera sets it back itself.
constexpr int kKeyDelete = 147;

// Compares whole texts, so a caption that is only part of a longer message does not count.
bool has_text(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// "dd" announces two integers, which fill the caption in the order given. Callers pass the larger
// bound first, as the page does.
std::string format_two(const char* key, int a, int b) {
  char text[256];
  format_caption(text, sizeof text, layout_caption("ptzset", key), "dd", a, b);
  return text;
}

class PtzsetTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    clear_ptz_patrol_store();
    // With the flag at 1 the page takes its menu form; tests of the dialog form set it to 0 before
    // opening.
    ptz_opened_from_menu[main_output] = 1;
  }
  // Undoes what a test left in the globals, so that a buffer or an auto bit cannot change the
  // outcome of the next one.
  void TearDown() override {
    CameraPageTest::TearDown();
    clear_ptz_patrol_store();
    ptz_auto_bits = 0;
    ptz_opened_from_menu[main_output] = 0;
  }
  HWND open_serial() { return open(open_ptzset); }
  HWND sheet() const { return GetDlgItem(page_window_, PAGE_PROPSHEET_ID); }
  // The sheet opens on the serial tab, so the PTZ tab is chosen by index 1. Messages are pumped
  // before the active page is asked for. This works only for a user who gets the PTZ tab at all.
  HWND open_ptz_tab() {
    open_serial();
    SendMessage(sheet(), MSG_PS_SET_ACTIVE_INDEX, 1, 0);
    pump();
    return static_cast<HWND>(SendMessage(sheet(), MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  }
  // Cameras count from 1 and the store from 0. A buffer the camera already had is replaced.
  static void give_buffer(int camera) {
    ptz_patrol_store[static_cast<size_t>(camera - 1)] = std::make_unique<ptz_patrol_buffer>();
  }
  // Key point k gets number k and preset k. The preset is one byte, so a count of 256 would wrap
  // the last one to 0. The camera needs its buffer first, since the pointer is used unchecked.
  static void fill_patrol(int camera, int patrol, int count) {
    for (int k = 1; k <= count; ++k)
      *ptz_keypoint_at(camera, patrol, k) = ptz_keypoint{static_cast<uint16_t>(k), static_cast<uint8_t>(k), 1, 1, 1};
  }
  static void set_address(HWND tab, const char* text) {
    send_to(tab, PTZSERIAL_ADDRESS_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  // Reads one column of the key point list from top to bottom. The cell carries the buffer's size
  // along, and an empty list gives an empty vector.
  static std::vector<std::string> rows_of(HWND tab, int column) {
    const HWND list = GetDlgItem(tab, PTZTAB_KEYPOINT_LIST_ID);
    std::vector<std::string> rows;
    const auto count = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[64] = {};
      ListViewSubItemInfo cell{};
      cell.row = i;
      cell.column = column;
      cell.text = text;
      cell.text_length = sizeof text;
      SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, 0, reinterpret_cast<LPARAM>(&cell));
      rows.emplace_back(text);
    }
    return rows;
  }
  static void select_row(HWND tab, int index) {
    send_to(tab, PTZTAB_KEYPOINT_LIST_ID, MSG_LV_SELECT_ITEM, static_cast<WPARAM>(index));
  }
  // Walks every key point place and collects the presets of the used ones in order. A camera
  // without a buffer gives an empty vector, because a null pointer is skipped. A hole between used
  // places does not show in the result.
  static std::vector<int> presets_of(int camera, int patrol) {
    std::vector<int> presets;
    for (int k = 1; k <= PTZ_KEYPOINTS; ++k)
      if (const ptz_keypoint* p = ptz_keypoint_at(camera, patrol, k); p && p->used) presets.push_back(p->preset);
    return presets;
  }
};

TEST_F(PtzsetTest, TheAddressTakesZeroTo255AndARefusalKeepsTheCamera) {
  const HWND tab = open_serial();
  ASSERT_NE(tab, HWND_INVALID);
  set_address(tab, "255");
  // Returns 0 when the address is accepted; the value is then in ptz_serial_working.
  EXPECT_EQ(apply_ptz_serial_params(tab, 0), 0);
  EXPECT_EQ(ptz_serial_working.address, 255);
  set_address(tab, "");
  EXPECT_EQ(apply_ptz_serial_params(tab, 0), 0) << "an empty field counts as 0";
  EXPECT_EQ(ptz_serial_working.address, 0);

  // 256 is the first value past the upper bound.
  set_address(tab, "256");
  // The box already shows camera 2 when the notification arrives, so a refusal has to set it back
  // to 1 as well as keep ptz_serial_camera.
  send_to(tab, PTZSERIAL_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 2);
  const std::vector<std::string> texts = catch_box([&] { command(tab, PTZSERIAL_CAMERA_ID, NOTIFY_CB_SEL_CHANGED); });
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(has_text(texts, format_two("exceed", 255, 0))) << "the larger bound first";
  EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, PTZSERIAL_ADDRESS_ID));
  EXPECT_EQ(send_to(tab, PTZSERIAL_CAMERA_ID, MSG_CB_GET_CUR_VALUE), 1) << "the switch is refused";
  EXPECT_EQ(ptz_serial_camera, 1);
  EXPECT_FALSE(ptz_serial_pending[0].changed) << "nothing stored";
}

TEST_F(PtzsetTest, TheAddressRangeStandsOffItsBoxsEdges) {
  const HWND tab = open_serial();
  // Forces a repaint and lets it run, so that the columns are read from drawn pixels.
  InvalidateRect(tab, nullptr, TRUE);
  pump();
  const testsupport::InkedColumns ink = testsupport::inked_columns(GetDlgItem(tab, PTZSERIAL_RANGE_ID));
  // Fails here if no ink was found, since the edge checks would mean nothing without it.
  ASSERT_GE(ink.first, 0);
  // Columns 0 to 2 must be blank, and so must the last three: at a width of 100 the last inked
  // column may be 96 at most.
  EXPECT_GE(ink.first, 3);
  EXPECT_LE(ink.last, ink.width - 4);
}

TEST_F(PtzsetTest, TheAddressTakesOnlyTypedDigits) {
  const HWND tab = open_serial();
  ASSERT_NE(tab, HWND_INVALID);
  set_address(tab, "");
  const HWND field = GetDlgItem(tab, PTZSERIAL_ADDRESS_ID);
  // Characters are sent singly, as typing does, and not through set_address, which replaces the
  // text in one go. The letters and the minus are dropped, so 123 remains and no negative number
  // can be typed.
  for (const char c : std::string("a1b2-3")) SendMessage(field, MSG_CHARACTER, static_cast<WPARAM>(c), 0);
  char shown[16] = {};
  GetWindowText(field, shown, sizeof shown);
  EXPECT_STREQ(shown, "123");
  EXPECT_EQ(apply_ptz_serial_params(tab, 0), 0);
  EXPECT_EQ(ptz_serial_working.address, 123);
}

TEST_F(PtzsetTest, AnUnsetProtocolShowsTheMakersOwnAndTakesItsId) {
  const HWND tab = open_serial();
  char shown[64] = {};
  GetWindowText(GetDlgItem(tab, PTZSERIAL_PROTOCOL_ID), shown, sizeof shown);
  EXPECT_STRCASEEQ(shown, "quenlark");
  // Loading alone puts the shown protocol's id into the working record, with no edit and no Apply.
  EXPECT_EQ(ptz_serial_working.protocol, 1);
  char range[256] = {};
  GetWindowText(GetDlgItem(tab, PTZSERIAL_RANGE_ID), range, sizeof range);
  EXPECT_EQ(std::string(range), format_two("addrrange", 255, 0));
}

// The default record's rate 0 ("50") is not one the RS-232 port offers:
// the box shows the port's first rate, and that is what is kept.
TEST_F(PtzsetTest, ARateThePortLacksShowsItsFirstRateAndThatIsKept) {
  struct Case {
    uint32_t port_rates;
    int stored;
    const char* shown;
    int kept;
  };
  // Bit n of the mask offers rate n. 0x5F80 has bits 7 to 12 and 14, so 0 and 13 are missing and
  // fall back to 7, the lowest bit set, while 9 is kept. 0x7FFF has bits 0 to 14, so rate 0 stays.
  const Case cases[] = {{0x5F80, 0, "2400", 7}, {0x5F80, 9, "9600", 9}, {0x5F80, 13, "2400", 7}, {0x7FFF, 0, "50", 0}};
  for (const Case& c : cases) {
    // Set before the page opens, so that each case opens its own page with its own rates.
    device_caps.rs232_baud_rates = c.port_rates;
    const HWND tab = open_serial();
    ASSERT_NE(tab, HWND_INVALID);
    // Puts the stored rate under camera 2 and marks it changed. Switching there from camera 1 then
    // loads this entry.
    ptz_serial_pending[1] = ptz_serial_entry{ptz_serial_params{c.stored, 3, 0, 0, 0, 1, 5}, 1};
    send_to(tab, PTZSERIAL_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 2);
    command(tab, PTZSERIAL_CAMERA_ID, NOTIFY_CB_SEL_CHANGED);
    ASSERT_EQ(ptz_serial_camera, 2);
    char shown[32] = {};
    GetWindowText(GetDlgItem(tab, PTZSERIAL_BAUD_ID), shown, sizeof shown);
    EXPECT_EQ(std::string(shown), c.shown) << c.stored;
    // Passing 1 also stores the fields in the camera's pending entry, where the next checks look.
    ASSERT_EQ(apply_ptz_serial_params(tab, 1), 0);
    EXPECT_EQ(ptz_serial_pending[1].params.baud, c.kept) << c.stored;
    // Falling back to another rate must leave the other line settings alone.
    EXPECT_EQ(ptz_serial_pending[1].params.data_bits, 3);
    close_page();
  }
}

TEST_F(PtzsetTest, TheIpCameraHasNoLineFieldsNorCopy) {
  // Only the PTZ control can bring the IP camera: the camera box lists analog cameras.
  ptz_opened_from_menu[main_output] = 0;
  // Camera numbers run on past the analog ones, so the first IP camera is the analog count plus
  // one.
  const int ip_camera = device_caps.analog_channels + 1;
  ptz_control_camera = ip_camera;
  // Set inside the callback and checked after it, so the test cannot pass if the dialog never came
  // up.
  bool seen = false;
  in_modal([&] { open_ptzset_from_ptzplay(page()); },
           [&](HWND dialog) {
             const auto tab =
                 static_cast<HWND>(SendMessage(GetDlgItem(dialog, PAGE_PROPSHEET_ID), MSG_PS_GET_ACTIVE_PAGE, 0, 0));
             seen = ptz_serial_camera == ip_camera;
             // Relies on the ids of the line fields being consecutive from baud to flow.
             for (int id = PTZSERIAL_BAUD_ID; id <= PTZSERIAL_FLOW_ID; ++id) {
               EXPECT_FALSE(enabled(tab, id)) << id;
               EXPECT_FALSE(enabled(tab, id + LABEL_ID_OFFSET)) << id;
             }
             EXPECT_TRUE(enabled(tab, PTZSERIAL_PROTOCOL_ID));
             EXPECT_TRUE(enabled(tab, PTZSERIAL_ADDRESS_ID));
             EXPECT_FALSE(enabled(tab, PTZSERIAL_COPY_ID));
             // The dialog is closed from inside the callback, so that the modal call can return.
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
  ptz_control_camera = 1;
  EXPECT_TRUE(seen);
}

TEST_F(PtzsetTest, CopyingToEveryOtherAnalogCameraClearsPatrolOneOfEachBufferOnce) {
  const int analog = device_caps.analog_channels;
  ASSERT_GE(analog, 2);
  for (int camera = 1; camera <= analog; ++camera) {
    // Two patrols with different counts tell a reset of patrol 1 from a reset of the whole camera.
    give_buffer(camera);
    fill_patrol(camera, 1, 3);
    fill_patrol(camera, 2, 2);
  }
  ptz_auto_bits = 0b110;
  const HWND tab = open_serial();
  uint64_t others = 0;
  // Bit 0, the source camera, stays out: four cameras give 0b1110. The 64-bit one keeps the shift
  // valid for camera numbers above 32.
  for (int camera = 2; camera <= analog; ++camera) others |= uint64_t{1} << (camera - 1);
  copy_choosing(others, [&] { command(tab, PTZSERIAL_COPY_ID); });
  EXPECT_TRUE(enabled(tab, PTZSERIAL_APPLY_ID));
  // Copying only marks the targets as changed; their patrols are checked after Apply.
  for (int camera = 2; camera <= analog; ++camera) ASSERT_TRUE(ptz_serial_pending[camera - 1].changed) << camera;
  command(tab, PTZSERIAL_APPLY_ID);
  EXPECT_FALSE(enabled(tab, PTZSERIAL_APPLY_ID));
  for (int camera = 2; camera <= analog; ++camera) {
    EXPECT_TRUE(presets_of(camera, 1).empty()) << camera;
    EXPECT_EQ(presets_of(camera, 2).size(), 2u) << "only patrol 1 of camera " << camera;
  }
  // Camera 1 came with no protocol and took the one shown on loading, which counts as a change
  // when applied.
  EXPECT_TRUE(presets_of(1, 2).empty()) << "the shown camera's new protocol resets it whole";
  EXPECT_EQ(ptz_auto_bits, 0u);
  for (const ptz_serial_entry& entry : ptz_serial_pending) EXPECT_FALSE(entry.changed);
}

TEST_F(PtzsetTest, ResetClearsPatrolOneEverywhereOrOneCameraWhole) {
  give_buffer(2);
  give_buffer(5);
  for (int camera : {2, 5}) {
    fill_patrol(camera, 1, 4);
    fill_patrol(camera, 32, 1);
  }
  // Bits 1 and 4, that is cameras 2 and 5.
  ptz_auto_bits = 0b10010;
  // Camera 0 stands for all cameras: patrol 1 of each buffer is emptied and every auto bit is
  // cleared, while patrol 32 survives.
  reset_ptz_camera_data(0);
  EXPECT_TRUE(presets_of(2, 1).empty());
  EXPECT_TRUE(presets_of(5, 1).empty());
  EXPECT_EQ(presets_of(5, 32).size(), 1u);
  EXPECT_EQ(ptz_auto_bits, 0u);

  // The first reset emptied patrol 1 of both cameras, so they are filled again to show that naming
  // camera 5 leaves camera 2 alone.
  fill_patrol(5, 1, 4);
  fill_patrol(2, 1, 4);
  ptz_auto_bits = 0b10010;
  reset_ptz_camera_data(5);
  EXPECT_TRUE(presets_of(5, 1).empty());
  EXPECT_TRUE(presets_of(5, 32).empty());
  EXPECT_EQ(presets_of(2, 1).size(), 4u);
  // Only bit 4, for camera 5, goes: 0b10010 becomes 0b00010.
  EXPECT_EQ(ptz_auto_bits, 0b00010u);
  reset_ptz_camera_data(7);
  EXPECT_EQ(ptz_auto_bits, 0b00010u) << "a camera without a buffer keeps its bit";
}

TEST_F(PtzsetTest, WithoutABufferTheListStaysEmptyAndAddOpensNothing) {
  const HWND tab = open_ptz_tab();
  ASSERT_NE(tab, HWND_INVALID);
  EXPECT_TRUE(rows_of(tab, 0).empty());
  bool opened = false;
  // The callback gets whatever window is active, so it asks whether that is a dialog and does not
  // take being called as proof.
  in_modal([&] { command(tab, PTZTAB_PATROL_ADD_ID); }, [&](HWND active) { opened = IsDialog(active); });
  EXPECT_FALSE(opened);
}

TEST_F(PtzsetTest, AFullPatrolRefusesAndOneShortOpensTheDialog) {
  give_buffer(1);
  // One short of the limit of 256, so a single add still fits.
  fill_patrol(1, 1, 255);
  const HWND tab = open_ptz_tab();
  HWND dialog = HWND_INVALID;
  in_modal([&] { command(tab, PTZTAB_PATROL_ADD_ID); },
           [&](HWND active) {
             dialog = active;
             // The page has filled in the next number, 255 + 1, by the time the dialog is up.
             EXPECT_EQ(keypoint_dialog_result.number, 256);
             SendMessage(active, MSG_ITEM_COMMAND, KEYPOINT_OK_ID, 0);
           });
  ASSERT_NE(dialog, HWND_INVALID);
  EXPECT_EQ(modal_dialog_outcome, 0);
  EXPECT_EQ(ptz_used_keypoints(1, 1), 256);
  EXPECT_EQ(rows_of(tab, 0).size(), 256u);
  // The dialog was confirmed untouched, so the new last row has preset 1, where the dialog starts.
  EXPECT_EQ(rows_of(tab, 1).back(), std::string(layout_caption("ptzset", "preset_item")) + " 1");

  // With 256 key points in use, the same command gives a message box in place of the dialog.
  const std::vector<std::string> texts = catch_box([&] { command(tab, PTZTAB_PATROL_ADD_ID); });
  EXPECT_TRUE(has_text(texts, layout_caption("ptzset", "keypoint_limit")));
}

TEST_F(PtzsetTest, DeletingTheThirdOfFiveClosesTheGapAndEndsDoNotMove) {
  give_buffer(1);
  fill_patrol(1, 1, 5);
  const HWND tab = open_ptz_tab();
  // Rows count from 0, so index 2 is the third key point.
  select_row(tab, 2);
  SetFocusChild(GetDlgItem(tab, PTZTAB_KEYPOINT_LIST_ID));
  const std::vector<std::string> texts = catch_box([&] { SendMessage(tab, MSG_KEY_PRESSED, kKeyDelete, 0); });
  EXPECT_TRUE(has_text(texts, layout_caption("ptzset", "clearkeypoint")));
  EXPECT_EQ(presets_of(1, 1), (std::vector<int>{1, 2, 4, 5}));
  // The presets alone would read the same with a hole left at place 3; the numbers 1 to 4 show
  // that the later key points moved up.
  EXPECT_EQ(rows_of(tab, 0), (std::vector<std::string>{"1", "2", "3", "4"}));

  // The first row cannot go up nor the last one down, so the order must stay the same after both
  // commands.
  select_row(tab, 0);
  command(tab, PTZTAB_KEY_UP_ID);
  select_row(tab, 3);
  command(tab, PTZTAB_KEY_DOWN_ID);
  EXPECT_EQ(presets_of(1, 1), (std::vector<int>{1, 2, 4, 5}));
  // Row 1 holds preset 2 and changes places with preset 4 below it.
  select_row(tab, 1);
  command(tab, PTZTAB_KEY_DOWN_ID);
  EXPECT_EQ(presets_of(1, 1), (std::vector<int>{1, 4, 2, 5}));
}

TEST_F(PtzsetTest, AutoTwiceKeepsTheBitAndTheMenuFormStartsAtSpeedFour) {
  // Differs from 4 on purpose, to show that the menu form does not take its speed from the
  // control.
  ptz_speed = 6;
  const HWND tab = open_ptz_tab();
  EXPECT_EQ(ptz_tab_state.speed, 4);
  EXPECT_EQ(send_to(tab, PTZTAB_SPEED_ID, MSG_TB_GET_POS), 4);
  EXPECT_TRUE(visible(tab, PTZTAB_PTZ_ID));
  // Each push flips the shown camera's bit: the first sets bit 0 for camera 1, the second clears
  // it again.
  command(tab, PTZTAB_AUTO_ID, NOTIFY_BTN_PUSHED);
  EXPECT_EQ(ptz_auto_bits, 1u);
  command(tab, PTZTAB_AUTO_ID, NOTIFY_BTN_PUSHED);
  EXPECT_EQ(ptz_auto_bits, 0u);
  ptz_speed = 4;
}

TEST_F(PtzsetTest, TheDialogFormTakesTheControlsCameraAndSpeedAndClosesOnEscapeOrRightClick) {
  ptz_opened_from_menu[main_output] = 0;
  ptz_control_camera = 3;
  ptz_speed = 6;
  // Each message gets a freshly opened dialog, as either one closes it. Only the key message
  // carries a key code.
  for (int message : {MSG_KEY_PRESSED, MSG_RIGHT_BUTTON_RELEASED}) {
    HWND dialog = HWND_INVALID;
    in_modal([&] { open_ptzset_from_ptzplay(page()); },
             [&](HWND active) {
               dialog = active;
               const HWND sheet = GetDlgItem(active, PAGE_PROPSHEET_ID);
               SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
               const auto tab = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
               EXPECT_EQ(send_to(tab, PTZTAB_CAMERA_ID, MSG_CB_GET_CUR_VALUE), 3);
               EXPECT_EQ(ptz_tab_state.camera, 3);
               EXPECT_EQ(ptz_tab_state.speed, 6);
               EXPECT_FALSE(visible(tab, PTZTAB_PTZ_ID));
               // The slot names the dialog while it is open and must be back at HWND_INVALID once
               // it has closed.
               EXPECT_EQ(ptzset_window_slot.main_copy, active);
               SendMessage(active, message, message == MSG_KEY_PRESSED ? KEY_CODE_ESCAPE : 0, 0);
             });
    EXPECT_NE(dialog, HWND_INVALID);
    EXPECT_FALSE(IsWindow(dialog)) << message;
    EXPECT_EQ(ptzset_window_slot.main_copy, HWND_INVALID);
  }
  // The fixture's TearDown does not reset these two.
  ptz_control_camera = 1;
  ptz_speed = 4;
}

TEST_F(PtzsetTest, AUserWithoutLocalPtzChannelsGetsNoPtzTab) {
  UserRecord users[USER_COUNT] = {};
  // Starts from the present table, so only the second user's rights differ.
  get_user_table(users);
  users[1].rights = RIGHT_LOCAL_PARAM;
  users[1].local_ptz_channels = 0;
  set_user_table_override(users);
  // Makes that user the one at the main output. The sheet opened next has the serial tab only.
  output_copy(output_user_index, main_output) = 1;
  open_serial();
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_GET_PAGE_COUNT, 0, 0), 1);
  // The page is closed and opened again for the other user, since the open sheet was built with
  // one tab. Getting two tabs then shows that the count follows the user.
  close_page();
  output_copy(output_user_index, main_output) = 0;
  set_user_table_override(nullptr);
  open_serial();
  EXPECT_EQ(SendMessage(sheet(), MSG_PS_GET_PAGE_COUNT, 0, 0), 2);
}

TEST_F(PtzsetTest, TheKeyPointDialogStartsAtPresetOneAndCancelLeavesItUnused) {
  // Starts as used, so that the 0 after Cancel can only come from the dialog. Number 7 shows up in
  // the title.
  keypoint_dialog_result = ptz_keypoint{7, 0, 0, 0, 1};
  in_modal([&] { open_patrolkeypoint(page()); },
           [&](HWND dialog) {
             EXPECT_EQ(send_to(dialog, KEYPOINT_PRESET_ID, MSG_CB_SPIN_GET_VALUE), 1);
             EXPECT_EQ(send_to(dialog, KEYPOINT_DURATION_ID, MSG_CB_SPIN_GET_VALUE), 255);
             EXPECT_EQ(send_to(dialog, KEYPOINT_SPEED_ID, MSG_CB_SPIN_GET_VALUE), 255);
             EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, KEYPOINT_CANCEL_ID));
             int low = 0, high = 0;
             // The bounds come back through two pointers, one in each message parameter.
             send_to(dialog, KEYPOINT_PRESET_ID, MSG_CB_SPIN_GET_RANGE, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
             EXPECT_EQ(low, 1);
             EXPECT_EQ(high, 255) << "a key point keeps its preset in one byte";
             char title[64] = {};
             GetWindowText(GetDlgItem(dialog, KEYPOINT_TITLE_ID), title, sizeof title);
             EXPECT_EQ(std::string(title), std::string(layout_caption("patrolkeypoint", "keypoint")) + ":7");
             command(dialog, KEYPOINT_CANCEL_ID);
           });
  EXPECT_EQ(modal_dialog_outcome, -1);
  EXPECT_EQ(keypoint_dialog_result.used, 0);

  // Opened again on the unused record that Cancel left, so OK has to set the used flag itself.
  in_modal([&] { open_patrolkeypoint(page()); },
           [&](HWND dialog) {
             send_to(dialog, KEYPOINT_PRESET_ID, MSG_CB_SPIN_SET_VALUE, 255);
             command(dialog, KEYPOINT_OK_ID);
           });
  EXPECT_EQ(modal_dialog_outcome, 0);
  EXPECT_EQ(keypoint_dialog_result.preset, 255) << "255 round-trips";
  EXPECT_EQ(keypoint_dialog_result.used, 1);
}

TEST_F(PtzsetTest, ThePresetDialogOffers18To256AndEscapeGivesMinusOne) {
  in_modal([&] { open_presetmore(page()); },
           [&](HWND dialog) {
             EXPECT_EQ(send_to(dialog, PRESETMORE_PRESET_ID, MSG_CB_SPIN_GET_VALUE), 18);
             int low = 0, high = 0;
             send_to(dialog, PRESETMORE_PRESET_ID, MSG_CB_SPIN_GET_RANGE, reinterpret_cast<WPARAM>(&low),
                     reinterpret_cast<LPARAM>(&high));
             EXPECT_EQ(low, 18);
             EXPECT_EQ(high, 256);
             SendMessage(dialog, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
           });
  // -1 lies outside the range of presets, so it cannot be taken for a choice.
  EXPECT_EQ(presetmore_result, -1);
  in_modal([&] { open_presetmore(page()); },
           [&](HWND dialog) {
             // The upper end must come back whole: 256 would turn into 0 if the result were held
             // in one byte.
             send_to(dialog, PRESETMORE_PRESET_ID, MSG_CB_SPIN_SET_VALUE, 256);
             command(dialog, PRESETMORE_OK_ID);
           });
  EXPECT_EQ(presetmore_result, 256);
}

}  // namespace
