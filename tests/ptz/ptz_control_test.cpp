// The PTZ control panel over the live view: the drag directions, opening
// from the toolbar and from the settings, the toggles and the hidden states,
// the tab lists, the typed camera number, the settings button and closing.
#include "core/live/ptz_control.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "camera/cameramenu.h"
#include "camera/ptzset_page.h"
#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/live/live_view_dialogs.h"
#include "core/live/live_view_drawing.h"
#include "core/live/live_view_handlers.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/page_framework.h"
#include "core/pages/ptz_state.h"
#include "lumgui/listview.h"
#include "ptz/ptz_fixture.h"

namespace {

constexpr int kVisitPtz = 13;

class PtzControlTest : public PtzDialogTest {
 protected:
  // Opens the panel from the toolbar as a click on its PTZ button does.
  bool with_panel(const std::function<void(HWND)>& inside) {
    return with_modal([&] { notify(TB_ID_PTZ, NOTIFY_BTN_CLICKED); }, inside);
  }
  // Panel keys (131-139 the digits 1-9, 140 the 0) typed while the panel has
  // the keys: two digits end the entry, one ends it with the pause.
  static void type_channel(HWND panel, int channel) {
    const auto key = [panel](int digit) {
      SendMessage(panel, MSG_KEY_PRESSED, static_cast<WPARAM>(digit == 0 ? 140 : 130 + digit), 0);
    };
    if (channel >= 10) key(channel / 10);
    key(channel % 10);
    if (channel < 10) SendMessage(panel, MSG_TIMER_FIRED, TIMER_DIGIT_ENTRY, 0);
  }
  static bool visible(HWND window) { return window != HWND_INVALID && IsWindow(window) && IsWindowVisible(window); }
};

TEST(PtzDirection, ADragTurnsIntoOneOfEightDirections) {
  struct Case {
    int x0, y0, x, y, direction;
  } cases[] = {
      {100, 100, 110, 150, 2}, {100, 100, 130, 150, 8}, {100, 100, 160, 110, 4}, {100, 100, 100, 80, 1},
      {100, 100, 100, 100, 0}, {100, 100, 70, 100, 3},  {100, 100, 90, 50, 1},   {100, 100, 40, 110, 3},
      {100, 100, 70, 150, 6},  {100, 100, 70, 50, 5},   {100, 100, 130, 50, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ptz_drag_direction(c.x0, c.y0, c.x, c.y), c.direction) << c.x << "," << c.y;
    EXPECT_EQ(ptz_drag_direction_value, c.direction);
  }
}

TEST(PtzToggles, AutoTwiceRestoresTheBitAndHighCamerasHaveNone) {
  ptz_toggle_bits[PTZ_TOGGLE_AUTO] = 0x5;
  ptz_toggle_camera_bit(PTZ_TOGGLE_AUTO, 3);
  EXPECT_EQ(ptz_toggle_bits[PTZ_TOGGLE_AUTO], 0x1u);
  ptz_toggle_camera_bit(PTZ_TOGGLE_AUTO, 3);
  EXPECT_EQ(ptz_toggle_bits[PTZ_TOGGLE_AUTO], 0x5u);
  for (int camera : {0, 33, 64, -1}) {
    ptz_toggle_camera_bit(PTZ_TOGGLE_LIGHT, camera);
    EXPECT_EQ(ptz_toggle_bits[PTZ_TOGGLE_LIGHT], 0u) << camera;
  }
  ptz_toggle_camera_bit(PTZ_TOGGLE_WIPER, 32);
  EXPECT_EQ(ptz_toggle_bits[PTZ_TOGGLE_WIPER], 0x80000000u);
  for (uint32_t& bits : ptz_toggle_bits) bits = 0;
}

TEST_F(PtzControlTest, TheToolbarOpensThePanelOnCameraOneAtSpeedFour) {
  const int before = visits(main_output, kVisitPtz);
  bool seen_inside = false;
  const bool seen = with_panel([&](HWND dialog) {
    seen_inside = true;
    EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_PTZ);
    EXPECT_EQ(ptz_dialog_window, dialog);
    EXPECT_EQ(get_ptz_window(main_output), dialog);
    EXPECT_EQ(ptz_control_camera, 1);
    EXPECT_EQ(ptz_speed, 4);
    EXPECT_EQ(SendDlgItemMessage(dialog, PTZ_ID_SPEED, MSG_TB_GET_POS, 0, 0), 4);
    EXPECT_TRUE(IsTimerInstalled(dialog, TIMER_PTZ_HOLD));
    EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, PTZ_ID_LEFTTOP));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, PTZ_ID_COMFIG)));
    EXPECT_FALSE(visible(get_ptz_status_window(main_output))) << "the panel stands in for the status picture";
    EXPECT_EQ(output_copy(ptz_opened_from, main_output), 1);
    EXPECT_EQ(label_width_tenths, 3) << "the label scale is back after the build";
    EXPECT_EQ(SendMessage(GetDlgItem(dialog, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE_COUNT, 0, 0), 4);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen && seen_inside);
  EXPECT_EQ(visits(main_output, kVisitPtz), before + 1);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_EQ(ptz_drawing_state, 0);
  EXPECT_EQ(ptz_dialog_window, HWND_INVALID);
  EXPECT_EQ(get_ptz_window(main_output), HWND_INVALID);
  EXPECT_EQ(get_ptz_status_window(main_output), HWND_INVALID) << "closing closes the status window";
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 0);
}

