// The quick toolbar's window: its creation, controls, background and what
// each button does.
#include "core/live/quick_toolbar.h"

#include <cstdio>
#include <iterator>

#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/image_settings.h"
#include "core/live/live_view.h"
#include "core/live/live_view_dialogs.h"
#include "core/live/live_view_drawing.h"
#include "core/live/live_view_handlers.h"
#include "core/live/ptz_control.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/menu_layout.h"
#include "core/pages/message_boxes.h"
#include "core/pages/ptz_state.h"
#include "core/pages/window_basics.h"

// Creates the quick toolbar window, lays its buttons out in a row of slots and turns their notices
// into live view actions. open_leftmenu stores the output and creates the window, whose start
// message makes set_up_toolbar load the pictures and then the controls that depend on their sizes.
// Messages then pass through leftmenu_proc to handle_toolbar, which sends button focus to on_focus
// and clicks to on_click. Actions that open something else first hide the toolbar and change the
// output's view mode or start zooming. The pictures and the drag state are shared by the toolbars
// of both outputs.
int32_t leftmenu_double_click = 0;

namespace {

constexpr char kToolbarSection[] = "leftmenu";
constexpr int kSlots = 11;
constexpr DWORD kToolbarButtonStyle = 0x48004d0a;
constexpr DWORD kVolumeStyle = 0x48000001;
constexpr DWORD kInfoStyle = 0x4800c10d;
constexpr DWORD kToolbarExStyle = 0x20000020;

struct SlotPictures {
  const char* entry;
  const char* stem;
};
// The index is the slot, and a slot's button id is TB_ID_FULLSCREEN + slot, so moving an entry
// changes which action its button runs. The entry names the layout item and the stem the picture:
// slot 3 offers "opensound" while it shows the "nosound" picture.
constexpr SlotPictures kSlotPictures[kSlots] = {
    {"fullscreen", "fullscreen"}, {"startrec", "record"},   {"playback5m", "playback5m"},
    {"opensound", "nosound"},     {"snapshot", "snapshot"}, {"ptzctrl", "ptz"},
    {"digitzoom", "zoomin"},      {"colorset", "picture"},  {"previewstrategy", "previewstrategy"},
    {"ipcinfo", "ipcinfo"},       {"hideleft", "hide"}};
// The alternates of slots 0, 1 and 3.
struct Alternate {
  int slot;
  const char* entry;
  const char* stem;
  int id;
};
// The position in this table also selects the element of the alternate picture arrays.
constexpr Alternate kAlternates[] = {{0, "comeback", "comeback", TB_ID_COMEBACK},
                                     {1, "stoprec", "recording", TB_ID_STOPREC},
                                     {3, "closesound", "sound", TB_ID_CLOSESOUND}};

// One set serves both outputs, and each toolbar being set up loads it again. Buttons are given the
// addresses of these bitmaps, so they must not move or go out of scope.
struct ToolbarPictures {
  Bitmap normal[kSlots]{}, disabled[kSlots]{};
  Bitmap alternate[3]{}, alternate_disabled[3]{};
  Bitmap strip{}, hover{};
};
ToolbarPictures toolbar_pictures;
// Carries the output from open_leftmenu into set_up_toolbar, because the window is created with a
// parameter of 0.
int creating_output = 0;

Bitmap toolbar_picture(const char* stem, bool disabled) {
  char key[64];
  // The stem "record" gives "leftclick_record_bmp", or "leftclick_record_dis_bmp" for the disabled
  // look.
  std::snprintf(key, sizeof key, disabled ? "leftclick_%s_dis_bmp" : "leftclick_%s_bmp", stem);
  Bitmap b{};
  GetLayoutBitmap(kToolbarSection, key, &b);
  return b;
}

void load_toolbar_pictures() {
  for (int slot = 0; slot < kSlots; ++slot) {
    toolbar_pictures.normal[slot] = toolbar_picture(kSlotPictures[slot].stem, false);
    toolbar_pictures.disabled[slot] = toolbar_picture(kSlotPictures[slot].stem, true);
  }
  for (int i = 0; i < 3; ++i) {
    toolbar_pictures.alternate[i] = toolbar_picture(kAlternates[i].stem, false);
    toolbar_pictures.alternate_disabled[i] = toolbar_picture(kAlternates[i].stem, true);
  }
  toolbar_pictures.strip = Bitmap{};
  toolbar_pictures.hover = Bitmap{};
  GetLayoutBitmap(kToolbarSection, "leftclick_bg_bmp", &toolbar_pictures.strip);
  GetLayoutBitmap(kToolbarSection, "leftclick_bghover_bmp", &toolbar_pictures.hover);
}

// Slots the output leaves out, besides slot 0.
bool slot_left_out(int slot, int output) {
  const bool on_main = output == main_output;
  switch (slot) {
    case 0: return true;
    // Instant playback, sound and digital zoom are offered on the main output only. open_leftmenu
    // subtracts the widths of these same slots, and of the snapshot slot below, so a change here
    // needs the matching change there.
    case 2:
    case 3:
    case 6: return !on_main;
    case 4: return !(device_caps.features & FEATURE_SNAPSHOT);
    default: return false;
  }
}

void skin_button(HWND button, Bitmap* normal, Bitmap* disabled) {
  SetWindowSkinBitmaps(button, normal, nullptr, 1);
  // The hover background must be at least as large as the picture in both directions; otherwise
  // the button goes without a hover skin and only a message is printed.
  if (toolbar_pictures.hover.width >= normal->width && toolbar_pictures.hover.height >= normal->height) {
    SetWindowSkinBitmaps(button, normal, &toolbar_pictures.hover, 2);
  } else {
    std::fprintf(stderr, "Error: Background bitmap cannot smaller than forceground bitmap!\n");
  }
  SetWindowSkinBitmaps(button, disabled, nullptr, 3);
}

// The normal picture sets the button's size. The result is HWND_INVALID when the layout has no
// such entry.
HWND create_toolbar_button(HWND toolbar, const char* entry, int id, int x, Bitmap* normal, Bitmap* disabled) {
  const ControlLayout* item = layout_item(kToolbarSection, entry);
  if (!item) return HWND_INVALID;
  HWND button = CreateWindowEx("button", item->caption ? item->caption : "", kToolbarButtonStyle, 0, id, x, 0,
                               normal->width, normal->height, toolbar, reinterpret_cast<LPARAM>(normal));
  if (button != HWND_INVALID) skin_button(button, normal, disabled);
  return button;
}

void create_toolbar_controls(HWND toolbar, int output) {
  Rect client{};
  GetClientRect(toolbar, &client);
  // The first third of the strip is kept free of buttons; leftmenu_handle_width reports the same
  // third, so the two must agree.
  const int origin = client.left + toolbar_pictures.strip.width / 3;
  int skipped = 1;  // slot 0 always counts as skipped
  for (int slot = 1; slot < kSlots; ++slot) {
    if (slot_left_out(slot, output)) {
      ++skipped;
      continue;
    }
    // Skipped slots close up to the left. With pictures 40 wide, a strip 30 wide and client.left
    // 0, slot 1 stands at (1 - 1) * 40 + 10 = 10. On an output without slots 2 and 3, skipped is 3
    // by slot 4, which stands at (4 - 3) * 40 + 10 = 50. This relies on all pictures being equally
    // wide.
    const int x = (slot - skipped) * toolbar_pictures.normal[slot].width + origin;
    if (!layout_item(kToolbarSection, kSlotPictures[slot].entry)) {
      ++skipped;
    } else {
      create_toolbar_button(toolbar, kSlotPictures[slot].entry, TB_ID_FULLSCREEN + slot, x,
                            &toolbar_pictures.normal[slot], &toolbar_pictures.disabled[slot]);
    }
    // An alternate gets the same x as its slot's button, so only one of the two may be visible at
    // a time; set_up_toolbar hides the alternates and swap_pair trades them later.
    for (const Alternate& alt : kAlternates) {
      if (alt.slot != slot) continue;
      // The address difference is the table index, which works because alt is a reference into
      // kAlternates and not a copy.
      const int i = static_cast<int>(&alt - kAlternates);
      create_toolbar_button(toolbar, alt.entry, alt.id, x, &toolbar_pictures.alternate[i],
                            &toolbar_pictures.alternate_disabled[i]);
    }
    // The slider starts at the sound button's x. An output that leaves slot 3 out never gets here,
    // so it has no slider either.
    if (slot == 3) {
      if (const ControlLayout* volume = layout_item(kToolbarSection, "volume"))
        CreateWindowEx("trackbar", "", kVolumeStyle, EXSTYLE_TRANSPARENT, TB_ID_VOLUME, x, volume->y, volume->w,
                       volume->h, toolbar, 0);
    }
    if (slot == 9) {
      // The info line takes its width from the toolbar's client area and ignores the layout's
      // width.
      if (const ControlLayout* info = layout_item(kToolbarSection, "leftinfo"))
        CreateWindowEx("static", "", kInfoStyle, 0, TB_ID_INFO, info->x, info->y, client.right - client.left, info->h,
                       toolbar, 0);
    }
  }
}

void show_toolbar_child(HWND toolbar, int id, int command) {
  // A missing control is passed over, so callers can name the sound and volume ids on an output
  // that has none.
  if (HWND control = GetDlgItem(toolbar, id)) ShowWindow(control, command);
}

void set_up_toolbar(HWND toolbar) {
  const int output = creating_output;
  // Records the window under its output before the controls are made.
  if (output == main_output) output_window_slots.quick_toolbar.main_copy = toolbar;
  if (output == aux_output) output_window_slots.quick_toolbar.aux_copy = toolbar;
  // Must run before create_toolbar_controls, which takes the origin, the positions and the button
  // sizes from the pictures.
  load_toolbar_pictures();
  // The drag state is shared, so a new toolbar clears what an earlier one may have left in it.
  leftmenu_drag.moved = 0;
  leftmenu_drag.dragging = 0;
  leftmenu_double_click = 0;
  create_toolbar_controls(toolbar, output);
  for (int id : {TB_ID_STOPREC, TB_ID_CLOSESOUND, TB_ID_VOLUME, TB_ID_INFO})
    show_toolbar_child(toolbar, id, SHOW_CMD_HIDE);
  if (HWND volume = GetDlgItem(toolbar, TB_ID_VOLUME)) {
    SendMessage(volume, MSG_TB_SET_RANGE, 1, 5);
    SendMessage(volume, MSG_TB_SET_POS, 1, 0);
  }
}

void hide_extras(HWND toolbar) {
  show_toolbar_child(toolbar, TB_ID_VOLUME, SHOW_CMD_HIDE);
  show_toolbar_child(toolbar, TB_ID_INFO, SHOW_CMD_HIDE);
}

void release_capture() { SendMessage(__gui_hwnd_desktop, MSG_DESK_SET_CAPTURE, 0, 0); }

// Passes the login id kept for this same output.
void logout_check(int output) { logout_output_user(output, output_copy(output_login_id, output)); }

// Hide, let the pointer go, forget the drag and check the login.
void hide_and_let_go(int output) {
  leftmenu_hide();
  release_capture();
  leftmenu_drag.dragging = 0;
  logout_check(output);
}

// The main and auxiliary outputs may hide the toolbar only in plain live view, so the hide button
// and Escape do nothing while PTZ, image settings or strategy mode is on. A close request does not
// ask this.
bool mode_allows_hiding(int output) {
  if (output != main_output && output != aux_output) return true;
  return get_output_view_mode(output) == VIEW_MODE_LIVE;
}

// Both buttons stand at the same place, so the clicked one is hidden before its partner is shown.
void swap_pair(HWND toolbar, int clicked, int other) {
  show_toolbar_child(toolbar, clicked, SHOW_CMD_HIDE);
  show_toolbar_child(toolbar, other, SHOW_CMD_SHOW_ACTIVE);
}

void start_info_refresh(HWND toolbar, int output) {
  show_toolbar_child(toolbar, TB_ID_VOLUME, SHOW_CMD_HIDE);
  // The last argument is 1 for this first showing and 0 for the refreshes by timer.
  show_leftinfo_text(output, toolbar, get_preview_tile_value(output), 1);
  show_toolbar_child(toolbar, TB_ID_INFO, SHOW_CMD_SHOW);
  // A timer that is already running is started over instead of being installed a second time.
  if (IsTimerInstalled(toolbar, TIMER_TOOLBAR_INFO))
    ResetTimer(toolbar, TIMER_TOOLBAR_INFO, 10);
  else
    SetTimer(toolbar, TIMER_TOOLBAR_INFO, 10);
}

// Focus decides which extra is visible: a sound button brings the volume slider, the info button
// the info line, and each hides the other. Any other button hides both.
void on_focus(HWND toolbar, int id, int output) {
  switch (id) {
    case TB_ID_OPENSOUND:
    case TB_ID_CLOSESOUND:
      show_toolbar_child(toolbar, TB_ID_INFO, SHOW_CMD_HIDE);
      show_toolbar_child(toolbar, TB_ID_VOLUME, SHOW_CMD_SHOW);
      return;
    case TB_ID_IPCINFO: start_info_refresh(toolbar, output); return;
    default: hide_extras(toolbar); return;
  }
}

// Takes the steps of hide_and_let_go one by one, because the login check may only follow once
// zooming has really started.
void start_zoom(HWND toolbar, int output) {
  leftmenu_hide();
  release_capture();
  leftmenu_drag.dragging = 0;
  const HWND live_view = GetPreviewWindow(current_output);
  // 0 means zooming has started; any other result falls through to the error box and brings the
  // toolbar back.
  if (start_digital_zoom(live_view) == 0) {
    logout_check(output);
    return;
  }
  // The live view takes no input while the box is up, and is enabled again before the toolbar
  // returns.
  EnableWindow(live_view, 0);
  show_hint_box(kToolbarSection, "zoomin_err", toolbar, BOX_STOP);
  EnableWindow(live_view, 1);
  leftmenu_show();
}

void open_ptz(HWND toolbar, int output) {
  leftmenu_hide();
  // Leaving live mode also makes mode_allows_hiding refuse for this output until the mode is set
  // back.
  set_output_view_mode(output, VIEW_MODE_PTZ);
  output_copy(ptz_opened_from, output) = 1;
  open_ptzstatus_from_preview(output, toolbar);
}

void open_colorset(int output) {
  leftmenu_hide();
  set_output_view_mode(output, VIEW_MODE_IMAGE_SETTINGS);
  // HWND_INVALID in the slot means no such window is open; with one already there, only the view
  // mode changes.
  if (output_window_slots.image_settings == HWND_INVALID) open_leftcolorset(GetPreviewWindow(current_output));
}

void open_strategy(int output) {
  leftmenu_hide();
  set_output_view_mode(output, VIEW_MODE_STRATEGY);
  // Guarded like the image settings, so a second click makes no second window.
  if (output_window_slots.strategy == HWND_INVALID) open_previewstrategy(GetPreviewWindow(current_output));
}

// The right the button needs on the selected window; 0 for none.
uint32_t right_of(int id) {
  switch (id) {
    case TB_ID_STARTREC:
    case TB_ID_STOPREC:
    case TB_ID_SNAPSHOT: return RIGHT_LOCAL_RECORD;
    case TB_ID_PTZ: return RIGHT_LOCAL_PTZ;
    case TB_ID_COLORSET:
    case TB_ID_STRATEGY: return RIGHT_LOCAL_PARAM;
    default: return 0;
  }
}

void on_click(HWND toolbar, int id, int output) {
  const int selected = get_preview_tile_value(output);
  // Comes before the rights check, so a record click on a window without a camera ends silently
  // and brings up no refusal box.
  if ((id == TB_ID_STARTREC || id == TB_ID_STOPREC) && selected == TILE_NO_CAMERA) return;
  // Buttons with no right of their own, such as sound, zoom and hide, give 0 here and skip the
  // check. The right is asked for the selected window, not for the device as a whole.
  if (const uint32_t right = right_of(id); right && !user_has_right(right, selected)) {
    leftmenu_refuse(toolbar, id == TB_ID_STARTREC || id == TB_ID_STOPREC);
    return;
  }
  switch (id) {
    case TB_ID_STARTREC: swap_pair(toolbar, id, TB_ID_STOPREC); return;
    case TB_ID_STOPREC: swap_pair(toolbar, id, TB_ID_STARTREC); return;
    case TB_ID_OPENSOUND:
    case TB_ID_CLOSESOUND:
      // Without a camera in the selected window the sound button keeps its state.
      if (selected != TILE_NO_CAMERA)
        swap_pair(toolbar, id, id == TB_ID_OPENSOUND ? TB_ID_CLOSESOUND : TB_ID_OPENSOUND);
      return;
    case TB_ID_PTZ: open_ptz(toolbar, output); return;
    case TB_ID_ZOOM: start_zoom(toolbar, output); return;
    case TB_ID_COLORSET: open_colorset(output); return;
    case TB_ID_STRATEGY: open_strategy(output); return;
    case TB_ID_HIDE:
      if (mode_allows_hiding(output)) hide_and_let_go(output);
      return;
    default: return;
  }
}

void on_toolbar_command(HWND toolbar, WPARAM wParam) {
  // The low 16 bits hold the control id and the high bits the notice code.
  const int id = static_cast<int>(wParam & 0xFFFF);
  const int code = static_cast<int>(wParam >> 16);
  const int output = current_output;
  // Instant playback gets the whole wParam and is handed over whatever the notice code is, so it
  // must be taken out before the focus and click handling.
  if (id == TB_ID_PLAYBACK5M) {
    leftmenu_instant_playback(wParam, output, toolbar);
    return;
  }
  if (id == TB_ID_VOLUME) {
    // The slider goes away when it loses focus; its other notices are ignored here.
    if (code == NOTIFY_TB_FOCUS_OUT) show_toolbar_child(toolbar, TB_ID_VOLUME, SHOW_CMD_HIDE);
    return;
  }
  if (id == TB_ID_INFO) {
    if (code == NOTIFY_STATIC_POINTER_LEAVE) show_toolbar_child(toolbar, TB_ID_INFO, SHOW_CMD_HIDE);
    return;
  }
  // The slot buttons form one id range. The two alternates are tested by name, since their ids are
  // not counted from the slots.
  const bool button = (id >= TB_ID_STARTREC && id <= TB_ID_HIDE) || id == TB_ID_STOPREC || id == TB_ID_CLOSESOUND;
  if (!button) return;
  if (code == NOTIFY_BTN_FOCUS_IN) on_focus(toolbar, id, output);
  if (code == NOTIFY_BTN_CLICKED) on_click(toolbar, id, output);
}

void on_escape(int output) {
  if (!mode_allows_hiding(output)) return;
  hide_and_let_go(output);
  // The pointer may still have the shape it had over the toolbar, so the system cursor 0 is set
  // once the toolbar has let go.
  if (Cursor* cursor = GetSystemCursor(0)) SetCursor(cursor);
}

void erase_toolbar_background(HWND toolbar, WPARAM given, LPARAM update) {
  MenuEraseDC erase(toolbar, given, update);
  if (!erase) return;
  const HDC dc = erase.get();
  Rect client{};
  GetClientRect(toolbar, &client);
  const int strip = toolbar_pictures.strip.height;
  const int width = client.right - client.left;
  // Everything below the strip is filled with the transparent colour, so only the strip itself
  // shows as the toolbar.
  SetBrushColor(dc, SysPixelIndex[SYSCOLOR_TRANSPARENT]);
  FillBox(dc, 0, client.top + strip, width, client.bottom - client.top - strip);
  FillBoxWithBitampCombineEx(dc, 0, 0, width, 0, &toolbar_pictures.strip, 1, 1, 0, 0);
  const HWND volume = GetDlgItem(toolbar, TB_ID_VOLUME);
  // The slider is created transparent, so the strip has to be painted behind it as well, and only
  // while it is visible.
  if (volume && IsWindowVisible(volume)) {
    Rect t{};
    GetWindowRect(volume, &t);
    // GetWindowRect answers in screen coordinates, while the drawing below needs the toolbar's
    // own.
    ScreenToClient(toolbar, &t.left, &t.top);
    ScreenToClient(toolbar, &t.right, &t.bottom);
    FillBoxWithBitampCombineEx(dc, t.left, t.top, t.right - t.left, 0, &toolbar_pictures.strip, 0, 0, 0, 0);
    const int h = t.bottom - t.top;
    // The outer 4 pixels on each side come from the strip picture's own left and right ends, which
    // gives the slider's background the same edges as the toolbar. They are drawn after the
    // stretched middle, so they lie on top of it.
    FillBoxWithBitmapPiece(dc, t.left, t.top, 4, h, 0, 0, 0, &toolbar_pictures.strip);
    FillBoxWithBitmapPiece(dc, t.right - 4, t.top, 4, h, toolbar_pictures.strip.width - 4, 0, 0,
                           &toolbar_pictures.strip);
  }
}

// Handles the message; true when the answer is 0 without the default.
bool handle_toolbar(HWND toolbar, int message, WPARAM wParam, LPARAM lParam) {
  const int output = current_output;
  switch (message) {
    case MSG_DIALOG_START: set_up_toolbar(toolbar); return false;
    case MSG_LEFT_BUTTON_PRESSED: leftmenu_on_lbutton_down(toolbar, lParam); return false;
    case MSG_LEFT_BUTTON_RELEASED: leftmenu_on_lbutton_up(output, toolbar, wParam, lParam); return false;
    case MSG_LEFT_BUTTON_DOUBLE_CLICK: leftmenu_on_double_click(toolbar, lParam, output); return false;
    case MSG_POINTER_MOVED: leftmenu_on_mouse_move(toolbar, lParam, output); return false;
    case MSG_RIGHT_BUTTON_RELEASED: leftmenu_on_rbutton_up(toolbar, wParam, lParam); return true;
    // Every key stops here, and only Escape has an effect.
    case MSG_KEY_PRESSED:
      if (wParam == KEY_CODE_ESCAPE) on_escape(output);
      return true;
    case MSG_POINTER_ENTER_LEAVE:
      // A wParam of 0 hides both the slider and the info line, whichever is showing.
      if (wParam == 0) hide_extras(toolbar);
      return false;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(toolbar); return true;
    case MSG_CLOSE_REQUEST: hide_and_let_go(output); return true;
    case MSG_ERASE_BACKGROUND: erase_toolbar_background(toolbar, wParam, lParam); return true;
    case MSG_ITEM_COMMAND: on_toolbar_command(toolbar, wParam); return false;
    case MSG_NO_INPUT_TICK:
      if (wParam <= 1) drag_rest(leftmenu_drag, toolbar, output);
      return false;
    case MSG_TIMER_FIRED:
      if (wParam == TIMER_TOOLBAR_INFO) {
        const HWND info = GetDlgItem(toolbar, TB_ID_INFO);
        // The timer is not stopped when the info line is hidden; its ticks just do nothing until
        // the line is visible again.
        if (info && IsWindowVisible(info)) show_leftinfo_text(output, toolbar, get_preview_tile_value(output), 0);
      }
      return false;
    case MSG_STARTUP_IDLE: auto_lock_output(static_cast<int>(wParam)); return false;
    default: return false;
  }
}

}  // namespace

