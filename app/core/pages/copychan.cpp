/*
 * Shows a modal grid of channel boxes and leaves the chosen channels in copychan_result.
 * open_copychan stores the source channel and the analog-only choice in globals, which the start
 * callback reads while the dialog is being built. Background erasing is handled here; the other
 * messages go to record_dialog_proc together with the start and command callbacks. The grid's
 * bottom edge, kept at creation, later places the frame.
 */
#include "core/pages/copychan.h"

#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/pages/channel_grid.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "lumgui/skin.h"

int32_t copychan_source_channel = 0;
int32_t copychan_analog_only = 1;
uint64_t copychan_result = 0;
int32_t copychan_grid_bottom = 0;

namespace {

constexpr char kCopyChanSection[] = "copychan";
constexpr int kFrameBelowGrid = 8;
constexpr int kBoxesPerRow = 6;

// Clears the result before anything can close the dialog. Analog only means kind 1 and no IP
// toggle key; otherwise the kind is 2 and the IP toggle is included.
void create_copychan_controls(HWND dialog) {
  copychan_result = 0;
  const bool analog_only = copychan_analog_only != 0;
  const channel_grid_desc grid{kCopyChanSection,
                               analog_only ? nullptr : "cam_all_ipc",
                               dialog,
                               "cam_all_analog",
                               "cam_camera",
                               0x48000003,
                               0,
                               0xFFFFFFFFu,
                               kBoxesPerRow,
                               analog_only ? 1 : 2,
                               0};
  copychan_grid_bottom = create_channel_grid(&grid);
  create_bottom_button(dialog, kCopyChanSection, "ok", PAGE_ID_OK, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(dialog, kCopyChanSection, "cancel", PAGE_ID_CANCEL, 0x48008000, kBottomButtonExStyle);
}

// Clears the boxes, then disables the source channel's own.
void init_copychan_state(HWND dialog) {
  channel_grid_set_checks(dialog, 0, 0);
  const int n = copychan_source_channel;
  if (n > 0) {
    const int analog = device_caps.analog_channels;
    // IP ids start anew at 4224. With 16 analog channels, channel 3 is box 4194 and channel 17 is
    // box 4224.
    const int id = n <= analog ? COPYCHAN_FIRST_BOX_ID - 1 + n : COPYCHAN_IP_BOX_ID - 1 + (n - analog);
    SendMessage(GetDlgItem(dialog, id), MSG_SET_ENABLED, 0, 0);
  }
  if (const HWND cancel = GetDlgItem(dialog, PAGE_ID_CANCEL)) SetFocusChild(cancel);
}

void erase_copychan_background(HWND dialog, HDC dc, const Rect* update) {
  // A DC fetched here is released at the end; one passed in stays with the caller.
  const bool own = dc == 0;
  if (own) dc = GetClientDC(dialog);
  erase_dialog_background(dialog, dc, update);
  Rect frame{};
  if (const ControlLayout* item = layout_item(kCopyChanSection, "cam_chkbox_rect")) {
    // The bottom follows the rows really created, 8 pixels below the last box.
    frame = {item->x, item->y, item->x + item->w, copychan_grid_bottom + kFrameBelowGrid};
  } else if (update) {
    frame = *update;
  }
  if (update) {
    const Rect clip = update_rect_in_client(dialog, *update);
    IncludeClipRect(dc, &clip);
  }
  DrawSkinFrame(GetWindowElementColorEx(dialog, WE_bkc_control_normal), &frame, dc, 0, 0x90011, TRUE);
  if (own) ReleaseDC(dc);
}

void copychan_command(HWND dialog, int id, int code) {
  if (id == PAGE_ID_CANCEL) {
    copychan_result = 0;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == PAGE_ID_OK) {
    // Read while the boxes still exist, ahead of the close request.
    copychan_result = get_channel_grid_mask(dialog, 0);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == COPYCHAN_ALL_ANALOG_ID || id == COPYCHAN_ALL_IP_ID) {
    // Packs id and code back into one notification word, the form channel_grid_set_all takes.
    channel_grid_set_all(static_cast<uint32_t>(code) << 16 | static_cast<uint32_t>(id), dialog, 0);
  } else if (id >= COPYCHAN_FIRST_BOX_ID && id < COPYCHAN_IP_BOX_ID + 32 && code == 0) {
    channel_grid_on_click(0, dialog, id);
  }
}

// The boxes must exist before their state can be set.
void start_copychan(HWND dialog) {
  create_copychan_controls(dialog);
  init_copychan_state(dialog);
}

}  // namespace

LRESULT copychan_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ERASE_BACKGROUND) {
    erase_copychan_background(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  return record_dialog_proc(dialog, message, wParam, lParam, start_copychan, copychan_command);
}

int open_copychan(int source_channel, int analog_only, HWND host) {
  // Both globals must be set before the modal call, which builds the grid from them.
  copychan_source_channel = source_channel;
  copychan_analog_only = analog_only;
  DialogTemplate dialog = centred_dialog_template(kCopyChanSection, "win_copychan");
  DialogBoxIndirectParam(&dialog, host, copychan_proc, 0);
  return 0;
}