TEST_F(PtzControlTest, TheToolbarOpensThePanelOnTheCameraOfItsWindow) {
  struct Case {
    int window, camera;
  };
  // Windows past the analog cameras steer camera 1, as any other opening does.
  const Case cases[] = {{6, 6}, {16, 16}, {1, 1}, {device_caps.analog_channels + 1, 1}, {TILE_NO_CAMERA, 1}};
  for (const Case& c : cases) {
    set_preview_tile_value(main_output, c.window);
    int camera = 0, highlighted = -1;
    const bool seen = with_panel([&](HWND dialog) {
      camera = ptz_control_camera;
      SendMessage(tab_list(dialog, 0, PTZ_ID_CAMERA_LIST), MSG_LV_GET_SELECTED_ITEM, 0,
                  reinterpret_cast<LPARAM>(&highlighted));
      SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    });
    ASSERT_TRUE(seen) << "window " << c.window;
    EXPECT_EQ(camera, c.camera) << "window " << c.window;
    EXPECT_EQ(highlighted, c.camera) << "the camera list shows it, window " << c.window;
  }
}

TEST_F(PtzControlTest, TheReopenOfAnIdleLiveViewOpensThePanel) {
  set_output_view_mode(main_output, VIEW_MODE_LIVE);
  const bool seen = with_modal([&] { reopen_ptz_control(main_output, live_view()); },
                               [&](HWND dialog) {
                                 EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_PTZ);
                                 EXPECT_EQ(ptz_dialog_window, dialog);
                                 EXPECT_NE(get_ptz_status_window(main_output), HWND_INVALID)
                                     << "with its status window";
                                 SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                               });
  EXPECT_TRUE(seen);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_EQ(ptz_dialog_window, HWND_INVALID);
}

TEST_F(PtzControlTest, FromTheSettingsThePanelTakesTheirSpeedAndOffersNoSettingsButton) {
  ptz_tab_state.speed = 6;
  output_copy(ptz_opened_from, main_output) = 2;
  set_quick_toolbar_shown(main_output, 1);
  const bool seen = with_modal([&] { open_ptzplay(live_view()); },
                               [&](HWND dialog) {
                                 EXPECT_EQ(ptz_speed, 6);
                                 EXPECT_EQ(SendDlgItemMessage(dialog, PTZ_ID_SPEED, MSG_TB_GET_POS, 0, 0), 6);
                                 EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, PTZ_ID_COMFIG)));
                                 SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                               });
  ASSERT_TRUE(seen);
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 1) << "opened from the settings, the toolbar flag stays";
}

