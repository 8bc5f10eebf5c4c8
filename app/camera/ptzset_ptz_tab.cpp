// The "ptz" tab of the PTZ settings page.
#include <array>
#include <cstdio>
#include <iterator>
#include <string>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "camera/ptz_keypoint_dialogs.h"
#include "camera/ptz_patrols.h"
#include "camera/ptzset_page.h"
#include "core/device/device.h"
#include "core/device/rights.h"
#include "core/pages/caption_format.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_calls.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/ptz_state.h"
#include "lumgui/listview.h"
#include "lumgui/skin.h"

namespace {

using camera_dialog_items::child;
using camera_dialog_items::in_camera_range;
using camera_dialog_items::kAllCorners;
using camera_dialog_items::kDropDownStyle;

constexpr int kPresetButtons = 17;
// The patrol box lists patrols 1..4 of the 32 that a buffer has room for.
constexpr int kPatrolsOffered = 4;
constexpr int kSpeedMin = 1, kSpeedMax = 7, kSpeedMenuDefault = 4;
constexpr int kDeleteKey = 147;
constexpr DWORD kPictureStyle = 0x48004d0a;
constexpr DWORD kRtlPictureStyle = 0x4800400a;
constexpr DWORD kNameStyle = 0x4c00400a;
constexpr DWORD kFunctionStyle = 0x4800000a;
constexpr DWORD kRadioStyle = 0x48004004;
constexpr DWORD kPresetButtonStyle = 0x48000000;
constexpr DWORD kSpeedStyle = 0x49000081;
constexpr DWORD kSideCorners = 0x80010;

// The order must match kBackgroundKeys, since load_ptz_tab_pictures uses one index for both;
// BG_COUNT sizes the arrays.
enum Background { BG_DIRECTION, BG_LEFT, BG_MIDDLE, BG_RIGHT, BG_FUNCTION, BG_COUNT };
constexpr const char* kBackgroundKeys[BG_COUNT] = {"direction_bg", "left_bg", "middle_bg", "right_bg", "ptzset_bg"};

// NAME is the one kind that create_pad_button treats differently; the other three are built alike.
enum PadKind { DIRECTION, PLUS, NAME, MINUS };
struct PadButton {
  const char* key;
  Background background;
  PadKind kind;
};
// Ids 256.. in this order, three rows of six.
constexpr std::array<PadButton, 18> kPad{{
    {"lefttop", BG_DIRECTION, DIRECTION},
    {"top", BG_DIRECTION, DIRECTION},
    {"righttop", BG_DIRECTION, DIRECTION},
    {"zoomadd", BG_LEFT, PLUS},
    {"zoom", BG_MIDDLE, NAME},
    {"zoomduce", BG_RIGHT, MINUS},
    {"left", BG_DIRECTION, DIRECTION},
    {"auto", BG_DIRECTION, DIRECTION},
    {"right", BG_DIRECTION, DIRECTION},
    {"focusadd", BG_LEFT, PLUS},
    {"focus", BG_MIDDLE, NAME},
    {"focusduce", BG_RIGHT, MINUS},
    {"leftbottom", BG_DIRECTION, DIRECTION},
    {"bottom", BG_DIRECTION, DIRECTION},
    {"rightbottom", BG_DIRECTION, DIRECTION},
    {"irisadd", BG_LEFT, PLUS},
    {"iris", BG_MIDDLE, NAME},
    {"irisduce", BG_RIGHT, MINUS},
}};

struct FunctionButton {
  const char* key;
  int id;
  int picture;  // index into the function pictures
  const char* offset_key;
};
// FunctionButton::picture is a position in this list, so reordering it means renumbering
// kFunctions. Pattern and patrol play share picture 2, "play". Each name yields two layout keys,
// such as "play_bmp" and "play_dis_bmp".
constexpr const char* kFunctionPictures[] = {"record", "save",  "play",    "stop",
                                             "add",    "keyup", "keydown", "clearall_key"};
constexpr std::array<FunctionButton, 10> kFunctions{{
    {"pattern_record", PTZTAB_PATTERN_RECORD_ID, 0, "pattern_btn_offset"},
    {"pattern_save", PTZTAB_PATTERN_SAVE_ID, 1, "pattern_btn_offset"},
    {"pattern_play", PTZTAB_PATTERN_PLAY_ID, 2, "pattern_btn_offset"},
    {"pattern_stop", PTZTAB_PATTERN_STOP_ID, 3, "pattern_btn_offset"},
    {"patrol_add", PTZTAB_PATROL_ADD_ID, 4, "patrol_btn_offset"},
    {"patrol_play", PTZTAB_PATROL_PLAY_ID, 2, "patrol_btn_offset"},
    {"patrol_stop", PTZTAB_PATROL_STOP_ID, 3, "patrol_btn_offset"},
    {"patrol_clearall_key", PTZTAB_CLEAR_ALL_ID, 7, "patrol_btn_offset"},
    {"key_up", PTZTAB_KEY_UP_ID, 5, "patrol_key_offset"},
    {"key_down", PTZTAB_KEY_DOWN_ID, 6, "patrol_key_offset"},
}};
constexpr int kFunctionPictureCount = static_cast<int>(std::size(kFunctionPictures));

// The tab's bitmaps. Buttons, skins and list cells are given the addresses of these members, so
// the pictures are loaded before the controls are created.
struct TabPictures {
  Bitmap backgrounds[BG_COUNT][2];  // normal, hover
  Bitmap pad[18];
  Bitmap functions[kFunctionPictureCount];
  Bitmap functions_disabled[kFunctionPictureCount];
  Bitmap delete_cell;
};
TabPictures pictures{};

void enable(HWND tab, int id, bool on) { send_item(tab, id, MSG_SET_ENABLED, on ? 1 : 0); }

// Loads the pictures and also resets two pieces of state for a new tab: the auto bits of all
// cameras and the speed, which starts at 4 from the camera menu and at the PTZ control's ptz_speed
// otherwise.
void load_ptz_tab_pictures() {
  pictures = TabPictures{};
  for (int i = 0; i < BG_COUNT; ++i) {
    // "left_bg" gives "left_bg_hover", stored beside the normal picture at index 1.
    const std::string hover = std::string(kBackgroundKeys[i]) + "_hover";
    GetLayoutBitmap(PTZSET_SECTION, kBackgroundKeys[i], &pictures.backgrounds[i][0]);
    GetLayoutBitmap(PTZSET_SECTION, hover.c_str(), &pictures.backgrounds[i][1]);
  }
  for (size_t i = 0; i < kPad.size(); ++i)
    GetLayoutBitmap(PTZSET_SECTION, (std::string(kPad[i].key) + "_bmp").c_str(), &pictures.pad[i]);
  for (int i = 0; i < kFunctionPictureCount; ++i) {
    GetLayoutBitmap(PTZSET_SECTION, (std::string(kFunctionPictures[i]) + "_bmp").c_str(), &pictures.functions[i]);
    GetLayoutBitmap(PTZSET_SECTION, (std::string(kFunctionPictures[i]) + "_dis_bmp").c_str(),
                    &pictures.functions_disabled[i]);
  }
  GetLayoutBitmap(PTZSET_SECTION, "listv_bmp_delete", &pictures.delete_cell);
  ptz_auto_bits = 0;
  ptz_tab_state.speed = ptzset_from_menu() ? kSpeedMenuDefault : ptz_speed;
}

// The shift an offset item gives its buttons: x scaled to the screen, y as written.
Point offset_of(const char* key) {
  const ControlLayout* item = layout_item(PTZSET_SECTION, key);
  // Without the offset item the buttons stay at their own layout positions.
  if (!item) return Point{0, 0};
  return Point{scale_design_x(item->x), item->y};
}

// The pad's shift: the scaled x plus the scaled width less the width, y scaled.
Point pad_offset() {
  const ControlLayout* item = layout_item(PTZSET_SECTION, "ctrl_btn_offset");
  if (!item) return Point{0, 0};
  int x = item->x, w = item->w;
  ScaleHorzToScreen(&x, &w);
  // Lines up the right edge of the unscaled pad with that of the scaled item. If scaling turns x
  // 100, w 200 into 150 and 300, the shift is 150 + 300 - 200 = 250, and a pad 200 wide ends at
  // 450, just as the scaled item does.
  return Point{x + w - item->w, scale_design_height(item->y)};
}

// The control id is 256 plus the index, so the order of kPad fixes the ids: "auto" at index 7
// becomes 263, which is PTZTAB_AUTO_ID. A button without a layout item is left out and the ids of
// the others do not move.
void create_pad_button(HWND tab, size_t index, Point shift) {
  const PadButton& b = kPad[index];
  const ControlLayout* item = layout_item(PTZSET_SECTION, b.key);
  if (!item) return;
  const bool rtl = is_rtl_language();
  const DWORD style = b.kind == NAME ? kNameStyle : rtl ? kRtlPictureStyle : kPictureStyle;
  // Right-to-left languages get no caption, and neither does an item that has none.
  const char* caption = rtl || !item->caption ? "" : item->caption;
  Bitmap* face = &pictures.pad[index];
  const HWND button =
      CreateWindowEx("button", caption, style, 0, PTZTAB_PAD_FIRST_ID + static_cast<int>(index), item->x + shift.x,
                     item->y + shift.y, item->w, item->h, tab, reinterpret_cast<LPARAM>(face));
  if (!button || button == HWND_INVALID) return;
  Bitmap* pair = pictures.backgrounds[b.background];
  SetWindowSkinBitmaps(button, face, &pair[0], 1);
  // The name buttons are disabled by create_pad, so they get a skin for state 3, on the normal
  // background, where the others get the hover background for state 2.
  SetWindowSkinBitmaps(button, face, &pair[b.kind == NAME ? 0 : 1], b.kind == NAME ? 3 : 2);
}

// Gives the button three skins: its picture on the normal background, the same picture on the
// hover background, and the disabled picture on the normal one. The position is the item's own
// plus the shift that its group shares.
void create_function_button(HWND tab, const FunctionButton& b) {
  const ControlLayout* item = layout_item(PTZSET_SECTION, b.key);
  if (!item) return;
  const Point shift = offset_of(b.offset_key);
  Bitmap* face = &pictures.functions[b.picture];
  const HWND button = CreateWindowEx("button", "", kFunctionStyle, 0, b.id, item->x + shift.x, item->y + shift.y,
                                     item->w, item->h, tab, reinterpret_cast<LPARAM>(face));
  if (!button || button == HWND_INVALID) return;
  Bitmap* pair = pictures.backgrounds[BG_FUNCTION];
  SetWindowSkinBitmaps(button, face, &pair[0], 1);
  SetWindowSkinBitmaps(button, face, &pair[1], 2);
  SetWindowSkinBitmaps(button, &pictures.functions_disabled[b.picture], &pair[0], 3);
}

void create_plain(HWND tab, const char* key, const char* cls, DWORD style, int id) {
  create_item_control(tab, PTZSET_SECTION, key, cls, style, id);
}

// Declared ahead because create_keypoint_list registers it, while its body needs
// delete_selected_keypoint further down.
LRESULT keypoint_list_notify(HWND list, LPARAM id, int code, DWORD data);

void create_keypoint_list(HWND tab) {
  const HWND list =
      create_item_control(tab, PTZSET_SECTION, "patrol_listv", "ListView", 0x48000000, PTZTAB_KEYPOINT_LIST_ID);
  if (list == HWND_INVALID) return;
  // The column order is relied on elsewhere: add_keypoint_row fills cells 0, 1 and 2 in this
  // order, and keypoint_list_notify takes column 2 for the delete cell.
  static const list_column_def kColumns[] = {
      {"keypoint_item", 0, nullptr}, {"preset_item", 0, nullptr}, {"delkey_item", 0, nullptr}};
  fill_fitted_list_columns(kColumns, 3, tab, PTZTAB_KEYPOINT_LIST_ID, PTZSET_SECTION);
  SetNotificationCallback(list, keypoint_list_notify);
}

void create_pad(HWND tab) {
  const Point shift = pad_offset();
  for (size_t i = 0; i < kPad.size(); ++i) create_pad_button(tab, i, shift);
  // The three middle buttons serve as labels between plus and minus, so they are disabled. They
  // are found by key; with the present table they are indices 4, 10 and 16, ids 260, 266 and 272.
  for (const char* middle : {"zoom", "focus", "iris"})
    for (size_t i = 0; i < kPad.size(); ++i)
      if (std::string(kPad[i].key) == middle) enable(tab, PTZTAB_PAD_FIRST_ID + static_cast<int>(i), false);
  if (const ControlLayout* item = layout_item(PTZSET_SECTION, "ptzspeed"))
    CreateWindowEx("trackbar", "", kSpeedStyle, 0, PTZTAB_SPEED_ID, item->x + shift.x, item->y + shift.y, item->w,
                   item->h, tab, 0);
  if (const ControlLayout* item = layout_item(PTZSET_SECTION, "buttoninfo")) {
    const HWND info = CreateWindowEx("static", "", 0x48000000, 0, PTZTAB_BUTTONINFO_ID, item->x + shift.x,
                                     item->y + shift.y, item->w, item->h, tab, 0);
    // Gives the info line the tab's own control background colour, so that it does not stand out
    // as a box.
    SendMessage(info, MSG_STATIC_SET_COLOR, 0, GetWindowElementColorEx(tab, WE_bkc_control_normal));
  }
  // The focus starts on the first pad button, if the layout has one.
  if (const HWND first = child(tab, PTZTAB_PAD_FIRST_ID); first && first != HWND_INVALID) SetFocusChild(first);
}

void create_ptz_tab_controls(HWND tab) {
  create_item_labelled(tab, PTZSET_SECTION, "ptzcamera", "combobox", kDropDownStyle, PTZTAB_CAMERA_ID);
  create_plain(tab, "preset_save", "button", kRadioStyle, PTZTAB_PRESET_SAVE_ID);
  create_plain(tab, "preset_call", "button", kRadioStyle, PTZTAB_PRESET_CALL_ID);
  for (int i = 0; i < kPresetButtons; ++i) {
    const std::string key = "preset" + std::to_string(i + 1);
    create_plain(tab, key.c_str(), "button", kPresetButtonStyle, PTZTAB_PRESET_FIRST_ID + i);
  }
  create_plain(tab, "presetmore", "button", kPresetButtonStyle, PTZTAB_PRESETMORE_ID);
  create_item_labelled(tab, PTZSET_SECTION, "pattern", "combobox", kDropDownStyle, PTZTAB_PATTERN_ID);
  create_item_labelled(tab, PTZSET_SECTION, "patrol", "combobox", kDropDownStyle, PTZTAB_PATROL_ID);
  for (const FunctionButton& b : kFunctions) create_function_button(tab, b);
  create_keypoint_list(tab);
  create_bottom_button(tab, PTZSET_SECTION, "ptz", PTZTAB_PTZ_ID, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, PTZSET_SECTION, "back", PTZTAB_BACK_ID, 0x48008000, kBottomButtonExStyle);
  create_pad(tab);
}

// Sets the shared tab state before the first refresh, which reads the camera for the key point
// list and the speed for the slider.
void init_ptz_tab_camera(HWND tab) {
  int camera = fill_camera_combobox_b(tab);
  // In the dialog form the camera of the PTZ control can replace the one that filling the box
  // returned, so that the tab opens on the camera being controlled.
  if (!ptzset_from_menu() && has_channel_for_feature(3) == 1) camera = ptz_control_camera;
  ptz_tab_state.camera = camera;
  ptz_tab_state.patrol = 1;
  ptz_tab_state.pattern = 1;
  send_item(tab, PTZTAB_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(camera));
  send_item(tab, PTZTAB_PRESET_SAVE_ID, MSG_BTN_SET_CHECK, 1);
  send_item(tab, PTZTAB_PRESET_CALL_ID, MSG_BTN_SET_CHECK, 0);
  // The range is set before refresh_ptz_tab sends the slider its first position.
  send_item(tab, PTZTAB_SPEED_ID, MSG_TB_SET_RANGE, kSpeedMin, kSpeedMax);
}

// "<caption> <n>" entries 1..count into a box; false without the caption.
bool fill_numbered_box(HWND tab, int id, const char* key, int count) {
  // Emptied first, since every refresh fills the box again. Without a caption it stays empty, and
  // the false result makes the caller leave the related buttons and selection as they are.
  send_item(tab, id, MSG_CB_RESET_CONTENT);
  const char* caption = layout_caption(PTZSET_SECTION, key);
  if (!caption) return false;
  for (int n = 1; n <= count; ++n) {
    char text[128];
    format_caption(text, sizeof text, "%s %d", "sd", caption, n);
    // The number is stored as the entry's value, so MSG_CB_GET_CUR_VALUE later gives the pattern
    // or patrol number itself and not a position in the box.
    send_item(tab, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(text));
  }
  send_item(tab, id, MSG_CB_SET_CUR_VALUE, 1);
  enable(tab, id, true);
  return true;
}

// Adds one row made of the key point's position, its preset and the delete picture. The first cell
// shows k, the place in the patrol, and not the number field stored in the point, so rows count
// correctly after a deletion or a swap.
void add_keypoint_row(HWND list, int k, const ptz_keypoint& point) {
  ListViewItemInfo item{};
  item.position = k;
  item.height = list_row_height(current_output);
  // Ties the row to its key point; selected_keypoint reads this value back.
  item.add_data = k;
  const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
  // Both 0 and -1 mean that no row was made, so there is nothing to fill in.
  if (row == -1 || row == 0) return;
  char number[16], preset[128];
  std::snprintf(number, sizeof number, "%d", k);
  const char* caption = layout_caption(PTZSET_SECTION, "preset_item");
  // With the caption "Preset" and preset 5 the cell reads "Preset 5"; a missing caption is
  // replaced by an empty one.
  format_caption(preset, sizeof preset, "%s %d", "sd", caption ? caption : "", static_cast<int>(point.preset));
  auto set_cell = [&](int column, char* text, const Bitmap* picture) {
    ListViewSubItemInfo cell{};
    cell.column = column;
    cell.text = text;
    cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
    if (picture) {
      cell.flags = LVCF_BITMAP;
      cell.image = picture;
    }
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  };
  char empty[1] = "";
  set_cell(0, number, nullptr);
  set_cell(1, preset, nullptr);
  set_cell(2, empty, &pictures.delete_cell);
}

// The key point of the selected row (1-based); 0 without a selection.
int selected_keypoint(HWND tab) {
  const HWND list = child(tab, PTZTAB_KEYPOINT_LIST_ID);
  // The list answers with a row handle, not a number, so a second message fetches the key point
  // number kept in the row.
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0);
  if (!row || row == -1) return 0;
  return static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_DATA, 0, row));
}

