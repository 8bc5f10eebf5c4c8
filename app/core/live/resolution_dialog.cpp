/*
 * Runs two modal dialogs, the confirmation of a changed output resolution and the short hint
 * before a shutdown or restart. The confirmation counts down on a timer: OK records the ids the
 * device now reports, while Cancel or the end of the count writes the saved ids back. Both ways
 * end in a close request, which undoes what the dialog's start switched off. The saved ids must
 * therefore be filled in before open_resolution is called. The hint closes on its first timer
 * message, and its opener puts back the settings it noted beforehand. Countdown, picture and hint
 * kind are file-level state, so only one dialog of each sort can be up at a time.
 */
#include "core/live/resolution_dialog.h"

#include <algorithm>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/live_view.h"
#include "core/pages/app_messages.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "system/config_pages.h"

// Zero until first written, and a restore sends whatever stands here to the device.
int32_t saved_vga_resolution = 0;
int32_t saved_hdmi_resolution = 0;

namespace {

constexpr char kResolutionSection[] = "resolution";
constexpr int kResolutionOk = 4097;
constexpr int kResolutionCancel = 2;
constexpr uint32_t kStorageOutputsApart = 0x4;
constexpr uint32_t kDisplayBothOutputs = 0x1;
constexpr int kVgaOutput = 3;
constexpr int kHdmiOutput = 2;
constexpr int kTextSize = 128;

// Ticks handled so far. It outlives the dialog, so start_resolution sets it back to 0.
int countdown = 0;
HWND resolution_window = HWND_INVALID;
Bitmap top_picture{};
// Chooses the hint's caption. open_shutdownhint sets it before the dialog runs, because start_hint
// reads it while the dialog is being set up.
int hint_kind = 0;

// Which of the two ids the main output's resolution concerns.
struct IdChoice {
  bool vga;
  bool hdmi;
};
// With both capability bits set, both ids count. With only the storage bit, output 3 concerns the
// VGA id, output 2 the HDMI id and other outputs neither. Without the storage bit only output 3
// has an id in play, so for output 2 confirm and restore change neither.
IdChoice ids_in_play() {
  if (device_caps.storage_flags & kStorageOutputsApart) {
    if (device_caps.display_flags & kDisplayBothOutputs) return {true, true};
    return {main_output == kVgaOutput, main_output == kHdmiOutput};
  }
  return {main_output == kVgaOutput, false};
}

// The menu background with the tip band of the main menu at the bottom.

void create_resolution_controls(HWND dialog) {
  // The layout key finds each button's place and caption; a key missing from the layout leaves
  // that button out.
  for (auto [key, id] : {std::pair{"ok", kResolutionOk}, std::pair{"cancel", kResolutionCancel}}) {
    if (const ControlLayout* item = layout_item(kResolutionSection, key))
      CreateWindowEx("button", item->caption ? item->caption : "", 0x48008000, 0, id, item->x, item->y, item->w,
                     item->h, dialog, 0);
  }
  if (const ControlLayout* item = layout_item(kResolutionSection, "resolution_hint"))
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000000, 0x20, 0, item->x, item->y, item->w,
                   item->h, dialog, 0);
  if (const ControlLayout* item = layout_item(kResolutionSection, "resolution_restore")) {
    HWND restore = CreateWindowEx("static", "", 0x48000000, 0, RESOLUTION_ID_RESTORE, item->x, item->y, item->w,
                                  item->h, dialog, 0);
    SendMessage(restore, MSG_STATIC_SET_COLOR, 0, SystemInfo.background_pixel);
  }
  // The focus starts on Cancel, the choice that brings the previous resolution back.
  if (HWND cancel = GetDlgItem(dialog, kResolutionCancel)) SetFocusChild(cancel);
  // Created without text, so it stays hidden until the first tick has a number to show.
  if (HWND restore = GetDlgItem(dialog, RESOLUTION_ID_RESTORE)) ShowWindow(restore, SHOW_CMD_HIDE);
}

// Switches off idle handling, display switching and the main output's idle lock while the question
// is open. close_resolution is the counterpart, so whatever is added here needs its reverse there.
void start_resolution(HWND dialog) {
  idle_handling_enabled = 0;
  EnableSwitchDispDev(0);
  set_output_view_mode(main_output, VIEW_MODE_STARTUP_PROMPT);
  output_copy(output_idle_lock_enabled, main_output) = 0;
  resolution_window = dialog;
  countdown = 0;
  top_picture = menu_picture("mainmenu", "mainmenu_topmiddle_bmp");
  SetTimer(dialog, TIMER_RESOLUTION_COUNTDOWN, 10);
  create_resolution_controls(dialog);
}