TEST_F(PtzControlTest, OnTheAuxOutputTheTogglesAndTabsMoveUpByTheSettingsButton) {
  const int saved_current = current_output, saved_aux = aux_output;
  aux_output = main_output == 0 ? 1 : 0;
  current_output = aux_output;
  Rect light_at{}, sheet_at{};
  ControlLayout comfig{}, light{}, sheet{};
  bool has_comfig = true, items = false;
  const bool seen = with_modal([&] { open_ptzplay(live_view()); },
                               [&](HWND dialog) {
                                 const ControlLayout* c = layout_item("ptzplay", "comfig");
                                 const ControlLayout* l = layout_item("ptzplay", "light");
                                 const ControlLayout* s = layout_item("ptzplay", "tab_ptzplay");
                                 items = c && l && s;
                                 if (items) comfig = *c, light = *l, sheet = *s;
                                 has_comfig = GetDlgItem(dialog, PTZ_ID_COMFIG) != 0;
                                 light_at = child_rect(dialog, PTZ_ID_LIGHT);
                                 sheet_at = child_rect(dialog, PAGE_PROPSHEET_ID);
                                 SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                               });
  current_output = saved_current;
  aux_output = saved_aux;
  ASSERT_TRUE(seen);
  ASSERT_TRUE(items);
  EXPECT_FALSE(has_comfig);
  EXPECT_EQ(light_at.top, light.y - comfig.h);
  EXPECT_EQ(sheet_at.top, sheet.y - comfig.h);
  EXPECT_EQ(sheet_at.bottom - sheet_at.top, sheet.h + comfig.h);
}

