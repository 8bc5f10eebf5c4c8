/*
 * Builds the right-click menus of the main and auxiliary outputs from static tables that tie a
 * layout key to a command id, two pictures and a caption. load_right_menu_resources has to fill
 * the tables before a menu is built, because the menu items are given pointers to the captions and
 * pictures held there. The builders put submenus together first, hang them under the top items and
 * leave out what the device's capability bits do not offer. The remaining functions relabel the
 * auto-switch item and carry out the two ways of adding a camera, with their checks of rights.
 */
#include "core/live/right_menus.h"

#include <string>

#include "camera/ipc_cameras.h"
#include "core/device/device.h"
#include "core/device/ip_channels.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/live/live_view.h"
#include "core/pages/caption_format.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/message_boxes.h"

namespace {

constexpr const char* kRightMenuSection = "rightmenu";
constexpr DWORD kPictureItem = MENU_TYPE_BITMAP_TEXT;
// The top menus' header: a picture-type title with an empty caption, disabled.
constexpr DWORD kTopHeaderType = MENU_TYPE_BITMAP;
// Disabled, so the empty header cannot be chosen as if it were a command.
constexpr DWORD kTopHeaderState = MENU_STATE_DISABLED;

// The names and the id are fixed in the tables below. The caption and the two bitmaps stay empty
// until load_right_menu looks them up under those names.
struct right_menu_entry {
  const char* key;
  int id;
  const char* picture;
  const char* selected;
  std::string caption;
  Bitmap normal{};
  Bitmap hilite{};
};

// These values index rows, so their order must match the table's line for line; an entry added to
// one needs its counterpart at the same place in the other.
enum Row {
  kMainMenu,
  kSingle,
  kMulti,
  kPrev,
  kNext,
  kStartTurn,
  kRecord,
  kAddCamera,
  kPlayAllDay,
  kOutputMode,
  kOtherOutput,
  kStopTurn,
  kRowCount
};

// The startturn and stopturn rows share one command id: they are two faces of a single menu item,
// which only ever shows one of them.
right_menu_entry rows[kRowCount] = {
    {"mainmenu", RMENU_MAINMENU, "menu_mainmenu_bmp", "menu_mainmenu_sel_bmp", {}},
    {"single", RMENU_SINGLE, "menu_singlepic_bmp", "menu_singlepic_sel_bmp", {}},
    {"multi", RMENU_MULTI, "menu_multipic_bmp", "menu_multipic_sel_bmp", {}},
    {"prevscreen", RMENU_PREV_SCREEN, "menu_prevscr_bmp", "menu_prevscr_sel_bmp", {}},
    {"nextscreen", RMENU_NEXT_SCREEN, "menu_nextscr_bmp", "menu_nextscr_sel_bmp", {}},
    {"startturn", RMENU_AUTO_SWITCH, "menu_startcruise_bmp", "menu_startcruise_sel_bmp", {}},
    {"startrecord", RMENU_START_RECORD, "menu_startrecord_bmp", "menu_startrecord_sel_bmp", {}},
    {"addipc", RMENU_ADD_CAMERA, "menu_addipc_bmp", "menu_addipc_sel_bmp", {}},
    {"playallday", RMENU_PLAY_ALL_DAY, "menu_playallday_bmp", "menu_playallday_sel_bmp", {}},
    {"outputmode", RMENU_OUTPUT_MODE, "menu_outputmode_bmp", "menu_outputmode_sel_bmp", {}},
    {"viceout", RMENU_OTHER_OUTPUT, "menu_auxvout_bmp", "menu_auxvout_sel_bmp", {}},
    {"stopturn", RMENU_AUTO_SWITCH, "menu_stopcruise_bmp", "menu_stopcruise_sel_bmp", {}},
};

struct split_entry {
  right_menu_entry item;
  // Tested against device_caps.preview_layouts. A value of 0x44, for example, has the bits 0x4 and
  // 0x40 and so offers the layouts of 4 and 9 windows.
  uint32_t bit;
  bool large;  // offered only off output 1 and with the large-layout display bit
};
split_entry splits[] = {
    {{"mode_screen4", 12320, "submenu_4div_bmp", "submenu_4div_sel_bmp", {}}, 0x4, false},
    {{"mode_screen6", 12321, "submenu_6div_bmp", "submenu_6div_sel_bmp", {}}, 0x8, false},
    {{"mode_screen8", 12322, "submenu_8div_bmp", "submenu_8div_sel_bmp", {}}, 0x20, false},
    {{"mode_screen9", 12323, "submenu_9div_bmp", "submenu_9div_sel_bmp", {}}, 0x40, false},
    {{"mode_screen16", 12324, "submenu_16div_bmp", "submenu_16div_sel_bmp", {}}, 0x400, false},
    {{"mode_screen25", 12325, "submenu_25div_bmp", "submenu_25div_sel_bmp", {}}, 0x800, true},
    {{"mode_screen32", 12326, "submenu_32div_bmp", "submenu_32div_sel_bmp", {}}, 0x1000, true},
    {{"mode_screen36", 12327, "submenu_36div_bmp", "submenu_36div_sel_bmp", {}}, 0x2000, true},
};

right_menu_entry record_items[] = {
    {"startrec_time", RMENU_RECORD_TIMING, "menu_startrec_time_bmp", "menu_startrec_time_sel_bmp", {}},
    {"startrec_motion", RMENU_RECORD_MOTION, "menu_startrec_motion_bmp", "menu_startrec_motion_sel_bmp", {}},
};
right_menu_entry add_camera_items[] = {
    {"addipc_auto", RMENU_ADD_CAMERA_AUTO, "menu_addipc_auto_bmp", "menu_addipc_auto_sel_bmp", {}},
    {"addipc_manual", RMENU_ADD_CAMERA_MANUAL, "menu_addipc_manual_bmp", "menu_addipc_manual_sel_bmp", {}},
};
// Replaces the caption of the other-output item in the auxiliary menu, where the other output is
// the main one. The pictures are those of the ordinary row.
std::string main_output_caption;

constexpr uint32_t kNetworkAddCameraMenu = 0x8;
constexpr uint32_t kLiveOutputMode = 0x100;
constexpr uint32_t kDisplayLargeLayouts = 0x1;

// A missing text becomes an empty string, so the callers can use the result without a null check.
std::string right_menu_caption(const char* key) {
  const char* text = layout_caption(kRightMenuSection, key);
  return text ? text : "";
}

// The menu pictures live in the layout's popup-menu section.
void load_picture(const char* key, Bitmap* out) {
  *out = Bitmap{};
  // The right menu's own section is tried only when the popup-menu section lacks the picture.
  if (!GetLayoutBitmap("popupmenu", key, out)) GetLayoutBitmap(kRightMenuSection, key, out);
}

void load_right_menu(right_menu_entry& e) {
  e.caption = right_menu_caption(e.key);
  load_picture(e.picture, &e.normal);
  load_picture(e.selected, &e.hilite);
}

// The result holds bare pointers into the entry and the caption, so both must outlive its use.
// That is why the caption comes in by reference from the tables: a temporary string would leave
// type_data dangling.
MenuItemInfo picture_info(right_menu_entry& e, int id, HMENU submenu, const std::string& caption) {
  MenuItemInfo info{};
  info.type = kPictureItem;
  info.id = id;
  info.submenu = submenu;
  info.picture = &e.normal;
  info.checked_picture = &e.hilite;
  info.type_data = const_cast<char*>(caption.c_str());
  return info;
}

// A submenu of 0 makes a plain command item; otherwise the item opens the given submenu.
void append(HMENU menu, int position, right_menu_entry& e, HMENU submenu = 0) {
  const MenuItemInfo info = picture_info(e, e.id, submenu, e.caption);
  InsertMenuItem(menu, position, MENU_BY_POSITION, &info);
}

HMENU top_menu() {
  MenuItemInfo header{};
  header.type = kTopHeaderType;
  header.state = kTopHeaderState;
  header.type_data = const_cast<char*>("");
  return CreatePopupMenu(&header);
}

// Needs at least one item, because the first lends its picture and caption to the header that the
// popup is created with. Callers must use the handle StripPopupHead returns, not the one created
// here.
HMENU list_of(std::initializer_list<right_menu_entry*> items) {
  MenuItemInfo header = picture_info(*items.begin()[0], 0, 0, items.begin()[0]->caption);
  HMENU menu = CreatePopupMenu(&header);
  int position = 0;
  for (right_menu_entry* e : items) append(menu, position++, *e);
  return StripPopupHead(menu);
}

}  // namespace

