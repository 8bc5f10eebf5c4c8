// The user rights dialog: the local and remote right bits and the channels
// of each channel-bound right, written straight into the user table.
#include <cstring>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "system/control_styles.h"
#include "system/user_table.h"
#include "system/users.h"

// Entry being edited, copied from selected_user_index when the dialog starts; entry() uses it
// unchecked.
int32_t userright_index = 0;
// The right bits as they were at opening or at the last apply. Cancel writes them back, so it does
// not undo an apply.
uint32_t userright_saved_rights = 0;
// Working copy for the camera tab: channel masks collect here while the user moves between kinds,
// and reach the user table only on apply.
UserRecord userright_work_record{};
// Index of the right whose channels the grid shows, 0 to 7 in the order of kCameraKinds;
// store_grid files the grid under it.
int32_t camera_right_kind = 0;
// Lower edge of the channel grid, kept from its creation so that erase_camera can draw the frame
// around it.
int32_t camera_grid_bottom = 0;

namespace {

constexpr char kUserrightSection[] = "userright";
constexpr int kUserrightVisit = 95;
constexpr DWORD kRightBox = 0x49004073;
constexpr int kKeyLeft = 105, kKeyRight = 106;

// Ties a check box to its caption key and to the one bit it controls in the user's rights.
struct RightBox {
  const char* key;
  int id;
  uint32_t bit;
};
const RightBox kLocal[] = {{"locallog", 20528, RIGHT_LOCAL_LOG},
                           {"localparam", 20529, RIGHT_LOCAL_PARAM},
                           {"localcamera", 20530, RIGHT_LOCAL_CAMERA},
                           {"localadvance", 20531, RIGHT_LOCAL_ADVANCE},
                           {"localshutdown", 20532, RIGHT_LOCAL_SHUTDOWN}};
const RightBox kRemote[] = {
    {"remotelog", 20544, RIGHT_REMOTE_LOG},          {"remoteparam", 20545, RIGHT_REMOTE_PARAM},
    {"remotecamera", 20546, RIGHT_REMOTE_CAMERA},    {"remoters232", 20547, RIGHT_REMOTE_RS232},
    {"remoteout", 20548, RIGHT_REMOTE_OUTPUT},       {"remoteaudio", 20549, RIGHT_REMOTE_AUDIO},
    {"remotealarm", 20550, RIGHT_REMOTE_ALARM},      {"remoteadvance", 20551, RIGHT_REMOTE_ADVANCE},
    {"remoteshutdown", 20552, RIGHT_REMOTE_SHUTDOWN}};
// The order must match the eight masks in UserRecord, since the position here is used as the index
// into masks().
const char* const kCameraKinds[8] = {"remoteprevchannel",    "localrecordchannel", "remoterecordchannel",
                                     "localplaychannel",     "remoteplaychannel",  "localptzctrlchannel",
                                     "remoteptzctrlchannel", "localbackupchannel"};
// Positions of the two linked rights in kCameraKinds; they must follow any reordering of that
// list.
constexpr int kLocalPlayback = 3, kLocalBackup = 7;

// What differs between the local and remote tabs, so that one window procedure can serve both.
struct RightsTab {
  const char* ok_key;
  const char* cancel_key;
  const char* apply_key;
  const RightBox* boxes;
  int count;
};
const RightsTab kLocalTab{"local_ok", "local_cancel", "local_apply", kLocal, 5};
const RightsTab kRemoteTab{"remote_ok", "remote_cancel", "remote_apply", kRemote, 9};

// There is no range check here: open_userright lets in only indexes from 1 to USER_COUNT - 1.
UserRecord& entry() { return user_table[userright_index]; }

// The eight masks in kind order.
uint64_t* masks(UserRecord& user) { return &user.remote_preview_channels; }

// Two parents up from a tab page: first the property sheet, then the dialog that owns it.
void close_dialog(HWND tab) { SendMessage(GetParent(GetParent(tab)), MSG_CLOSE_REQUEST, 0, 0); }

void cancel(HWND tab) {
  entry().rights = userright_saved_rights;
  close_dialog(tab);
}

bool rights_tab_common(HWND tab, int message, WPARAM, LPARAM, LRESULT* result) {
  return settings_tab_message(tab, message, result);
}

// ---- Local and remote tabs

void create_rights_tab(HWND tab, const RightsTab& t) {
  create_bottom_button(tab, kUserrightSection, t.ok_key, PAGE_ID_OK, kPushButton);
  create_bottom_button(tab, kUserrightSection, t.cancel_key, DLG_ID_CANCEL, kPushButton);
  for (int i = 0; i < t.count; ++i) {
    const ControlLayout* item = layout_item(kUserrightSection, t.boxes[i].key);
    if (!item) continue;
    // The first and last boxes get extended styles of their own by position, so reordering or
    // extending a list moves these styles to other boxes.
    const DWORD ex = i == 0 ? 0x10001 : i == t.count - 1 ? 0x80010 : 0;
    CreateWindowEx("button", item->caption ? item->caption : "", kRightBox, ex, t.boxes[i].id, item->x, item->y,
                   item->w, item->h, tab, 0);
  }
  create_bottom_button(tab, kUserrightSection, t.apply_key, PAGE_ID_APPLY, kPushButton | STYLE_DISABLED);
  // The ticks come from the table entry itself, so the tab opens with the rights last applied.
  for (int i = 0; i < t.count; ++i)
    SendDlgItemMessage(tab, t.boxes[i].id, MSG_BTN_SET_CHECK, (entry().rights & t.boxes[i].bit) ? 1 : 0, 0);
  SetFocusChild(GetDlgItem(tab, DLG_ID_CANCEL));
}

// Sets or clears just the bits this tab has boxes for, so the other tab's rights survive. With
// rights 0x13 and the box for bit 0x2 unticked, the result is 0x11. The reference points into
// user_table, so each change lands there at once.
void apply_rights(HWND tab, const RightsTab& t) {
  uint32_t& rights = entry().rights;
  for (int i = 0; i < t.count; ++i) {
    if (SendDlgItemMessage(tab, t.boxes[i].id, MSG_BTN_GET_CHECK, 0, 0) == 1)
      rights |= t.boxes[i].bit;
    else
      rights &= ~t.boxes[i].bit;
  }
  get_output_session(current_output);
  // From here on Cancel returns to the rights just applied, and Apply is disabled until the next
  // click.
  userright_saved_rights = rights;
  SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 0, 0);
}

