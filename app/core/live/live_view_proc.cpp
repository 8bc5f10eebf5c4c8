// The live view's window procedure: the pointer, the power key and the
// number keys, its timers, the start-up steps and the right-click menu's
// commands.
#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/live/live_view.h"
#include "core/live/live_view_dialogs.h"
#include "core/live/live_view_drawing.h"
#include "core/live/live_view_handlers.h"
#include "core/live/live_view_menus.h"
#include "core/live/mainmenu.h"
#include "core/live/output_switch.h"
#include "core/live/ptz_control.h"
#include "core/live/quick_toolbar.h"
#include "core/live/right_menus.h"
#include "core/live/services.h"
#include "core/pages/app_messages.h"
#include "core/pages/live_view_state.h"
#include "core/pages/message_boxes.h"
#include "core/pages/number_keys.h"
#include "core/pages/window_basics.h"
#include "lumgui/scrolled.h"
#include "playback/playback_on_live_view.h"

namespace {

// Receives the live view's messages and turns them into actions that depend on the view mode of
// the current output. preview_proc offers each message to handle_live_view, and whatever that does
// not claim goes on to DefaultWindowProc. On a left press or release the drawing modes are asked
// first; playback has its own branches, and the rest is live-mode handling. A press stores its
// tile and the release compares against it, while a double click only sets a flag that the next
// release consumes. Typed numbers, from a complete entry or from the pause timer, meet in
// act_on_number.
constexpr uint32_t kKeyPtzReopen = 0x8;

// Guards the indexing of preview_pressed_value and preview_pressed_flag, which are used for
// outputs 0 to 3 only.
bool valid_output_index(int output) { return output >= 0 && output <= 3; }

// output_copy picks the given output's own login id, so another output's login is not the one
// passed.
void recheck_login(int output) { logout_output_user(output, output_copy(output_login_id, output)); }

void hide_toolbar_when_shown(HWND window) {
  if (get_quick_toolbar_shown(current_output)) hide_quick_toolbar(window);
}

// ClientToScreen rewrites its arguments in place, so it gets copies. The tile lookup is fed screen
// coordinates, while mouse messages here carry client ones.
Point screen_point_of(HWND window, LPARAM position) {
  const Point p = point_of(position);
  int x = p.x, y = p.y;
  ClientToScreen(window, &x, &y);
  return Point{x, y};
}

void set_idle_lock(int output, int on) { output_copy(output_idle_lock_enabled, output) = on; }

// The number typed on the panel or keypad, at its end.
void act_on_number(HWND window, int number) {
  const int output = current_output;
  if (switch_key_pressed) {
    // While the switch key is pending, a number does nothing but answer it: an available channel
    // clears the flag, any other number leaves it set for the next try.
    if (is_channel_available(number)) switch_key_pressed = 0;
    return;
  }
  // The check shows its own box when the channel is missing or not permitted. Only a result of 1
  // goes on, and the call then acts in PTZ mode alone.
  if (check_channel_exists(window, number, output) == 1) show_chan_not_supported(window, number);
}

void on_tile_add_button(HWND window) {
  hide_tile_add_button(window);
  show_hint_box("cameraset", "addmax_hint", window, BOX_INFORMATION);
}

void track_right_menu(HWND window, int output, const Point& at) {
  // An open toolbar is taken down completely before the menu comes up: the desktop's capture is
  // reset and the drag flag cleared, so that a toolbar drag in progress does not carry on under
  // the menu.
  if (get_quick_toolbar_shown(output)) {
    hide_quick_toolbar(window);
    SendMessage(__gui_hwnd_desktop, MSG_DESK_SET_CAPTURE, 0, 0);
    leftmenu_drag.dragging = 0;
    recheck_login(output);
  }
  hide_tile_add_button(window);
  // A menu stays alive after it was tracked and is destroyed here, when the next one for the same
  // output is built. This must come before set_right_menu overwrites the handle, or the old menu
  // would leak.
  if (HMENU old = get_right_menu(output)) DestroyMenu(old);
  const HMENU menu = output == main_output ? build_main_right_menu() : build_aux_right_menu();
  set_right_menu(output, menu);
  int x = at.x, y = at.y;
  ClientToScreen(window, &x, &y);
  // The tile under the click is stored before the menu is tracked, because the all-day playback
  // command reads it later, when the pointer has moved on to the menu item.
  set_right_click_tile(output, refresh_preview_config_if_idle(output, Point{x, y}));
  TrackPopupMenu(menu, 0, x, y, window);
}

LRESULT paint(HWND window) {
  const HDC dc = BeginPaint(window);
  // EndPaint is paired only with a BeginPaint that gave a device context.
  if (dc) {
    paint_preview(window, dc);
    EndPaint(window, dc);
  }
  return 0;
}

// Only where a right click would offer the menu.
void on_preview_menu_key(HWND window) {
  if (get_output_view_mode(current_output) != VIEW_MODE_LIVE) return;
  hide_toolbar_when_shown(window);
  hide_tile_add_button(window);
  // Goes through the command handler, so the key and the menu item open the main menu by the same
  // path.
  on_preview_command(window, RMENU_MAINMENU);
}

// Escape steps back out of what stands over the picture when the keys
// landed on the live view; true when it did.
bool on_preview_escape(HWND window) {
  const int output = current_output;
  switch (get_output_view_mode(output)) {
    // The comma runs the void call and then yields true: leaving the zoom takes the key in every
    // case, whereas the PTZ and playback calls may answer false.
    case VIEW_MODE_DIGITAL_ZOOM: return leave_digital_zoom(window), true;
    case VIEW_MODE_PTZ: return ptz_escape_on_live_view(window);
    case VIEW_MODE_PLAYBACK: return playback_escape_on_live_view(output);
    default: return false;
  }
}

// The select key brings back playback's hidden controls.
bool on_preview_select() {
  const int output = current_output;
  return get_output_view_mode(output) == VIEW_MODE_PLAYBACK && playback_select_on_live_view(output);
}

// Handles the message; true when the default procedure is not to see it.
bool handle_live_view(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // True stops the message here with result 0; false lets the default procedure see it too, even
  // when a handler has already acted on it.
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: on_preview_lbutton_down(window, lParam); return false;
    case MSG_LEFT_BUTTON_RELEASED: on_preview_lbutton_up(window, lParam); return false;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK: on_preview_double_click(window, lParam); return false;
    case MSG_POINTER_MOVED: on_preview_mouse_move(window, lParam); return true;
    case MSG_RIGHT_BUTTON_RELEASED: on_preview_rbutton_up(window, lParam); return false;
    case MSG_KEY_PRESSED:
      // Posted, not called, so the tool opens from a later message and not inside the key
      // handling.
      if (wParam == KEY_CODE_STRING_CHECK) return PostMessage(window, MSG_APP_STRING_CHECK, 0, 0), true;
      if (wParam == KEY_CODE_MAIN_MENU) return on_preview_menu_key(window), true;
      // An Escape or select key that nothing claimed falls through to the digit handler, which
      // ignores keys that are not for number entry.
      if (wParam == KEY_CODE_ESCAPE && on_preview_escape(window)) return true;
      if (wParam == KEY_CODE_SELECT && on_preview_select()) return true;
      on_preview_digit_key(window, static_cast<int>(wParam));
      return false;
    case MSG_WHEEL_UP: on_preview_wheel_up(window); return false;
    case MSG_ASK_SHUTDOWN: on_power_key(window); return true;
    case MSG_WINDOW_CREATED: on_preview_create(window); return false;
    case MSG_CLOSE_REQUEST: on_preview_close(window); return true;
    case MSG_ERASE_BACKGROUND:
      erase_preview_background(window, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return true;
    case MSG_DRAW_CLIENT: paint(window); return false;
    // The command id is the low 16 bits of wParam; for example 0x00020064 gives 0x64, which is
    // 100.
    case MSG_ITEM_COMMAND: on_preview_command(window, static_cast<int>(wParam & 0xFFFF)); return false;
    case MSG_TIMER_FIRED: on_preview_timer(window, static_cast<int>(wParam)); return false;
    case MSG_STARTUP_IDLE: auto_lock_output(static_cast<int>(wParam)); return false;
    case MSG_APP_STARTUP_STEP: on_startup_step(window); return false;
    case MSG_APP_AREA_CONFIG: load_area_config(window); return true;
    case MSG_NO_INPUT_TICK: on_preview_no_input_tick(window, wParam); return false;
    case MSG_APP_DISK_CHECK: on_disk_check_question(window); return false;
    case MSG_APP_STRING_CHECK: open_string_check_tool(); return false;
    default: return false;
  }
}

}  // namespace

