/*
 * Runs two modal dialogs and hands their answers back through globals. An opener stores its input,
 * fills a DialogTemplate and waits in DialogBoxIndirectParam; meanwhile the start message creates
 * the controls and the item commands write the result. The copy dialog answers through
 * copychan_result_mask, its opener returning 0 either way, while the new-folder dialog also
 * answers by its end code, where 1 means that newfolder_name was accepted. The globals hold one
 * dialog's state each, so a result has to be read before the same dialog is opened again.
 */
#include "core/pages/copy_and_folder_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/channel_grid.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/drag_window.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_visits.h"

int32_t imagecopy_source_channel = 0;
uint64_t copychan_result_mask = 0;
Rect copychan_last_rect{};
int32_t imagecopy_grid_bottom = -1;
char newfolder_name[NEWFOLDER_NAME_LIMIT + 1] = {};

namespace {

constexpr const char* kCopySection = "imagecopychan";
constexpr const char* kFolderSection = "newfolder";
constexpr DWORD kDialogStyle = 0x38400000;
constexpr DWORD kBottomButtonStyle = 0x48008000;
constexpr DWORD kGridButtonStyle = 0x48000003;
constexpr int kBottomButtonRise = 40;
constexpr int kVisitNewFolder = 42;
constexpr int kNameLabelId = 18528;

// Drag state kept between messages; copy_start resets it so that nothing of an earlier run's drag
// carries over.
DragRecord copy_drag{};

// Only x, width and height come from the layout; the row itself hangs from the client's bottom
// edge, so it follows the dialog's real height. A key without a layout entry gets no button.
void create_bottom_buttons(HWND dialog, const char* section) {
  Rect client{};
  GetClientRect(dialog, &client);
  for (auto [key, id] : {std::pair{"ok", PAGE_ID_OK}, std::pair{"cancel", PAGE_ID_CANCEL}}) {
    const ControlLayout* item = layout_item(section, key);
    if (!item) continue;
    CreateWindowEx("button", item->caption ? item->caption : "", kBottomButtonStyle, 0, id, item->x,
                   client.bottom - kBottomButtonRise, item->w, item->h, dialog, 0);
  }
  if (HWND cancel = GetDlgItem(dialog, PAGE_ID_CANCEL)) SetFocusChild(cancel);
}

// Everything is built in dependency order: the grid before its checks are cleared, the buttons
// before the focus is set. The result is zeroed at once, so a close that never passed OK leaves 0.
void copy_start(HWND dialog) {
  const int output = current_output;
  copychan_result_mask = 0;
  // This slot and the view mode set next belong together; copy_close puts both back.
  output_window_slots.copy_image = dialog;
  set_output_view_mode(output, VIEW_MODE_COPY_IMAGE);
  copy_drag = DragRecord{};
  // The null second field leaves out the IP part. The grid has 4 buttons per row, kind 1 and base
  // 0, and the later grid calls pass the same base 0.
  channel_grid_desc grid{
      kCopySection, nullptr, dialog, "cam_all_analog", "cam_camera", kGridButtonStyle, 0, 0xFFFFFFFFu, 4, 1, 0};
  // Kept for copy_background, which ends its frame just below the last row.
  imagecopy_grid_bottom = create_channel_grid(&grid);
  Rect client{};
  GetClientRect(dialog, &client);
  create_bottom_buttons(dialog, kCopySection);
  channel_grid_set_checks(dialog, 0, 0);
  const int channel = imagecopy_source_channel;
  // The channel being edited cannot be its own target. Channels count from 1, so channel 3 is
  // button 4192 - 1 + 3 = 4194; the range test keeps 0 and channels above the analog ones from
  // reaching some other control.
  if (channel > 0 && channel <= device_caps.analog_channels)
    SendDlgItemMessage(dialog, GRID_ANALOG_ID - 1 + channel, MSG_SET_ENABLED, 0, 0);
  if (HWND cancel = GetDlgItem(dialog, PAGE_ID_CANCEL)) SetFocusChild(cancel);
}

// Returns true when the command answers 0 without the default.
bool copy_command(HWND dialog, WPARAM wParam) {
  // The low word of wParam is the control id, the high word its notification code.
  const int id = static_cast<int>(wParam & 0xFFFF);
  const int code = static_cast<int>(wParam >> 16);
  if (id == PAGE_ID_CANCEL) {
    copychan_result_mask = 0;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    return true;
  }
  if (id == PAGE_ID_OK) {
    // The mask is read from the buttons before the close request goes out, while they still exist.
    copychan_result_mask = get_channel_grid_mask(dialog, 0);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == GRID_ALL_ANALOG_ID || id == GRID_ALL_IP_ID) {
    // The whole wParam is passed on, because the callee checks the notification half itself.
    channel_grid_set_all(static_cast<uint32_t>(wParam), dialog, 0);
  } else if (id >= GRID_ANALOG_ID && id <= GRID_ANALOG_ID + 63 && code == 0) {
    channel_grid_on_click(0, dialog, id);
  }
  return false;
}

// Leaves copychan_result_mask alone: OK and Cancel have written it by now, and for other closes it
// still holds the 0 from copy_start.
void copy_close(HWND dialog) {
  EndDialog(dialog, 0);
  output_window_slots.copy_image = HWND_INVALID;
  set_output_view_mode(current_output, VIEW_MODE_IMAGE_SETTINGS);
}

// EraseDC settles whether the DC was handed in or has to be fetched, and clips to the update
// rectangle. The fill comes first, since it would otherwise cover the frame.
void copy_background(HWND dialog, WPARAM wParam, LPARAM lParam) {
  EraseDC target(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
  const HDC dc = target.get();
  if (!dc) return;
  fill_floating_dialog(dc, dialog);
  // Without its layout entry the channel area has no frame.
  const ControlLayout* area = layout_item(kCopySection, "cam_chkbox_rect");
  if (!area) return;
  // The bottom comes from the grid as created, not from the layout height, because the number of
  // rows depends on the channels shown. A grid ending at 300 gets a frame down to 308.
  const Rect frame{area->x, area->y, area->x + area->w, imagecopy_grid_bottom + 8};
  DrawSkinFrame(GetWindowElementColorEx(dialog, WE_bkc_control_normal), &frame, dc, 0, 0x90011, TRUE);
}

void folder_start(HWND dialog) {
  if (const ControlLayout* item = layout_item(kFolderSection, "name")) {
    // The layout item is shared by label and edit. With a share of 3 tenths and a width of 400 the
    // label takes 120 and the edit the other 280. Multiplying before dividing keeps the precision.
    const int label = label_width_tenths * item->w / 10;
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000105, 0x11, kNameLabelId, item->x, item->y,
                   label, item->h, dialog, 0);
    CreateWindowEx("sledit", "", 0x48000000, 0x90000, NEWFOLDER_NAME_ID, item->x + label, item->y, item->w - label,
                   item->h, dialog, 0);
    // The limit matches the buffer: 32 bytes of text and the terminator fill newfolder_name.
    SendDlgItemMessage(dialog, NEWFOLDER_NAME_ID, MSG_EDIT_SET_LIMIT, NEWFOLDER_NAME_LIMIT, 0);
  }
  create_bottom_buttons(dialog, kFolderSection);
}

// Compares an upper-cased copy, so "con" and "Com1" match as well. The digit must be 1 to 9 and
// the length 4, so COM0 and COM10 are not device names.
bool is_device_name(std::string_view stem) {
  static constexpr std::string_view kNames[] = {"CON", "PRN", "AUX", "NUL"};
  // The cast matters for bytes above 0x7F: toupper is undefined for negative values other than
  // EOF.
  const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
  std::string name(stem.size(), ' ');
  std::transform(stem.begin(), stem.end(), name.begin(), upper);
  if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames)) return true;
  return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) && name[3] >= '1' && name[3] <= '9';
}