// Shared procedure of the local and remote tabs. A click only enables Apply; the boxes are read
// when Apply or OK runs apply_rights, so until then the table holds the old rights.
LRESULT rights_tab(HWND tab, int message, WPARAM wParam, LPARAM lParam, const RightsTab& t) {
  switch (message) {
    case MSG_PAGE_CREATED: create_rights_tab(tab, t); return 0;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      // The boxes also tell when the focus comes and goes: only a click changes a right.
      const bool clicked = (wParam >> 16) == NOTIFY_BTN_CLICKED;
      for (int i = 0; i < t.count; ++i)
        if (t.boxes[i].id == id && clicked) SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 1, 0);
      if (id == PAGE_ID_APPLY) apply_rights(tab, t);
      if (id == PAGE_ID_OK) {
        apply_rights(tab, t);
        close_dialog(tab);
      }
      if (id == DLG_ID_CANCEL) cancel(tab);
      break;
    }
    case MSG_ERASE_BACKGROUND:
      erase_handleset_tab_background(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: {
      LRESULT result = 0;
      if (rights_tab_common(tab, message, wParam, lParam, &result)) return result;
    }
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

LRESULT local_proc(HWND tab, int m, WPARAM w, LPARAM l) { return rights_tab(tab, m, w, l, kLocalTab); }
LRESULT remote_proc(HWND tab, int m, WPARAM w, LPARAM l) { return rights_tab(tab, m, w, l, kRemoteTab); }

// ---- Camera tab

void store_grid(HWND tab) {
  // Files the grid under the current kind while keeping one rule: a channel with local backup also
  // has local playback.
  const uint64_t grid = get_channel_grid_mask(tab, 0);
  uint64_t* work = masks(userright_work_record);
  if (camera_right_kind == kLocalPlayback) {
    // Channels with backup are added back, so playback cannot be taken from them here. With grid
    // 0x3 and backup 0x4, playback becomes 0x7.
    work[kLocalPlayback] = grid | work[kLocalBackup];
  } else if (camera_right_kind == kLocalBackup) {
    // Granting backup grants playback too, but removing backup leaves playback alone. With grid
    // 0x5 and playback 0x2, playback becomes 0x7 and backup 0x5.
    work[kLocalPlayback] |= grid;
    work[kLocalBackup] = grid;
  } else if (camera_right_kind >= 0 && camera_right_kind < 8) {
    work[camera_right_kind] = grid;
  }
}

void create_camera(HWND tab) {
  create_bottom_button(tab, kUserrightSection, "cam_ok", PAGE_ID_OK, kPushButton);
  create_bottom_button(tab, kUserrightSection, "cam_cancel", DLG_ID_CANCEL, kPushButton);
  if (const ControlLayout* item = layout_item(kUserrightSection, "camright")) {
    const int label_width = item->w * label_width_tenths / 10;
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000105, 0x11, USERRIGHT_KIND + LABEL_ID_OFFSET,
                   item->x, item->y, label_width, item->h, tab, 0);
    CreateWindowEx("combobox", "", 0x4800000B, 0x90000, USERRIGHT_KIND, item->x + label_width, item->y,
                   item->w - label_width, item->h, tab, 0);
  }
  channel_grid_desc grid{
      kUserrightSection, "cam_all_ipc", tab, "cam_all_analog", "cam_camera", 0x48000003, 0, 0, 6, 0, 0};
  camera_grid_bottom = create_channel_grid(&grid);
  create_bottom_button(tab, kUserrightSection, "cam_apply", PAGE_ID_APPLY, kPushButton | STYLE_DISABLED);

  SendDlgItemMessage(tab, USERRIGHT_KIND, MSG_CB_RESET_CONTENT, 0, 0);
  // Each caption is added with its kind as the value, so a missing caption drops one choice
  // without shifting the others against the masks.
  for (int kind = 0; kind < 8; ++kind)
    if (const char* text = layout_caption(kUserrightSection, kCameraKinds[kind]))
      SendDlgItemMessage(tab, USERRIGHT_KIND, MSG_CB_ADD_STRING, static_cast<WPARAM>(kind),
                         reinterpret_cast<LPARAM>(text));
  SendDlgItemMessage(tab, USERRIGHT_KIND, MSG_CB_SET_CUR_VALUE, 0, 0);
  // The kind, the combobox and the grid must start on the same right, or the first store_grid
  // would file the channels under the wrong one.
  camera_right_kind = 0;
  channel_grid_set_mask(tab, entry().remote_preview_channels);
}

