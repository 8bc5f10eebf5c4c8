/*
 * Runs the camera steering panel, a modal dialog with a pad of picture buttons, a speed slider,
 * toggles and a sheet of four tabs. open_ptzplay blocks while ptzplay_proc builds the panel,
 * handles its commands, timers and typed digits, and closes it. The panel steps aside and returns
 * through hide and show messages, which swap it with the status window. The steered camera, the
 * speed and the drawing state are globals shared with other live view code, so opening sets them
 * before any control exists. What closing undoes depends on where the panel was opened from.
 */
#include "core/live/ptz_control.h"

#include <cmath>
#include <iterator>

#include "core/device/device.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/live/live_view_dialogs.h"
#include "core/live/live_view_drawing.h"
#include "core/live/live_view_handlers.h"
#include "core/live/live_view_menus.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/app_messages.h"
#include "core/pages/drag_window.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/message_boxes.h"
#include "core/pages/number_keys.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_visits.h"
#include "core/pages/ptz_state.h"

HWND ptz_dialog_window = HWND_INVALID;
// One word for each toggle set; bit 0 stands for camera 1 and bit 31 for camera 32.
uint32_t ptz_toggle_bits[3] = {};
// While this is 1, on_hide and on_show do nothing, so the settings page can run without the panel
// reappearing or the status window changing.
int32_t ptz_settings_open = 0;
// The page index the sheet gave to each row of kTabs, or -1 for a tab that was not added.
int32_t ptz_tab_index[4] = {-1, -1, -1, -1};

