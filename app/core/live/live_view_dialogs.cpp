/*
 * Runs two modal choice dialogs, for the output mode and for the live-view strategy, and the small
 * PTZ status picture. Both dialogs share one set of handlers, steered by a SelectionDialog record
 * that each window procedure passes to handle_selection. Starting puts the current output into the
 * dialog's view mode and checks the button of the present value; OK stores the checked value and
 * then takes the same close path as Cancel, which returns the output to live mode. The working
 * copy and the drag record are shared, so only one of the dialogs may be open at a time. The PTZ
 * status window is a separate main window with one handle and one picture per output.
 */
#include "core/live/live_view_dialogs.h"

#include <cstring>
#include <iterator>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view.h"
#include "core/live/live_view_drawing.h"
#include "core/live/ptz_control.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/drag_window.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/menu_layout.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_visits.h"

// Starts at 1, the real-time choice, so that the dialog has a button to check before any OK.
int32_t preview_strategy_value = 1;

namespace {

constexpr int kSelectionOk = 4097;
constexpr int kSelectionCancel = 2;
constexpr DWORD kSelectionDialogStyle = 0x38400000;
constexpr DWORD kSelectionButtonStyle = 0x48000000;

// Ties a layout key and a button id to the value that OK stores when this button is checked.
struct Option {
  const char* key;
  int id;
  int value;
};

// Everything in which the two dialogs differ, apart from the steps that ask is_outmode.
struct SelectionDialog {
  const char* section;
  const char* window_key;
  int visit;
  int view_mode;
  const Option* options;
  int option_count;
  DWORD option_style;
  // What OK stores when no button is checked: 0 (standard) for the output mode, 3 (balanced) for
  // the strategy.
  int none_checked;
  // Holds the dialog's handle from its start to its close, and HWND_INVALID after that.
  HWND* slot;
};

constexpr Option kOutputModes[] = {{"standard", OUTMODE_ID_STANDARD, 0},
                                   {"bright", OUTMODE_ID_BRIGHT, 1},
                                   {"soft", OUTMODE_ID_SOFT, 2},
                                   {"glaring", OUTMODE_ID_GLARING, 3}};
// The values are 1, 3 and 5, so a button is found by comparing values, not by using the value as
// an index.
constexpr Option kStrategies[] = {
    {"realtime", STRATEGY_ID_REALTIME, 1}, {"balanced", STRATEGY_ID_BALANCED, 3}, {"fluency", STRATEGY_ID_FLUENCY, 5}};

const SelectionDialog kOutputModeDialog{"outmodeset",
                                        "outmodeset_win",
                                        14,
                                        VIEW_MODE_OUTPUT_MODE,
                                        kOutputModes,
                                        4,
                                        0x49000009,
                                        0,
                                        &output_window_slots.output_mode};
const SelectionDialog kStrategyDialog{"previewstrategy",
                                      "previewstrategy_win",
                                      20,
                                      VIEW_MODE_STRATEGY,
                                      kStrategies,
                                      3,
                                      0x49000079,
                                      3,
                                      &output_window_slots.strategy};

// Read afresh each time the output-mode dialog starts; it supplies the button to check, while OK
// works on a newer reading.
DeviceInfo outmode_working_copy{};
DragRecord dialog_drag{};
// Indexed by output, 0 to 3. open_ptzstatus fills the entry before it creates the window that
// draws it.
Bitmap ptz_status_pictures[4]{};

// Compares addresses, so the record must be passed on by reference; a copy of kOutputModeDialog
// would be taken for the strategy dialog.
bool is_outmode(const SelectionDialog& d) { return &d == &kOutputModeDialog; }

void uncheck_all(HWND dialog, const SelectionDialog& d) {
  for (int i = 0; i < d.option_count; ++i) SendDlgItemMessage(dialog, d.options[i].id, MSG_BTN_SET_CHECK, 0, 0);
}

// For the output mode, output is used as an index unchecked; start_selection rules out anything
// but 0 to 3 beforehand.
int selection_current_value(const SelectionDialog& d, int output) {
  if (!is_outmode(d)) return preview_strategy_value;
  return outmode_working_copy.outputs[output].display_mode;
}

// A control missing from the layout is not created; later messages to its id then find no window,
// and the remaining options still work.
void create_selection_controls(HWND dialog, const SelectionDialog& d) {
  for (int i = 0; i < d.option_count; ++i) {
    const ControlLayout* item = layout_item(d.section, d.options[i].key);
    if (!item) continue;
    // The first and the last option carry extended styles of their own and those between have
    // none, so an option's place in the table matters when the table is changed.
    const DWORD ex = i == 0 ? 0x10001 : i == d.option_count - 1 ? 0x80010 : 0;
    CreateWindowEx("button", item->caption ? item->caption : "", d.option_style, ex, d.options[i].id, item->x, item->y,
                   item->w, item->h, dialog, 0);
  }
  for (auto [key, id] : {std::pair{"ok", kSelectionOk}, std::pair{"cancel", kSelectionCancel}}) {
    const ControlLayout* item = layout_item(d.section, key);
    if (!item) continue;
    CreateWindowEx("button", item->caption ? item->caption : "", kSelectionButtonStyle, 0, id, item->x, item->y,
                   item->w, item->h, dialog, 0);
  }
}

void start_selection(HWND dialog, const SelectionDialog& d) {
  const int output = current_output;
  *d.slot = dialog;
  set_output_view_mode(output, d.view_mode);
  dialog_drag = DragRecord{};
  get_output_session(output);
  // The strategy chosen last stays the device's until another is chosen.
  if (is_outmode(d)) {
    outmode_working_copy = DeviceInfo{};
    get_device_info(&outmode_working_copy);
  }
  create_selection_controls(dialog, d);
  // With the focus on Cancel, pressing Enter straight away leaves the setting unchanged.
  if (HWND cancel = GetDlgItem(dialog, kSelectionCancel)) SetFocusChild(cancel);
  // On an output outside 0 to 3 the dialog still opens with its controls, but no button is
  // checked.
  if (output < 0 || output > 3) return;
  uncheck_all(dialog, d);
  // A stored value that no option has leaves all the buttons unchecked, and OK would then store
  // none_checked.
  const int value = selection_current_value(d, output);
  for (int i = 0; i < d.option_count; ++i)
    if (d.options[i].value == value) SendDlgItemMessage(dialog, d.options[i].id, MSG_BTN_SET_CHECK, 1, 0);
}

// Ends with the clicked option checked in either case. If it reads as checked, all are cleared
// first so that it becomes the only one; if the click left it unchecked, it is checked again, so
// clicking the chosen option cannot leave the dialog without a choice.
void on_option(HWND dialog, const SelectionDialog& d, int id) {
  if (SendDlgItemMessage(dialog, id, MSG_BTN_GET_CHECK, 0, 0) == 1) uncheck_all(dialog, d);
  SendDlgItemMessage(dialog, id, MSG_BTN_SET_CHECK, 1, 0);
}

int checked_value(HWND dialog, const SelectionDialog& d) {
  for (int i = 0; i < d.option_count; ++i)
    if (SendDlgItemMessage(dialog, d.options[i].id, MSG_BTN_GET_CHECK, 0, 0) == 1) return d.options[i].value;
  return d.none_checked;
}

void on_selection_ok(HWND dialog, const SelectionDialog& d) {
  const int value = checked_value(dialog, d);
  const int output = current_output;
  get_output_session(output);
  if (is_outmode(d)) {
    // The device information is read again rather than taken from the working copy, so settings
    // changed while the dialog was open are not written back with old values.
    DeviceInfo info{};
    get_device_info(&info);
    // The mode is written to all the outputs' blocks, not just to the current output's.
    for (DeviceOutputBlock& block : info.outputs) block.display_mode = static_cast<uint8_t>(value);
    set_device_info(&info);
    outmode_working_copy = info;
  } else {
    preview_strategy_value = value;
  }
  // Closing by message sends OK, Cancel and Escape through on_selection_close, the one place that
  // frees the slot and restores live mode.
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

// Both dialogs return the output to live mode. The strategy dialog also logs the output's user
// out, marks the quick toolbar as not shown and repaints the live view.
void on_selection_close(HWND dialog, const SelectionDialog& d) {
  const int output = current_output;
  if (!is_outmode(d)) logout_output_user(output, output_copy(output_login_id, output));
  *d.slot = HWND_INVALID;
  set_output_view_mode(output, VIEW_MODE_LIVE);
  EndDialog(dialog, 0);
  if (!is_outmode(d)) {
    set_quick_toolbar_shown(output, 0);
    InvalidateRect(GetPreviewWindow(output), nullptr, 1);
  }
}

bool is_option(const SelectionDialog& d, int id) {
  for (int i = 0; i < d.option_count; ++i)
    if (d.options[i].id == id) return true;
  return false;
}

// Handles the message; true when the answer is 0 without the default.
bool handle_selection(HWND dialog, const SelectionDialog& d, int message, WPARAM wParam, LPARAM lParam) {
  const int output = current_output;
  switch (message) {
    case MSG_DIALOG_START: start_selection(dialog, d); return true;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      if (is_option(d, id)) on_option(dialog, d, id);
      if (id == kSelectionOk) on_selection_ok(dialog, d);
      if (id == kSelectionCancel) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      return true;
    }
    case MSG_KEY_PRESSED:
      // Other keys go on to the dialog's own handling: Tab and the arrows
      // move the focus, Enter presses the focused button.
      if (wParam != KEY_CODE_ESCAPE) return false;
      // Escape closes the dialog only while the output is still in this dialog's view mode, but
      // the key is used up either way.
      if (get_output_view_mode(output) == d.view_mode) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      return true;
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return true;
    case MSG_CLOSE_REQUEST: on_selection_close(dialog, d); return true;
    case MSG_ERASE_BACKGROUND:
      preview_dialog_erase_background(static_cast<HDC>(wParam), dialog, reinterpret_cast<const Rect*>(lParam));
      return true;
    // Nothing is drawn here because the background comes with the erase message. The begin and end
    // pair is still needed: it marks the area as painted, and without it the paint message would
    // keep coming.
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); return true;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return true;
    case MSG_FRAME_LEFT_PRESSED:
      // Only a press on the caption starts a drag. The message goes on to the default handling as
      // well.
      if (wParam == HIT_CAPTION) drag_begin(dialog_drag, dialog, Point{POINT_PARAM_X(lParam), POINT_PARAM_Y(lParam)});
      return false;
    case MSG_POINTER_MOVED: drag_pointer_moved(dialog_drag, dialog, lParam, output); return false;
    case MSG_NO_INPUT_TICK:
      if (wParam < 2) drag_rest(dialog_drag, dialog, output);
      return false;
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_FRAME_LEFT_RELEASED: drag_release(dialog_drag, dialog, lParam, output); return false;
    default: return false;
  }
}