void apply_camera(HWND tab) {
  // The grid on screen is not in the working copy yet; it is stored there only on a change of kind
  // or here.
  store_grid(tab);
  // Copies the eight masks and not the whole record: the working copy dates from the opening of
  // the dialog, and its right bits would undo what the other tabs have applied since.
  std::memcpy(masks(entry()), masks(userright_work_record), 8 * sizeof(uint64_t));
  get_output_session(current_output);
  userright_saved_rights = entry().rights;
  SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 0, 0);
}

void erase_camera(HWND tab, HDC given, const Rect* update) {
  erase_handleset_tab_background(tab, given, update);
  const ControlLayout* item = layout_item(kUserrightSection, "cam_chkbox_rect");
  if (!item) return;
  // Without a given device context the function fetches its own and must release it at the end; a
  // given one belongs to the caller.
  const bool owned = given == 0;
  const HDC dc = owned ? GetClientDC(tab) : given;
  if (!dc) return;
  if (update) {
    Rect r = *update;
    IncludeClipRect(dc, &r);
  }
  // The frame ends 8 below the grid, so a grid ending at 300 gives 308. It is drawn after the
  // background, which would otherwise cover it.
  const Rect frame{item->x, item->y, item->x + item->w, camera_grid_bottom + 8};
  DrawSkinFrame(GetWindowElementColorEx(tab, WE_wec_frame_control_normal), &frame, dc, 0, 0x90011, TRUE);
  if (owned) ReleaseDC(dc);
}

