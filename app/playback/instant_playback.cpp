/*
 * Searches the last minutes of one channel and runs the small window that replays them. A caller
 * runs search_instant_playback first, because start_instant_playback takes its channel from the
 * stored search and refuses without one. The window procedure works on main_output and hands the
 * messages to small handlers. Play and pause keep the play state and the visible one of two
 * overlapping buttons in step. The exit button, Escape, the end timer and close_instant_playback
 * all set instant_closed_by_user and then send a close request, which close_instant_window turns
 * into the actual teardown.
 */
#include "playback/instant_playback.h"

#include <cstdio>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/drag_window.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/window_basics.h"
#include "lumgui/trackbar.h"
#include "playback/playback_commands.h"
#include "playback/playback_common.h"
#include "playback/playback_start.h"
#include "playback/time_bar.h"

// close_instant_window reads this to decide whether the output goes back to live view. A close
// that should leave the view mode, the idle lock and the enlarged window as they are needs it at 0
// before the request is sent.
int32_t instant_closed_by_user = 1;

namespace {

constexpr char kInstantSection[] = "playback_instant";
constexpr DWORD kInstantButtonStyle = 0x48004d0a;
constexpr int kKeyOutputSwitch = 157;
constexpr int kSearchNothingFound = 106;
constexpr int kPointerNormal = 0;
constexpr int kPointerMove = 4;

// The buttons are given pointers to these members, so the set lives at namespace scope and not in
// the function that creates the controls. The strip is the background along the top of the window,
// and its size also sets the drag grip.
struct InstantPictures {
  Bitmap play{}, pause{}, allday{}, exit{};
  Bitmap strip{}, hover{};
};
InstantPictures instant_pictures;

// Stores the window in the main copy for main_output and in the auxiliary copy for any other
// output number. HWND_INVALID marks the slot as empty.
void set_instant_window(int output, HWND window) {
  OutputWindowPair& slot = output_window_slots.instant_playback;
  (output == main_output ? slot.main_copy : slot.aux_copy) = window;
}

void load_instant_pictures() {
  instant_pictures = InstantPictures{};
  GetLayoutBitmap(kInstantSection, "playback_instant_play_bmp", &instant_pictures.play);
  GetLayoutBitmap(kInstantSection, "playback_instant_pause_bmp", &instant_pictures.pause);
  GetLayoutBitmap(kInstantSection, "playback_instant_allday_bmp", &instant_pictures.allday);
  GetLayoutBitmap(kInstantSection, "playback_instant_exit_bmp", &instant_pictures.exit);
  GetLayoutBitmap("leftmenu", "leftclick_bg_bmp", &instant_pictures.strip);
  GetLayoutBitmap("leftmenu", "leftclick_bghover_bmp", &instant_pictures.hover);
}

// The left third of the strip picture is the drag grip. The division rounds down, so a strip 100
// wide gives a grip of 33. With no strip loaded the width is 0 and in_grip matches no point.
int grip_width() { return static_cast<int>(instant_pictures.strip.width) / 3; }
int grip_height() { return static_cast<int>(instant_pictures.strip.height); }
int width_of(const Bitmap& b) { return static_cast<int>(b.width); }
int height_of(const Bitmap& b) { return static_cast<int>(b.height); }

void set_pointer(int index) {
  if (Cursor* cursor = GetSystemCursor(index)) SetCursorEx(cursor, 0);
}

void show_instant_control(HWND window, int id, bool show) {
  if (const HWND control = GetDlgItem(window, id)) ShowWindow(control, show ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
}

// Takes y from the layout, x from the caller and the size from the picture itself. Without a
// layout entry for the key no button is made and HWND_INVALID comes back.
HWND create_picture_button(HWND window, const char* key, int id, int x, Bitmap* picture, bool visible) {
  const ControlLayout* item = layout_item(kInstantSection, key);
  if (!item) return HWND_INVALID;
  // A hidden button is still created, so that show_instant_control can find it by id later and
  // swap it in.
  const DWORD style = visible ? kInstantButtonStyle : kInstantButtonStyle & ~STYLE_VISIBLE;
  const HWND button = CreateWindowEx("button", "", style, 0, id, x, item->y, width_of(*picture), height_of(*picture),
                                     window, reinterpret_cast<LPARAM>(picture));
  if (!valid_window(button)) return button;
  // The plain picture is set first, so the button keeps a usable skin when the hover background
  // turns out too small to hold it. The hover picture has to be at least as large in both
  // directions.
  SetWindowSkinBitmaps(button, picture, nullptr, 1);
  if (width_of(instant_pictures.hover) < width_of(*picture) ||
      height_of(instant_pictures.hover) < height_of(*picture)) {
    std::fputs("Error: Background bitmap cannot smaller than forceground bitmap!\n", stderr);
  } else {
    SetWindowSkinBitmaps(button, picture, &instant_pictures.hover, 2);
  }
  return button;
}

void create_instant_controls(HWND window) {
  Rect client{};
  GetClientRect(window, &client);
  const int third = grip_width();
  int x = client.left + third;
  // The bar gets what the grip, one play or pause button, the exit button and 4 spare pixels
  // leave. With a client 400 wide, a grip of 20 and buttons of 30, w is 400 - 84 = 316. The bar
  // then runs from 20 to 336, play and pause sit at 336, and exit covers 366 to 396.
  int w = client.right - (third + width_of(instant_pictures.exit) + width_of(instant_pictures.play) + client.left + 4);
  if (const ControlLayout* item = layout_item(kInstantSection, "playback_instant_prog")) {
    const int h = item->h;
    // Centred in the strip the buttons sit in, not across the whole window:
    // below the strip the bar would straddle the strip's edge.
    const int band = grip_height() > 0 ? grip_height() : client.bottom - client.top;
    const int y = (band - h) / 2;
    const HWND bar =
        CreateWindowEx("trackbar", "", STYLE_VISIBLE | STYLE_CHILD, 0, ID_INSTANT_PROGRESS, x, y, w, h, window, 0);
    if (valid_window(bar)) {
      SendMessage(bar, MSG_TB_SET_RANGE, 0, 100);
      SendMessage(bar, MSG_TB_SET_POS, 0, 0);
    }
  }
  x += w;
  // Play and pause share one x and are never meant to show together. The window opens playing, so
  // play starts hidden and pause visible.
  create_picture_button(window, "playback_instant_play", ID_INSTANT_PLAY, x, &instant_pictures.play, false);
  create_picture_button(window, "playback_instant_pause", ID_INSTANT_PAUSE, x, &instant_pictures.pause, true);
  create_picture_button(window, "playback_instant_exit", ID_INSTANT_EXIT, x + width_of(instant_pictures.pause),
                        &instant_pictures.exit, true);
}

// Puts the output into forward playing from position 0. The playback table is touched for outputs
// 0 to 3 alone. It must run after the controls exist, because the play button is looked up by id.
void reset_instant_state(int output, HWND window) {
  if (output >= 0 && output <= 3) playback_table(output).progress_position = 0;
  set_play_state(PLAY_STATE_PLAYING, output);
  playback_pair(output).backward = 0;
  show_instant_control(window, ID_INSTANT_PLAY, false);
}

// The order matters: the control widths come from the loaded pictures, and the reset works on the
// created buttons. The idle lock turned off here is turned on again by close_instant_window after
// a close by the user.
void init_instant_window(int output, HWND window) {
  set_instant_window(output, window);
  output_copy(output_idle_lock_enabled, output) = 0;
  load_instant_pictures();
  create_instant_controls(window);
  reset_instant_state(output, window);
}

void instant_play(int output, HWND window) {
  if (get_play_state(output) == PLAY_STATE_PLAYING) return;
  set_play_state(PLAY_STATE_PLAYING, output);
  show_instant_control(window, ID_INSTANT_PLAY, false);
  show_instant_control(window, ID_INSTANT_PAUSE, true);
}

// An ended playback is left alone like a paused one, so the pause button can't turn the ended
// state into paused.
void instant_pause(int output, HWND window) {
  const int s = get_play_state(output);
  if (s == PLAY_STATE_PAUSED || s == PLAY_STATE_ENDED) return;
  set_play_state(PLAY_STATE_PAUSED, output);
  show_instant_control(window, ID_INSTANT_PAUSE, false);
  show_instant_control(window, ID_INSTANT_PLAY, true);
}

// The flag is set before the request because close_instant_window reads it while handling that
// request.
void close_by_user(HWND window) {
  instant_closed_by_user = 1;
  SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
}

void instant_end_check(int output, HWND window) {
  // When another output has become current or a message box is open, the timer is dropped and the
  // window stays open.
  if (output != current_output || MsgBoxState.load() != 0) {
    KillTimer(window, TIMER_INSTANT_PLAYBACK_END);
    return;
  }
  close_by_user(window);
  DeviceInfo info{};
  get_device_info(&info);
  // A device status of 0 ends the work with the window closed. Any other status also marks the
  // output for a new login, and the mark is set before its user is logged out.
  if (info.status == 0) return;
  output_copy(output_relogin_flag, output) = 1;
  logout_output_user(output, get_output_login_id(output));
}

// Handles the close request. The timer goes first so that no end check arrives for a window being
// torn down, and the slot is emptied so that later lookups by output find no window.
void close_instant_window(HWND window, int output) {
  if (IsTimerInstalled(window, TIMER_INSTANT_PLAYBACK_END)) KillTimer(window, TIMER_INSTANT_PLAYBACK_END);
  // The window may close in the middle of a grip drag, so the pointer capture and the drag flag
  // are dropped here.
  SendMessage(__gui_hwnd_desktop, MSG_DESK_SET_CAPTURE, 0, 0);
  PointerDragFlag = 0;
  logout_output_user(current_output, get_output_login_id(current_output));
  EndDialog(window, 0);
  set_instant_window(output, HWND_INVALID);
  hide_quick_toolbar(GetPreviewWindow(current_output));
  if (instant_closed_by_user) {
    output_copy(output_idle_lock_enabled, output) = 1;
    set_output_view_mode(output, VIEW_MODE_LIVE);
    clear_enlarged_window(output);
  }
  // The pointer may still have the move shape that on_pointer_moved gave it over the grip.
  set_pointer(kPointerNormal);
}

// The bounds are half open: with a grip 20 wide, x 19 is inside and x 20 is outside. The progress
// bar begins at that x, so it leaves the grip uncovered.
bool in_grip(Point p) { return p.x >= 0 && p.x < grip_width() && p.y >= 0 && p.y < grip_height(); }

void on_left_press(HWND window, LPARAM position) {
  const Point p = point_of(position);
  if (!in_grip(p)) return;
  int x = p.x, y = p.y;
  // The press arrives in client coordinates, while the drag is started with a screen position.
  ClientToScreen(window, &x, &y);
  drag_begin(leftmenu_drag, window, Point{x, y});
}

void on_pointer_moved(HWND window, LPARAM position, int output) {
  if (!leftmenu_drag.dragging && in_grip(point_of(position))) set_pointer(kPointerMove);
  drag_pointer_moved(leftmenu_drag, window, position, output);
}

void erase_instant_background(HWND window, HDC given, const Rect* update) {
  EraseDC erase(window, given, update);
  const HDC dc = erase.get();
  Rect client{};
  if (!dc || !GetClientRect(window, &client)) return;
  const int w = client.right - client.left;
  SetBrushColor(dc, RGB2Pixel(dc, 34, 34, 34));
  FillBox(dc, 0, 0, w, client.bottom - client.top);
  if (instant_pictures.strip.pixels)
    FillBoxWithBitmap(dc, 0, 0, w, height_of(instant_pictures.strip), &instant_pictures.strip);
}

// True tells the window procedure to stop there, and false lets the message go on to
// BaseDialogProc. Exit is the one control that gives true, whatever its notification code.
bool instant_command(HWND window, int id, int code, int output) {
  if (id == ID_INSTANT_PROGRESS) {
    // Rebuilds the packed command with the id in the low word and the notification in the high
    // word. Id 4608 (0x1200) with code 1 becomes 0x11200.
    on_time_bar_notify(static_cast<WPARAM>(id) | (static_cast<WPARAM>(code) << 16), output, window);
    return false;
  }
  if (code != 0) return id == ID_INSTANT_EXIT;
  if (id == ID_INSTANT_PLAY) instant_play(output, window);
  if (id == ID_INSTANT_PAUSE) instant_pause(output, window);
  if (id == ID_INSTANT_EXIT) close_by_user(window);
  return id == ID_INSTANT_EXIT;
}

}  // namespace

int search_instant_playback(int channel, int output) {
  // A channel of 0 or less gives an all-zero list with a count of 0.
  const int32_t list[MAX_CHANNEL_LIST] = {channel > 0 ? channel : 0};
  set_search_channels(list, channel > 0 ? 1 : 0, output);
  record_type_filter(output) = 255;
  file_status_filter(output) = 255;
  const int64_t now = playback_clock_now();
  set_search_time_range(output, now - INSTANT_SEARCH_SECONDS, now);
  const bool table = output >= 0 && output <= 3;
  if (table) playback_table(output).draw_frame_option = 0;
  const int r = mark_search_done(output);
  // Success and real errors both return here. Just the answer that nothing was found leads to a
  // second search, and then only on a device with the draw-frame feature. For outputs 0 to 3 that
  // search runs with draw_frame_option 3, which stays set afterwards.
  if (r != kSearchNothingFound) return r;
  if (!(device_caps.features & kFeatureDrawFrame)) return kSearchNothingFound;
  if (table) playback_table(output).draw_frame_option = 3;
  return mark_search_done(output);
}

int start_instant_playback(int output) {
  int32_t channels[MAX_CHANNEL_LIST] = {};
  get_search_channels(channels, output);
  if (channels[0] == 0) return -1;
  int64_t start = 0, end = 0;
  get_search_time_range(&start, &end, output);
  // The device would play the range into the tile's toolbar place; the
  // simulated one takes the request and answers handle 0.
  Rect place{}, tile{};
  get_toolbar_and_tile_rect(&place, &tile, get_quick_toolbar_tile(output));
  play_request request{};
  playback_pair(output).play_handle = request.handle;
  return 0;
}

// The enlarged flag and the toolbar are put back even when no instant window is open. Just the
// move depends on a valid window.
void restore_instant_window(int output) {
  if (get_play_state(output) == PLAY_STATE_PAUSED || !get_enlarged_window_flag(output)) return;
  set_enlarged_window_flag(0, output);
  set_quick_toolbar_shown(output, 1);
  const HWND window = get_instant_playback_window(output);
  if (valid_window(window)) {
    const Rect& r = instant_playback_rect;
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  InvalidateRect(GetPreviewWindow(current_output), nullptr, TRUE);
}

bool close_instant_playback(int output) {
  const HWND window = get_instant_playback_window(output);
  if (!valid_window(window)) return false;
  close_by_user(window);
  return true;
}

// Cases that break still reach BaseDialogProc after their handler, while those that return 0 keep
// the message from it.
LRESULT playback_instant_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  const int o = main_output;
  switch (message) {
    case MSG_DIALOG_START: init_instant_window(o, window); break;
    case MSG_ITEM_COMMAND:
      if (instant_command(window, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16), o)) return 0;
      break;
    case MSG_KEY_PRESSED:
      if (wParam == KEY_CODE_ESCAPE) {
        close_by_user(window);
        return 0;
      }
      // Of the keys other than Escape, just the output switch key is passed on. The rest are
      // swallowed.
      if (wParam != kKeyOutputSwitch) return 0;
      break;
    case MSG_RIGHT_BUTTON_RELEASED: return 0;
    case MSG_LEFT_BUTTON_PRESSED: on_left_press(window, lParam); break;
    case MSG_POINTER_MOVED: on_pointer_moved(window, lParam, o); break;
    case MSG_NO_INPUT_TICK:
      if (wParam < 2) drag_rest(leftmenu_drag, window, o);
      break;
    case MSG_LEFT_BUTTON_RELEASED: drag_release(leftmenu_drag, window, lParam, o); break;
    case MSG_TIMER_FIRED:
      if (wParam == TIMER_INSTANT_PLAYBACK_END) instant_end_check(o, window);
      break;
    case MSG_APP_TIMEBAR_CURSOR: set_time_bar_cursor(static_cast<int64_t>(lParam), o, window); break;
    case MSG_CLOSE_REQUEST: close_instant_window(window, o); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_instant_background(window, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    // Nothing is drawn between the two calls, because the background comes from
    // erase_instant_background and the controls draw themselves.
    case MSG_DRAW_CLIENT: EndPaint(window, BeginPaint(window)); return 0;
    default: break;
  }
  return BaseDialogProc(window, message, wParam, lParam);
}
