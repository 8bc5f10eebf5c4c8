// The FTP tab: the upload targets of the main and the secondary server.
// Each server's edits are kept while the user switches between them and
// dropped on apply. The device keeps no FTP settings: every first showing
// starts from a zero record and apply stores nothing.
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/device/outputs.h"
#include "core/pages/address_check.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "network/dialog_items.h"
#include "network/field_buffer.h"
#include "network/netset.h"
#include "network/nic_fields.h"

namespace {

// Edits the upload settings of up to two servers through one set of fields. ftp_current_no names
// the server the fields belong to, and a switch stores them in that server's slot before the other
// slot is shown. Directory choices are also held outside the slots, in ftp_dir_struct,
// ftp_dir_kinds and the custom name arrays, so a kind or name outlives a change of structure that
// hides its row. Apply reads the fields with checks and, if they pass, drops both slots. The state
// is wiped when the tab is created and again when it is destroyed.
constexpr int kServerNo = 20368, kEnable = 20369, kProtocol = 20370, kServer = 20371, kPort = 20372;
constexpr int kUser = 20373, kFtpPasswordId = 20374, kDirStruct = 20375, kFirstDir = 20376, kFirstName = 20377;
// The ids from kProtocol to kSecondName, 20370 to 20379, must stay consecutive, because
// enable_rows walks them as a range.
constexpr int kSecondDir = 20378, kSecondName = 20379;
constexpr int kFtpServerLimit = 64, kFtpUserLimit = 32, kFtpPasswordLimit = 16, kNameLimit = 64, kPortLimit = 5;
constexpr int kFtpPortRange = 0x2000EA, kBadFirstName = 0x300077, kBadSecondName = 0x300078, kBadFtpServer = -21;
// These must equal the values of the custom entries in kFirstKinds and kSecondKinds, as they
// decide when a name field is open.
constexpr int kFirstCustom = 4, kSecondCustom = 3;

struct ftp_record {
  uint8_t enabled;
  uint8_t protocol;  // 1 FTP, 2 SFTP
  uint8_t unused[2];
  char server[64];
  uint32_t port;
  char user[32];
  char password[16];
  uint32_t dir_struct;  // 0 root, 1 one level, 2 two levels
  uint16_t first_kind;
  uint16_t second_kind;
  // Two bytes longer than the 64-character edit limit, so a full name still ends in a zero.
  char first_custom[66];
  char second_custom[66];
};
// 128 bytes up to and including the two kinds, plus 2 * 66 for the custom names, make 260.
static_assert(sizeof(ftp_record) == 260);

struct ftp_slot {
  uint32_t valid;
  ftp_record record;
};

const value_key_item kServers[] = {{"ftp_no_main", 0}, {"ftp_no_sec", 1}};
const value_key_item kProtocols[] = {{"ftp_protocol_ftp", 1}, {"ftp_protocol_sftp", 2}};
const value_key_item kStructures[] = {{"use_rootdir", 0}, {"use_firstdir", 1}, {"use_seconddir", 2}};
const value_key_item kFirstKinds[] = {
    {"firstdir_name1", 1}, {"firstdir_name2", 2}, {"firstdir_name3", 3}, {"firstdir_custom", 4}};
const value_key_item kSecondKinds[] = {{"seconddir_name1", 1}, {"seconddir_name2", 2}, {"seconddir_custom", 3}};

int ftp_current_no = 0;
std::array<ftp_slot, 2> ftp_records{};
// The structure last chosen for each server. on_list_changed needs it to know which name fields
// were open before the list moved.
std::array<uint32_t, 2> ftp_dir_struct{};
std::array<uint32_t, 4> ftp_dir_kinds{};  // first[0], first[1], second[0], second[1]
char ftp_first_custom[2][66] = {};
char ftp_second_custom[2][66] = {};

// The mask keeps the index in range. For server 1 the first-level kind is entry 1 and the
// second-level kind entry 3.
uint32_t& first_kind(int no) { return ftp_dir_kinds[no & 1]; }
uint32_t& second_kind(int no) { return ftp_dir_kinds[2 + (no & 1)]; }

// The slots hold account names and passwords.
void wipe_ftp_state() {
  // This also clears the valid flags, so the next showing starts from a zero record and
  // take_dir_state sets the structure and kinds anew; they need no wiping here.
  sodium_memzero(ftp_records.data(), sizeof ftp_records);
  sodium_memzero(ftp_first_custom, sizeof ftp_first_custom);
  sodium_memzero(ftp_second_custom, sizeof ftp_second_custom);
}

void enable_rows(HWND tab, int first, int last, bool on) {
  for (int id = first; id <= last; ++id) enable_labelled_control(tab, on ? 1 : 0, id);
}

// A level's name field shows its kept custom name for the custom kind and
// is open only then.
void show_level_name(HWND tab, int field, bool custom, const char (&kept)[66]) {
  if (custom)
    show_record_field(tab, field, kept);
  else
    set_field_text(tab, field, "");
  enable_labelled_control(tab, custom ? 1 : 0, field);
}

void show_first_name(HWND tab, uint32_t kind) {
  show_level_name(tab, kFirstName, kind == kFirstCustom, ftp_first_custom[ftp_current_no]);
}

void show_second_name(HWND tab, uint32_t kind) {
  show_level_name(tab, kSecondName, kind == kSecondCustom, ftp_second_custom[ftp_current_no]);
}

// Empties only the controls. The kind in ftp_dir_kinds and the kept custom name stay, ready for
// when the level is opened again.
void empty_level(HWND tab, int list, int name) {
  SendDlgItemMessage(tab, list, MSG_CB_RESET_CONTENT, 0, 0);
  enable_labelled_control(tab, 0, list);
  enable_labelled_control(tab, 0, name);
  set_field_text(tab, name, "");
}

void show_first_level(HWND tab) {
  enable_labelled_control(tab, 1, kFirstDir);
  // Refilled on each showing because empty_level may have removed the entries; the selection can
  // only be set afterwards.
  fill_netset_choices(tab, kFirstDir, kFirstKinds);
  SendDlgItemMessage(tab, kFirstDir, MSG_CB_SET_CUR_VALUE, first_kind(ftp_current_no), 0);
  show_first_name(tab, first_kind(ftp_current_no));
}

void show_dir_rows(HWND tab, uint32_t structure) {
  // An empty selection of -1 arrives as 4294967295 and leaves the rows untouched.
  if (structure > 2) return;
  if (structure == 0) {
    empty_level(tab, kFirstDir, kFirstName);
    empty_level(tab, kSecondDir, kSecondName);
    return;
  }
  show_first_level(tab);
  // One level: the first pair of rows stays open and the second is emptied.
  if (structure == 1) {
    empty_level(tab, kSecondDir, kSecondName);
    return;
  }
  enable_labelled_control(tab, 1, kSecondDir);
  fill_netset_choices(tab, kSecondDir, kSecondKinds);
  SendDlgItemMessage(tab, kSecondDir, MSG_CB_SET_CUR_VALUE, second_kind(ftp_current_no), 0);
  show_second_name(tab, second_kind(ftp_current_no));
}

// The server's directory choices from the record it was first read with.
void take_dir_state(int no, const ftp_record& record) {
  ftp_dir_struct[no] = record.dir_struct;
  std::memset(ftp_first_custom[no], 0, sizeof ftp_first_custom[no]);
  std::memset(ftp_second_custom[no], 0, sizeof ftp_second_custom[no]);
  // A level the structure doesn't use gets kind 1 rather than the record's value, so its list
  // opens on a real entry later. A zero record, with structure 0, thus yields 1 for both levels.
  first_kind(no) = record.dir_struct == 0 ? 1 : record.first_kind;
  second_kind(no) = record.dir_struct == 2 ? record.second_kind : 1;
  // A custom name is taken over only if its level is in use and its kind is custom; otherwise the
  // zeroes set above remain.
  if (record.dir_struct >= 1 && record.first_kind == kFirstCustom)
    std::memcpy(ftp_first_custom[no], record.first_custom, sizeof record.first_custom);
  if (record.dir_struct == 2 && record.second_kind == kSecondCustom)
    std::memcpy(ftp_second_custom[no], record.second_custom, sizeof record.second_custom);
}

void show_ftp_server(HWND tab, int no, int output) {
  if (no < 0 || no > 1) return;
  ftp_slot& slot = ftp_records[no];
  // Only the first showing, or one after apply has dropped the slots, resets the directory state.
  // A return to a kept server skips this and finds its kinds and names as they were left.
  if (!slot.valid) {
    get_output_session(output);
    slot.record = ftp_record{};
    slot.valid = 1;
    take_dir_state(no, slot.record);
  }
  const ftp_record& record = slot.record;
  // Opens all ten rows first; show_dir_rows below then closes the directory rows that the
  // structure doesn't need.
  enable_rows(tab, kProtocol, kSecondName, true);
  SendDlgItemMessage(tab, kProtocol, MSG_CB_SET_CUR_VALUE, record.protocol, 0);
  show_record_field(tab, kServer, record.server);
  set_field_number(tab, kPort, static_cast<long>(record.port));
  show_record_field(tab, kUser, record.user);
  show_record_field(tab, kFtpPasswordId, record.password);
  fill_netset_choices(tab, kDirStruct, kStructures);
  SendDlgItemMessage(tab, kDirStruct, MSG_CB_SET_CUR_VALUE, record.dir_struct, 0);
  show_dir_rows(tab, record.dir_struct);
  SendDlgItemMessage(tab, kEnable, MSG_BTN_SET_CHECK, record.enabled ? 1 : 0, 0);
  // Has to come last, since show_dir_rows opens rows without regard to the enable box.
  if (!record.enabled) enable_rows(tab, kProtocol, kSecondName, false);
}

void create_ftp(HWND tab) {
  create_netset_buttons(tab, "ftp_apply", "ftp_close");
  create_netset_row(tab, "ftp_no", "combobox", kDropList, kServerNo);
  create_netset_row(tab, "ftp_enable", "button", kCheckBox, kEnable);
  create_netset_row(tab, "ftp_protocol", "combobox", kDropList, kProtocol);
  create_netset_row(tab, "ftpserver", "sledit", kEdit | STYLE_DISABLED, kServer);
  create_netset_row(tab, "ftpport", "sledit", kEdit | kDigits | STYLE_DISABLED, kPort);
  create_netset_row(tab, "ftpuser", "sledit", kEdit | STYLE_DISABLED, kUser);
  create_netset_row(tab, "ftppasswd", "sledit", kPassword | STYLE_DISABLED, kFtpPasswordId);
  create_netset_row(tab, "dirstruct", "combobox", kDropList, kDirStruct);
  create_netset_row(tab, "firstdir", "combobox", kDropList, kFirstDir);
  create_netset_row(tab, "fstdir_name", "sledit", kEdit | STYLE_DISABLED, kFirstName);
  create_netset_row(tab, "seconddir", "combobox", kDropList, kSecondDir);
  create_netset_row(tab, "secdir_name", "sledit", kEdit | STYLE_DISABLED, kSecondName);
}

void init_ftp(HWND tab, int output) {
  ftp_current_no = 0;
  // Must precede show_ftp_server, which would otherwise take a slot still marked valid from an
  // earlier opening of the tab.
  wipe_ftp_state();
  create_ftp(tab);
  const int limits[][2] = {{kServer, kFtpServerLimit},          {kPort, kPortLimit},      {kUser, kFtpUserLimit},
                           {kFtpPasswordId, kFtpPasswordLimit}, {kFirstName, kNameLimit}, {kSecondName, kNameLimit}};
  for (const auto& l : limits) limit_field(tab, l[0], l[1]);
  // The count is held between 0 and 2 to fit kServers: a device reporting 5 servers gets both
  // entries, a negative count gets none.
  const int servers = std::min(ftp_server_count(), 2);
  fill_netset_choices(tab, kServerNo, std::span(kServers, static_cast<size_t>(std::max(servers, 0))));
  SendDlgItemMessage(tab, kServerNo, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(ftp_current_no), 0);
  fill_netset_choices(tab, kProtocol, kProtocols);
  show_ftp_server(tab, ftp_current_no, output);
}

// A custom directory name is one path component.
bool is_directory_name(std::string_view name) {
  return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// The shown server's fields into a zero record; the checks of a server in
// use run only for apply.
int ftp_read(HWND tab, ftp_record& record, bool check) {
  // Without check this always returns 0, so whatever is typed can be kept. Kinds and custom names
  // are written to the server's directory state along the way, not only to the record.
  const int no = ftp_current_no;
  record.enabled = box_checked(tab, kEnable) ? 1 : 0;
  const int protocol = combo_value(tab, kProtocol);
  // No selection, -1, is stored as 255, which is neither of the two protocols.
  record.protocol = static_cast<uint8_t>(protocol < 0 ? 255 : protocol);
  const FieldBuffer<kFtpServerLimit> server(tab, kServer);
  server.copy_to(record.server);
  const long port = field_number(tab, kPort);
  // An empty port is kept as 0; the test below uses the signed value, so apply still sees -1 and
  // refuses it.
  record.port = static_cast<uint32_t>(port < 0 ? 0 : port);
  FieldBuffer<kFtpUserLimit>(tab, kUser).copy_to(record.user);
  FieldBuffer<kFtpPasswordLimit>(tab, kFtpPasswordId).copy_to(record.password);
  const int structure = combo_value(tab, kDirStruct);
  record.dir_struct = static_cast<uint32_t>(structure);
  // A disabled server is not checked, so it can be applied with empty or unfinished fields.
  const bool checked = check && record.enabled;
  if (checked && (port < 1 || port > 65535)) return kFtpPortRange;
  if (checked && !is_host_name_or_ipv4(server.text)) return kBadFtpServer;
  // Levels outside the structure are not read, and their kinds and names stay zero in the record.
  if (structure == 1 || structure == 2) {
    first_kind(no) = static_cast<uint32_t>(combo_value(tab, kFirstDir));
    record.first_kind = static_cast<uint16_t>(first_kind(no));
    if (first_kind(no) == kFirstCustom) {
      const FieldBuffer<kNameLimit> name(tab, kFirstName);
      if (checked && !is_directory_name(name.text)) return kBadFirstName;
      // Copied only after the check, so a refused name replaces neither the kept one nor the
      // record's.
      name.copy_to(ftp_first_custom[no]);
      name.copy_to(record.first_custom);
    }
  }
  if (structure == 2) {
    second_kind(no) = static_cast<uint32_t>(combo_value(tab, kSecondDir));
    record.second_kind = static_cast<uint16_t>(second_kind(no));
    if (second_kind(no) == kSecondCustom) {
      const FieldBuffer<kNameLimit> name(tab, kSecondName);
      if (checked && !is_directory_name(name.text)) return kBadSecondName;
      name.copy_to(ftp_second_custom[no]);
      name.copy_to(record.second_custom);
    }
  }
  return 0;
}

// With keep the record goes into the current slot. Without it the slots are dropped only once the
// checks pass, so a refused apply loses no edits of the other server.
int ftp_collect(int output, HWND tab, bool keep) {
  ftp_record record{};
  const int code = ftp_read(tab, record, !keep);
  if (keep) ftp_records[ftp_current_no] = ftp_slot{1, record};
  // The local copy holds the password and is wiped before any return, the failing ones included.
  sodium_memzero(&record, sizeof record);
  if (code || keep) return code;
  get_output_session(output);
  if (ftp_records[ftp_current_no ^ 1].valid) get_output_session(output);
  // Only the slots go. The directory kinds and custom names stay, as the tab still shows the same
  // server and its lists go on using them.
  sodium_memzero(ftp_records.data(), sizeof ftp_records);
  return 0;
}

void show_ftp_error(HWND tab, int code) {
  static const netset_message kMessages[] = {
      {kBadFirstName, "fstdir_name", 0, kFirstName},
      {kBadSecondName, "secdir_name", 0, kSecondName},
      {kBadFtpServer, "ftpserver", 0, kServer},
  };
  // The port has its own hint because the message names the permitted range, 1 to 65535; codes not
  // matched here or in the table end in show_netset_error.
  if (code == kFtpPortRange) {
    show_range_hint("netset", "ftpport", tab, 1, 65535);
    focus_field(tab, kPort);
  } else if (code == 0x300075 || code == 0x300076) {
    show_name_hint("netset", code == 0x300075 ? "fstdir_name" : "secdir_name", tab);
    focus_field(tab, code == 0x300075 ? kFirstName : kSecondName);
  } else if (!show_netset_message(kMessages, code, tab)) {
    show_netset_error(code, tab);
  }
}

void on_server_changed(HWND tab, int output) {
  // The fields still belong to the old server, although the list has moved on. They are stored
  // under ftp_current_no before it changes.
  if (const int code = ftp_collect(output, tab, true)) {
    SendDlgItemMessage(tab, kServerNo, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(ftp_current_no), 0);
    show_ftp_error(tab, code);
    return;
  }
  const int chosen = combo_value(tab, kServerNo);
  // Without a valid choice the old server stays current and its fields stay on screen.
  if (chosen < 0 || chosen > 1) return;
  ftp_current_no = chosen;
  show_ftp_server(tab, chosen, output);
  enable_apply(tab);
}

// Unticking closes all ten rows. Ticking opens those up to the structure list, then just the
// levels in use: structure 1 with kind 2 opens the first list but leaves its name field closed.
void on_enable_clicked(HWND tab) {
  if (!box_checked(tab, kEnable)) {
    enable_rows(tab, kProtocol, kSecondName, false);
  } else {
    enable_rows(tab, kProtocol, kDirStruct, true);
    const int structure = combo_value(tab, kDirStruct);
    if (structure == 1 || structure == 2) {
      enable_labelled_control(tab, 1, kFirstDir);
      enable_labelled_control(tab, first_kind(ftp_current_no) == kFirstCustom ? 1 : 0, kFirstName);
    }
    if (structure == 2) {
      enable_labelled_control(tab, 1, kSecondDir);
      enable_labelled_control(tab, second_kind(ftp_current_no) == kSecondCustom ? 1 : 0, kSecondName);
    }
  }
  enable_apply(tab);
}

// Skipped for other kinds, because the field is blank then and copying it would erase the kept
// name.
void keep_first_name(HWND tab) {
  if (first_kind(ftp_current_no) == kFirstCustom)
    FieldBuffer<kNameLimit>(tab, kFirstName).copy_to(ftp_first_custom[ftp_current_no]);
}

void keep_second_name(HWND tab) {
  if (second_kind(ftp_current_no) == kSecondCustom)
    FieldBuffer<kNameLimit>(tab, kSecondName).copy_to(ftp_second_custom[ftp_current_no]);
}

void on_list_changed(HWND tab, int id, int output) {
  const int no = ftp_current_no;
  switch (id) {
    case kServerNo: on_server_changed(tab, output); return;
    case kProtocol: {
      const int protocol = combo_value(tab, kProtocol);
      // Choosing a protocol overwrites the typed port with the usual one, 21 for FTP or 22 for
      // SFTP.
      set_field_number(tab, kPort, protocol == 1 ? 21 : protocol == 2 ? 22 : -1);
      break;
    }
    case kDirStruct: {
      // The list already holds the new structure, so the old one comes from ftp_dir_struct. Open
      // names are saved before show_dir_rows blanks them: going from 2 to 1 saves both and empties
      // the second level, and going back to 2 restores its kind and name.
      const uint32_t old = ftp_dir_struct[no];
      if (old != 0) keep_first_name(tab);
      if (old == 2) keep_second_name(tab);
      ftp_dir_struct[no] = static_cast<uint32_t>(combo_value(tab, kDirStruct));
      show_dir_rows(tab, ftp_dir_struct[no]);
      break;
    }
    case kFirstDir:
      // Runs while first_kind still holds the old kind. Going from 4 to 2 saves the typed name and
      // blanks the field; choosing 4 again brings it back.
      keep_first_name(tab);
      first_kind(no) = static_cast<uint32_t>(combo_value(tab, kFirstDir));
      show_first_name(tab, first_kind(no));
      break;
    case kSecondDir:
      // The same order as for the first level: save under the old kind, then store the new one and
      // show its name.
      keep_second_name(tab);
      second_kind(no) = static_cast<uint32_t>(combo_value(tab, kSecondDir));
      show_second_name(tab, second_kind(no));
      break;
    default: return;
  }
  enable_apply(tab);
}

void ftp_command(HWND tab, int id, int code) {
  switch (id) {
    case PAGE_ID_APPLY:
      if (const int result = ftp_collect(main_output, tab, false))
        show_ftp_error(tab, result);
      else
        disable_apply(tab);
      break;
    case PAGE_ID_CLOSE: close_netset_menu(); break;
    case kEnable: on_enable_clicked(tab); break;
    case kServer:
    case kPort:
    case kUser:
    case kFtpPasswordId:
    case kFirstName:
    case kSecondName:
      // Other notifications of an edit field don't count as changes and leave apply as it is.
      if (code == NOTIFY_EDIT_CHANGED_SLE) enable_apply(tab);
      break;
    default:
      // The lists have no cases of their own; on_list_changed sorts them by id and ignores ids it
      // doesn't know.
      if (code == NOTIFY_CB_SEL_CHANGED) on_list_changed(tab, id, main_output);
      break;
  }
}

}  // namespace

LRESULT netset_ftp_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: init_ftp(tab, main_output); return 0;
    case MSG_ITEM_COMMAND: ftp_command(tab, command_id(wParam), command_code(wParam)); break;
    // The slots and custom names are module state and would outlive the tab, passwords included,
    // so they are wiped as it goes.
    case MSG_WINDOW_DESTROYING: wipe_ftp_state(); break;
    default: break;
  }
  return netset_tab_default(tab, message, wParam, lParam);
}
