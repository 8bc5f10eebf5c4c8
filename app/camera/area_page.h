// The camera pages that edit an area over the live box (motion detection,
// privacy masks, video tampering): one working record of the shown camera,
// 18 parking slots, Copy and Apply, and the area editors. Each page is an
// area_page_kind over this engine. GUI thread of the camera menu.
#pragma once
#include <cstdint>

#include "camera/area_editor.h"
#include "core/device/camera_records.h"
#include "lumgui.h"

struct area_page_slot {
  uint32_t valid;
  camera_settings settings;
  arming_day holiday;
};

struct area_page_state {
  int32_t channel = 0;
  camera_settings working{};
  arming_day holiday{};
  motion_capability capability{};
  area_page_slot slots[CAMERA_SLOTS] = {};
  area_editor editor;
  // Faces of the linkage button and of the zone buttons.
  Bitmap handle_bg{}, handle{}, handle_disabled{};
  Bitmap zone_pictures[4] = {};
};

// What tells one area page from another.
struct area_page_kind {
  const char* section;
  const char* enable_key;
  int camera_id, enable_id, handle_id, sensitivity_id;  // 0: no such control
  int fullscr_id, clearall_id, clear_area_id, first_zone_button;
  int feature;        // of the camera list
  int handle_source;  // of the linkage dialog
  area_look look;
  int max_zones;
  const char* clear_caption_key;
  const char* add_caption_key;
  bool keeps_holiday;  // a holiday day is parked with each channel
  bool copy_keeps_linked_channels;
  bool needs_area_flag;  // the area is edited only with the device's area-editing option
  area_page_state* state;
  uint8_t* (*area_of)(camera_settings& settings);
  // The page's section of a record: read from the controls, shown on them,
  // and copied into a default record for the commit.
  void (*save_fields)(HWND tab, camera_settings& settings);
  void (*show_fields)(HWND tab, const camera_settings& settings, const motion_capability& capability);
  void (*copy_section)(camera_settings& to, const camera_settings& from);
  motion_capability (*capability_of)(int channel);
  // A sensitivity notification; null: the position is read when saving.
  void (*sensitivity_changed)(HWND tab, int code, camera_settings& settings);
  bool has_timer;
};

// MSG_PAGE_CREATED of the tab: controls, sizes, the first channel.
void area_page_created(const area_page_kind& kind, HWND tab);
LRESULT area_page_tab_proc(const area_page_kind& kind, HWND tab, int message, WPARAM wParam, LPARAM lParam);
// Mode 1 parks the shown channel; mode 0 commits it and the parked ones. 0.
int save_area_page(const area_page_kind& kind, int mode);
int load_area_page_channel(const area_page_kind& kind, int channel);
// The close of the page window (slot, live area, arrow pointer).
void close_area_page(const area_page_kind& kind, HWND page);
// A release outside the page during a drag ends it.
void area_page_frame_release(const area_page_kind& kind);
