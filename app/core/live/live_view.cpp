// The live-view window: its creation and start-up, the per-output state,
// the quick toolbar's and the add-camera button's places and the tiles of
// the split layouts.
#include "core/live/live_view.h"

#include <cstdio>
#include <cstdlib>

#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/settings_getters.h"
#include "core/device/video_output.h"
#include "core/live/live_view_drawing.h"
#include "core/live/live_view_menus.h"
#include "core/live/quick_toolbar.h"
#include "core/live/right_menus.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_drawing_state.h"
#include "core/pages/live_view_state.h"
#include "core/pages/number_keys.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_visits.h"
#include "core/pages/result_pager.h"
#include "core/pages/window_basics.h"

Bitmap add_ipc_bitmap{}, add_ipc_hover_bitmap{};
Bitmap video_bitmap{}, video_small_bitmap{};
Bitmap commons_list_pictures[COMMONS_LIST_PICTURES]{};

int32_t add_camera_window = 0;
int32_t preview_double_click = 0;
int32_t zoom_playback_window = 0;
Point last_right_click{};
int32_t preview_pressed_value[4] = {};
int32_t preview_pressed_flag[4] = {};
OutputPair output_power_key_flag{};
int32_t ptz_reopen_pending = 0;

namespace {

// load_live_view_pictures puts each key's picture into the slot of the same index, so a key
// inserted in the middle moves all the pictures after it to other slots.
constexpr const char* kListPictureKeys[COMMONS_LIST_PICTURES] = {
    "listv_bmp_play",       "listv_bmp_lock",    "listv_bmp_unlock",     "listv_bmp_set",     "listv_bmp_delete",
    "listv_bmp_nonsupport", "listv_bmp_right",   "listv_bmp_file",       "listv_bmp_folder",  "listv_bmp_folderback",
    "listv_bmp_migrate",    "listv_bmp_stop",    "listv_bmp_ptzplay",    "listv_bmp_ptzstop", "listv_bmp_advset",
    "listv_bmp_diagnose",   "listv_bmp_connect", "listv_bmp_disconnect", "listv_bmp_add",     "listv_bmp_preview",
    "listv_bmp_warning",    "listv_bmp_wrong",   "listv_bmp_update"};

constexpr int kSoftKeyboardPlacement = 2, kSoftKeyboardKind4 = 4;
constexpr int kTileLimitWide = 64, kTileLimit = 32;
// The button styles of the add-camera button: a hidden picture push button.
constexpr DWORD kAddCameraStyle = 0x4000401A;

// HWND_INVALID while there is no bubble tip. The handle is kept so that a repeated start-up can
// reuse the window and stop_live_view_threads can close it.
HWND bubble_tip = HWND_INVALID;

// A control the parent does not have is passed over, so callers may name ids that a given toolbar
// lacks.
void set_control_enabled(HWND parent, int id, bool on) {
  if (HWND control = GetDlgItem(parent, id)) SendMessage(control, MSG_SET_ENABLED, on ? 1 : 0, 0);
}
void show_control(HWND parent, int id, bool show) {
  if (HWND control = GetDlgItem(parent, id)) ShowWindow(control, show ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
}

// The overview takes the lower right quarter of the screen, begun 8 pixels further left and 2
// further up. On 1920x1080 that is 1432, 808 to 1920, 1080.
void set_zoom_overview_default(int output) {
  const int w = screen_width(), h = screen_height();
  set_zoom_overview_rect(output, 3 * w / 4 - 8, 3 * h / 4 - 2, w, h);
}

// Must run before create_add_camera_button, which takes the button's size from add_ipc_bitmap.
void load_live_view_pictures() {
  GetLayoutBitmap("preview", "add_ipc_bmp", &add_ipc_bitmap);
  GetLayoutBitmap("preview", "add_ipc_hover_bmp", &add_ipc_hover_bitmap);
  load_result_pager_bitmaps();
  for (int i = 0; i < COMMONS_LIST_PICTURES; ++i)
    GetLayoutBitmap("commons", kListPictureKeys[i], &commons_list_pictures[i]);
}

// The pictures the live view loads as it starts (above, the pager strip's,
// the playback skins and the right menu's) share the layout's pixels, which
// the toolkit frees when it ends: nothing may draw them after the live view
// is gone.
void forget_live_view_pictures() {
  add_ipc_bitmap = Bitmap{};
  add_ipc_hover_bitmap = Bitmap{};
  forget_result_pager_bitmaps();
  forget_playback_pictures();
  forget_right_menu_pictures();
  video_bitmap = Bitmap{};
  video_small_bitmap = Bitmap{};
  for (Bitmap& picture : commons_list_pictures) picture = Bitmap{};
}

// The layout item is used as a pair of numbers, not as a place: x becomes the label width in
// tenths, and y only has to be at least 1 as well. An item with x 4 and y 6 gives 4; x 0 gives the
// fallback 3. Without the item the earlier value stays.
void take_label_scale() {
  ControlLayout* scale = layout_item("commons", "tarsa_ctrl_scale");
  if (!scale) return;
  label_width_tenths = scale->x >= 1 && scale->y >= 1 ? scale->x : 3;
}

// The pending word and the timer belong together: clearing only the word would leave the timer
// firing with nothing to re-open.
void reset_ptz_reopen(HWND window) {
  clear_ptz_patrols();
  ptz_reopen_pending = 0;
  if (IsTimerInstalled(window, TIMER_PTZ_REOPEN)) KillTimer(window, TIMER_PTZ_REOPEN);
}

// Failures here are only printed; the live view starts without the soft keyboard or the bubble
// tip.
void start_soft_keyboard_and_tips() {
  if (GBIMEWindow() == HWND_INVALID) {
    std::printf("initMenuMain::GBIMEWindow error\n");
    std::fflush(stdout);
  } else {
    SendMessage(__gui_hwnd_desktop, MSG_SOFT_KEYBOARD_SET, kSoftKeyboardKind4, 0);
    SendMessage(__gui_hwnd_desktop, MSG_SOFT_KEYBOARD_SET, kSoftKeyboardPlacement, 1);
  }
  // A bubble tip that is still alive is kept, since opening another would lose the handle by which
  // its thread is ended.
  if (is_live(bubble_tip)) return;
  bubble_tip = bubbletipWindow();
  if (bubble_tip == HWND_INVALID) {
    std::printf("initMenuMain::bubbletipWindow error\n");
    std::fflush(stdout);
  }
}

// Can be called again for the same window: a live view that has the button already is left alone.
// That also covers both outputs answering with one window. The button is created at 0, 0 and stays
// hidden until show_tile_add_button centres it in a tile.
void create_add_camera_button(HWND live_view) {
  if (!is_live(live_view) || GetDlgItem(live_view, CTRL_ID_ADD_CAMERA)) return;
  HWND button = CreateWindowEx("button", "", kAddCameraStyle, 0, CTRL_ID_ADD_CAMERA, 0, 0, add_ipc_bitmap.width,
                               add_ipc_bitmap.height, live_view, 0);
  if (button == HWND_INVALID) return;
  SetWindowSkinBitmaps(button, &add_ipc_bitmap, nullptr, 1);
  SetWindowSkinBitmaps(button, &add_ipc_hover_bitmap, nullptr, 2);
}

// The output's earlier menu is destroyed here, so running the start-up a second time does not leak
// it.
void replace_right_menu(int output, HMENU menu) {
  if (HMENU old = get_right_menu(output)) DestroyMenu(old);
  set_right_menu(output, menu);
}

// The layout's own record each time: the background may be erased on the
// desktop's thread, and a reloaded layout frees the pixels of older copies.
// While playback stands aside (zoom, full screen) the live view shows the
// empty video layer, as the playback page's own area does.
void draw_video_picture(HDC dc) {
  if (!live_split_shown()) {
    SetBrushColor(dc, SysPixelIndex[SYSCOLOR_TRANSPARENT]);
    FillBox(dc, 0, 0, screen_width(), screen_height());
    return;
  }
  // Starts empty and is drawn only when the layout has the picture; otherwise the area is left as
  // it was.
  Bitmap video{};
  if (GetLayoutBitmap("startmenu", "video_bmp", &video)) FillBoxWithBitmap(dc, 0, 0, 0, 0, &video);
}

}  // namespace

// Left and top stay 0 from the clearing, so the screen's width and height serve as right and
// bottom. Code that treats screen positions as client positions of the live view relies on this. A
// null info comes straight back.
MainWindowCreateInfo* fill_main_window_create_info(MainWindowCreateInfo* info) {
  if (!info) return info;
  *info = MainWindowCreateInfo{};
  info->style = STYLE_VISIBLE;
  info->ex_style = EXSTYLE_PREVIEW;
  info->caption = "";
  info->cursor = reinterpret_cast<HCURSOR>(GetSystemCursor(0));
  info->hosting = __gui_hwnd_desktop;
  info->proc = preview_proc;
  info->right = screen_width();
  info->bottom = screen_height();
  info->background_pixel = SysPixelIndex[SYSCOLOR_TRANSPARENT];
  return info;
}

// Sets the shared live-view state back to its start values, then loads pictures before anything is
// built from them. on_preview_create calls it first because the toolbar and the buttons come after
// the pictures.
void initMenuMain(HWND window) {
  set_zoom_overview_default(main_output);
  set_zoom_overview_default(aux_output);
  zoom_playback_window = 0;
  digit_key_reset(window);
  load_right_menu_resources();
  preview_double_click = 0;
  load_playback_pictures();
  load_live_view_pictures();
  replace_right_menu(main_output, build_main_right_menu());
  // The second menu is built only on devices with more than one local output.
  if (device_caps.local_outputs > 1) replace_right_menu(aux_output, build_aux_right_menu());
  take_label_scale();
  for (int output = 1; output <= 3; ++output)
    if (output == main_output || output == aux_output) set_output_view_mode(output, VIEW_MODE_LIVE);
  reset_ptz_reopen(window);
  init_page_visit_table();
  reset_preview_area_state();
  start_soft_keyboard_and_tips();
}

// The toolbar is created once and hidden at once; show_quick_toolbar later moves and shows this
// same window rather than making a new one.
void on_preview_create(HWND window) {
  initMenuMain(window);
  HWND toolbar = open_leftmenu(GetPreviewWindow(main_output), main_output);
  if (is_live(toolbar)) ShowWindow(toolbar, SHOW_CMD_HIDE);
  create_add_camera_button(GetPreviewWindow(main_output));
  create_add_camera_button(GetPreviewWindow(aux_output));
  GetLayoutBitmap("startmenu", "video_bmp", &video_bitmap);
  GetLayoutBitmap("startmenu", "video_small_bmp", &video_small_bitmap);
  show_video_layer_for_view_mode(get_output_view_mode(main_output));
  // Last: the prompts run whenever this thread waits on a send, and the
  // toolbar's creation sends to every control it makes.
  start_live_view_startup_thread(window);
}

// The order matters. The start-up prompts are cancelled first so that none reaches a window being
// destroyed, the pictures are forgotten only once the window that paints them is gone, and the
// quit message comes last because it ends the message loop.
void on_preview_close(HWND window) {
  cancel_live_view_startup_prompts(window);
  clear_ptz_patrols();
  // The window system keeps live views alive against a page's destroy; the
  // live view's own close is the one that may end it.
  ExcludeWindowExStyle(window, EXSTYLE_PREVIEW);
  DestroyMainWindow(window);
  forget_live_view_pictures();
  close_channel_box();
  show_live_split(false);
  PostQuitMessage(window);
}

// Must not run on either of the two threads it ends, since it waits for them to finish.
void stop_live_view_threads() {
  for (HWND window : {SoftKeyboardWindow, bubble_tip}) {
    if (!is_live(window)) continue;
    // Read before the close request, because the window can no longer be asked for its thread once
    // it is destroyed.
    const pthread_t thread = GetMainWinThread(window);
    SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
    pthread_join(thread, nullptr);
  }
  // Lets a later initMenuMain open a new bubble tip.
  bubble_tip = HWND_INVALID;
}

// Only a DC obtained here is released here; one passed in still belongs to the caller.
void erase_preview_background(HWND window, HDC dc, const Rect* update) {
  const HDC own = dc ? 0 : GetClientDC(window);
  const HDC target = dc ? dc : own;
  if (!target) return;
  if (update) {
    const Rect clip = update_rect_in_client(window, *update);
    ClipRectIntersect(target, &clip);
  }
  draw_video_picture(target);
  if (own) ReleaseDC(own);
}

// The overlay goes on top of the picture, so it has to be painted second.
void paint_preview(HWND window, HDC dc) {
  draw_video_picture(dc);
  paint_drawing_overlay(window, dc);
}

int refresh_preview_config_if_idle(int output, Point at) {
  if (get_output_view_mode(output) == VIEW_MODE_PLAYBACK && get_playback_mode(output) != 1) return -1;
  get_output_session(output);
  return live_window_at(output, at.x, at.y);
}

// The desktop's handle stands for an output without a live view and gives 0. The button must be
// looked up in the live view, as the quick toolbar has a control with the same number, 12303.
HWND get_add_camera_button(int output) {
  const HWND live_view = GetPreviewWindow(output);
  if (live_view == __gui_hwnd_desktop) return 0;
  return GetDlgItem(live_view, CTRL_ID_ADD_CAMERA);
}

int preview_region_visible(int output) {
  const HWND button = get_add_camera_button(output);
  return button && IsWindowVisible(button) ? 1 : 0;
}

// Works on current_output, whichever live view is passed in. It hides the add-camera button,
// re-creates the toolbar if its window is gone, and places it by the tile it belongs to. With
// show_now 0 the toolbar is moved and updated but not made visible.
void show_quick_toolbar(HWND live_view, int show_now) {
  const int output = current_output;
  if (get_output_view_mode(output) == VIEW_MODE_IDLE_TIMED_OUT) return;
  if (!get_quick_toolbar_shown(output)) set_quick_toolbar_shown(output, 1);
  ClosePrevScrShow();
  hide_tile_add_button(live_view);
  HWND toolbar = get_leftmenu_window(output);
  if (!is_live(toolbar)) toolbar = open_leftmenu(live_view, output);
  Rect place{}, tile{};
  get_toolbar_and_tile_rect(&place, &tile, get_quick_toolbar_tile(output));
  PrevInvalidateRect(live_view, &tile, 1);
  if (!is_live(toolbar)) return;
  // The old place is taken before the move and repainted at the end; otherwise the toolbar's
  // former image would stay on the picture.
  Rect before{};
  GetWindowRect(toolbar, &before);
  MoveWindow(toolbar, place.left, place.top, place.right - place.left, place.bottom - place.top, 1);
  if (show_now) ShowWindow(toolbar, SHOW_CMD_SHOW);
  update_quick_toolbar_buttons(toolbar);
  InvalidateRect(live_view, &before, 1);
}

// add_camera_window must already name the new tile when this is called; previous_window tells
// where the button stood, so that tile can be repainted.
void show_tile_add_button(int previous_window, HWND live_view) {
  if (get_output_view_mode(current_output) == VIEW_MODE_IDLE_TIMED_OUT) return;
  // The limit is 64 when the device reports 32 live tiles, else 32. Windows count from 0 here:
  // with limit 32, window 31 still gets the button and window 32 does not.
  const int limit = device_caps.max_live_tiles == 32 ? kTileLimitWide : kTileLimit;
  if (add_camera_window + 1 > limit) return;
  const HWND button = GetDlgItem(live_view, CTRL_ID_ADD_CAMERA);
  if (!button) return;
  if (IsWindowVisible(button)) {
    // The pointer is still in the same tile, so the button stays as it is instead of being hidden
    // and shown again.
    if (previous_window == add_camera_window) return;
    ShowWindow(button, SHOW_CMD_HIDE);
    const Rect old = live_tile_rect(previous_window);
    InvalidateRect(live_view, &old, 1);
  }
  ClosePrevScrShow();
  const Rect tile = live_tile_rect(add_camera_window);
  Rect face{};
  GetWindowRect(button, &face);
  const int bw = face.right - face.left, bh = face.bottom - face.top;
  // Centres the button without changing its size. In a tile from 960 to 1920, a button 100 wide
  // starts at 960 + (960 - 100) / 2 = 1390.
  MoveWindow(button, tile.left + (tile.right - tile.left - bw) / 2, tile.top + (tile.bottom - tile.top - bh) / 2, bw,
             bh, 1);
  ShowWindow(button, SHOW_CMD_SHOW);
  PrevInvalidateRect(live_view, &tile, 1);
}

// Call it before changing add_camera_window, which is used to find the tile to repaint. Returns 1
// only when this call hid the button.
int hide_tile_add_button(HWND live_view) {
  const HWND button = GetDlgItem(live_view, CTRL_ID_ADD_CAMERA);
  if (!button || !IsWindowVisible(button)) return 0;
  ShowWindow(button, SHOW_CMD_HIDE);
  const Rect tile = live_tile_rect(add_camera_window);
  InvalidateRect(live_view, &tile, 1);
  ClosePrevScrShow();
  return 1;
}

void update_quick_toolbar_buttons(HWND toolbar) {
  const int output = current_output;
  const int selected = get_preview_tile_value(output);
  if (selected == TILE_NO_CAMERA) return;
  // Windows above 16 show IP cameras: their buttons follow the channel range.
  const bool wide = selected >= 17;
  const bool in_range = selected >= 1 && selected <= 17;
  // Window 5 disables this group and enables the next one, window 17 enables both, and window 20
  // disables both.
  for (int id : {12291, 12303, 12297}) set_control_enabled(toolbar, id, wide && in_range);
  for (int id : {12295, 12293, 12289, 12302, 12292, 12294}) set_control_enabled(toolbar, id, !wide || in_range);
  // 12289 and 12302 take turns in the toolbar; each update goes back to the first.
  show_control(toolbar, 12289, true);
  show_control(toolbar, 12302, false);
  // On the main output 12303 takes the place of 12291, and the volume slider is set to 1 and put
  // away.
  if (output == main_output) {
    show_control(toolbar, 12291, false);
    show_control(toolbar, 12303, true);
    if (HWND volume = GetDlgItem(toolbar, 12304)) SendMessage(volume, MSG_TB_SET_POS, 1, 0);
    show_control(toolbar, 12304, false);
  }
  set_control_enabled(toolbar, 12296, true);
  show_control(toolbar, 12306, false);
}