// Reads captions as well as pictures, so running it again brings the tables up to date with the
// layout's present texts. Menus already built are not touched.
void load_right_menu_resources() {
  for (right_menu_entry& e : rows) load_right_menu(e);
  for (split_entry& s : splits) load_right_menu(s.item);
  for (right_menu_entry& e : record_items) load_right_menu(e);
  for (right_menu_entry& e : add_camera_items) load_right_menu(e);
  main_output_caption = right_menu_caption("mainout");
}

// Only clears the records; it frees no picture memory and keeps the captions. Menus built before
// the next load get empty pictures.
void forget_right_menu_pictures() {
  auto forget = [](right_menu_entry& e) { e.normal = e.hilite = Bitmap{}; };
  for (right_menu_entry& e : rows) forget(e);
  for (split_entry& s : splits) forget(s.item);
  for (right_menu_entry& e : record_items) forget(e);
  for (right_menu_entry& e : add_camera_items) forget(e);
}

// Lists the analog channels only, and the output passed in makes no difference to the result.
HMENU build_channel_submenu(int) {
  const std::string format = right_menu_caption("channel_item");
  MenuItemInfo header{};
  header.type = MENU_TYPE_TEXT;
  header.type_data = const_cast<char*>("");
  HMENU menu = CreatePopupMenu(&header);
  for (int i = 0; i < device_caps.analog_channels; ++i) {
    char caption[32];
    // Captions count from 1 and ids from 0: the first channel is shown as 1 and sends
    // RMENU_CHANNEL_FIRST, the fourth is shown as 4 and sends RMENU_CHANNEL_FIRST + 3.
    format_caption(caption, sizeof caption, format.c_str(), "d", i + 1);
    MenuItemInfo info{};
    info.type = MENU_TYPE_TEXT;
    info.id = RMENU_CHANNEL_FIRST + i;
    info.type_data = caption;
    InsertMenuItem(menu, i, MENU_BY_POSITION, &info);
  }
  return StripPopupHead(menu);
}