namespace {

constexpr const char* kPtzSection = "ptzplay";
constexpr DWORD kPtzDialogStyle = 0x30420000;
constexpr DWORD kPictureStyle = 0x48004d0a;
constexpr DWORD kNameStyle = 0x4c00400a;
constexpr DWORD kRtlPictureStyle = 0x4800400a;
constexpr DWORD kSpeedStyle = 0x49000081;
constexpr DWORD kComfigStyle = 0x48000000;
constexpr DWORD kSheetStyle = 0x8000002;
constexpr int kSpeedMin = 1, kSpeedMax = 7, kSpeedDefault = 4;
constexpr int kVisitPtz = 13;
constexpr int kHoldPeriod = 10;
constexpr int kCursorZoomBox = 19;
constexpr double kSteepRatio = 3.732;  // tan 75 degrees

// The values index kBackgroundKeys and the loaded pairs, so the two lists must keep the same
// order.
enum Background { BG_DIRECTION, BG_LEFT, BG_MIDDLE, BG_RIGHT, BG_PLAY, BG_BD_LEFT, BG_BD_MIDDLE, BG_BD_RIGHT };
// Only NAME changes how a button is built; the other kinds share one style and one way of
// highlighting.
enum ButtonKind { DIRECTION, PLUS, NAME, MINUS, TOGGLE };

// The button tables refer to these by position, so a new key belongs at the end or the numbers in
// kPad and kToggles shift.
constexpr const char* kForegroundKeys[] = {
    "lefttop_bmp",    "top_bmp",    "righttop_bmp",    "zoomadd_bmp",  "zoom_bmp",  "zoomduce_bmp",
    "left_bmp",       "auto_bmp",   "right_bmp",       "focusadd_bmp", "focus_bmp", "focusduce_bmp",
    "leftbottom_bmp", "bottom_bmp", "rightbottom_bmp", "irisadd_bmp",  "iris_bmp",  "irisduce_bmp",
    "zoomin_bmp",     "wiper_bmp",  "home_bmp",        "light_bmp",    "lock_bmp"};
constexpr const char* kBackgroundKeys[] = {"direction_bg", "left_bg",    "middle_bg",    "right_bg",
                                           "play_bg",      "bd_left_bg", "bd_middle_bg", "bd_right_bg"};
constexpr int kForegrounds = static_cast<int>(std::size(kForegroundKeys));
constexpr int kBackgrounds = static_cast<int>(std::size(kBackgroundKeys));

// Buttons are given pointers to these pictures, so they live as long as the program and not just
// as long as one panel.
Bitmap foregrounds[kForegrounds]{};
Bitmap backgrounds[kBackgrounds][2]{};  // normal, hover

struct PictureButton {
  const char* key;
  int id;
  int foreground;
  Background background;
  ButtonKind kind;
};

// In the order they are created; the toggles follow the speed row.
constexpr PictureButton kPad[] = {
    {"lefttop", 20992, 0, BG_DIRECTION, DIRECTION},
    {"top", 20993, 1, BG_DIRECTION, DIRECTION},
    {"righttop", 20994, 2, BG_DIRECTION, DIRECTION},
    {"zoomadd", 20995, 3, BG_LEFT, PLUS},
    {"zoom", 20996, 4, BG_MIDDLE, NAME},
    {"zoomduce", 20997, 5, BG_RIGHT, MINUS},
    {"left", 20998, 6, BG_DIRECTION, DIRECTION},
    {"auto", 20999, 7, BG_DIRECTION, DIRECTION},
    {"right", 21000, 8, BG_DIRECTION, DIRECTION},
    {"focusadd", 21001, 9, BG_LEFT, PLUS},
    {"focus", 21002, 10, BG_MIDDLE, NAME},
    {"focusduce", 21003, 11, BG_RIGHT, MINUS},
    {"leftbottom", 21004, 12, BG_DIRECTION, DIRECTION},
    {"bottom", 21005, 13, BG_DIRECTION, DIRECTION},
    {"rightbottom", 21006, 14, BG_DIRECTION, DIRECTION},
    {"irisadd", 21007, 15, BG_LEFT, PLUS},
    {"iris", 21008, 16, BG_MIDDLE, NAME},
    {"irisduce", 21009, 17, BG_RIGHT, MINUS},
};
// Listed from left to right by background: left end, three middles, right end. The foreground
// numbers follow kForegroundKeys and not this order; light, for example, uses 21.
constexpr PictureButton kToggles[] = {
    {"light", PTZ_ID_LIGHT, 21, BG_BD_LEFT, TOGGLE},     {"wiper", PTZ_ID_WIPER, 19, BG_BD_MIDDLE, TOGGLE},
    {"zoomin", PTZ_ID_ZOOMIN, 18, BG_BD_MIDDLE, TOGGLE}, {"lock", PTZ_ID_LOCK, 22, BG_BD_MIDDLE, TOGGLE},
    {"home", PTZ_ID_HOME, 20, BG_BD_RIGHT, TOGGLE},
};

struct TabPage {
  const char* key;
  WNDPROC proc;
};
// The row number is also the slot in ptz_tab_index. ptz_select_camera refills rows 1 to 3, so the
// camera tab has to stay first.
const TabPage kTabs[] = {{"tab_ptzplay_camera", ptzplay_camera_proc},
                         {"tab_ptzplay_preset", ptzplay_preset_proc},
                         {"tab_ptzplay_patrol", ptzplay_patrol_proc},
                         {"tab_ptzplay_pattern", ptzplay_pattern_proc}};

DragRecord ptz_drag{};

// Any output other than the main one uses the auxiliary slot.
void set_ptz_slot(int output, HWND dialog) {
  OutputWindowPair& slot = output_window_slots.ptz;
  (output == main_output ? slot.main_copy : slot.aux_copy) = dialog;
}
// Set by no operation of this system; the hold timer clears them.
int32_t zoom_held = 0, direction_held = 0;

void load_ptz_pictures() {
  for (int i = 0; i < kForegrounds; ++i) GetLayoutBitmap(kPtzSection, kForegroundKeys[i], &foregrounds[i]);
  for (int i = 0; i < kBackgrounds; ++i) {
    // The hover picture's key is the normal key with a suffix: left_bg is paired with
    // left_bg_hover.
    const std::string hover = std::string(kBackgroundKeys[i]) + "_hover";
    GetLayoutBitmap(kPtzSection, kBackgroundKeys[i], &backgrounds[i][0]);
    GetLayoutBitmap(kPtzSection, hover.c_str(), &backgrounds[i][1]);
  }
}

// A positive lift moves a control up: y 400 with a lift of 30 gives 370.
int item_top(const ControlLayout& item, int lift) { return item.y - lift; }

// Skips a button whose layout entry is missing, so a layout can leave out parts of the pad.
void create_ptz_picture_button(HWND dialog, const PictureButton& b, int lift) {
  const ControlLayout* item = layout_item(kPtzSection, b.key);
  if (!item) return;
  const bool rtl = is_rtl_language();
  DWORD style = b.kind == NAME ? kNameStyle : kPictureStyle;
  // Right-to-left languages get the bare picture style and no caption; a NAME button keeps its
  // style in both cases.
  if (rtl) style = b.kind == NAME ? kNameStyle : kRtlPictureStyle;
  const char* caption = rtl || !item->caption ? "" : item->caption;
  Bitmap* face = &foregrounds[b.foreground];
  const HWND button = CreateWindowEx("button", caption, style, 0, b.id, item->x, item_top(*item, lift), item->w,
                                     item->h, dialog, reinterpret_cast<LPARAM>(face));
  if (!button || button == HWND_INVALID) return;
  Bitmap* pair = backgrounds[b.background];
  SetWindowSkinBitmaps(button, face, &pair[0], 1);
  // A NAME button shows its normal background in state 3 and gets no hover picture, so it does not
  // light up under the pointer as the others do.
  if (b.kind == NAME)
    SetWindowSkinBitmaps(button, face, &pair[0], 3);
  else
    SetWindowSkinBitmaps(button, face, &pair[1], 2);
}

// A right-to-left language gets the slider alone across the full width; other languages get a
// label beside it.
void create_speed_row(HWND dialog) {
  const ControlLayout* item = layout_item(kPtzSection, "speed");
  if (!item) return;
  if (is_rtl_language()) {
    CreateWindowEx("trackbar", "", kSpeedStyle, 0, PTZ_ID_SPEED, item->x, item->y, item->w, item->h, dialog, 0);
    return;
  }
  create_labelled_control(item->w, 0x90000, "trackbar", item->caption, kSpeedStyle, PTZ_ID_SPEED, item->x, item->y,
                          item->h, dialog, 0);
}

// The settings button's height when it is left out (any output but the main one).
int create_comfig(HWND dialog) {
  const ControlLayout* item = layout_item(kPtzSection, "comfig");
  if (!item) return 0;
  if (current_output != main_output) return item->h;
  CreateWindowEx("button", item->caption ? item->caption : "", kComfigStyle, 0, PTZ_ID_COMFIG, item->x, item->y,
                 item->w, item->h, dialog, 0);
  return 0;
}

void add_tabs(HWND sheet) {
  for (int i = 0; i < 4; ++i) {
    // Set before the entry is looked up, so a skipped tab does not keep an index from an earlier
    // opening.
    ptz_tab_index[i] = -1;
    const ControlLayout* item = layout_item(kPtzSection, kTabs[i].key);
    if (!item) continue;
    DialogTemplate page{};
    page.caption = item->caption ? item->caption : "";
    // The sheet hands out the index, which can differ from i once an entry has been skipped; later
    // lookups must use the stored value.
    ptz_tab_index[i] = static_cast<int32_t>(
        SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(kTabs[i].proc)));
  }
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

// The lift raises the top and is added to the height, so the bottom edge stays put: y 500 and
// height 200 with a lift of 30 become 470 and 230, both ending at 700.
void create_sheet(HWND dialog, int lift) {
  const ControlLayout* item = layout_item(kPtzSection, "tab_ptzplay");
  if (!item) return;
  const HWND sheet = CreateWindowEx("propsheet", "", kSheetStyle | STYLE_CHILD | STYLE_VISIBLE, 0, PAGE_PROPSHEET_ID,
                                    item->x, item_top(*item, lift), item->w, item->h + lift, dialog, 0);
  if (sheet && sheet != HWND_INVALID) add_tabs(sheet);
}

void create_ptz_controls(HWND dialog) {
  for (const PictureButton& b : kPad) create_ptz_picture_button(dialog, b, 0);
  create_speed_row(dialog);
  // Must come before the toggles and the sheet, which are placed by the lift it returns.
  const int lift = create_comfig(dialog);
  for (const PictureButton& b : kToggles) create_ptz_picture_button(dialog, b, lift);
  create_sheet(dialog, lift);
  // The sheet takes the focus as its first page shows; the pad keeps it.
  if (HWND first = GetDlgItem(dialog, PTZ_ID_LEFTTOP)) SetFocusChild(first);
  SetTimer(dialog, TIMER_PTZ_HOLD, kHoldPeriod);
}

// Undoes the wider label share that on_ptz_start sets for this panel; 3 applies when the layout
// has no positive value.
void restore_label_scale() {
  const ControlLayout* scale = layout_item("commons", "tarsa_ctrl_scale");
  label_width_tenths = scale && scale->x > 0 ? scale->x : 3;
}

// Opened from the quick toolbar, the panel steers the camera of the window
// the toolbar stands for; otherwise camera 1.
int first_ptz_camera(int output) {
  // A tile value outside the analog channels falls back to camera 1: with 8 channels, tile 9 gives
  // 1.
  const int selected = get_preview_tile_value(output);
  const bool from_toolbar = output_copy(ptz_opened_from, output) == 1;
  return from_toolbar && selected >= 1 && selected <= device_caps.analog_channels ? selected : 1;
}

// Camera and speed are set before the controls because creating them also builds the tab pages.
// The label width is changed only for the creation and restored at the end, since it is a global
// that other pages share.
void on_ptz_start(HWND dialog) {
  const int output = current_output;
  set_output_view_mode(output, VIEW_MODE_PTZ);
  ptz_dialog_window = dialog;
  set_ptz_slot(output, dialog);
  ptz_drawing_state = 0;
  ptz_drag = DragRecord{};
  ptz_control_camera = first_ptz_camera(output);
  // An opening marked 2 takes over the speed held in ptz_tab_state; any other starts at the
  // default of 4.
  ptz_speed = output_copy(ptz_opened_from, output) == 2 ? ptz_tab_state.speed : kSpeedDefault;
  get_output_session(output);
  load_ptz_pictures();
  label_width_tenths = 4;
  create_ptz_controls(dialog);
  SendDlgItemMessage(dialog, PTZ_ID_SPEED, MSG_TB_SET_RANGE, kSpeedMin, kSpeedMax);
  SendDlgItemMessage(dialog, PTZ_ID_SPEED, MSG_TB_SET_POS, static_cast<WPARAM>(ptz_speed), 0);
  // An opening marked 2 also disables the settings button.
  SendDlgItemMessage(dialog, PTZ_ID_COMFIG, MSG_SET_ENABLED, output_copy(ptz_opened_from, output) == 2 ? 0 : 1, 0);
  SendMessage(dialog, MSG_APP_PTZ_SHOW, 0, 0);
  restore_label_scale();
}

// Puts the status window in the panel's place and activates the live view, so that input goes to
// the picture while the panel is away. The dialog itself keeps running.
void on_hide(HWND dialog) {
  if (ptz_settings_open) return;
  ShowWindow(dialog, SHOW_CMD_HIDE);
  const int output = current_output;
  if (HWND status = get_ptz_status_window(output); status != HWND_INVALID && IsWindow(status))
    ShowWindow(status, SHOW_CMD_SHOW);
  if (HWND live_view = GetPreviewWindow(output)) SetActiveWindow(live_view);
}

// The reverse of on_hide: the status window goes first, then the panel comes back and is
// activated.
void on_show(HWND dialog) {
  if (ptz_settings_open) return;
  if (HWND status = get_ptz_status_window(current_output); status != HWND_INVALID && IsWindow(status))
    ShowWindow(status, SHOW_CMD_HIDE);
  ShowWindow(dialog, SHOW_CMD_SHOW_ACTIVE);
  SetActiveWindow(dialog);
}

// The right is tested for the steered camera, then the device for a channel with feature 3. Either
// refusal leaves the panel as it was.
void open_ptz_settings(HWND dialog) {
  const int output = current_output;
  if (!user_has_right(RIGHT_LOCAL_PARAM, ptz_control_camera)) {
    show_hint_box("commons", "permission", dialog, BOX_INFORMATION);
    PowerKeyDownFlag = 0;
    return;
  }
  if (!has_channel_for_feature(3)) {
    show_hint_box("mainmenu", device_caps.analog_channels > 0 ? "noavailablechan" : "addipc_hint", dialog,
                  BOX_INFORMATION);
    return;
  }
  if (output >= 0 && output <= 3) ptz_opened_from_menu[output] = 0;
  ShowWindow(dialog, SHOW_CMD_HIDE);
  // Covers the whole settings call and must be cleared before the panel can react to hide and show
  // messages again.
  ptz_settings_open = 1;
  get_output_session(output);
  const HWND live_view = GetPreviewWindow(output);
  open_ptzset_over_live_view(live_view);
  InvalidateRect(live_view, nullptr, 1);
  ptz_settings_open = 0;
  ShowWindow(dialog, SHOW_CMD_SHOW_ACTIVE);
  // The settings page may have changed the speed; the slider does not follow the global by itself,
  // so it is moved here.
  if (ptz_tab_state.speed != ptz_speed) {
    ptz_speed = ptz_tab_state.speed;
    SendDlgItemMessage(dialog, PTZ_ID_SPEED, MSG_TB_SET_POS, static_cast<WPARAM>(ptz_speed), 0);
  }
}

// Toggles react only to the pushed notification, so the other notifications of the same button do
// not flip a bit a second time.
void on_ptz_command(HWND dialog, int id, int code) {
  switch (id) {
    case PTZ_ID_AUTO:
      if (code == NOTIFY_BTN_PUSHED) ptz_toggle_camera_bit(PTZ_TOGGLE_AUTO, ptz_control_camera);
      return;
    case PTZ_ID_LIGHT:
      if (code == NOTIFY_BTN_PUSHED) ptz_toggle_camera_bit(PTZ_TOGGLE_LIGHT, ptz_control_camera);
      return;
    case PTZ_ID_WIPER:
      if (code == NOTIFY_BTN_PUSHED) ptz_toggle_camera_bit(PTZ_TOGGLE_WIPER, ptz_control_camera);
      return;
    case PTZ_ID_ZOOMIN:
      if (code != NOTIFY_BTN_PUSHED) return;
      // The old drag is dropped before the new state is set, and the panel then hides to free the
      // picture for drawing. The cursor changes last, once the panel is away.
      reset_zoom_drag();
      ptz_drawing_state = 1;
      SendMessage(dialog, MSG_APP_PTZ_HIDE, 0, 0);
      if (Cursor* cursor = GetSystemCursor(kCursorZoomBox)) SetCursorEx(cursor, 1);
      return;
    case PTZ_ID_LOCK:
      if (code != NOTIFY_BTN_PUSHED) return;
      reset_zoom_drag();
      // Follows the same steps as the zoom button but with state 2 and without changing the
      // cursor.
      ptz_drawing_state = 2;
      SendMessage(dialog, MSG_APP_PTZ_HIDE, 0, 0);
      return;
    case PTZ_ID_SPEED:
      // The position is read back from the slider; the notification is only the signal.
      if (code == NOTIFY_TB_CHANGED)
        ptz_speed = static_cast<int32_t>(SendDlgItemMessage(dialog, PTZ_ID_SPEED, MSG_TB_GET_POS, 0, 0));
      return;
    case PTZ_ID_COMFIG: open_ptz_settings(dialog); return;
    default: return;
  }
}

// The origin is read once at the start and decides two things: 1 logs the user out, and anything
// but 2 hides the quick toolbar and repaints the live view.
void on_ptz_close(HWND dialog) {
  const int output = current_output;
  const int opened_from = output_copy(ptz_opened_from, output);
  if (opened_from == 1) logout_output_user(output, get_output_login_id(output));
  set_output_view_mode(output, VIEW_MODE_LIVE);
  ptz_drawing_state = 0;
  // Puts cursor 0 back, since the zoom button may have left its own cursor in place.
  if (Cursor* cursor = GetSystemCursor(0)) SetCursorEx(cursor, 1);
  ptz_dialog_window = HWND_INVALID;
  set_ptz_slot(output, HWND_INVALID);
  // The digit timer runs only while a number is being typed, so both timers are tested before they
  // are stopped.
  if (IsTimerInstalled(dialog, TIMER_DIGIT_ENTRY)) KillTimer(dialog, TIMER_DIGIT_ENTRY);
  if (IsTimerInstalled(dialog, TIMER_PTZ_HOLD)) KillTimer(dialog, TIMER_PTZ_HOLD);
  EndDialog(dialog, 0);
  if (HWND status = get_ptz_status_window(output); status != HWND_INVALID && IsWindow(status))
    SendMessage(status, MSG_CLOSE_REQUEST, 0, 0);
  if (opened_from != 2) {
    set_quick_toolbar_shown(output, 0);
    InvalidateRect(GetPreviewWindow(current_output), nullptr, 1);
  }
}

// The panel holds the keys over the live view, so it takes the typed
// channel number the live view would: a camera that exists becomes the one
// steered, any other is told.
void act_on_typed_channel(int number) {
  // DIGIT_NONE means that no number is complete yet, or that nothing was typed before the timer
  // ran out.
  if (number == DIGIT_NONE) return;
  const int output = current_output;
  const HWND live_view = GetPreviewWindow(output);
  // A result of 1 is the refusal here and leads to the hint; other results need no message.
  if (check_channel_exists(live_view, number, output) == 1) show_chan_not_supported(live_view, number);
}

// A digit key counts as handled even while the number is unfinished, so it does not reach the base
// dialog. The entry is reset before a finished number is used, so the next digit starts a new one.
bool on_key(HWND dialog, int key) {
  if (!is_digit_entry_key(key)) return false;
  const int number = digit_key_input(dialog, key);
  if (number != DIGIT_NONE) {
    digit_key_reset(dialog);
    act_on_typed_channel(number);
  }
  return true;
}

void on_timer(HWND dialog, int id) {
  if (id == TIMER_DIGIT_ENTRY) {
    // When the pause after the last digit runs out, whatever was typed so far is taken as the
    // number.
    act_on_typed_channel(digit_key_expire(dialog));
  } else if (id == TIMER_PTZ_HOLD) {
    zoom_held = 0;
    direction_held = 0;
  }
}

}  // namespace