LRESULT outmodeset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (handle_selection(dialog, kOutputModeDialog, message, wParam, lParam)) return 0;
  return BaseDialogProc(dialog, message, wParam, lParam);
}

LRESULT previewstrategy_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (handle_selection(dialog, kStrategyDialog, message, wParam, lParam)) return 0;
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// The visit is counted first because the dialog call returns only once the dialog has ended. A
// negative result, a failure to open, is passed on; other results become 0.
int open_selection(HWND parent, const SelectionDialog& d, WNDPROC proc) {
  const DialogTemplate dialog = centred_dialog_template(d.section, d.window_key, kSelectionDialogStyle, 0);
  count_page_visit(current_output, d.visit);
  const int result = DialogBoxIndirectParam(&dialog, parent, proc, 0);
  return result < 0 ? result : 0;
}

// ---- PTZ status window ---------------------------------------------------------------

LRESULT ptzstatus_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // The window finds its output through current_output, not through the number given to
  // open_ptzstatus, so the two must agree when it is opened.
  const int output = current_output;
  switch (message) {
    case MSG_DIALOG_START:
      if (output >= 0 && output <= 3) ptz_status_window[output] = window;
      break;
    case MSG_ERASE_BACKGROUND: {
      MenuEraseDC dc(window, wParam, lParam);
      if (!dc) return 0;
      fill_menu_background(dc.get(), window);
      if (output >= 0 && output <= 3) FillBoxWithBitmap(dc.get(), 0, 0, 0, 0, &ptz_status_pictures[output]);
      return 0;
    }
    case MSG_LEFT_BUTTON_PRESSED:
      // A click on the picture ends the PTZ drawing in states 1 to 3: the live view is repainted
      // without the box, the PTZ control is shown again and the cursor goes back to the default.
      // In state 0 there is nothing to end.
      if (ptz_drawing_state >= 1 && ptz_drawing_state <= 3) {
        InvalidateRect(GetPreviewWindow(output), nullptr, 1);
        ClosePrevScrShow();
        ptz_drawing_state = 0;
        HWND ptz = get_ptz_window(output);
        if (ptz != HWND_INVALID && IsWindow(ptz)) SendMessage(ptz, MSG_APP_PTZ_SHOW, 0, 0);
        if (Cursor* cursor = GetSystemCursor(0)) SetDefaultCursor(cursor);
      }
      break;
    case MSG_CLOSE_REQUEST:
      // Goes through all the slots, since the current output may have changed after the window was
      // opened.
      for (HWND& slot : ptz_status_window)
        if (slot == window) slot = HWND_INVALID;
      DestroyMainWindowIndirect(window);
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(window); return 0;
    default: break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

int open_outmodeset(HWND parent) { return open_selection(parent, kOutputModeDialog, outmodeset_proc); }
int open_previewstrategy(HWND parent) { return open_selection(parent, kStrategyDialog, previewstrategy_proc); }

HWND open_ptzstatus(int output, HWND host) {
  if (output < 0 || output > 3) return HWND_INVALID;
  Bitmap& picture = ptz_status_pictures[output];
  // Cleared first, so a failed load does not leave the picture of an earlier opening.
  picture = Bitmap{};
  // The aux layout is used only when the aux output is distinct from the main one.
  if (output == aux_output && output != main_output)
    GetAuxLayoutBitmap("ptzstatus", "ptzstatus_bmp", &picture);
  else
    GetLayoutBitmap("ptzstatus", "ptzstatus_bmp", &picture);
  DialogTemplate dialog{};
  dialog.style = 0x08400000;
  dialog.ex_style = 0x20000000;
  dialog.caption = "";
  // Two picture widths from the left and three heights up from the bottom. A 200x60 picture on a
  // screen 1080 high stands at 400, 900, which leaves 120 pixels free below it.
  dialog.x = 2 * static_cast<int>(picture.width);
  dialog.y = screen_height() - 3 * static_cast<int>(picture.height);
  dialog.w = picture.width;
  dialog.h = picture.height;
  return CreateMainWindowIndirectParam(&dialog, host, ptzstatus_proc, 0);
}

// The status window's result is not looked at, so the PTZ play window opens even when the picture
// could not.
void open_ptzstatus_from_preview(int output, HWND toolbar) {
  open_ptzstatus(output, GetPreviewWindow(current_output));
  open_ptzplay(toolbar);
}