HMENU build_split_submenu(int output) {
  // The header borrows the first layout's entry even when the device does not offer that layout,
  // since the header is stripped at the end.
  right_menu_entry& first = splits[0].item;
  MenuItemInfo header = picture_info(first, 0, 0, first.caption);
  HMENU menu = CreatePopupMenu(&header);
  const bool large = output != 1 && (device_caps.display_flags & kDisplayLargeLayouts);
  int position = 0;
  for (split_entry& s : splits) {
    // Skipped layouts do not advance the position, so the list has no gaps. With layout bits 0x844
    // on output 1, the layouts of 4 and 9 take positions 0 and 1, and the one of 25 is dropped as
    // a large layout.
    if (!(device_caps.preview_layouts & s.bit) || (s.large && !large)) continue;
    append(menu, position++, s.item);
  }
  return StripPopupHead(menu);
}

HMENU build_record_submenu() { return list_of({&record_items[0], &record_items[1]}); }

HMENU build_add_camera_submenu() { return list_of({&add_camera_items[0], &add_camera_items[1]}); }

// The first nine items have fixed positions 0 to 8. The two optional ones follow from 9, so the
// other-output item stands at 9 or 10 depending on whether the output mode is offered.
HMENU build_main_right_menu() {
  HMENU menu = top_menu();
  append(menu, 0, rows[kMainMenu]);
  append(menu, 1, rows[kSingle], build_channel_submenu(main_output));
  append(menu, 2, rows[kMulti], build_split_submenu(main_output));
  append(menu, 3, rows[kPrev]);
  append(menu, 4, rows[kNext]);
  // The auto-switch item starts as its stop face; choosing it relabels it.
  const MenuItemInfo turn = picture_info(rows[kStopTurn], RMENU_AUTO_SWITCH, 0, rows[kStopTurn].caption);
  InsertMenuItem(menu, 5, MENU_BY_POSITION, &turn);
  append(menu, 6, rows[kRecord], build_record_submenu());
  // With this bit the item opens the choice between automatic and manual adding; without it the
  // item has no submenu and sends its own command id.
  const bool add_menu = device_caps.network_flags & kNetworkAddCameraMenu;
  append(menu, 7, rows[kAddCamera], add_menu ? build_add_camera_submenu() : 0);
  append(menu, 8, rows[kPlayAllDay]);
  int position = 9;
  if (device_caps.live_features & kLiveOutputMode) append(menu, position++, rows[kOutputMode]);
  if (IsDualOutput()) append(menu, position, rows[kOtherOutput]);
  return menu;
}