// Returns 0 for no movement, 1 up, 2 down, 3 left, 4 right, 5 up-left, 6 down-left, 7 up-right and
// 8 down-right, and also stores the result globally. Screen y grows downwards, so a smaller y
// means up.
int ptz_drag_direction(int x0, int y0, int x, int y) {
  int direction = 0;
  if (x == x0 && y == y0) {
    direction = 0;
  } else if (x == x0) {
    direction = y < y0 ? 1 : 2;
  } else if (y == y0) {
    direction = x < x0 ? 3 : 4;
  } else {
    // A drag within about 15 degrees of an axis counts as straight. With dx 10 the limit is 37.32:
    // dy 40 gives up or down, while dy 30 passes neither test and gives a diagonal.
    const double dx = static_cast<float>(std::abs(x - x0));
    const double dy = static_cast<float>(std::abs(y - y0));
    if (dy > kSteepRatio * dx)
      direction = y < y0 ? 1 : 2;
    else if (dx > kSteepRatio * dy)
      direction = x < x0 ? 3 : 4;
    else if (x < x0)
      direction = y < y0 ? 5 : 6;
    else
      direction = y < y0 ? 7 : 8;
  }
  ptz_drag_direction_value = direction;
  return direction;
}

// Flips the bit, so a second call restores it; camera 3 flips 0x4. The range test also keeps the
// shift within 32 bits.
void ptz_toggle_camera_bit(int set, int camera) {
  if (set < 0 || set > 2 || camera < 1 || camera > 32) return;
  ptz_toggle_bits[set] ^= uint32_t{1} << (camera - 1);
}

