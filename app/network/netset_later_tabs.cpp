// Tabs of the network page whose rows come later: each shows its close
// button so the sheet keeps its order.
#include "network/netset.h"

#include "core/page_framework.h"

namespace {

LRESULT later_tab(HWND tab, int message, WPARAM wParam, LPARAM lParam, const char* close_key) {
  if (message == MSG_PAGE_CREATED) create_netset_buttons(tab, "", close_key);
  if (message == MSG_ITEM_COMMAND && command_id(wParam) == PAGE_ID_CLOSE) close_netset_menu();
  return netset_tab_default(tab, message, wParam, lParam);
}

}  // namespace

LRESULT netset_upnp_proc(HWND t, int m, WPARAM w, LPARAM l) { return later_tab(t, m, w, l, "upnp_close"); }
