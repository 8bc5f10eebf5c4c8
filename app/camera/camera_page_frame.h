// What the camera pages with a live box share: the box itself (the live-video
// hole the camera's picture shows through), the tab background with the
// box's frame, the page window with its one property-sheet tab, and the
// device's camera option flags. GUI thread of the page.
#pragma once
#include "lumgui.h"

// The Copy button of the camera pages.
constexpr int CAMERA_COPY_ID = 4100;

// Option flags of the camera pages in the device capabilities.
constexpr uint32_t CAMERA_OPTION_AREA_EDITING = 0x1;
constexpr uint32_t CAMERA_OPTION_LIVE_BOX = 0x8;
uint32_t camera_option_flags();

// The live box in the tab's client coordinates from the section's "viewpos"
// (x scaled to the screen, y as laid out, the output's box size, the left
// edge on a multiple of 8 on screen); false without the item.
bool camera_live_box(HWND tab, const char* section, int output, Rect* box);
// Makes the box (the tab's client coordinates) the live-video hole and has
// the video output show the channel there; under a message box the active
// window is invalidated so that it stays above the video.
void paint_live_box(HWND tab, HDC dc, const Rect& box, int channel);
// The page's live box closed: the live-video area released and the video
// output's window of the channel with it.
void release_live_box(HWND page);
// The window background and, with "viewbg", the frame around the box. The
// update rectangle (may be null) is in client coordinates.
void erase_camera_tab(HWND tab, HDC dc, const Rect* update, const char* section);
// Screen scale of a design y: v * (screen height / 768) + 0.5, truncated.
int scale_design_height(int value);

struct camera_page_desc {
  const char* section;  // also the key of "tab_<section>" and "tab_<section>_base"
  WNDPROC tab_proc;
  void (*close)(HWND page);         // MSG_CLOSE_REQUEST
  void (*frame_release)(HWND tab);  // a release outside the client during a drag; may be null
};
// The page window's procedure: page slot, live-video owner, the tab, keys.
LRESULT camera_page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam, const camera_page_desc& desc);
// Sends the close request to the camera menu.
void close_camera_menu();
// The tab page of a page, HWND_INVALID when none.
HWND camera_active_tab(HWND page);

// The list's value into field; a list showing no entry keeps the field.
bool read_shown_value(HWND list, int* field);
