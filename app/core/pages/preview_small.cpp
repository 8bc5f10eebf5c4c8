/*
 * Runs a modal dialog that marks out a screen area for one camera's live video. open_preview_small
 * stores the channel, counts the visit and blocks in the dialog; preview_small_proc registers the
 * preview area at the start, and each paint passes through paint_box, which places the area and
 * attaches the channel to it. Closing releases the area and the channel box before the dialog
 * ends. The channel and the window handle are shared globals, so two of these dialogs can't be
 * open together.
 */
#include "core/pages/preview_small.h"

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/video_output.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_visits.h"

HWND preview_small_window = HWND_INVALID;

namespace {

// The camera the open dialog shows; one dialog at a time, on the live view's thread.
int preview_small_channel = 0;

constexpr char kPreviewSmallSection[] = "preview_small";
constexpr int kPreviewSmallVisit = 110;
constexpr uint32_t kLiveBoxOption = 0x8;
constexpr int kDesignWidth = 1024, kDesignHeight = 768;

// v scaled by size / design, rounded half up; 0 for a size that is not positive.
int scaled(int v, int size, int design) {
  // At a width of 1920, a design x of 100 gives 100 * 1.875 + 0.5 = 188.
  const double scale = size > 0 ? static_cast<double>(size) / design : 0.0;
  return static_cast<int>(v * scale + 0.5);
}

void paint_box(HWND dialog) {
  const ControlLayout* area = layout_item(kPreviewSmallSection, "previewarea");
  if (!area) return;
  int x = scaled(area->x, screen_width(), kDesignWidth);
  int y = scaled(area->y, screen_height(), kDesignHeight);
  int w = 0, h = 0;
  get_view_box_size(&h, current_output, &w);
  // All four values go in by address, so the fill and the video box below both use what the
  // alignment leaves and cover the same pixels.
  align_video_rect(&x, dialog, &y, &w, &h, 1);
  // The area is registered in screen coordinates, so it is filled on the screen.
  PaintPreviewArea(x, y, w, h, 0);
  show_channel_in_box(preview_small_channel, Rect{x, y, x + w, y + h});
  if ((device_caps.live_features & kLiveBoxOption) && MsgBoxState.load()) {
    if (HWND active = GetActiveWindow()) InvalidateRect(active, nullptr, 1);
  }
}

// Cases that break still reach BaseDialogProc; those that return 0 are finished here.
LRESULT preview_small_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      ResetPreviewArea(dialog, 1);
      preview_small_window = dialog;
      break;
    case MSG_DRAW_CLIENT: {
      const HDC dc = BeginPaint(dialog);
      paint_box(dialog);
      EndPaint(dialog, dc);
      break;
    }
    case MSG_ERASE_BACKGROUND:
      preview_dialog_erase_background(static_cast<HDC>(wParam), dialog, reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_CLOSE_REQUEST:
      // The handle is cleared before EndDialog, so code that tests it no longer finds a dialog
      // that is closing.
      preview_small_window = HWND_INVALID;
      ResetPreviewArea(dialog, 0);
      close_channel_box();
      EndDialog(dialog, 0);
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

int open_preview_small(int channel, HWND parent) {
  // Must be set before the modal call, because painting reads it while that call is still running.
  preview_small_channel = channel;
  const DialogTemplate dialog = placed_dialog_template(kPreviewSmallSection, "win_preview_small", 0x38400000, 0xF00000);
  count_page_visit(main_output, kPreviewSmallVisit);
  const int result = DialogBoxIndirectParam(&dialog, parent, preview_small_proc, 0);
  return result < 0 ? result : 0;
}