// This and the handle width are 0 until a toolbar has loaded its pictures.
int leftmenu_strip_height() { return toolbar_pictures.strip.height; }
int leftmenu_handle_width() { return toolbar_pictures.strip.width / 3; }

HWND open_leftmenu(HWND host, int output) {
  // Must be set before the window is created, because set_up_toolbar reads it when the start
  // message arrives.
  creating_output = output;
  DialogTemplate dialog{};
  dialog.style = STYLE_VISIBLE;
  dialog.ex_style = kToolbarExStyle;
  dialog.caption = "";
  // Without this layout entry the window is still created, with an empty caption and no size.
  if (const ControlLayout* r = layout_item(kToolbarSection, "leftmenu_rect")) {
    int left_out = 0;
    if (output != main_output) {
      // The pictures are loaded here just for their widths, since the shared set is not filled
      // until the window starts. A layout width of 600 with three left-out pictures of 40 gives a
      // window 480 wide.
      for (const char* stem : {"playback5m", "nosound", "zoomin"}) left_out += toolbar_picture(stem, false).width;
    }
    if (!(device_caps.features & FEATURE_SNAPSHOT)) left_out += toolbar_picture("snapshot", false).width;
    dialog.caption = r->caption ? r->caption : "";
    dialog.x = (screen_width() - r->w - left_out) / 2;
    dialog.y = screen_height() - r->h;
    dialog.w = r->w - left_out;
    // The window is half as high as the layout rectangle, but its top edge is still placed by the
    // full height.
    dialog.h = r->h / 2;
  }
  return CreateMainWindowIndirectParam(&dialog, host, leftmenu_proc, 0);
}

