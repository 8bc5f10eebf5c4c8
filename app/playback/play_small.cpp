/*
 * Runs a small modal player: a video area centred on the screen with a progress bar under it.
 * open_play_small sizes the dialog from the video size and the layout, and play_small_proc then
 * serves main_output until the close request. The open window is kept per output in small_windows,
 * from dialog start to close. play_small_video_position places the video on the screen on its own,
 * so its arithmetic and that of open_play_small have to agree.
 */
#include "playback/play_small.h"

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/settings_getters.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_visits.h"
#include "playback/playback_commands.h"
#include "playback/time_bar.h"

namespace {

constexpr char kPlaySmallSection[] = "play_small";
constexpr int kPageVisit = 111;
// Extra height counted both in the dialog and in the video position. Changing it in one place
// alone would shift the picture within the frame.
constexpr int kButtonBand = 40;
constexpr int kVideoOffset = 30;
constexpr int kOutputs = 4;
// The play mode in which no small playback may start.
constexpr int kPlayModeRefused = 13;

HWND small_windows[kOutputs] = {HWND_INVALID, HWND_INVALID, HWND_INVALID, HWND_INVALID};

// Gives a reference, so callers read and write through it. Output numbers outside 0 to 3 share one
// spare slot, which keeps them from indexing past the array.
HWND& slot_of(int output) {
  static HWND other = HWND_INVALID;
  return output >= 0 && output < kOutputs ? small_windows[output] : other;
}

struct VideoSize {
  int w = 0, h = 0;
};

VideoSize video_size(int output) {
  VideoSize size;
  // The height is passed first and the width last.
  get_play_small_size(&size.h, output, &size.w);
  return size;
}

int screen_w() { return ScreenSurface ? ScreenSurface->width : 0; }
int screen_h() { return ScreenSurface ? ScreenSurface->height : 0; }

void create_trackbar(HWND dialog) {
  const ControlLayout* bar = layout_item(kPlaySmallSection, "trkbar");
  if (!bar) return;
  Rect client{};
  GetClientRect(dialog, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  // The bar ends 10 pixels above the bottom and keeps the same margin on both sides. In a client
  // of 400 by 300 with a bar x of 20 and height 16, it sits at y 274 and is 360 wide.
  const HWND track = CreateWindowEx("trackbar", "", 0x48000101, 0x20, PLAY_SMALL_TRACKBAR_ID, bar->x, h - bar->h - 10,
                                    w - 2 * bar->x, bar->h, dialog, 0);
  if (track == HWND_INVALID) return;
  SendMessage(track, MSG_TB_SET_RANGE, 0, 100);
  SendMessage(track, MSG_TB_SET_POS, 0, 0);
}

void play_small_start(HWND dialog, int output) {
  ResetPreviewArea(dialog, 1);
  slot_of(output) = dialog;
  create_trackbar(dialog);
  if (output >= 0 && output <= 3) playback_table(output).progress_position = 0;
}

void paint(HWND dialog, int output) {
  const HDC dc = BeginPaint(dialog);
  const Point at = play_small_video_position(output);
  const VideoSize size = video_size(output);
  // The left edge and the width are rounded down to multiples of 8, so x 445 becomes 440 and width
  // 357 becomes 352. This happens before ScreenToClient, so it is the screen position that is
  // aligned, not the one inside the dialog.
  int x = at.x & ~7, y = at.y;
  const int w = size.w & ~7;
  ScreenToClient(dialog, &x, &y);
  PaintPreviewArea(x, y, w, size.h, dc);
  // With this output option an open message box may lie over the video, so the active window is
  // invalidated to be drawn again after the area was painted.
  if ((device_caps.output_option & 0x8) && MsgBoxState) {
    const auto active = static_cast<HWND>(SendMessage(__gui_hwnd_desktop, MSG_DESK_GET_ACTIVE_WINDOW, 0, 0));
    InvalidateRect(active, nullptr, TRUE);
  }
  EndPaint(dialog, dc);
}

void erase(HWND dialog, HDC given, const Rect* update) {
  EraseDC dc(dialog, given, update);
  Rect client{};
  if (!dc.get() || !GetClientRect(dialog, &client)) return;
  SetBrushColor(dc.get(), SystemInfo.background_pixel);
  FillBox(dc.get(), 0, 0, client.right - client.left, client.bottom - client.top);
}

LRESULT play_small_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  const int o = main_output;
  switch (message) {
    case MSG_DIALOG_START: play_small_start(dialog, o); break;
    case MSG_DRAW_CLIENT: paint(dialog, o); break;
    case MSG_ERASE_BACKGROUND: erase(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam)); return 0;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == PLAY_SMALL_TRACKBAR_ID) on_time_bar_notify(wParam, o, dialog);
      break;
    case MSG_APP_TIMEBAR_CURSOR:
      // The output comes from the message here, unlike in the other cases, which use main_output.
      set_time_bar_cursor(static_cast<int64_t>(lParam), static_cast<int>(wParam), dialog);
      break;
    case MSG_KEY_PRESSED:
      // Keys other than Escape stop here, and Escape goes on to BaseDialogProc.
      if (wParam != KEY_CODE_ESCAPE) return 0;
      break;
    case MSG_CLOSE_REQUEST:
      // The slot is emptied and the preview area released before the dialog ends, so
      // get_play_small_window no longer returns a closing window.
      slot_of(o) = HWND_INVALID;
      ResetPreviewArea(HWND_INVALID, 0);
      EndDialog(dialog, 0);
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

HWND get_play_small_window(int output) { return slot_of(output); }

Point play_small_video_position(int output) {
  const VideoSize size = video_size(output);
  const ControlLayout* margin = layout_item(kPlaySmallSection, "win_play_small_margin");
  const ControlLayout* bar = layout_item(kPlaySmallSection, "trkbar");
  Point at{(screen_w() - size.w) / 2, (screen_h() - size.h) / 2};
  // Equals the dialog's top edge plus the margin and the offset. With a screen height of 600,
  // margin 20, bar 20 and video 300, the dialog is 400 high and starts at 100, and the video
  // starts at 20 + 100 + 30 = 150. Without the layout entries the video is simply centred.
  if (margin && bar) at.y = margin->h + (screen_h() - 2 * margin->h - bar->h - size.h - kButtonBand) / 2 + kVideoOffset;
  return at;
}

int start_play_small(int output) {
  if (get_playback_mode(output) == kPlayModeRefused) return -1;
  playback_pair(output).play_handle = 0;
  return 0;
}

int open_play_small(HWND parent) {
  DialogTemplate dialog{};
  dialog.style = 0x38400000;
  dialog.caption = "";
  const ControlLayout* margin = layout_item(kPlaySmallSection, "win_play_small_margin");
  const ControlLayout* bar = layout_item(kPlaySmallSection, "trkbar");
  // If either layout entry is missing, the dialog still runs, but with zero size and an empty
  // caption.
  if (margin && bar) {
    const VideoSize size = video_size(main_output);
    dialog.caption = margin->caption ? margin->caption : "";
    dialog.w = size.w + 2 * margin->w;
    dialog.h = bar->h + 2 * margin->h + size.h + kButtonBand;
    dialog.x = (screen_w() - dialog.w) / 2;
    dialog.y = (screen_h() - dialog.h) / 2;
  }
  count_page_visit(main_output, kPageVisit);
  DialogBoxIndirectParam(&dialog, parent, play_small_proc, 0);
  return 0;
}
