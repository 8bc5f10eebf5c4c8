/*
 * Runs a modal dialog with three picture buttons and a cancel button, all placed from the
 * "shutdown" layout section. Starting the dialog loads the bitmaps into one shared record and then
 * creates the buttons, which are given pointers into that record, so loading has to come first.
 * Messages go through the common modal handling, then this dialog's own cases, then the base
 * dialog procedure. The cancel button is the one command acted on here: it asks the dialog to
 * close.
 */
#include "system/shutdown_dialog.h"

#include <cstdio>

#include "core/device/outputs.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"

namespace {

constexpr char kShutdownSection[] = "shutdown";
constexpr int kShutdownVisit = 108;
constexpr int kCancelId = 2;
constexpr DWORD kPictureStyle = 0x4800007A;
constexpr DWORD kCancelStyle = 0x48008000;
constexpr int kCancelFromBottom = 40;

// The hover background and the three faces; the buttons point at them.
struct ShutdownPictures {
  Bitmap hover, lock, power, restart;
};
// Kept at file scope because the buttons get addresses inside it and outlive the function that
// creates them.
ShutdownPictures shutdown_pictures;

void load_shutdown_pictures() {
  // Starts from empty bitmaps so that nothing from an earlier opening remains in a field.
  shutdown_pictures = ShutdownPictures{};
  GetLayoutBitmap(kShutdownSection, "bg_hover_bmp", &shutdown_pictures.hover);
  GetLayoutBitmap(kShutdownSection, "lockscr_bmp", &shutdown_pictures.lock);
  GetLayoutBitmap(kShutdownSection, "shutdown_bmp", &shutdown_pictures.power);
  GetLayoutBitmap(kShutdownSection, "restart_bmp", &shutdown_pictures.restart);
}

// Without a layout item or a window the button is simply left out. The face is set alone first, so
// the button still has its picture if the hover background can't be used.
void create_picture_button(HWND dialog, const char* key, int id, Bitmap* face) {
  const ControlLayout* item = layout_item(kShutdownSection, key);
  if (!item) return;
  const HWND button = CreateWindowEx("button", item->caption ? item->caption : "", kPictureStyle, 0, id, item->x,
                                     item->y, item->w, item->h, dialog, reinterpret_cast<LPARAM>(face));
  if (button == HWND_INVALID) return;
  SetWindowSkinBitmaps(button, face, nullptr, 1);
  // The hover picture must cover the face in both directions. A 100 by 60 hover under a 100 by 80
  // face fails on height, and the button keeps its single picture.
  if (shutdown_pictures.hover.width < face->width || shutdown_pictures.hover.height < face->height) {
    std::fputs("Error: Background bitmap cannot smaller than forceground bitmap!\n", stderr);
    return;
  }
  SetWindowSkinBitmaps(button, face, &shutdown_pictures.hover, 2);
}

void start_shutdown(HWND dialog) {
  load_shutdown_pictures();
  create_picture_button(dialog, "lock", SHUTDOWN_LOCK_ID, &shutdown_pictures.lock);
  create_picture_button(dialog, "shutdown", SHUTDOWN_POWER_ID, &shutdown_pictures.power);
  create_picture_button(dialog, "reboot", SHUTDOWN_REBOOT_ID, &shutdown_pictures.restart);
  const ControlLayout* item = layout_item(kShutdownSection, "cancel");
  Rect client{};
  if (!item || !GetClientRect(dialog, &client)) return;
  // The layout gives x, width and height, but y is counted from the bottom: a client area 300 high
  // puts the button at 260.
  const HWND cancel = CreateWindowEx("button", item->caption ? item->caption : "", kCancelStyle, 0, kCancelId, item->x,
                                     client.bottom - kCancelFromBottom, item->w, item->h, dialog, 0);
  if (cancel != HWND_INVALID) SetFocusChild(cancel);
}

LRESULT shutdown_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START: start_shutdown(dialog); break;
    case MSG_ITEM_COMMAND:
      // The low word of wParam is the control id. Other ids fall through to BaseDialogProc.
      if ((wParam & 0xFFFF) == kCancelId) {
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      }
      break;
    case MSG_ERASE_BACKGROUND:
      erase_shutdownhint_background(reinterpret_cast<const Rect*>(lParam), dialog, static_cast<HDC>(wParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

int open_shutdown(HWND host) {
  DialogTemplate dialog = centred_dialog_template(kShutdownSection, "win_shutdown");
  // Counted before the dialog runs, since the next call returns once the dialog has ended.
  count_page_visit(main_output, kShutdownVisit);
  return static_cast<int>(DialogBoxIndirectParam(&dialog, host, shutdown_proc, 0));
}
