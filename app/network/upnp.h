// The UPnP tab of the network page and its port dialog. The device has no
// UPnP service: the tab keeps its record in page memory, cleared whenever
// the tab is made, and apply stores nothing. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

struct upnp_port_entry {
  uint16_t unused;
  uint16_t external_port;
};

struct upnp_config_record {
  uint16_t enabled;
  uint16_t map_flags;  // 0x2 automatic mapping
  uint8_t unused[12];
  upnp_port_entry ports[4];  // port types 1..4
  uint8_t rest[32];
};
static_assert(sizeof(upnp_config_record) == 64);

extern upnp_config_record upnp_config;
// The port type (1-4) the port dialog edits.
extern int32_t upnpportset_type;

constexpr int UPNP_ENABLE_ID = 20416, UPNP_MAPTYPE_ID = 20417, UPNP_LIST_ID = 20418, UPNP_REFRESH_ID = 20419;
constexpr int UPNPPORT_TYPE_ID = 20656, UPNPPORT_PORT_ID = 20657;

// Double click on a row, or a click on its edit column, edits the row's
// port; the list's parent, or -1 for an invalid list.
LRESULT upnp_list_notify(HWND list, LPARAM data, int code, DWORD additional_data);
// The port dialog for the port type over host; 0.
int open_upnpportset(int port_type, HWND host);
// Rows' add data compared as texts, byte by byte unsigned: -1, 0 or 1.
int compare_list_items_text(HWND list, LPARAM item_a, LPARAM item_b);
