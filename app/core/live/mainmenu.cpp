/*
 * Runs the main menu as one modal dialog driven by a constant item table: a button's id minus
 * MAINMENU_FIRST_ID indexes the table as well as the loaded pictures and texts. open_mainmenu
 * blocks in the dialog while mainmenu_proc sets it up, paints it and routes button notifications
 * through mainmenu_command, which shows a hint on focus and calls launch on a click. launch tests
 * rights, then channels, before it opens a page. Buttons and painting share the static resources
 * record, so it must be loaded before either uses it. close_mainmenu logs the user out, ends the
 * dialog and only then runs pending follow-ups.
 */
#include "core/live/mainmenu.h"

#include <array>

#include "camera/cameramenu.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/resolution_dialog.h"
#include "core/live/submenus.h"
#include "core/pages/language.h"
#include "core/pages/menu_layout.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_visits.h"
#include "playback/playback_page.h"
#include "playback/playback_start.h"
#include "record/disk_menu.h"
#include "record/record_menu.h"
#include "system/shutdown_dialog.h"
#include "system/systemmenu.h"

namespace {

constexpr const char* kMainMenuSection = "mainmenu";
constexpr int kPageVisitMainMenu = 21;
constexpr LPARAM kHintLineId = 0;
// The position of the manual entry in kItems; it must move with that row, or show_hint swaps in
// the manual texts for another item.
constexpr int kManualIndex = 2;
constexpr uint32_t kMainFeaturePictures = 0x80;
constexpr DWORD kMainMenuStyle = STYLE_CAPTION | STYLE_VISIBLE | STYLE_BORDER;
constexpr DWORD kMainMenuExStyle = EXSTYLE_NO_CLOSE_BOX;
constexpr DWORD kMainExitStyle = STYLE_CHILD | STYLE_VISIBLE | BUTTON_STYLE_AUTO_SIZE | BUTTON_STYLE_PUSH;
// A skinned picture button with its caption centred below the picture.
constexpr DWORD kMainItemStyle = STYLE_CHILD | STYLE_VISIBLE | BUTTON_STYLE_NOTIFY | 0x70 | BUTTON_STYLE_SKINNED;
constexpr DWORD kHintStyle = STYLE_CHILD | STYLE_VISIBLE | STATIC_STYLE_VCENTER | STATIC_STYLE_LEFT;
// The hint line starts this far right of the band's icon. The icon stands at
// the menu font's height, which is taller in some scripts, so the line
// follows it: every language keeps the same gap.
constexpr int kHintIconGap = 6;

// What an item needs before it opens, besides its rights.
enum class ChannelTest { kNone, kUnlessAdministrator, kUnlessAdvance, kCameraFeature };
// kMenu hides the menu, runs the page and restores the menu. kPlayback hides it without restoring
// it here, and kShutdown opens over the menu while it stays visible.
enum class Launch { kPlayback, kMenu, kShutdown };

// The three strings are keys into the main menu's layout section, not texts to show. launch
// ignores the result of open, and playback goes through start_playback, which calls open_playback
// itself.
struct MainMenuItem {
  const char* entry;
  const char* hint;
  const char* picture;
  uint32_t rights;  // any one suffices; 0: always allowed
  ChannelTest test;
  Launch launch;
  int (*open)(HWND host);
};

// The order of the rows fixes each button's id, its index in resources and its place in the grid
// that mainmenu_move_focus assumes: five items, then four. Reordering therefore also affects
// kManualIndex and the focus keys.
const std::array<MainMenuItem, MAINMENU_ITEM_COUNT> kItems = {{
    {"playback", "playback_hint", "playback_bmp", RIGHT_LOCAL_PLAYBACK, ChannelTest::kUnlessAdministrator,
     Launch::kPlayback, open_playback},
    {"export", "export_hint", "export_bmp", RIGHT_LOCAL_BACKUP, ChannelTest::kUnlessAdministrator, Launch::kMenu,
     open_exportmenu},
    {"manual", "manual_hint", "manual_bmp", RIGHT_LOCAL_RECORD | RIGHT_LOCAL_PARAM | RIGHT_LOCAL_ADVANCE,
     ChannelTest::kUnlessAdvance, Launch::kMenu, open_manualmenu},
    {"disk", "disk_hint", "disk_bmp", RIGHT_LOCAL_ADVANCE, ChannelTest::kNone, Launch::kMenu, open_diskmenu},
    {"recordconfig", "recordconfig_hint", "recordconfig_bmp", RIGHT_LOCAL_PARAM, ChannelTest::kNone, Launch::kMenu,
     open_recordmenu},
    {"cameraconfig", "cameraconfig_hint", "cameraconfig_bmp", RIGHT_LOCAL_CAMERA | RIGHT_LOCAL_PARAM,
     ChannelTest::kCameraFeature, Launch::kMenu, open_cameramenu},
    {"systemconfig", "systemconfig_hint", "systemconfig_bmp", 0, ChannelTest::kNone, Launch::kMenu, open_systemmenu},
    {"maintenance", "maintenance_hint", "maintenance_bmp", RIGHT_LOCAL_LOG | RIGHT_LOCAL_PARAM | RIGHT_LOCAL_ADVANCE,
     ChannelTest::kNone, Launch::kMenu, open_maintenancemenu},
    {"shutdown", "shutdown_hint", "shutdown_bmp", 0, ChannelTest::kNone, Launch::kShutdown, open_shutdown},
}};

// What the menu read at its last start: copies of the layout's pictures
// (the buttons point at them) and the item and hint entries, null for a
// missing one.
struct MainMenuResources {
  // Each button is given the address of its element here, so the array must outlive the dialog and
  // stay where it is.
  std::array<Bitmap, MAINMENU_ITEM_COUNT> item_pictures;
  Bitmap help;
  Bitmap top_band;
  Bitmap hover;
  std::array<const ControlLayout*, MAINMENU_ITEM_COUNT> items;
  std::array<const ControlLayout*, MAINMENU_ITEM_COUNT> hints;
};
MainMenuResources resources;

// Gives null when the section has no such key, so callers test the result before they read it.
const ControlLayout* entry_of(const char* key) { return menu_entry(kMainMenuSection, key); }
Bitmap picture_of(const char* key) { return menu_picture(kMainMenuSection, key); }

// Runs at each dialog start and overwrites the previous contents, so the buttons of a new menu
// point at freshly read pictures.
void load_resources() {
  for (int i = 0; i < MAINMENU_ITEM_COUNT; ++i) resources.item_pictures[i] = picture_of(kItems[i].picture);
  resources.help = picture_of("help_bmp");
  for (int i = 0; i < MAINMENU_ITEM_COUNT; ++i) resources.items[i] = entry_of(kItems[i].entry);
  for (int i = 0; i < MAINMENU_ITEM_COUNT; ++i) resources.hints[i] = entry_of(kItems[i].hint);
  resources.top_band = picture_of("mainmenu_topmiddle_bmp");
  resources.hover = picture_of("mainmenu_bg_hover_bmp");
}

// The icon's right edge and the gap; the entry's own x without an icon.
int hint_line_left(const ControlLayout& tip) {
  if (!resources.help.width) return tip.x;
  // The first term is the x at which draw_background puts the icon, so the two must change
  // together. With a font height of 24 and an icon 20 wide the line starts at 24 + 20 + 6 = 50.
  return get_output_font_height(main_output) + static_cast<int>(resources.help.width) + kHintIconGap;
}

// Needs load_resources to have run. A control without a layout entry is left out, and the
// remaining buttons keep their ids because the id comes from the table index.
void create_mainmenu_controls(HWND menu) {
  // The exit button carries the cancel id, which mainmenu_proc turns into a close request.
  if (const ControlLayout* exit = entry_of("exit"))
    CreateWindowEx("button", exit->caption, kMainExitStyle, 0, DLG_ID_CANCEL, exit->x, exit->y, exit->w, exit->h, menu,
                   0);
  for (int i = 0; i < MAINMENU_ITEM_COUNT; ++i) {
    const ControlLayout* item = resources.items[i];
    if (!item) continue;
    Bitmap* picture = &resources.item_pictures[i];
    const HWND button = CreateWindowEx("button", item->caption, kMainItemStyle, 0, MAINMENU_FIRST_ID + i, item->x,
                                       item->y, item->w, item->h, menu, reinterpret_cast<LPARAM>(picture));
    if (button == HWND_INVALID) continue;
    // State 1 gets the picture without a second bitmap, state 2 the same picture with the shared
    // hover bitmap.
    SetWindowSkinBitmaps(button, picture, nullptr, 1);
    SetWindowSkinBitmaps(button, picture, &resources.hover, 2);
  }
  if (const ControlLayout* tip = entry_of("tipinfo")) {
    // Moving the left edge takes the same amount off the width, so the right edge stays in place:
    // with x 10, width 600 and left 50 the line is 560 wide and still ends at 610.
    const int left = hint_line_left(*tip);
    CreateWindowEx("static", "", kHintStyle, 0, kHintLineId, left, tip->y, tip->x + tip->w - left, tip->h, menu, 0);
  }
}

// The order matters: the controls read the loaded entries and pictures, and the colour and the
// focus need controls that exist.
void set_up_mainmenu(HWND menu) {
  mainmenu_window = menu;
  load_resources();
  create_mainmenu_controls(menu);
  // The same pixel value as the band that draw_background fills behind this line; change both
  // together.
  SendDlgItemMessage(menu, kHintLineId, MSG_STATIC_SET_COLOR, 0, screen_pixel(28, 26, 27));
  // The first button is missing when its layout entry is, and then the focus is left alone.
  if (const HWND first = GetDlgItem(menu, MAINMENU_FIRST_ID); first && first != HWND_INVALID) SetFocusChild(first);
}

// Paints from back to front: the plain background, the top band, then the hint band with its icon.
// A later fill covers an earlier one, so the steps cannot be swapped.
void draw_background(HWND menu, WPARAM given_dc, LPARAM screen_rect) {
  MenuEraseDC dc(menu, given_dc, screen_rect);
  Rect client{};
  if (!dc || !GetClientRect(menu, &client)) return;
  const int width = client.right - client.left, height = client.bottom - client.top;
  SetBrushColor(dc.get(), SystemInfo.background_pixel);
  FillBox(dc.get(), client.left, client.top, width, height);
  FillBoxWithBitampCombineEx(dc.get(), client.left, client.top, width, 0, &resources.top_band, 1, 1, 0, 0);
  const ControlLayout* tip = entry_of("tipinfo");
  // Without this entry create_mainmenu_controls makes no hint line either, so band and icon are
  // left out with it.
  if (!tip) return;
  const int band_top = client.bottom - tip->h;
  SetBrushColor(dc.get(), screen_pixel(28, 26, 27));
  FillBox(dc.get(), client.left, band_top, width, tip->h);
  // The icon is centred in the band by half the height left over: a band of 40 and an icon of 20
  // put it 10 below the band's top.
  const int help_height = static_cast<int>(resources.help.height);
  FillBoxWithBitmapEx(dc.get(), get_output_font_height(main_output), band_top + (tip->h - help_height) / 2,
                      static_cast<int>(resources.help.width), help_height, &resources.help, FALSE);
}

// The index must lie within the table; mainmenu_command checks the id before it calls. An ordinary
// item without a hint blanks the line, while a missing manual text leaves the line as it was.
void show_hint(HWND menu, int index) {
  const ControlLayout* hint = resources.hints[index];
  if (index == kManualIndex) {
    // The manual item ignores its loaded hint and picks one of two texts by a device feature bit,
    // read at each focus.
    hint = entry_of(device_caps.features & kMainFeaturePictures ? "manual_diag_hint" : "manual_diag_nopic_hint");
    if (!hint) return;
  }
  const char* text = hint && hint->caption ? hint->caption : "";
  SendDlgItemMessage(menu, kHintLineId, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Asks for one right at a time, so that holding a single one is enough. A mask of 0 gives false,
// which is why launch tests for 0 first.
bool holds_any(uint32_t rights) {
  // Ends when the shift pushes the top bit out of the 32-bit value and leaves 0.
  for (uint32_t bit = 1; bit; bit <<= 1)
    if ((rights & bit) && user_has_right(bit, -1)) return true;
  return false;
}

// True means the item must not open. The exemptions are tested before or beside the channel query,
// so an exempt user gets in even with no channel at all.
bool channels_missing(ChannelTest test, int output) {
  switch (test) {
    case ChannelTest::kUnlessAdministrator:
      return output_copy(output_user_index, output) != 0 && !has_channel_for_feature(0);
    case ChannelTest::kUnlessAdvance: return !user_has_right(RIGHT_LOCAL_ADVANCE, -1) && !has_channel_for_feature(0);
    case ChannelTest::kCameraFeature:
      // Blocks only a user who has the parameter right but not the camera right while no camera
      // feature has a channel; the camera right alone is enough to pass.
      return user_has_right(RIGHT_LOCAL_PARAM, -1) && !has_camera_feature_channel() &&
             !user_has_right(RIGHT_LOCAL_CAMERA, -1);
    case ChannelTest::kNone: return false;
  }
  return false;
}

// Switches the output to playback mode and turns its idle lock off before the page opens. The menu
// stays hidden when this returns.
void start_playback(HWND menu, int output) {
  ShowWindow(menu, SHOW_CMD_HIDE);
  set_output_view_mode(output, VIEW_MODE_PLAYBACK);
  output_copy(output_idle_lock_enabled, output) = 0;
  play_today(-1, output);
  // The range test keeps an output outside 0 to 3 from indexing the flags.
  if (output >= 0 && output <= 3) playback_opened_from_menu[output] = 1;
  open_playback(menu);
}

// Rights come first, then channels, so a user without the right sees the permission box even when
// channels are missing too. Either refusal leaves the menu up.
void launch(const MainMenuItem& item, HWND menu, int output) {
  if (item.rights && !holds_any(item.rights)) {
    show_hint_box("commons", "permission", menu, BOX_INFORMATION);
    SetPowerKeyDownFlag(0);
    return;
  }
  if (channels_missing(item.test, output)) {
    show_no_channel_hint(menu);
    return;
  }
  switch (item.launch) {
    case Launch::kPlayback: return start_playback(menu, output);
    case Launch::kShutdown: item.open(menu); return;
    case Launch::kMenu:
      // The menu is restored as soon as open returns, so a page launched this way has to return
      // only once it is finished.
      ShowWindow(menu, SHOW_CMD_HIDE);
      item.open(menu);
      restore_mainmenu(menu, output);
      return;
  }
}

// Accepts 0x4000 to 0x4008. Every table index taken from a button id depends on this test.
bool is_item_id(LPARAM id) { return id >= MAINMENU_FIRST_ID && id < MAINMENU_FIRST_ID + MAINMENU_ITEM_COUNT; }

}  // namespace

int has_camera_feature_channel() {
  // Stops at the first feature that has a channel.
  for (int feature : {1, 2, 3, 4, 5, 6, -1, 12})
    if (has_channel_for_feature(feature)) return 1;
  return 0;
}

// Returns the value close_mainmenu passes to EndDialog, which is 0. Without a layout entry or a
// screen surface the size and position stay 0 from the initialiser.
int open_mainmenu(HWND host) {
  const ControlLayout* rect = entry_of("mainmenu_rect");
  DialogTemplate dialog{};
  dialog.style = kMainMenuStyle;
  dialog.ex_style = kMainMenuExStyle;
  dialog.caption = rect && rect->caption ? rect->caption : "";
  if (rect && ScreenSurface) {
    dialog.w = rect->w;
    dialog.h = rect->h;
    // Centres the menu by its own size: 1200 wide on a 1920 screen gives x = 360.
    dialog.x = (ScreenSurface->width - rect->w) / 2;
    dialog.y = (ScreenSurface->height - rect->h) / 2;
  }
  count_page_visit(main_output, kPageVisitMainMenu);
  return DialogBoxIndirectParam(&dialog, host, mainmenu_proc, 0);
}

// Messages that return here never reach BaseDialogProc; those that break are handled first and
// then passed on, item notifications among them.
LRESULT mainmenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: set_up_mainmenu(menu); break;
    case MSG_KEY_PRESSED:
      if (mainmenu_move_focus(static_cast<int>(wParam), menu) == 0) return 0;
      break;
    case MSG_ITEM_COMMAND: {
      const LPARAM id = static_cast<LPARAM>(wParam & 0xFFFF);
      if (id == DLG_ID_CANCEL) {
        // Sent as a close request, so that the exit button and other ways of closing share
        // close_mainmenu.
        SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      }
      if (is_item_id(id)) mainmenu_command(wParam, main_output, menu);
      break;
    }
    case MSG_CLOSE_REQUEST: close_mainmenu(main_output, menu); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(menu); return 0;
    case MSG_ERASE_BACKGROUND: draw_background(menu, wParam, lParam); return 0;
    default: break;
  }
  return BaseDialogProc(menu, message, wParam, lParam);
}