TEST_F(PtzControlTest, ThreeDZoomHidesThePanelUntilARightReleaseOnThePicture) {
  bool hidden = false, status_shown = false, back = false;
  int state_zoom = -1, cursor = -1, state_after = -1, state_lock = -1, state_min = -1;
  const bool seen = with_panel([&](HWND dialog) {
    ptz_control_camera = 3;
    command(dialog, PTZ_ID_AUTO, NOTIFY_BTN_PUSHED);
    command(dialog, PTZ_ID_LIGHT, NOTIFY_BTN_PUSHED);
    command(dialog, PTZ_ID_WIPER, NOTIFY_BTN_PUSHED);
    ptz_control_camera = 33;
    command(dialog, PTZ_ID_AUTO, NOTIFY_BTN_PUSHED);
    command(dialog, PTZ_ID_ZOOMIN, NOTIFY_BTN_PUSHED);
    state_zoom = ptz_drawing_state;
    hidden = !IsWindowVisible(dialog);
    status_shown = visible(get_ptz_status_window(main_output));
    cursor = GetSystemCursorIndex();
    SendMessage(live_view(), MSG_RIGHT_BUTTON_RELEASED, 0, 0);
    state_after = ptz_drawing_state;
    back = IsWindowVisible(dialog) && !visible(get_ptz_status_window(main_output));
    command(dialog, PTZ_ID_LOCK, NOTIFY_BTN_PUSHED);
    state_lock = ptz_drawing_state;
    SendMessage(live_view(), MSG_RIGHT_BUTTON_RELEASED, 0, 0);
    SendMessage(dialog, MSG_MINIMISE_REQUEST, 0, 0);
    state_min = ptz_drawing_state;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen);
  for (int set : {PTZ_TOGGLE_AUTO, PTZ_TOGGLE_LIGHT, PTZ_TOGGLE_WIPER})
    EXPECT_EQ(ptz_toggle_bits[set], 0x4u) << "camera 3 is bit 2; camera 33 has no bit";
  EXPECT_EQ(state_zoom, 1);
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(status_shown);
  EXPECT_EQ(cursor, 19);
  EXPECT_EQ(state_after, 0);
  EXPECT_TRUE(back);
  EXPECT_EQ(state_lock, 2);
  EXPECT_EQ(state_min, 3);
  EXPECT_EQ(GetSystemCursorIndex(), 0) << "closing gives the arrow back";
}

TEST_F(PtzControlTest, TheListsHoldTheUsersCamerasAndTheNumberedRows) {
  std::vector<std::string> cameras, masked, presets, patrols, patterns;
  int pictures_column = -1;
  const bool seen = with_panel([&](HWND dialog) {
    cameras = list_texts(tab_list(dialog, 0, PTZ_ID_CAMERA_LIST));
    presets = list_texts(tab_list(dialog, 1, PTZ_ID_PRESET_LIST));
    patrols = list_texts(tab_list(dialog, 2, PTZ_ID_PATROL_LIST));
    patterns = list_texts(tab_list(dialog, 3, PTZ_ID_PATTERN_LIST));
    pictures_column =
        static_cast<int>(SendMessage(tab_list(dialog, 2, PTZ_ID_PATROL_LIST), MSG_LV_GET_COLUMN_COUNT, 0, 0));
    UserRecord users[USER_COUNT];
    get_user_table(users);
    users[3].rights = RIGHT_LOCAL_PTZ;
    users[3].local_ptz_channels = 0b10010;
    set_user_table_override(users);
    set_output_login(-1, 3, main_output);
    const HWND sheet = GetDlgItem(dialog, PAGE_PROPSHEET_ID);
    ptz_fill_tab_list(static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(ptz_tab_index[0]), 0)),
                      0);
    masked = list_texts(tab_list(dialog, 0, PTZ_ID_CAMERA_LIST));
    set_output_login(-1, 40, main_output);
    ptz_fill_tab_list(static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(ptz_tab_index[0]), 0)),
                      0);
    EXPECT_TRUE(list_texts(tab_list(dialog, 0, PTZ_ID_CAMERA_LIST)).empty()) << "no user above index 31";
    set_user_table_override(nullptr);
    set_output_login(-1, 0, main_output);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen);
  std::vector<std::string> all;
  for (int i = 1; i <= device_caps.analog_channels; ++i) all.push_back("A" + std::to_string(i));
  EXPECT_EQ(cameras, all);
  EXPECT_EQ(masked, (std::vector<std::string>{"A2", "A5"}));
  const std::string preset = caption("ptzplay", "preset_no");
  ASSERT_EQ(presets.size(), 256u);
  EXPECT_EQ(presets.front(), preset + " 1");
  EXPECT_EQ(presets.back(), preset + " 256");
  const std::string patrol = caption("ptzplay", "patrol_no");
  EXPECT_EQ(patrols, (std::vector<std::string>{patrol + " 1", patrol + " 2", patrol + " 3", patrol + " 4"}));
  EXPECT_EQ(patterns, (std::vector<std::string>{caption("ptzplay", "pattern_no") + " 1"}));
  EXPECT_EQ(pictures_column, 3);
}