// Appends a key point through the key point dialog. Camera and patrol are read once at the start,
// so the capacity check and the final write concern the same patrol.
void add_patrol_keypoint(HWND tab) {
  const int camera = ptz_tab_state.camera, patrol = ptz_tab_state.patrol;
  if (!ptz_camera_buffer(camera)) return;
  // The used points form one run from the first, so the next free place is the count plus one: 5
  // used points give 6, while 256 give 257, which is past the end and brings up the hint.
  const int n = ptz_used_keypoints(camera, patrol) + 1;
  if (n > PTZ_KEYPOINTS) {
    show_hint_box(PTZSET_SECTION, "keypoint_limit", tab, BOX_INFORMATION);
    return;
  }
  // The dialog's result is a shared global: it is cleared so that a point from an earlier call
  // cannot be taken for a new one, then given the number of the free place.
  keypoint_dialog_result = ptz_keypoint{};
  keypoint_dialog_result.number = static_cast<uint16_t>(n);
  // The camera menu is disabled while the nested dialog runs and enabled again before the result
  // is looked at, so that a cancelled dialog does not leave it locked.
  EnableWindow(cameramenu_window, FALSE);
  open_patrolkeypoint(tab);
  EnableWindow(cameramenu_window, TRUE);
  // The patrol stays as it was unless the dialog ended with outcome 0 and marked the point as
  // used.
  if (modal_dialog_outcome != 0 || !keypoint_dialog_result.used) return;
  if (ptz_keypoint* slot = ptz_keypoint_at(camera, patrol, n)) *slot = keypoint_dialog_result;
  fill_keypoint_list(tab);
}