LRESULT preview_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (handle_live_view(window, message, wParam, lParam)) return 0;
  return DefaultWindowProc(window, message, wParam, lParam);
}

void on_preview_lbutton_down(HWND window, LPARAM position) {
  PointerDragFlag = 1;
  const int output = current_output;
  // The drawing modes come first and, when they take the press, nothing below runs, so no tile is
  // recorded for it.
  if (on_drawing_lbutton_down(window, position)) return;
  if (get_output_view_mode(output) == VIEW_MODE_PLAYBACK) return playback_press_on_live_view(output, window, position);
  if (get_output_view_mode(output) != VIEW_MODE_LIVE) return;
  const Point p = point_of(position);
  Rect hint{};
  GetEventHintRect(output, &hint);
  if (app_device_info.event_hint_enable && point_in_rect(&hint, p.y, p.x)) {
    // A press on the hint ends here whether or not the dialog opens, so it is not treated as a
    // press on the tile beneath.
    if (IsNoWinsOnPreview(output) && !preview_region_visible(output)) open_alarm_exception_dialog(window);
    return;
  }
  if (valid_output_index(output)) {
    // Remembers the tile of the press; the release acts on a tile only if it ends on the same one.
    preview_pressed_value[output] = refresh_preview_config_if_idle(output, screen_point_of(window, position));
    preview_pressed_flag[output] = 1;
  }
}

