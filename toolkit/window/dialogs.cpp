// Dialogs made from templates: modeless ones, modal ones with their nested
// message loop on the caller's thread, and their end.
#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/dialog.h"
#include "lumgui/keyboard.h"
#include "lumgui/message.h"
#include "lumgui/metrics.h"
#include "window/desktop.h"
#include "window/dialog_internal.h"

namespace {

// The create information of the modal dialog this thread is creating; a
// nested creation keeps the outer one and puts it back.
thread_local const DialogCreateInfo* pending_dialog = nullptr;

class PendingDialog {
 public:
  explicit PendingDialog(const DialogCreateInfo* info) : outer_(pending_dialog) { pending_dialog = info; }
  ~PendingDialog() { pending_dialog = outer_; }
  PendingDialog(const PendingDialog&) = delete;
  PendingDialog& operator=(const PendingDialog&) = delete;

 private:
  const DialogCreateInfo* outer_;
};

bool template_is_sound(const DialogTemplate* dialog) {
  return dialog && !(dialog->control_count > 0 && !dialog->controls);
}

// The owner's main window, or on the auxiliary output the first preview
// window of that output in place of a preview window; 0 for none.
HWND dialog_host(HWND owner) {
  HWND host = GetMainWindowOf(owner);
  if (!host || CurrentOutput() != AuxOutput() || !(GetWindowExStyle(host) & EXSTYLE_PREVIEW)) return host;
  HWND aux_preview = GetPreviewWindow(AuxOutput());
  return aux_preview && aux_preview != desktop_window() ? aux_preview : host;
}

MainWindowCreateInfo creation_info(const DialogTemplate& dialog, HWND host, WNDPROC proc, DWORD style) {
  return MainWindowCreateInfo{style,
                              dialog.ex_style,
                              dialog.caption,
                              dialog.menu,
                              reinterpret_cast<HCURSOR>(GetSystemCursor(0)),
                              dialog.icon,
                              host,
                              proc,
                              dialog.x,
                              dialog.y,
                              dialog.x + dialog.w,
                              dialog.y + dialog.h,
                              WinElementColors[WE_bkc_dlg_normal],
                              dialog.additional_data};
}

void show_and_activate(HWND window) {
  SendMessage(desktop_window(), MSG_DESK_SHOW_AND_ACTIVATE, window, 0);
  SendNotifyMessage(window, MSG_SHOW_STATE, SHOW_CMD_SHOW_ACTIVE, 0);
}

// The dialog hears it starts with its first tab item, which takes the
// focus when the dialog asks for it; then it comes to the screen.
void start_dialog(HWND dialog, LPARAM param) {
  HWND first = GetNextDlgTabItem(dialog, 0, FALSE);
  if (SendMessage(dialog, MSG_DIALOG_START, first, param) != 0 && first) SetFocusChild(first);
  if (!(GetWindowExStyle(dialog) & EXSTYLE_PREVIEW)) show_and_activate(dialog);
}

void drop_posted_run(HWND host, int first, int last) {
  Message dropped;
  while (PeekPostMessage(&dropped, host, first, last, 1)) {
  }
}

// The host takes no input while the dialog runs; input that reached it
// before the dialog came up is not served afterwards either. True when the
// host was disabled here.
bool hold_host(HWND host) {
  if (!host || host == desktop_window() || !IsMainWindow(host)) return false;
  bool held = IsWindowEnabled(host);
  if (held) {
    EnableWindow(host, 0);
    IncludeWindowExStyle(host, EXSTYLE_MODAL_DISABLED);
  }
  drop_posted_run(host, MSG_KEY_PRESSED, MSG_KEY_RELEASED);
  drop_posted_run(host, MSG_LEFT_BUTTON_PRESSED, MSG_FRAME_RIGHT_DOUBLE_CLICK);
  drop_posted_run(host, MSG_ITEM_COMMAND, MSG_ITEM_COMMAND);
  return held;
}

void give_back_host(HWND host, bool activate) {
  EnableWindow(host, 1);
  ExcludeWindowExStyle(host, EXSTYLE_MODAL_DISABLED);
  if (!activate || !IsWindowVisible(host)) return;
  show_and_activate(host);
  SetActiveWindow(host);
}

// A dialog that went without EndDialog (destroyed by other means) still
// gives its host back.
void give_back_held_host(HWND host) {
  if (!IsMainWindow(host) || !(GetWindowExStyle(host) & EXSTYLE_MODAL_DISABLED)) return;
  give_back_host(host, GetActiveWindow() == 0);
}

// True when the loop ended on the thread's quit message.
bool run_modal_loop(HWND dialog) {
  Message msg{};
  while (PeekMessageEx(&msg, dialog, 0, 0, 1, 1)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return msg.message == MSG_STOP_LOOP;
}

// A loop that ended while the dialog still stands (a quit message) ends
// the dialog too, so its host is given back and nothing keeps the address
// of the result slot, and leaves the quit for the loop outside.
void end_standing_dialog(HWND dialog, int result, bool quit) {
  if (!window_is_live_main(dialog)) return;
  EndDialog(dialog, result);
  if (window_is_live_main(dialog)) SetWindowAdditionalData2(dialog, 0);
  if (quit) PostQuitMessage(dialog);
}

// What a modal run keeps beside its dialog: the result slot, and whether the
// run took its host's input; only then does the end give the host back, so
// that a dialog over a host another dialog holds leaves it to that one.
struct ModalRun {
  int result = DLG_ID_CANCEL;
  bool held_host = false;
};

ModalRun* modal_run(HWND dialog) {
  LiveWindow live(dialog);
  if (!live || live->kind != kKindMainWindow) return nullptr;
  return reinterpret_cast<ModalRun*>(static_cast<WindowFields*>(live.get())->additional_data2);
}

}  // namespace

const DialogTemplate* PendingDialogTemplate(LPARAM info) {
  const DialogCreateInfo* pending = pending_dialog;
  return pending && info == reinterpret_cast<LPARAM>(&pending->info) ? pending->dialog : nullptr;
}

bool CreateTemplateControls(HWND dialog, const DialogTemplate& dialog_template, bool stop_at_null_class) {
  for (int i = 0; i < dialog_template.control_count; ++i) {
    const ControlTemplate& c = dialog_template.controls[i];
    if (!c.class_name && stop_at_null_class) break;
    if (CreateWindowEx(c.class_name, c.caption, c.style | STYLE_CHILD, c.ex_style, c.id, c.x, c.y, c.w, c.h, dialog,
                       c.additional_data) == HWND_INVALID) {
      DestroyAllControls(dialog);
      return false;
    }
  }
  return true;
}

HWND CreateMainWindowIndirectParam(const DialogTemplate* dialog, HWND owner, WNDPROC proc, LPARAM param) {
  if (!template_is_sound(dialog)) return HWND_INVALID;
  MainWindowCreateInfo info =
      creation_info(*dialog, dialog_host(owner), proc ? proc : __gui_def_proc[0], dialog->style & ~STYLE_VISIBLE);
  HWND window = CreateMainWindow(&info);
  if (window == HWND_INVALID) return HWND_INVALID;
  if (!CreateTemplateControls(window, *dialog, false)) {
    DestroyMainWindowIndirect(window);
    return HWND_INVALID;
  }
  start_dialog(window, param);
  return window;
}

int DialogBoxIndirectParam(const DialogTemplate* dialog, HWND owner, WNDPROC proc, LPARAM param) {
  ModalRun run;
  if (!template_is_sound(dialog)) return -1;
  HWND host = dialog_host(owner);
  DialogCreateInfo create{creation_info(*dialog, host, proc, (dialog->style & ~STYLE_VISIBLE) | STYLE_NO_RESIZE_BORDER),
                          dialog};
  HWND window = HWND_INVALID;
  {
    PendingDialog pending(&create);
    window = CreateMainWindow(&create.info);
  }
  if (window == HWND_INVALID) return -1;
  SetWindowAdditionalData2(window, reinterpret_cast<LPARAM>(&run));
  run.held_host = hold_host(host);
  start_dialog(window, param);
  bool quit = run_modal_loop(window);
  end_standing_dialog(window, run.result, quit);
  if (run.held_host) give_back_held_host(host);
  MainWindowThreadCleanup(window);
  return run.result;
}

int EndDialog(HWND dialog, int result) {
  ModalRun* run = modal_run(dialog);
  if (!run) return 0;
  run->result = result;
  const bool held_host = run->held_host;
  HWND host = GetHosting(dialog);
  HWND active = GetActiveWindow();
  DestroyMainWindow(dialog);
  if (!held_host || host == desktop_window() || !(GetWindowExStyle(host) & EXSTYLE_MODAL_DISABLED)) return 1;
  give_back_host(host, active == dialog);
  return 1;
}

int DestroyMainWindowIndirect(HWND main_window) {
  DestroyMainWindow(main_window);
  MainWindowThreadCleanup(main_window);
  return 1;
}
