// The DDNS tab: dynamic DNS on or off, the service type and the fields that
// type needs. Entries typed for a type survive switching to another type
// and back until apply. The device has no DDNS settings: every load starts
// from an empty record and apply stores nothing.
#include <array>
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/address_check.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "network/dialog_items.h"
#include "network/field_buffer.h"
#include "network/netset.h"
#include "network/nic_fields.h"

namespace {

// Edits one dynamic DNS record whose usable fields depend on the chosen service type. The fields
// belong to ddns_current_type, not to what the list shows: on a type change they are first
// collected into the cache under the old type, then the new type's rows are enabled and filled
// from its cache slot or left blank. Apply runs the same collection with the name checks and then
// empties the cache. Creating the tab resets this shared state before the controls are built, and
// destroying it wipes the cached passwords.
constexpr int kDdnsEnableId = 20322, kTypeId = 20323, kServerId = 20324, kDomainId = 20325;
constexpr int kDdnsUserId = 20326, kDdnsPasswordId = 20327, kConfirmId = 20328;
constexpr int kDdnsServerLimit = 64, kDomainLimit = 64, kDdnsUserLimit = 32, kDdnsPasswordLimit = 16;
constexpr int kMismatch = 0x200004, kBadDdnsServer = 0x2000F0, kBadDomain = 0x2000F1;
constexpr int kTypeCount = 10;

// The text arrays are exactly as long as the edit limits, so a 16-character password leaves no
// room for a terminating zero. Read them by their size, not as C strings.
struct ddns_type_block {
  char user[32];
  char password[16];
  char domain[64];
  char server[64];
  uint8_t unused[12];
};
// 32 + 16 + 64 + 64 + 12 bytes make 188; a changed field must be balanced in the unused tail.
static_assert(sizeof(ddns_type_block) == 188);

struct ddns_cache_slot {
  ddns_type_block block;
  uint32_t valid;
};

// Which fields a service type uses; account stands for user, password and confirmation together.
struct TypeRows {
  int value;
  const char* key;
  bool server, domain, account;
};

const TypeRows kTypes[] = {{0, "ddns_type_Relaybox", true, false, false},
                           {1, "ddns_type_DynDns", true, true, true},
                           {2, "ddns_type_peanuthull", false, false, true},
                           {3, "ddns_type_noip", true, true, true},
                           {4, "ddns_type_easyddns", true, true, false}};
// Kept out of kTypes so that the list doesn't offer it, while rows_of still knows its fields.
constexpr TypeRows kType5 = {5, "", false, true, true};

uint32_t ddns_current_type = 0;
std::array<ddns_cache_slot, kTypeCount> ddns_type_cache{};

// Returns null for a type without rows. An empty selection of -1, stored as 4294967295, casts back
// to -1 and matches nothing, so callers must test the result.
const TypeRows* rows_of(uint32_t type) {
  for (const TypeRows& rows : kTypes)
    if (rows.value == static_cast<int>(type)) return &rows;
  return type == 5 ? &kType5 : nullptr;
}

// Covers all ten slots with their valid flags, so each type counts as not cached afterwards.
void wipe_cache() { sodium_memzero(ddns_type_cache.data(), sizeof ddns_type_cache); }

void fill_ddns_type_list(HWND tab) {
  SendDlgItemMessage(tab, kTypeId, MSG_CB_RESET_CONTENT, 0, 0);
  for (const TypeRows& type : kTypes) {
    // Leaving an entry out doesn't shift the others, since each string is added together with its
    // type value and chosen by that value.
    if (type.value == 3 && SystemInfo.language == 2) continue;
    if (const char* text = layout_caption("netset", type.key); text && *text)
      SendDlgItemMessage(tab, kTypeId, MSG_CB_ADD_STRING, static_cast<WPARAM>(type.value),
                         reinterpret_cast<LPARAM>(text));
  }
}

// With on false everything is disabled, the type list included. With on true and type 2, the list
// and the three account fields open while server and domain stay closed. An unknown type opens
// only the list.
void ddns_enable_rows(uint32_t type, HWND tab, bool on) {
  const TypeRows* rows = rows_of(type);
  enable_labelled_control(tab, on ? 1 : 0, kTypeId);
  const bool server = on && rows && rows->server, domain = on && rows && rows->domain;
  const bool account = on && rows && rows->account;
  enable_labelled_control(tab, server ? 1 : 0, kServerId);
  enable_labelled_control(tab, domain ? 1 : 0, kDomainId);
  for (int id : {kDdnsUserId, kDdnsPasswordId, kConfirmId}) enable_labelled_control(tab, account ? 1 : 0, id);
}

// Fields the type doesn't use are blanked, so that text of the previous type doesn't linger in a
// disabled row. The confirmation is filled from the password, so an untouched pair still matches
// when it is collected.
void show_block(HWND tab, uint32_t type, const ddns_type_block& block) {
  const TypeRows* rows = rows_of(type);
  if (!rows) return;
  static const ddns_type_block kEmpty{};
  show_record_field(tab, kServerId, rows->server ? block.server : kEmpty.server);
  show_record_field(tab, kDomainId, rows->domain ? block.domain : kEmpty.domain);
  show_record_field(tab, kDdnsUserId, rows->account ? block.user : kEmpty.user);
  show_record_field(tab, kDdnsPasswordId, rows->account ? block.password : kEmpty.password);
  show_record_field(tab, kConfirmId, rows->account ? block.password : kEmpty.password);
}

void ddns_reset(int output) {
  get_output_session(output);
  wipe_cache();
  ddns_current_type = 0;
}

void load_ddns(HWND tab, int output) {
  get_output_session(output);
  SendDlgItemMessage(tab, kDdnsEnableId, MSG_BTN_SET_CHECK, 0, 0);
  fill_ddns_type_list(tab);
  // Value 0 agrees with the ddns_current_type that ddns_reset has just set; the two must start out
  // equal.
  SendDlgItemMessage(tab, kTypeId, MSG_CB_SET_CUR_VALUE, 0, 0);
  const int limits[][2] = {{kServerId, kDdnsServerLimit},
                           {kDomainId, kDomainLimit},
                           {kDdnsUserId, kDdnsUserLimit},
                           {kDdnsPasswordId, kDdnsPasswordLimit},
                           {kConfirmId, kDdnsPasswordLimit}};
  for (const auto& limit : limits) SendDlgItemMessage(tab, limit[0], MSG_EDIT_SET_LIMIT, limit[1], 0);
  show_block(tab, 0, ddns_type_block{});
  ddns_enable_rows(0, tab, false);
}

void create_ddns(HWND tab) {
  create_netset_buttons(tab, "ddns_apply", "ddns_close");
  create_netset_row(tab, "ddnsenable", "button", kCheckBox, kDdnsEnableId);
  create_netset_row(tab, "ddnstype", "combobox", kDropList | STYLE_DISABLED, kTypeId);
  create_netset_row(tab, "ddnsip", "sledit", kEdit | STYLE_DISABLED, kServerId);
  create_netset_row(tab, "domainname", "sledit", kEdit | STYLE_DISABLED, kDomainId);
  create_netset_row(tab, "ddnsuser", "sledit", kEdit | STYLE_DISABLED, kDdnsUserId);
  create_netset_row(tab, "ddnspwd", "sledit", kPassword | STYLE_DISABLED, kDdnsPasswordId);
  create_netset_row(tab, "ddnsconfirm", "sledit", kPassword | STYLE_DISABLED, kConfirmId);
  // Loading addresses the controls by id, so it has to follow their creation.
  load_ddns(tab, main_output);
}

// The shown type's fields into a block; keep 1 caches them for a later
// switch back, keep 0 (apply) checks the names and forgets every cache.
int ddns_collect(HWND tab, int output, int keep) {
  get_output_session(output);
  ddns_type_block block{};
  // With the box cleared no field is read or checked: a switch caches nothing, and apply succeeds
  // whatever the fields hold.
  const bool enabled = box_checked(tab, kDdnsEnableId);
  const uint32_t type = ddns_current_type;
  if (enabled) {
    const TypeRows* rows = rows_of(type);
    FieldBuffer<kDdnsServerLimit> server;
    FieldBuffer<kDomainLimit> domain;
    FieldBuffer<kDdnsUserLimit> user;
    FieldBuffer<kDdnsPasswordLimit> password, confirm;
    if (rows && rows->server) server.read(tab, kServerId);
    if (rows && rows->account) {
      if (rows->domain) domain.read(tab, kDomainId);
      user.read(tab, kDdnsUserId);
      password.read(tab, kDdnsPasswordId);
      confirm.read(tab, kConfirmId);
      // Also tested when keep is 1, because the cache has room for one password only and would
      // lose the difference.
      if (!password.equals(confirm.text)) return kMismatch;
    } else if (rows && rows->domain) {
      domain.read(tab, kDomainId);
    }
    // Names are checked only for apply, so a half-typed server name doesn't block switching types.
    if (!keep && rows && rows->server && !is_host_name_or_ipv4(server.text)) return kBadDdnsServer;
    if (!keep && rows && rows->domain && !is_host_name(domain.text)) return kBadDomain;
    // The block is filled after the last check, so the early returns above leave no password in
    // it.
    server.copy_to(block.server);
    domain.copy_to(block.domain);
    user.copy_to(block.user);
    password.copy_to(block.password);
  }
  if (!keep) {
    get_output_session(output);
    wipe_cache();
  } else if (enabled && type < kTypeCount) {
    ddns_type_cache[type].block = block;
    ddns_type_cache[type].valid = 1;
  }
  sodium_memzero(&block, sizeof block);
  return 0;
}

// A type above 5 leaves the fields as they are; a known type without a cached entry gets blank
// ones.
void ddns_show_type(HWND tab, int output) {
  const uint32_t type = ddns_current_type;
  if (type > 5) return;
  if (type < kTypeCount && ddns_type_cache[type].valid) {
    show_block(tab, type, ddns_type_cache[type].block);
  } else {
    get_output_session(output);
    show_block(tab, type, ddns_type_block{});
  }
}

const netset_message kDdnsErrors[] = {
    {kMismatch, "passwdmismatch", 16, kDdnsPasswordId},
    {0x2000EC, "ddnsdomainerr", 64, kDomainId},
    {0x2000ED, "ddnsdomainused", 64, kDomainId},
    {0x2000EE, "ddnsservererr", 64, 0},
    {0x2000EF, "ddnsconnecterr", 64, 0},
    {kBadDdnsServer, "ddnsip", 0, kServerId},
    {kBadDomain, "domainname", 0, kDomainId},
};

void show_ddns_error(int code, HWND tab) {
  // The two passwords differ and can't be told apart behind their masks, so both are emptied for
  // typing again.
  if (code == kMismatch) {
    set_field_text(tab, kDdnsPasswordId, "");
    set_field_text(tab, kConfirmId, "");
  }
  if (!show_netset_message(kDdnsErrors, code, tab)) show_netset_error(code, tab);
}

void on_type_changed(HWND tab) {
  // The list already shows the new type here, but the fields still hold the old one's text. It
  // must be collected before ddns_current_type moves on.
  if (const int code = ddns_collect(tab, main_output, 1)) {
    show_ddns_error(code, tab);
    // Puts the list back to the type whose fields are still shown: going from 1 to 3 with
    // differing passwords returns it to 1.
    SendDlgItemMessage(tab, kTypeId, MSG_CB_SET_CUR_VALUE, ddns_current_type, 0);
  } else {
    ddns_current_type = static_cast<uint32_t>(combo_value(tab, kTypeId));
    ddns_enable_rows(ddns_current_type, tab, true);
    ddns_show_type(tab, main_output);
  }
  enable_apply(tab);
}

void ddns_command(HWND tab, int id, int code) {
  if (id == kDdnsEnableId) {
    ddns_enable_rows(ddns_current_type, tab, box_checked(tab, kDdnsEnableId));
    enable_apply(tab);
  } else if (id == kTypeId && code == NOTIFY_CB_SEL_CHANGED) {
    on_type_changed(tab);
  } else if (id >= kServerId && id <= kConfirmId && code == NOTIFY_EDIT_CHANGED_SLE) {
    enable_apply(tab);
  } else if (id == PAGE_ID_APPLY) {
    if (const int result = ddns_collect(tab, main_output, 0))
      show_ddns_error(result, tab);
    else
      SendDlgItemMessage(tab, PAGE_ID_APPLY, MSG_SET_ENABLED, 0, 0);
  } else if (id == PAGE_ID_CLOSE) {
    close_netset_menu();
  }
}

}  // namespace

LRESULT netset_ddns_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED:
      ddns_reset(main_output);
      create_ddns(tab);
      return 0;
    case MSG_ITEM_COMMAND: ddns_command(tab, command_id(wParam), command_code(wParam)); break;
    // Wipes the cache and still lets the default procedure see the message.
    case MSG_WINDOW_DESTROYING: wipe_cache(); break;
    default: break;
  }
  return netset_tab_default(tab, message, wParam, lParam);
}