// Reached from the delete cell and from the delete key. The points behind the deleted one move up,
// so the whole list is filled again: with 5 points, deleting number 3 leaves rows 1 to 4.
void delete_selected_keypoint(HWND tab) {
  const int k = selected_keypoint(tab);
  // Also catches 0, the answer for no selection, before the user is asked anything.
  if (k < 1 || k > PTZ_KEYPOINTS) return;
  if (ask_yes_no(PTZSET_SECTION, "clearkeypoint", tab) == DLG_ID_NO) return;
  if (!ptz_camera_buffer(ptz_tab_state.camera)) return;
  ptz_delete_keypoint(ptz_tab_state.camera, ptz_tab_state.patrol, k);
  fill_keypoint_list(tab);
}

// Moves the selected point one place by swapping it with its neighbour; step is -1 for up and 1
// for down.
void move_keypoint(HWND tab, int step) {
  const int k = selected_keypoint(tab);
  if (k < 1) return;
  // The swap refuses a neighbour that is not a used point, which stops moves past either end: for
  // k 1 and step -1 the other point would be 0.
  if (!ptz_swap_keypoints(ptz_tab_state.camera, ptz_tab_state.patrol, k, k + step)) return;
  fill_keypoint_list(tab);
  // Filling the list removed the selected row, so the moved point is selected again and repeated
  // presses carry it further. Rows count from 0: point 3 moved down becomes point 4, which is row
  // 3.
  send_item(tab, PTZTAB_KEYPOINT_LIST_ID, MSG_LV_SELECT_ITEM, static_cast<WPARAM>(k + step - 1));
}