// Works through the cases in order: the end of a double click, a release on another tile, a tile
// without a camera, and last a plain click, which opens the quick toolbar unless it already stands
// on that tile. Pressing tile 3 and releasing on tile 5, for instance, only closes the toolbar and
// the add button.
void on_preview_lbutton_up(HWND window, LPARAM position) {
  const int output = current_output;
  if (on_drawing_lbutton_up(window, position)) return;
  if (get_output_view_mode(output) != VIEW_MODE_LIVE) return;
  const int tile = refresh_preview_config_if_idle(output, screen_point_of(window, position));
  // An output outside 0 to 3 has no stored press, so the released tile stands in for it and the
  // click counts as one that did not move.
  const int pressed = valid_output_index(output) ? preview_pressed_value[output] : tile;
  if (preview_double_click) {
    if (tile != TILE_NO_CAMERA) {
      hide_toolbar_when_shown(window);
      recheck_login(output);
    }
    // The flag is used up by this one release, so the second click of a double click does not open
    // the toolbar and the next single click works normally again.
    preview_double_click = 0;
  } else if (tile != pressed) {
    hide_toolbar_when_shown(window);
    hide_tile_add_button(window);
    preview_config config{};
    get_preview_config(output, &config);
  } else if (tile == TILE_NO_CAMERA) {
    hide_toolbar_when_shown(window);
    // The global is cleared before the old handle is passed on, so it no longer names the old
    // button when show_tile_add_button starts.
    const int previous = add_camera_window;
    add_camera_window = 0;
    show_tile_add_button(previous, window);
  } else if (!(get_quick_toolbar_shown(output) && get_quick_toolbar_tile(output) == tile)) {
    if (get_quick_toolbar_shown(output)) {
      // The toolbar is open on another tile. Its old area is invalidated while the stored tile
      // still names the old place; the lines below then move it.
      set_quick_toolbar_shown(output, 0);
      Rect old{};
      get_toolbar_and_tile_rect(nullptr, &old, get_quick_toolbar_tile(output));
      InvalidateRect(window, &old, 1);
    }
    // The tile and the shown state are stored before the toolbar is shown, so whatever it reads
    // from them already describes the new tile.
    set_preview_tile_value(output, tile);
    set_quick_toolbar_shown(output, 1);
    set_quick_toolbar_tile(output, tile);
    show_quick_toolbar(window, 1);
  }
  if (valid_output_index(output)) preview_pressed_flag[output] = 0;
}