LRESULT leftmenu_proc(HWND toolbar, int message, WPARAM wParam, LPARAM lParam) {
  if (handle_toolbar(toolbar, message, wParam, lParam)) return 0;
  return DefaultWindowProc(toolbar, message, wParam, lParam);
}

void leftmenu_reload_texts(HWND toolbar) {
  // A toolbar that no longer exists is left alone.
  if (!is_live(toolbar)) return;
  auto replace = [toolbar](const char* entry, int id) {
    const char* text = layout_caption(kToolbarSection, entry);
    HWND control = GetDlgItem(toolbar, id);
    if (text && control) SendMessage(control, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  };
  // Runs over all slots, including slot 0 and those this output leaves out; replace skips an entry
  // that has no caption or no control.
  for (int slot = 0; slot < kSlots; ++slot) replace(kSlotPictures[slot].entry, TB_ID_FULLSCREEN + slot);
  replace("stoprec", TB_ID_STOPREC);
  replace("closesound", TB_ID_CLOSESOUND);
}

// Both work on the live view of current_output, even when the caller was given an output of its
// own.
void leftmenu_hide() { hide_quick_toolbar(GetPreviewWindow(current_output)); }
void leftmenu_show() { show_quick_toolbar(GetPreviewWindow(current_output), 1); }

// The toolbar is hidden and the live view disabled before the box appears, and both are undone in
// reverse order afterwards. The record buttons use the no-permission box, the others the common
// hint.
void leftmenu_refuse(HWND toolbar, bool record_button) {
  const HWND live_view = GetPreviewWindow(current_output);
  leftmenu_hide();
  EnableWindow(live_view, 0);
  if (record_button) {
    show_no_permission(toolbar);
  } else {
    show_hint_box("commons", "permission", toolbar, BOX_INFORMATION);
    PowerKeyDownFlag = 0;
  }
  EnableWindow(live_view, 1);
  leftmenu_show();
}