LRESULT camera_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: create_camera(tab); return 0;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      const int code = static_cast<int>(wParam >> 16);
      if (id == USERRIGHT_KIND && code == NOTIFY_CB_SEL_CHANGED) {
        // Must run before camera_right_kind changes, or the channels of the old kind would be
        // stored under the new one.
        store_grid(tab);
        camera_right_kind = static_cast<int>(SendDlgItemMessage(tab, USERRIGHT_KIND, MSG_CB_GET_CUR_VALUE, 0, 0));
        // A value outside 0 to 7 shows an empty grid, and store_grid ignores it as well, so the
        // masks are never indexed out of range.
        const bool known = camera_right_kind >= 0 && camera_right_kind < 8;
        channel_grid_set_mask(tab, known ? masks(userright_work_record)[camera_right_kind] : 0);
        SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 1, 0);
      } else if (id == GRID_ALL_ANALOG_ID || id == GRID_ALL_IP_ID) {
        // Gets the whole wParam, notification code included, while Apply is enabled only for a
        // real click.
        channel_grid_set_all(static_cast<uint32_t>(wParam), tab, 0);
        if (code == NOTIFY_BTN_CLICKED) SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 1, 0);
      } else if (id >= GRID_ANALOG_ID && id <= GRID_IP_ID + 31) {
        // Notifications other than clicks stop here, so they neither change the grid nor enable
        // Apply.
        if (code != NOTIFY_BTN_CLICKED) return 0;
        channel_grid_on_click(0, tab, id);
        SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 1, 0);
      } else if (id == PAGE_ID_APPLY) {
        apply_camera(tab);
      } else if (id == PAGE_ID_OK) {
        apply_camera(tab);
        close_dialog(tab);
      } else if (id == DLG_ID_CANCEL) {
        cancel(tab);
      }
      break;
    }
    case MSG_ERASE_BACKGROUND:
      erase_camera(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: {
      LRESULT result = 0;
      if (rights_tab_common(tab, message, wParam, lParam, &result)) return result;
    }
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

// ---- The dialog

void start_userright(HWND dialog) {
  // The index, saved rights and working copy are set before the tabs are added, because the tab
  // procedures read them through entry() and the masks.
  userright_index = selected_user_index;
  userright_saved_rights = entry().rights;
  userright_work_record = entry();
  camera_right_kind = 0;
  const ControlLayout* item = layout_item(kUserrightSection, "tab_userright");
  if (!item) return;
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, item->x, item->y, item->w, item->h, dialog, 0);
  add_layout_tab(sheet, kUserrightSection, "tab_userright_local", local_proc);
  add_layout_tab(sheet, kUserrightSection, "tab_userright_remote", remote_proc);
  add_layout_tab(sheet, kUserrightSection, "tab_userright_camera", camera_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
  // Page 2 is the camera tab, counted in the order of the calls above, so a tab added before it
  // changes this number. It is hidden when has_channel_for_feature finds no channel.
  if (!has_channel_for_feature(0)) SendMessage(sheet, MSG_PS_SHOW_PAGE, 2, 0);
}

LRESULT userright_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // An answer from the shared modal handling ends the message here; an empty one lets the cases
  // below see it.
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START: start_userright(dialog); break;
    case MSG_KEY_PRESSED:
      // The arrow keys switch tabs. When the call does not return 0, the key goes on to
      // BaseDialogProc.
      if (wParam == kKeyLeft && propsheet_prev_tab(dialog, HWND_INVALID, 0) == 0) return 0;
      if (wParam == kKeyRight && propsheet_next_tab(dialog) == 0) return 0;
      break;
    case MSG_ERASE_BACKGROUND: {
      const bool owned = wParam == 0;
      const HDC dc = owned ? GetClientDC(dialog) : static_cast<HDC>(wParam);
      if (!dc) return 0;
      Rect client{};
      GetClientRect(dialog, &client);
      if (lParam) {
        // The update rectangle is converted to client coordinates before clipping, so the fill of
        // the whole client area touches only the part to be redrawn.
        const Rect r = update_rect_in_client(dialog, *reinterpret_cast<const Rect*>(lParam));
        IncludeClipRect(dc, &r);
      }
      SetBrushColor(dc, RGB2Pixel(dc, 34, 34, 34));
      FillBox(dc, 0, 0, client.right, client.bottom);
      if (owned) ReleaseDC(dc);
      return 0;
    }
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

int open_userright(HWND host) {
  // Entry 0, the administrator, is refused along with indexes outside the table, so its rights
  // cannot be edited here; this test is also what keeps entry() within bounds.
  if (get_output_user_index(current_output) != 0 || selected_user_index <= 0 || selected_user_index >= USER_COUNT)
    return show_no_permission(host), 0;
  run_centred_dialog(kUserrightSection, "win_userright", host, userright_proc, SETTINGS_DIALOG_STYLE, kUserrightVisit);
  return 0;
}