// Does not ask first; the question is put by on_ptztab_command.
void clear_patrol_keypoints(HWND tab) {
  ptz_clear_patrol(ptz_tab_state.camera, ptz_tab_state.patrol);
  fill_keypoint_list(tab);
}

LRESULT keypoint_list_notify(HWND list, LPARAM, int code, DWORD) {
  // The cell click code is offset by the column, and 2 is the column with the delete picture. The
  // list's parent is the tab, which the deletion needs to find the selection.
  if (code == NOTIFY_LV_CELL_CLICKED + 2) delete_selected_keypoint(GetParent(list));
  return 0;
}

// Shows the caption of the focused pad button or of the slider and empties the line when the focus
// leaves. A null text means no change, which covers other notifications and a missing caption; an
// empty string is what clears the line.
void show_ptz_button_info(HWND tab, int id, int code) {
  const char* text = nullptr;
  if (id >= PTZTAB_PAD_FIRST_ID && id < PTZTAB_PAD_FIRST_ID + static_cast<int>(kPad.size())) {
    if (code == NOTIFY_BTN_FOCUS_IN)
      text = layout_caption(PTZSET_SECTION, kPad[static_cast<size_t>(id - PTZTAB_PAD_FIRST_ID)].key);
    else if (code == NOTIFY_BTN_FOCUS_OUT)
      text = "";
  } else if (id == PTZTAB_SPEED_ID) {
    if (code == NOTIFY_TB_FOCUS_IN)
      text = layout_caption(PTZSET_SECTION, "ptzspeed");
    else if (code == NOTIFY_TB_FOCUS_OUT)
      text = "";
  }
  if (text) send_item(tab, PTZTAB_BUTTONINFO_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

void on_ptz_pad_command(HWND tab, int id, int code) {
  show_ptz_button_info(tab, id, code);
  // Each push flips the camera's bit: camera 5 toggles bit 4, value 0x10. The range test has to
  // come before the shift, because camera 0 would give a negative shift count.
  if (id == PTZTAB_AUTO_ID && code == NOTIFY_BTN_PUSHED && in_camera_range(ptz_tab_state.camera))
    ptz_auto_bits ^= 1u << (ptz_tab_state.camera - 1);
  if (id == PTZTAB_SPEED_ID && code == NOTIFY_TB_CHANGED)
    ptz_tab_state.speed = static_cast<int32_t>(send_item(tab, PTZTAB_SPEED_ID, MSG_TB_GET_POS));
}

// Shows a window again after the PTZ panel. The IsWindow test matters because the window may have
// been destroyed while the panel ran. Main windows are shown and activated through the desktop;
// others are shown and repainted directly.
void bring_back(HWND window) {
  if (!window || window == HWND_INVALID || !IsWindow(window)) return;
  if (IsMainWindow(window)) {
    SendMessage(__gui_hwnd_desktop, MSG_DESK_SHOW_AND_ACTIVATE, static_cast<WPARAM>(window), 0);
    SendMessage(window, MSG_SHOW_STATE, SHOW_CMD_SHOW, 0);
    return;
  }
  ShowWindow(window, SHOW_CMD_SHOW);
  UpdateWindow(window, TRUE);
}

void hide(HWND window) {
  if (window && window != HWND_INVALID && IsWindow(window)) ShowWindow(window, SHOW_CMD_HIDE);
}

// Hides the settings windows, runs the PTZ panel over the live view and, once it returns, restores
// the windows and brings the tab up to date. The user needs the local PTZ right for the shown
// camera; without it a hint appears and nothing is hidden.
void open_ptz_control_from_ptzset(HWND tab) {
  if (!user_has_right(RIGHT_LOCAL_PTZ, ptz_tab_state.camera)) {
    show_hint_box("commons", "permission", tab, BOX_INFORMATION);
    PowerKeyDownFlag = 0;
    return;
  }
  const int output = main_output;
  const HWND settings = output == main_output ? ptzset_window_slot.main_copy : ptzset_window_slot.aux_copy;
  // The handles are copied so that the windows restored afterwards are the ones hidden here, even
  // if the globals change in between.
  const HWND page = cameramenu_page, menu = cameramenu_window;
  hide(page);
  hide(settings);
  hide(menu);
  // View mode and origin are set before the panel starts, since the call below returns only when
  // the panel is done.
  set_output_view_mode(output, VIEW_MODE_PTZ);
  output_copy(ptz_opened_from, output) = 2;
  run_ptz_panel_over_live_view(output);
  // Restored in the reverse order of hiding, with the page last so that it ends up in front of the
  // menu.
  bring_back(menu);
  bring_back(settings);
  bring_back(page);
  refresh_ptz_tab(tab);
  // The speed can be changed in the panel. The refresh above has just set the slider from the
  // tab's old value, so a difference is taken over into both the state and the slider.
  if (ptz_speed != ptz_tab_state.speed) {
    ptz_tab_state.speed = ptz_speed;
    send_item(tab, PTZTAB_SPEED_ID, MSG_TB_SET_POS, static_cast<WPARAM>(ptz_tab_state.speed));
  }
}

void on_presetmore_button(HWND tab) {
  // The menu takes no input while the dialog with the further presets is open.
  EnableWindow(cameramenu_window, FALSE);
  open_presetmore(tab);
  EnableWindow(cameramenu_window, TRUE);
}

// Switches the tab to the chosen camera. The refresh also puts the pattern and patrol back to 1
// and lists the new camera's key points.
void on_ptz_camera_changed(HWND tab) {
  const auto chosen = static_cast<int>(send_item(tab, PTZTAB_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  // Both the new and the present camera must be in range; otherwise the state keeps its camera.
  if (!in_camera_range(chosen) || !in_camera_range(ptz_tab_state.camera)) return;
  ptz_tab_state.camera = chosen;
  refresh_ptz_tab(tab);
  // The box shows the camera: painted again, it shows the new one.
  if (Rect box{}; camera_live_box(tab, PTZSET_SECTION, current_output, &box)) InvalidateRect(tab, &box, FALSE);
}

// Checks one of the two preset mode buttons and unchecks the other, so that exactly one mode is
// shown as chosen.
void select_preset_mode(HWND tab, int checked, int other) {
  send_item(tab, checked, MSG_BTN_SET_CHECK, 1);
  send_item(tab, other, MSG_BTN_SET_CHECK, 0);
}

void on_ptztab_command(HWND tab, int id, int code) {
  // Takes in 256..274, the 18 pad buttons and the speed slider right behind them; the ids below
  // are handled one by one.
  if (id >= PTZTAB_PAD_FIRST_ID && id <= PTZTAB_SPEED_ID) {
    on_ptz_pad_command(tab, id, code);
    return;
  }
  switch (id) {
    case PTZTAB_CAMERA_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) on_ptz_camera_changed(tab);
      return;
    case PTZTAB_PRESET_SAVE_ID:
      if (code == NOTIFY_BTN_CLICKED) select_preset_mode(tab, PTZTAB_PRESET_SAVE_ID, PTZTAB_PRESET_CALL_ID);
      return;
    case PTZTAB_PRESET_CALL_ID:
      if (code == NOTIFY_BTN_CLICKED) select_preset_mode(tab, PTZTAB_PRESET_CALL_ID, PTZTAB_PRESET_SAVE_ID);
      return;
    case PTZTAB_PRESETMORE_ID: on_presetmore_button(tab); return;
    case PTZTAB_PATTERN_ID:
      if (code == NOTIFY_CB_SEL_CHANGED)
        ptz_tab_state.pattern = static_cast<int32_t>(send_item(tab, PTZTAB_PATTERN_ID, MSG_CB_GET_CUR_VALUE));
      return;
    case PTZTAB_PATROL_ID:
      if (code != NOTIFY_CB_SEL_CHANGED) return;
      ptz_tab_state.patrol = static_cast<int32_t>(send_item(tab, PTZTAB_PATROL_ID, MSG_CB_GET_CUR_VALUE));
      // The rows belong to one patrol, so the list is filled again once the new number is in the
      // state.
      fill_keypoint_list(tab);
      return;
    case PTZTAB_PATROL_ADD_ID: add_patrol_keypoint(tab); return;
    case PTZTAB_CLEAR_ALL_ID:
      // An answer of No stops the clearing; other outcomes of the question let it go ahead.
      if (ask_yes_no(PTZSET_SECTION, "clearallkeypoint", tab) != DLG_ID_NO) clear_patrol_keypoints(tab);
      return;
    case PTZTAB_KEY_UP_ID: move_keypoint(tab, -1); return;
    case PTZTAB_KEY_DOWN_ID: move_keypoint(tab, 1); return;
    case PTZTAB_PTZ_ID: open_ptz_control_from_ptzset(tab); return;
    case PTZTAB_BACK_ID: close_ptz_dialog(main_output); return;
    default: return;
  }
}

// Draws one group frame from its layout item. Left edge and width are scaled to the screen while
// the top is used as written; scale_height says whether the height is scaled too. A missing item
// draws nothing.
void draw_frame(HWND tab, HDC dc, const char* key, DWORD corners, bool scale_height) {
  const ControlLayout* item = layout_item(PTZSET_SECTION, key);
  if (!item) return;
  int x = item->x, w = item->w;
  ScaleHorzToScreen(&x, &w);
  const int h = scale_height ? scale_design_height(item->h) : item->h;
  const Rect box{x, item->y, x + w, item->y + h};
  DrawSkinFrame(GetWindowElementColorEx(tab, WE_bkc_control_normal), &box, dc, 0, corners, TRUE);
}

void erase_ptz_tab_background(HWND tab, HDC dc, const Rect* update) {
  // A zero dc means that the sender supplied none. One is then fetched here and released at the
  // end, while a dc that was passed in stays with its owner.
  const bool own = dc == 0;
  if (own) dc = GetClientDC(tab);
  // The background goes first, as it would otherwise paint over the frames drawn after it.
  erase_camera_tab(tab, dc, update, PTZSET_SECTION);
  draw_frame(tab, dc, "presets_rect", kAllCorners, false);
  draw_frame(tab, dc, "patrols_rect", kSideCorners, false);
  draw_frame(tab, dc, "patterns_rect", kSideCorners, false);
  draw_frame(tab, dc, "ctrlbtn_rect", kAllCorners, true);
  if (own) ReleaseDC(dc);
}

void paint_ptz_tab(HWND tab) {
  const HDC dc = BeginPaint(tab);
  // The camera picture is painted when the layout provides a box for it; BeginPaint and EndPaint
  // run in either case, so the update region is settled.
  if (Rect box{}; camera_live_box(tab, PTZSET_SECTION, current_output, &box))
    paint_live_box(tab, dc, box, ptz_tab_state.camera);
  EndPaint(tab, dc);
}

// The order matters: the controls are given addresses of loaded pictures, the camera setup sends
// messages to existing controls, and the refresh reads the state which that setup has filled.
void init_ptz_tab(HWND tab) {
  load_ptz_tab_pictures();
  create_ptz_tab_controls(tab);
  init_ptz_tab_camera(tab);
  refresh_ptz_tab(tab);
}

}  // namespace

// Puts the tab back to its starting choices: save mode, pattern 1 and patrol 1, while camera and
// speed are kept. Runs at creation, when the sheet switches to this tab, after a change of camera
// and on return from the PTZ panel, so a chosen patrol does not survive these.
void refresh_ptz_tab(HWND tab) {
  get_output_session(main_output);
  // The button that opens the PTZ control is hidden in the dialog form, which was itself opened
  // from that control.
  ShowWindow(child(tab, PTZTAB_PTZ_ID), ptzset_from_menu() ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
  for (int i = 0; i < kPresetButtons; ++i) enable(tab, PTZTAB_PRESET_FIRST_ID + i, true);
  for (int id : {PTZTAB_PRESETMORE_ID, PTZTAB_PRESET_SAVE_ID, PTZTAB_PRESET_CALL_ID}) enable(tab, id, true);
  select_preset_mode(tab, PTZTAB_PRESET_SAVE_ID, PTZTAB_PRESET_CALL_ID);
  if (fill_numbered_box(tab, PTZTAB_PATTERN_ID, "tour", 1)) {
    for (int id : {PTZTAB_PATTERN_RECORD_ID, PTZTAB_PATTERN_SAVE_ID, PTZTAB_PATTERN_PLAY_ID, PTZTAB_PATTERN_STOP_ID})
      enable(tab, id, true);
    ptz_tab_state.pattern = 1;
  }
  if (fill_numbered_box(tab, PTZTAB_PATROL_ID, "sequence", kPatrolsOffered)) {
    for (int id : {PTZTAB_PATROL_PLAY_ID, PTZTAB_PATROL_STOP_ID, PTZTAB_PATROL_ADD_ID, PTZTAB_KEY_DOWN_ID,
                   PTZTAB_KEY_UP_ID, PTZTAB_CLEAR_ALL_ID})
      enable(tab, id, true);
    // Set before fill_keypoint_list, which reads the patrol from the state.
    ptz_tab_state.patrol = 1;
  }
  fill_keypoint_list(tab);
  send_item(tab, PTZTAB_SPEED_ID, MSG_TB_SET_POS, static_cast<WPARAM>(ptz_tab_state.speed));
}

void fill_keypoint_list(HWND tab) {
  const HWND list = child(tab, PTZTAB_KEYPOINT_LIST_ID);
  if (!list || list == HWND_INVALID) return;
  // The old rows go before the buffer test, so a camera without a buffer shows an empty list and
  // not the points of the previous one.
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  const int camera = ptz_tab_state.camera, patrol = ptz_tab_state.patrol;
  if (!ptz_camera_buffer(camera)) return;
  // Holds back redrawing while up to 256 rows are added. The early returns lie above this line, so
  // each suspend meets its resume.
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  for (int k = 1; k <= PTZ_KEYPOINTS; ++k)
    if (const ptz_keypoint* point = ptz_keypoint_at(camera, patrol, k); point && point->used)
      add_keypoint_row(list, k, *point);
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
}

LRESULT ptzset_ptz_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: init_ptz_tab(tab); break;
    case MSG_ERASE_BACKGROUND:
      erase_ptz_tab_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: paint_ptz_tab(tab); return 0;
    case MSG_KEY_PRESSED:
      // The key deletes a point when the list has the focus; pressed on another control it goes on
      // to the default procedure without touching the patrol.
      if (wParam == kDeleteKey && GetFocusChild(tab) == child(tab, PTZTAB_KEYPOINT_LIST_ID))
        delete_selected_keypoint(tab);
      break;
    case MSG_ITEM_COMMAND:
      on_ptztab_command(tab, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      break;
    case MSG_PAGE_VISIBILITY: return 1;
    case MSG_PAGE_COMMAND: return 0;
    default: break;
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}
