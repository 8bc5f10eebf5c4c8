// The network detection page of the maintenance menu: the traffic graph of
// one interface, the connection test with the entry to the interface
// settings, and the bandwidth in use by kind. The simulated device reports
// no traffic: the graph stays flat and every bandwidth reads "0bps".
// GUI thread.
#pragma once
#include <array>
#include <cstdint>

#include "lumgui.h"

constexpr int NETDA_NICS = 12, NETDA_SAMPLES = 61;

// Module state the three tabs share; reset when the traffic tab starts.
struct netda_state {
  std::array<std::array<uint64_t, NETDA_SAMPLES>, NETDA_NICS> series1, series2;  // sample 0 newest
  std::array<uint8_t, NETDA_NICS> series_valid;
  int32_t current_nic;
  uint64_t scale;  // full scale of the graph
  int32_t nic_count;
  char nic_names[NETDA_NICS][32];
  int32_t netset_opened;
  std::array<uint64_t, NETDA_NICS> sent_counters, received_counters;
};
extern netda_state netda;

constexpr int NETDA_YMAX_ID = 20992, NETDA_YMIN_ID = 20993, NETDA_CURNIC_ID = 20994;
constexpr int NETDA_UPLOAD_ID = 20995, NETDA_DOWNLOAD_ID = 20996, NETDA_IFLIST_ID = 20997,
              NETDA_TRAFFIC_CLOSE_ID = 20998;
constexpr int NETDA_NICSELECT_ID = 21009, NETDA_ADDR_ID = 21010, NETDA_TEST_ID = 21011, NETDA_REFRESH_ID = 21014;
constexpr int NETDA_DETECT_ID = 21015, NETDA_NETSET_ID = 21016, NETDA_DETECT_CLOSE_ID = 21017;
constexpr int NETDA_STATLIST_ID = 21104, NETDA_STAT_REFRESH_ID = 21105, NETDA_STAT_CLOSE_ID = 21106;

// The page in the maintenance menu's content area; without the log right
// the "permission" box. 0.
int open_netda(HWND menu);
// The graph's rectangle in the traffic tab's client coordinates; false
// when the layout has none.
bool netda_graph_rect(Rect* graph);

// The interface settings dialog over host; 0.
int open_netdanetset(HWND host);
