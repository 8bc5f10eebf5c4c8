// The interface settings dialog of the network detection page: the general
// tab's interface rows, filled from the device, with apply, OK and cancel.
// Apply checks the rows and keeps them shown; OK closes.
#include "core/device/outputs.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "network/dialog_items.h"
#include "network/netda_page.h"
#include "network/netset.h"
#include "network/nic_fields.h"

namespace {

// Shows the interface rows in a modal dialog over its host window. On start the dialog resets the
// shared row state, builds the rows and only then loads them for main_output. Each command is
// offered to the rows first, and just those they decline reach the three buttons. Apply hands over
// to the row code and leaves the dialog open, while cancel and OK send the close request.
constexpr char kNetdaNetsetSection[] = "netdanetset";
constexpr int kNetdaNetsetVisit = 106;

void on_netdanetset_start(HWND dialog) {
  reset_nic_state();
  create_nic_rows(dialog, nic_form{kNetdaNetsetSection, false});
  load_nic_form(dialog, main_output);
  // Apply starts disabled because freshly loaded rows hold no edit yet.
  create_bottom_button(dialog, kNetdaNetsetSection, "netda_netset_apply", PAGE_ID_APPLY, kPushButton | STYLE_DISABLED);
  create_bottom_button(dialog, kNetdaNetsetSection, "ok", PAGE_ID_OK, kPushButton);
  create_bottom_button(dialog, kNetdaNetsetSection, "cancel", PAGE_ID_CANCEL, kPushButton);
  focus_field(dialog, PAGE_ID_CANCEL);
}

void netdanetset_command(HWND dialog, int id, int code) {
  if (nic_row_command(dialog, id, code, main_output)) return;
  if (id == PAGE_ID_CANCEL) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  if (id == PAGE_ID_APPLY) apply_nic_rows(dialog);
  if (id == PAGE_ID_OK) {
    disable_apply(dialog);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  }
}

LRESULT netdanetset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // A message answered here ends at once. The switch sees only those left unanswered, and what it
  // doesn't handle goes on to BaseDialogProc.
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DIALOG_START: on_netdanetset_start(dialog); return 0;
    case MSG_ITEM_COMMAND: netdanetset_command(dialog, command_id(wParam), command_code(wParam)); return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

int open_netdanetset(HWND host) {
  return run_centred_dialog(kNetdaNetsetSection, "win_netda_netset", host, netdanetset_proc, SETTINGS_DIALOG_STYLE,
                            kNetdaNetsetVisit);
}