// OK and Cancel call this first, so that no later tick can restore the old resolution after the
// user has answered.
void stop_countdown(HWND dialog) {
  if (IsTimerInstalled(dialog, TIMER_RESOLUTION_COUNTDOWN)) KillTimer(dialog, TIMER_RESOLUTION_COUNTDOWN);
  countdown = 0;
}

void confirm(HWND dialog) {
  stop_countdown(dialog);
  get_output_session(main_output);
  // Asks the device rather than reading app_device_info, so the ids saved are the ones the device
  // reports. The ids not in play keep their saved values.
  DeviceInfo info{};
  get_device_info(&info);
  const IdChoice ids = ids_in_play();
  if (ids.vga) saved_vga_resolution = info.vga_resolution;
  if (ids.hdmi) saved_hdmi_resolution = info.hdmi_resolution;
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

// Serves both Cancel and the end of the countdown. Only the ids in play are changed in the
// application's record, but the whole record is then written to the device.
void restore(HWND dialog) {
  stop_countdown(dialog);
  const IdChoice ids = ids_in_play();
  // The saved ids are 32 bits wide and the record's fields 8, so only ids from 0 to 255 come back
  // unchanged.
  if (ids.vga) app_device_info.vga_resolution = static_cast<uint8_t>(saved_vga_resolution);
  if (ids.hdmi) app_device_info.hdmi_resolution = static_cast<uint8_t>(saved_hdmi_resolution);
  get_output_session(main_output);
  set_device_info(&app_device_info);
  // Sent before the close request, so the desktop gets its repaint message while this dialog is
  // still open.
  SendMessage(__gui_hwnd_desktop, MSG_DESK_REPAINT_PREVIEW, 0, 0);
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

void tick(HWND dialog) {
  // The number is shown before it is counted: the first tick shows 15, the fifteenth shows 1, and
  // the sixteenth finds countdown at 15 and restores.
  if (countdown >= RESOLUTION_COUNTDOWN) {
    restore(dialog);
    return;
  }
  if (HWND text = GetDlgItem(dialog, RESOLUTION_ID_RESTORE)) {
    ShowWindow(text, SHOW_CMD_SHOW);
    const char* caption = layout_caption(kResolutionSection, "resolution_restore");
    char line[kTextSize];
    format_caption(line, sizeof line, caption ? caption : "", "d", RESOLUTION_COUNTDOWN - countdown);
    SetWindowText(text, line);
  }
  ++countdown;
}

// Sets fixed values, live mode and all switches on, and not the ones found at the start, unlike
// the shutdown hint. The timer is checked again because a close request can arrive without OK or
// Cancel having stopped it.
void close_resolution(HWND dialog) {
  if (IsTimerInstalled(dialog, TIMER_RESOLUTION_COUNTDOWN)) KillTimer(dialog, TIMER_RESOLUTION_COUNTDOWN);
  resolution_window = HWND_INVALID;
  set_output_view_mode(main_output, VIEW_MODE_LIVE);
  idle_handling_enabled = 1;
  EnableSwitchDispDev(1);
  output_copy(output_idle_lock_enabled, main_output) = 1;
  EndDialog(dialog, 0);
}

LRESULT resolution_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_resolution(dialog); return 0;
    case MSG_TIMER_FIRED:
      if (wParam == TIMER_RESOLUTION_COUNTDOWN) tick(dialog);
      return 0;
    case MSG_ITEM_COMMAND:
      // Only the lower half of wParam, the control's id, is examined; the notification code in the
      // upper half plays no part.
      if ((wParam & 0xFFFF) == kResolutionOk) confirm(dialog);
      if ((wParam & 0xFFFF) == kResolutionCancel) restore(dialog);
      return 0;
    case MSG_CLOSE_REQUEST: close_resolution(dialog); return 0;
    case MSG_ERASE_BACKGROUND: {
      MenuEraseDC dc(dialog, wParam, lParam);
      if (!dc) return 0;
      fill_with_tip_band(dc.get(), dialog);
      Rect client{};
      GetClientRect(dialog, &client);
      // Drawn over the background across the full client width at the picture's own height. A
      // width of 0 means no picture was loaded.
      if (top_picture.width > 0)
        FillBoxWithBitmap(dc.get(), 0, 0, client.right - client.left, top_picture.height, &top_picture);
      return 0;
    }
    // Swallowed here, so the base dialog procedure never gets to act on them.
    case MSG_RIGHT_BUTTON_RELEASED:
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    default: return BaseDialogProc(dialog, message, wParam, lParam);
  }
}

// ---- Shutdown hint ----------------------------------------------------------------------

// What the hint switches off while it is up.
struct RunningState {
  int idle_handling, switching, main_lock, aux_lock;
};

// Has to be called before the hint opens, since start_hint sets these values to 0.
RunningState running_state() {
  return RunningState{idle_handling_enabled, EnableSwitchDispDev.load(),
                      output_copy(output_idle_lock_enabled, main_output),
                      output_copy(output_idle_lock_enabled, aux_output)};
}