TEST_F(PtzControlTest, RightToLeftButtonsCarryNoTextAndTheSpeedHasNoLabel) {
  const int saved_language = app_device_info.language;
  app_device_info.language = 31;
  std::string top_caption = "?", camera_row;
  bool speed_label = true;
  const bool seen = with_panel([&](HWND dialog) {
    top_caption = GetWindowCaption(GetDlgItem(dialog, PTZ_ID_LEFTTOP + 1));
    speed_label = GetDlgItem(dialog, PTZ_ID_SPEED + LABEL_ID_OFFSET) != 0;
    const std::vector<std::string> rows = list_texts(tab_list(dialog, 0, PTZ_ID_CAMERA_LIST));
    if (!rows.empty()) camera_row = rows.front();
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  app_device_info.language = saved_language;
  ASSERT_TRUE(seen);
  EXPECT_EQ(top_caption, "");
  EXPECT_FALSE(speed_label);
  EXPECT_EQ(camera_row, "A1  ");
}

// The numbered rows read as the PTZ settings page writes them, the number one
// blank after the name, also in a language whose name has no blank after it.
TEST_F(PtzControlTest, TheNumberedRowsPutOneBlankBeforeTheNumberInEveryLanguage) {
  for (const int language : {1, 4}) {  // English, Japanese
    const int saved_language = app_device_info.language;
    app_device_info.language = language;
    std::string patrol_row, name;
    const bool seen = with_panel([&](HWND dialog) {
      const std::vector<std::string> rows = list_texts(tab_list(dialog, 2, PTZ_ID_PATROL_LIST));
      if (!rows.empty()) patrol_row = rows.front();
      name = caption("ptzplay", "patrol_no");
      SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    });
    app_device_info.language = saved_language;
    ASSERT_TRUE(seen) << language;
    ASSERT_FALSE(name.empty()) << language;
    EXPECT_EQ(patrol_row, name + " 1") << language;
  }
}

TEST_F(PtzControlTest, AChannelTypedOnThePanelBecomesTheCameraAndAMissingOneShowsAHint) {
  int camera = -1, camera_after_missing = -1;
  bool back_after_box = false;
  const bool seen = with_panel([&](HWND dialog) {
    type_channel(dialog, 3);
    camera = ptz_control_camera;
    with_live_box([&] { type_channel(dialog, 18); }, 0);
    camera_after_missing = ptz_control_camera;
    back_after_box = IsWindowVisible(dialog) && IsWindowEnabled(dialog);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(camera, 3);
  EXPECT_TRUE(box_seen);
  EXPECT_NE(std::find(box_texts.begin(), box_texts.end(), caption("preview", "chanhint_notexist")), box_texts.end());
  EXPECT_EQ(camera_after_missing, 3);
  EXPECT_TRUE(back_after_box);
}

TEST_F(PtzControlTest, TheSettingsButtonAsksForTheRightThenRunsTheSettingsAndTakesTheirSpeed) {
  UserRecord users[USER_COUNT];
  get_user_table(users);
  users[3].rights = RIGHT_LOCAL_PTZ;
  users[3].local_ptz_channels = ~uint64_t{0};
  set_user_table_override(users);
  set_output_login(-1, 3, main_output);
  PowerKeyDownFlag = 1;
  std::vector<std::string> box;
  const bool seen = with_panel([&](HWND dialog) {
    with_inner_modal([&] { command(dialog, PTZ_ID_COMFIG); },
                     [&](HWND shown) {
                       box = child_texts(shown);
                       EndDialog(shown, 0);
                     });
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  set_user_table_override(nullptr);
  set_output_login(-1, 0, main_output);
  ASSERT_TRUE(seen);
  EXPECT_NE(std::find(box.begin(), box.end(), caption("commons", "permission")), box.end());
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);

  ptz_opened_from_menu[main_output] = 1;
  int speed = -1, position = -1;
  bool shown_after = false;
  const bool seen_again = with_panel([&](HWND dialog) {
    with_inner_modal([&] { command(dialog, PTZ_ID_COMFIG); },
                     [&](HWND settings) {
                       ptz_tab_state.speed = 5;
                       SendMessage(settings, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
                     });
    speed = ptz_speed;
    position = static_cast<int>(SendDlgItemMessage(dialog, PTZ_ID_SPEED, MSG_TB_GET_POS, 0, 0));
    shown_after = IsWindowVisible(dialog) && ptz_settings_open == 0;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen_again);
  EXPECT_EQ(ptz_opened_from_menu[main_output], 0);
  EXPECT_EQ(speed, 5);
  EXPECT_EQ(position, 5);
  EXPECT_TRUE(shown_after);
}

}  // namespace