// The low 16 bits of wParam hold the button id and the next 16 the notification code: 0x00034002
// gives code 3, id 0x4002 and index 2.
void mainmenu_command(WPARAM wParam, int output, HWND menu) {
  get_output_session(output);
  UserRecord users[USER_COUNT];
  get_user_table(users);
  const int code = static_cast<int>(wParam >> 16 & 0xFFFF);
  const LPARAM id = static_cast<LPARAM>(wParam & 0xFFFF);
  if (!is_item_id(id)) return;
  const int index = static_cast<int>(id - MAINMENU_FIRST_ID);
  switch (code) {
    case NOTIFY_BTN_FOCUS_IN: show_hint(menu, index); return;
    case NOTIFY_BTN_FOCUS_OUT:
      // The pointer moving on to the next item announces that item's focus
      // before this one's loss; its hint stays.
      if (GetFocusChild(menu) == GetDlgItem(menu, id))
        SendDlgItemMessage(menu, kHintLineId, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(""));
      return;
    case NOTIFY_BTN_CLICKED: {
      const int user = output_copy(output_user_index, output);
      // A click is dropped without a message when the output has no user index within the table.
      if (user >= 0 && user < USER_COUNT) launch(kItems[index], menu, output);
      return;
    }
    default: return;
  }
}

