/*
 * Lets the user tick channels of the selected side-bar event and starts event playback with them.
 * The start message builds the channel grid and then enables the buttons the event and the user's
 * rights allow; OK turns the ticks into a channel list, hands it to the search state and starts
 * playback. The dialog closes only when playback has started, so after a failure the user can
 * choose again.
 */
#include "playback/selectchan_dialog.h"

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/pages/channel_grid.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/result_slots.h"
#include "core/pages/search_fields.h"
#include "playback/playback_common.h"
#include "playback/playback_start.h"
#include "playback/sidebar_pages.h"

namespace {

constexpr char kSelectchanSection[] = "selectchan";
constexpr DWORD kGridStyle = 0x4c000003;
constexpr int kGridPerRow = 8;

// Set when the grid is created and read by the background painter, which ends the frame 8 below
// it. It has to be set before the frame is drawn.
int grid_bottom = 0;

bool sidebar_event_search() { return output_search_state(main_output).kind == SEARCH_KIND_SIDEBAR_EVENT; }

// Channels count from 1, analog ones first. With 16 analog channels, channel 3 maps to
// GRID_ANALOG_ID + 2 and channel 17 to GRID_IP_ID.
int button_id(int channel) {
  const int analog = device_caps.analog_channels;
  return channel <= analog ? GRID_ANALOG_ID + channel - 1 : GRID_IP_ID + channel - 1 - analog;
}

void enable_selectchan_item(HWND dialog, int id) { SendDlgItemMessage(dialog, id, MSG_SET_ENABLED, 1, 0); }

void enable_event_channels(HWND dialog) {
  if (!sidebar_event_search()) return;
  // The slot's selected value is an index into the whole result, not a row on the shown page.
  const event_record event = read_sidebar_event(result_slot_at(kSidebarEventSlot).selected);
  for (int channel = 1; channel <= MAX_CHANNEL_LIST; ++channel) {
    // Bit 0 of the mask stands for channel 1. A channel needs both its bit in the event and the
    // local playback right; otherwise its button is left as the grid created it.
    if (!((event.channel_mask >> (channel - 1)) & 1) || !user_has_right(RIGHT_LOCAL_PLAYBACK, channel)) continue;
    enable_selectchan_item(dialog, button_id(channel));
    enable_selectchan_item(dialog, channel <= 16 ? GRID_ALL_ANALOG_ID : GRID_ALL_IP_ID);
  }
}

void create_selectchan_controls(HWND dialog) {
  const channel_grid_desc grid{kSelectchanSection, "all_ipc",  dialog, "all_analog",
                               "camera",           kGridStyle, 0,      RIGHT_LOCAL_PLAYBACK,
                               kGridPerRow,        0,          0};
  grid_bottom = create_channel_grid(&grid);
  create_bottom_button(dialog, kSelectchanSection, "ok", SELECTCHAN_OK_ID, kButtonStyle, kBottomButtonExStyle);
  if (valid_window(create_bottom_button(dialog, kSelectchanSection, "cancel", PAGE_ID_CANCEL, kButtonStyle,
                                        kBottomButtonExStyle)))
    SetFocusChild(GetDlgItem(dialog, PAGE_ID_CANCEL));
}

void init_selectchan(HWND dialog) {
  if (valid_window(get_output_playback_window(main_output))) output_copy(output_idle_lock_enabled, main_output) = 0;
  create_selectchan_controls(dialog);
  enable_event_channels(dialog);
}

void on_selectchan_ok(int output, HWND dialog) {
  int32_t previous[MAX_CHANNEL_LIST] = {};
  // Kept so that a failed playback start can put the earlier channels back.
  const int previous_count = get_playback_channels(previous, output);
  const uint64_t mask = get_channel_grid_mask(dialog, 0);
  int32_t chosen[MAX_CHANNEL_LIST] = {};
  int count = 0;
  // Turns mask bits into ascending channel numbers: mask 0x5 gives channels 1 and 3 and a count of
  // 2.
  for (int bit = 0; bit < MAX_CHANNEL_LIST; ++bit)
    if ((mask >> bit) & 1) chosen[count++] = bit + 1;
  if (!sidebar_event_search()) return;
  set_search_channels(chosen, count, output);
  // An error ends the attempt only if show_search_error answers nonzero or the output has timed
  // out meanwhile; otherwise playback is still tried.
  if (const int r = mark_search_done(output);
      r != 0 && (show_search_error(dialog, r) != 0 || get_output_view_mode(output) == VIEW_MODE_IDLE_TIMED_OUT)) {
    return;
  }
  if (const int r = search_and_start_playback(output, PLAY_KIND_EVENT); r != 0) {
    set_search_channels(previous, previous_count, output);
    show_playback_error(dialog, r, output);
    return;
  }
  // The dialog is closed before the playback view is brought up on the same output.
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  show_event_playback(output);
}

void selectchan_command(HWND dialog, WPARAM command) {
  const int id = static_cast<int>(command & 0xFFFF), code = static_cast<int>(command >> 16);
  if (id == PAGE_ID_CANCEL) {
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == GRID_ALL_ANALOG_ID || id == GRID_ALL_IP_ID) {
    // The whole command is passed on, not just the id, so the grid code also gets the notification
    // in the high word.
    channel_grid_set_all(static_cast<uint32_t>(command), dialog, 0);
  } else if (id >= GRID_ANALOG_ID && id < GRID_IP_ID + 32) {
    // Single channel buttons react to plain clicks (code 0), and only during a side-bar event
    // search.
    if (code == 0 && sidebar_event_search()) channel_grid_on_click(0, dialog, id);
  } else if (id == SELECTCHAN_OK_ID) {
    on_selectchan_ok(main_output, dialog);
  }
}

void erase_selectchan_background(HWND dialog, HDC given, const Rect* update) {
  EraseDC erase(dialog, given, update);
  const HDC dc = erase.get();
  Rect client{};
  if (!dc || !GetClientRect(dialog, &client)) return;
  // The body is filled down to the button band, the frame is drawn over that fill, and the band is
  // painted last in its own colour. Another order would cover the frame.
  const int w = client.right - client.left, h = client.bottom - client.top;
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, w, h - DIALOG_BAND_HEIGHT);
  if (const ControlLayout* item = layout_item(kSelectchanSection, "chkbox_rect")) {
    Rect frame{item->x, item->y, item->x + item->w, grid_bottom + 8};
    DrawSkinFrame(GetWindowElementColorEx(dialog, WE_bkc_control_normal), &frame, dc, 0, 0x90011, TRUE);
  }
  SetBrushColor(dc, RGB2Pixel(dc, 28, 26, 27));
  FillBox(dc, 0, h - DIALOG_BAND_HEIGHT, w, DIALOG_BAND_HEIGHT);
}

}  // namespace

int open_selectchan(HWND window) {
  DialogTemplate dialog = centred_dialog_template(kSelectchanSection, "win_selectchan");
  count_page_visit(main_output, SELECTCHAN_PAGE_VISIT);
  return static_cast<int>(DialogBoxIndirectParam(&dialog, window, selectchan_proc, 0));
}

LRESULT selectchan_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: init_selectchan(dialog); break;
    case MSG_ITEM_COMMAND: selectchan_command(dialog, wParam); return 0;
    case MSG_CLOSE_REQUEST: EndDialog(dialog, 0); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_selectchan_background(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}