// A shorter menu than the main one: no main menu, auto-switch, recording or camera adding.
// Positions are counted as items are added.
HMENU build_aux_right_menu() {
  HMENU menu = top_menu();
  int position = 0;
  append(menu, position++, rows[kSingle], build_channel_submenu(aux_output));
  append(menu, position++, rows[kMulti], build_split_submenu(aux_output));
  append(menu, position++, rows[kPrev]);
  append(menu, position++, rows[kNext]);
  append(menu, position++, rows[kPlayAllDay]);
  if (device_caps.live_features & kLiveOutputMode) append(menu, position++, rows[kOutputMode]);
  if (IsDualOutput()) {
    // Sends the same command id as in the main menu, but under the main output's caption.
    const MenuItemInfo info = picture_info(rows[kOtherOutput], RMENU_OTHER_OUTPUT, 0, main_output_caption);
    InsertMenuItem(menu, position, MENU_BY_POSITION, &info);
  }
  return menu;
}

void update_startturn_item() {
  const int output = current_output;
  get_output_session(output);
  preview_config config{};
  get_preview_config(output, &config);
  MenuItemInfo info = picture_info(rows[kStartTurn], RMENU_AUTO_SWITCH, 0, rows[kStartTurn].caption);
  // The mask limits the change to the type and the pictures, so the item keeps its id and its
  // place while its face turns from stop to start.
  info.mask = MENU_INFO_TYPE | MENU_INFO_PICTURES;
  SetMenuItemInfo(get_right_menu(output), RMENU_AUTO_SWITCH, 0, &info);
}

void preview_add_camera_auto(HWND window) {
  // Looked at before the right, so with no channel free the user is told that the limit is
  // reached, whether or not the right is there. This way out leaves PowerKeyDownFlag alone.
  if (find_free_ip_channel(0) == -1) {
    show_hint_box("cameraset", "addmax_hint", window, BOX_INFORMATION);
    return;
  }
  if (user_has_right(RIGHT_LOCAL_CAMERA, -1)) {
    open_ipcadding(window);
    return;
  }
  show_hint_box("commons", "permission", window, BOX_INFORMATION);
  PowerKeyDownFlag = 0;
}

// Unlike the automatic way, this one does not ask for a free channel first; the right alone
// decides whether the camera management page opens.
void preview_add_camera_manual(HWND window) {
  if (user_has_right(RIGHT_LOCAL_CAMERA, -1)) {
    open_ipcmanage(window);
    return;
  }
  show_hint_box("commons", "permission", window, BOX_INFORMATION);
  PowerKeyDownFlag = 0;
}