void on_preview_double_click(HWND window, LPARAM position) {
  const int output = current_output;
  const int mode = get_output_view_mode(output);
  if (mode == VIEW_MODE_PLAYBACK) {
    playback_double_click_on_live_view(output, window, position);
  } else if (mode == VIEW_MODE_LIVE &&
             refresh_preview_config_if_idle(output, screen_point_of(window, position)) != TILE_NO_CAMERA) {
    // Only marks the double click; the work is done when the button is released. Tiles without a
    // camera are not marked, so their release is handled as a plain click.
    preview_double_click = 1;
  }
}

void on_preview_rbutton_up(HWND window, LPARAM position) {
  // Kept in client coordinates and in every view mode, before the mode decides what the click
  // does.
  last_right_click = point_of(position);
  const int output = current_output;
  switch (get_output_view_mode(output)) {
    case VIEW_MODE_LIVE: track_right_menu(window, output, last_right_click); return;
    case VIEW_MODE_DIGITAL_ZOOM: leave_digital_zoom(window); return;
    case VIEW_MODE_PTZ: on_drawing_rbutton_up(window); return;
    case VIEW_MODE_PLAYBACK: playback_right_click_on_live_view(output); return;
    default: return;
  }
}

void on_preview_wheel_up(HWND window) {
  const int output = current_output;
  // With the toolbar shown, the wheel leaves the add button alone.
  if (get_output_view_mode(output) == VIEW_MODE_LIVE && !get_quick_toolbar_shown(output)) hide_tile_add_button(window);
}

// The common way out of digital zoom, reached from the right click, Escape and the power key. The
// overview's area is fetched and invalidated before the mode changes, so the picture beneath it is
// repainted once the zoom is gone.
void leave_digital_zoom(HWND window) {
  const int output = current_output;
  Rect overview{};
  get_zoom_overview_rect(&overview, output);
  PrevInvalidateRect(window, &overview, 1);
  set_output_view_mode(output, VIEW_MODE_LIVE);
  set_idle_lock(output, 1);
  ClosePrevScrShow();
  if (Cursor* cursor = GetSystemCursor(0)) SetCursor(cursor);
}

void on_power_key(HWND window) {
  const int output = current_output;
  // Zoom has to be left by its own function, since setting the mode alone would not repaint the
  // overview, turn the idle lock back on or restore the cursor.
  if (get_output_view_mode(output) == VIEW_MODE_DIGITAL_ZOOM) leave_digital_zoom(window);
  set_output_view_mode(output, VIEW_MODE_LIVE);
  if (output == main_output || output == aux_output) output_copy(output_power_key_flag, output) = 1;
  if (!user_has_right(RIGHT_LOCAL_SHUTDOWN, -1)) {
    show_no_permission(window);
    recheck_login(output);
    return;
  }
  // The flag is up while the question is on screen. Yes leaves it set for the shutdown dialog; any
  // other answer clears it, unless the output is in playback mode by then.
  PowerKeyDownFlag = 1;
  if (ask_yes_no("shutdown", "shutdownhint", window) == DLG_ID_YES) {
    open_shutdownhint(window, 0);
    return;
  }
  if (get_output_view_mode(output) != VIEW_MODE_PLAYBACK) PowerKeyDownFlag = 0;
}