// With two rows, Up and Down do the same thing: ids 0x4000 to 0x4003 move five on, 0x4005 to
// 0x4008 five back. The fifth item has nothing below it and keeps the focus, as does the exit
// button. The key counts as handled even when nothing moved.
int mainmenu_move_focus(int key, HWND menu) {
  if (key != KEY_CODE_UP && key != KEY_CODE_DOWN) return -1;
  const LPARAM id = GetDlgCtrlID(GetFocusChild(menu));
  constexpr LPARAM kRowLength = 5;
  LPARAM target = id;
  if (id >= MAINMENU_FIRST_ID && id < MAINMENU_FIRST_ID + kRowLength - 1)
    target = id + kRowLength;
  else if (id >= MAINMENU_FIRST_ID + kRowLength && id < MAINMENU_FIRST_ID + MAINMENU_ITEM_COUNT)
    target = id - kRowLength;
  if (target != id) {
    const HWND button = GetDlgItem(menu, target);
    if (button && button != HWND_INVALID) SetFocusChild(button);
  }
  return 0;
}

// The live view is enabled before the dialog ends, so that it can take input again as the menu
// goes. The pending steps follow EndDialog because they open or change windows of their own.
void close_mainmenu(int output, HWND menu) {
  mainmenu_window = HWND_INVALID;
  logout_output_user(output, output_copy(output_login_id, output));
  const HWND live_view = GetPreviewWindow(current_output);
  if (IsMainWindow(live_view)) EnableWindow(live_view, 1);
  EndDialog(menu, 0);
  if (language_switch_pending) finish_language_switch();
  if (resolution_change_pending) {
    // The live view is looked up again here, since the handle above was taken before the language
    // switch ran. The flag is cleared only after the call returns.
    open_resolution(GetPreviewWindow(current_output));
    resolution_change_pending = 0;
  }
}