// An empty name, or one a backup device cannot hold, is refused with a word
// and the dialog stays open.
void folder_ok(HWND dialog) {
  // Wiped first, so no text of an earlier run is left in the buffer.
  std::memset(newfolder_name, 0, sizeof newfolder_name);
  const HWND name = GetDlgItem(dialog, NEWFOLDER_NAME_ID);
  if (name) GetWindowText(name, newfolder_name, sizeof newfolder_name);
  // Tested apart from the next check, which would refuse an empty name too, so that the user gets
  // the hint asking for a value.
  if (name && newfolder_name[0] == '\0') {
    show_valid_wanted_hint(kFolderSection, "name", dialog);
    SetFocusChild(name);
    return;
  }
  if (name && !folder_name_holdable(newfolder_name, GetWindowFont(name))) {
    show_hint_box(kFolderSection, "badname", dialog, BOX_INFORMATION);
    SetFocusChild(name);
    return;
  }
  EndDialog(dialog, 1);
}

}  // namespace

// Refuses by the cheap whole-text tests first, then character by character, then by device name. A
// null name counts as empty and is refused.
bool folder_name_holdable(const char* name, const LogFont* font) {
  const std::string_view text(name ? name : "");
  // The empty test has to come first, as back() needs at least one character.
  if (text.empty() || text.find("..") != std::string_view::npos || text.back() == '.' || text.back() == ' ')
    return false;
  for (size_t at = 0; at < text.size();) {
    const int length = GetFirstMCharLen(font, text.data() + at, static_cast<int>(text.size() - at));
    const auto c = static_cast<unsigned char>(text[at]);
    // Only single-byte characters are compared. Control codes are caught before strchr, which
    // would otherwise find a zero byte in the terminator of its list.
    if (length <= 1 && (c < 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", c))) return false;
    // Steps at least one byte, so a length of 0 or less cannot stall the loop.
    at += static_cast<size_t>(std::max(length, 1));
  }
  // Only the part before the first dot counts: "nul.txt" is refused for "nul", while "console"
  // passes.
  return !is_device_name(text.substr(0, text.find('.')));
}

// Fills the whole client dark, then lays the menu colour over all but the last DIALOG_BAND_HEIGHT
// rows, which leaves the band showing.
void fill_floating_dialog(HDC dc, HWND dialog) {
  Rect client{};
  GetClientRect(dialog, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  SetBrushColor(dc, screen_pixel(34, 34, 34));
  FillBox(dc, 0, 0, w, h);
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, w, h - DIALOG_BAND_HEIGHT);
}

LRESULT imagecopychan_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      // The focus stays on Cancel.
      copy_start(dialog);
      BaseDialogProc(dialog, message, wParam, lParam);
      return 0;
    case MSG_ITEM_COMMAND:
      if (copy_command(dialog, wParam)) return 0;
      break;
    case MSG_WINDOW_DESTROYING:
      // Taken here because the window still has its rectangle at this point.
      GetWindowRect(dialog, &copychan_last_rect);
      DestroyAllControls(dialog);
      return 0;
    case MSG_CLOSE_REQUEST: copy_close(dialog); return 0;
    case MSG_ERASE_BACKGROUND: copy_background(dialog, wParam, lParam); return 0;
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); break;
    // Messages not handled above are offered to the drag code first and then still reach the base
    // procedure.
    default: drag_by_caption(copy_drag, dialog, message, wParam, lParam, current_output); break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

LRESULT newfolder_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // The shared modal handling sees each message first; when it gives an answer, the switch below
  // is not reached.
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START:
      // The focus stays on Cancel.
      folder_start(dialog);
      BaseDialogProc(dialog, message, wParam, lParam);
      return 0;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == PAGE_ID_CANCEL) {
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      }
      if ((wParam & 0xFFFF) == PAGE_ID_OK) {
        folder_ok(dialog);
        return 0;
      }
      break;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background_band(reinterpret_cast<const Rect*>(lParam), dialog, reinterpret_cast<HDC>(wParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

int open_imagecopychan(int channel, HWND host) {
  // Stored before the dialog runs, because copy_start reads it during the modal call.
  imagecopy_source_channel = channel;
  DialogTemplate dialog{};
  dialog.style = kDialogStyle;
  dialog.caption = "";
  // The layout entry supplies only the caption; position and size are the host's, turned from
  // edges into width and height.
  if (const ControlLayout* item = layout_item(kCopySection, "win_copychan")) {
    dialog.caption = item->caption ? item->caption : "";
    Rect host_rect{};
    GetWindowRect(host, &host_rect);
    dialog.x = host_rect.left;
    dialog.y = host_rect.top;
    dialog.w = host_rect.right - host_rect.left;
    dialog.h = host_rect.bottom - host_rect.top;
  }
  DialogBoxIndirectParam(&dialog, host, imagecopychan_proc, 0);
  return 0;
}

int open_newfolder(HWND host) {
  const DialogTemplate dialog = centred_dialog_template(kFolderSection, "win_newfolder", kDialogStyle, 0x20000000);
  count_page_visit(main_output, kVisitNewFolder);
  const int result = DialogBoxIndirectParam(&dialog, host, newfolder_proc, 0);
  // Only the 1 from folder_ok counts as success; any other end code becomes 0.
  return result == 1 ? 1 : 0;
}