// Acts only in live and digital-zoom mode, so an output in playback or PTZ control is not locked.
// The mode itself is left as it is.
void auto_lock_output(int output) {
  const int mode = get_output_view_mode(output);
  if (mode != VIEW_MODE_LIVE && mode != VIEW_MODE_DIGITAL_ZOOM) return;
  const HWND live_view = GetPreviewWindow(output);
  // The toolbar and the add button are cleared away only when the output being locked is the one
  // in use; another output goes straight to the status check.
  if (output == current_output && mode == VIEW_MODE_LIVE) {
    if (get_quick_toolbar_shown(output)) {
      hide_quick_toolbar(live_view);
      SendMessage(__gui_hwnd_desktop, MSG_DESK_SET_CAPTURE, 0, 0);
      leftmenu_drag.dragging = 0;
      if (Cursor* cursor = GetSystemCursor(0)) SetCursor(cursor);
    }
    hide_tile_add_button(live_view);
  }
  get_output_session(output);
  DeviceInfo info{};
  get_device_info(&info);
  // A status of 0 ends the lock here, with neither the relogin flag set nor the login rechecked.
  if (info.status == 0) return;
  output_copy(output_relogin_flag, output) = 1;
  recheck_login(output);
}

void on_preview_digit_key(HWND window, int key) {
  if (!is_digit_entry_key(key)) return;
  const int number = digit_key_input(window, key);
  // The number is not complete yet: more digits or the pause timer will finish it.
  if (number == DIGIT_NONE) return;
  // The entry is reset before the number is acted on, because that may open a message box, and
  // keys typed afterwards must start a new number.
  digit_key_reset(window);
  act_on_number(window, number);
}

void on_preview_timer(HWND window, int id) {
  if (id == TIMER_DIGIT_ENTRY) {
    act_on_number(window, digit_key_expire(window));
    return;
  }
  if (id == TIMER_PTZ_REOPEN && (device_caps.key_flags & kKeyPtzReopen)) {
    // A window timer keeps firing until it is killed, so it is stopped first to make this a single
    // attempt.
    KillTimer(window, TIMER_PTZ_REOPEN);
    ptz_reopen_pending = 0;
    const int output = current_output;
    // The mode is checked when the timer fires, not when it was started: if the user has gone
    // elsewhere in the meantime, the panel is not reopened.
    if (get_output_view_mode(output) == VIEW_MODE_LIVE && IsNoWinsOnPreview(output)) reopen_ptz_control(output, window);
  }
}

namespace {

// In PTZ control the panel steps aside while a box is up.
template <typename Box>
void with_ptz_panel_aside(int output, Box box) {
  // HWND_INVALID stands for no panel to move, so outside PTZ mode the box simply runs. The answer
  // is taken once, before the box, so that hiding and showing stay paired even if the view mode
  // changes while it is up.
  const HWND ptz = get_output_view_mode(output) == VIEW_MODE_PTZ ? get_ptz_window(output) : HWND_INVALID;
  const bool aside = ptz != HWND_INVALID && IsWindow(ptz);
  if (aside) {
    EnableWindow(ptz, 0);
    SendMessage(ptz, MSG_APP_PTZ_HIDE, 0, 0);
  }
  box();
  if (aside) {
    EnableWindow(ptz, 1);
    SendMessage(ptz, MSG_APP_PTZ_SHOW, 0, 0);
  }
}

}  // namespace