// The camera is set even when no panel is open, and the next steps then end early. With a panel
// up, the lists of its preset, patrol and pattern tabs are filled again for the new camera.
void ptz_select_camera(int camera, int output) {
  ptz_control_camera = camera;
  if (output >= 0 && output <= 3) get_output_session(output);
  if (ptz_dialog_window == HWND_INVALID || !IsWindow(ptz_dialog_window)) return;
  const HWND sheet = GetDlgItem(ptz_dialog_window, PAGE_PROPSHEET_ID);
  if (!sheet) return;
  for (int which = 1; which <= 3; ++which) {
    // A tab that was never added has no page to ask the sheet for.
    if (ptz_tab_index[which] < 0) continue;
    const HWND tab =
        static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(ptz_tab_index[which]), 0));
    if (tab && tab != HWND_INVALID) ptz_fill_tab_list(tab, which);
  }
}

// Cases that return keep the message from the base dialog. Caption dragging sees each message that
// has no case of its own, and the base dialog still gets it afterwards.
LRESULT ptzplay_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      // The focus stays where the opening put it.
      on_ptz_start(dialog);
      BaseDialogProc(dialog, message, wParam, lParam);
      return 0;
    case MSG_ITEM_COMMAND:
      on_ptz_command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      break;
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return 0;
    case MSG_MINIMISE_REQUEST:
      // Minimising does not shrink the window: it sets drawing state 3 and hides the panel, which
      // keeps running.
      ptz_drawing_state = 3;
      SendMessage(dialog, MSG_APP_PTZ_HIDE, 0, 0);
      return 0;
    case MSG_APP_PTZ_HIDE: on_hide(dialog); return 0;
    case MSG_APP_PTZ_SHOW: on_show(dialog); return 0;
    case MSG_TIMER_FIRED: on_timer(dialog, static_cast<int>(wParam)); return 0;
    case MSG_KEY_PRESSED:
      if (on_key(dialog, static_cast<int>(wParam))) return 0;
      break;
    case MSG_CLOSE_REQUEST: on_ptz_close(dialog); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    // The empty paint cycle marks the client area as drawn before the base dialog sees the
    // message.
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); break;
    case MSG_FRAME_POINTER_MOVED: drag_pointer_moved(ptz_drag, dialog, lParam, current_output); break;
    default: drag_by_caption(ptz_drag, dialog, message, wParam, lParam, current_output); break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// Returns 0 once the panel has closed, whatever the dialog's own result. The visit is counted