// When both outputs are the same, the two lock values were read from one place and are equal, so
// writing it twice does no harm.
void resume(const RunningState& state) {
  idle_handling_enabled = state.idle_handling;
  EnableSwitchDispDev(state.switching);
  output_copy(output_idle_lock_enabled, main_output) = state.main_lock;
  output_copy(output_idle_lock_enabled, aux_output) = state.aux_lock;
}

// Any kind other than 0 and 1 gets the third caption.
const char* hint_key(int kind) { return kind == 0 ? "shutdowning" : kind == 1 ? "rebooting" : "uprebooting"; }

void start_hint(HWND dialog) {
  idle_handling_enabled = 0;
  EnableSwitchDispDev(0);
  output_copy(output_idle_lock_enabled, main_output) = 0;
  if (aux_output != main_output) output_copy(output_idle_lock_enabled, aux_output) = 0;
  // Started before the layout lookup, so the box still closes by itself when the entry is missing
  // and it stays empty.
  SetTimer(dialog, TIMER_SHUTDOWN_HINT, 10);
  const ControlLayout* item = layout_item("shutdownhint", "hint");
  if (!item) return;
  Rect client{};
  // With a client height of 100 and a text height of 30 the text starts at 35; a text taller than
  // the box starts at 0.
  GetClientRect(dialog, &client);
  // Centred in the box, now that no title bar takes its top.
  const int y = std::max(0, (client.bottom - client.top - item->h) / 2);
  HWND hint =
      CreateWindowEx("static", "", 0x48000001, 0x20, SHUTDOWNHINT_ID_HINT, item->x, y, item->w, item->h, dialog, 0);
  const char* caption = layout_caption("shutdownhint", hint_key(hint_kind));
  char text[kTextSize];
  // The caption goes in as an argument and not as the format, so a percent sign in a translation
  // is not taken for a placeholder.
  format_caption(text, sizeof text, "%s", "s", caption ? caption : "");
  SetWindowText(hint, text);
}

LRESULT shutdownhint_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_hint(dialog); return 0;
    case MSG_TIMER_FIRED: SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0); return 0;
    case MSG_CLOSE_REQUEST:
      if (IsTimerInstalled(dialog, TIMER_SHUTDOWN_HINT)) KillTimer(dialog, TIMER_SHUTDOWN_HINT);
      EndDialog(dialog, 0);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_shutdownhint_background(reinterpret_cast<const Rect*>(lParam), dialog, static_cast<HDC>(wParam));
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    // Keys are swallowed, so the hint cannot be dismissed early from the keyboard.
    case MSG_FRAME_LEFT_DOUBLE_CLICK:
    case MSG_KEY_PRESSED: return 0;
    // Nothing is drawn, but the begin and end pair marks the area as painted; without it the paint
    // message would keep coming back.
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); return 0;
    default: return BaseDialogProc(dialog, message, wParam, lParam);
  }
}

}  // namespace

int open_resolution(HWND parent) {
  const DialogTemplate dialog =
      centred_dialog_template(kResolutionSection, "resolutionmenu_rect", 0x28400000, 0x20000000);
  const int result = DialogBoxIndirectParam(&dialog, parent, resolution_proc, 0);
  // close_resolution ends the dialog with 0, so a negative value means that the dialog could not
  // be run.
  return result < 0 ? result : 0;
}

void open_shutdownhint(HWND parent, int kind) {
  hint_kind = kind;
  int reference[2] = {screen_width(), screen_height()};
  // With the flag set, the box is centred on the image size derived from that record instead of
  // the current screen size.
  if (restore_defaults_record.flag) get_video_image_size(restore_defaults_record.info, main_output, reference);
  DialogTemplate dialog{};
  // A bordered box without a title bar: the hint has no title, and an
  // untitled caption would stand as an empty band over its one line.
  dialog.style = STYLE_VISIBLE | STYLE_BORDER;
  dialog.ex_style = 0x20000000;
  dialog.caption = "";
  if (const ControlLayout* item = layout_item("shutdownhint", "win_shutdownhint")) {
    // On a reference width of 1920, a box 600 wide starts at 660. Without the layout entry,
    // position and size stay 0.
    dialog.x = (reference[0] - item->w) / 2;
    dialog.y = (reference[1] - item->h) / 2;
    dialog.w = item->w;
    dialog.h = item->h;
  }
  const RunningState before = running_state();
  DialogBoxIndirectParam(&dialog, parent, shutdownhint_proc, 0);
  // Nothing shuts down or restarts here: once the hint has gone the recorder
  // carries on as before, and the power key works again.
  resume(before);
  SetPowerKeyDownFlag(0);
}