// The channel's existence is tested before the right to it, so a missing channel gets its own
// message. The PTZ right counts only in PTZ mode; in other modes an available channel is enough
// for 1.
int check_channel_exists(HWND window, int channel, int output) {
  if (!is_channel_available(channel)) {
    with_ptz_panel_aside(output, [&] { show_hint_box("preview", "chanhint_notexist", window, BOX_INFORMATION); });
    return 0;
  }
  if (get_output_view_mode(output) == VIEW_MODE_PTZ && !user_has_right(RIGHT_LOCAL_PTZ, channel)) {
    with_ptz_panel_aside(output, [&] { show_no_permission(window); });
    return 0;
  }
  return 1;
}

void show_chan_not_supported(HWND window, int channel) {
  const int output = current_output;
  if (get_output_view_mode(output) != VIEW_MODE_PTZ) return;
  // Numbers 1 to 17 select a camera directly; 0 or 18, for example, brings up the box instead.
  if (channel >= 1 && channel <= 17) {
    ptz_select_camera(channel, output);
    return;
  }
  with_ptz_panel_aside(output, [&] { show_hint_box("commons", "chan_not_sup", window, BOX_INFORMATION); });
}

// Uses the output's own live view as parent and ignores the window passed in. The PTZ right is
// tested for channel 1, before the mode changes, so a refusal leaves the output in live mode.
void reopen_ptz_control(int output, HWND) {
  if (get_output_view_mode(output) != VIEW_MODE_LIVE) return;
  const HWND live_view = GetPreviewWindow(output);
  if (!user_has_right(RIGHT_LOCAL_PTZ, 1)) {
    show_no_permission(live_view);
    recheck_login(output);
    return;
  }
  set_output_view_mode(output, VIEW_MODE_PTZ);
  HWND toolbar = get_leftmenu_window(output);
  // The PTZ panel is opened with the toolbar's handle, so a missing toolbar is created first and
  // hidden at once, leaving just the panel in view.
  if (!is_live(toolbar)) {
    toolbar = open_leftmenu(live_view, output);
    if (is_live(toolbar)) ShowWindow(toolbar, SHOW_CMD_HIDE);
  }
  open_ptzstatus_from_preview(output, toolbar);
  recheck_login(output);
}

void on_preview_command(HWND window, int id) {
  const int output = current_output;
  if (id >= RMENU_CHANNEL_FIRST && id <= RMENU_CHANNEL_LAST) {
    // Turns the item id into a channel number counted from 1: RMENU_CHANNEL_FIRST gives 1 and
    // RMENU_CHANNEL_FIRST + 4 gives 5.
    preview_select_channel(window, id - (RMENU_CHANNEL_FIRST - 1));
    return;
  }
  switch (id) {
    case CTRL_ID_ADD_CAMERA: on_tile_add_button(window); return;
    case RMENU_MAINMENU:
      // The main menu key comes through here as well; the output is put in live mode before the
      // menu opens over it.
      set_output_view_mode(output, VIEW_MODE_LIVE);
      open_mainmenu(window);
      return;
    case RMENU_AUTO_SWITCH: update_startturn_item(); return;
    case RMENU_ADD_CAMERA: preview_add_camera_manual(window); return;
    case RMENU_PLAY_ALL_DAY: preview_play_all_day(window, get_right_click_tile(output)); return;
    case RMENU_OUTPUT_MODE: open_outmodeset(window); return;
    case RMENU_OTHER_OUTPUT:
      // Only an answer of 1 switches the output; any other result leaves it where it is.
      if (ask_output_switch(window) == 1) SwitchDispDev();
      return;
    case RMENU_RECORD_TIMING: preview_record_all_day(window, output, 0); return;
    case RMENU_RECORD_MOTION: preview_record_all_day(window, output, 1); return;
    case RMENU_ADD_CAMERA_AUTO: preview_add_camera_auto(window); return;
    case RMENU_ADD_CAMERA_MANUAL: preview_add_camera_manual(window); return;
    default: return;
  }
}