// before the dialog runs.
int open_ptzplay(HWND host) {
  const DialogTemplate dialog = placed_dialog_template(kPtzSection, "win_ptzplay", kPtzDialogStyle, 0);
  count_page_visit(current_output, kVisitPtz);
  DialogBoxIndirectParam(&dialog, host, ptzplay_proc, 0);
  return 0;
}

// Leaves the live view disabled at the end, so it suits a caller that had it disabled while its
// own page is up.
void run_ptz_panel_for_settings(int output) {
  // The toolbar is opened only to host the panel, so it is hidden straight away; one that is
  // already there is used as it is.
  if (get_leftmenu_window(output) == HWND_INVALID) {
    const HWND toolbar = open_leftmenu(GetPreviewWindow(current_output), current_output);
    if (toolbar && toolbar != HWND_INVALID && IsWindow(toolbar)) ShowWindow(toolbar, SHOW_CMD_HIDE);
  }
  const HWND live_view = GetPreviewWindow(current_output);
  EnableWindow(live_view, TRUE);
  // The status window must exist before the panel opens, because the panel's show and hide steps
  // swap with it.
  open_ptzstatus(current_output, live_view);
  // Hosted by the hidden toolbar, as from the toolbar itself: the modal run
  // must leave the live view enabled, or while the panel steps aside no key
  // reaches the picture to bring it back.
  const HWND toolbar = get_leftmenu_window(output);
  open_ptzplay(toolbar != HWND_INVALID && IsWindow(toolbar) ? toolbar : live_view);
  EnableWindow(live_view, FALSE);
}
