// The three area pages of the camera menu: motion detection (a cell grid for
// analog cameras), privacy masks (four opaque rectangles) and video
// tampering (one watched rectangle). GUI thread of the camera menu.
#pragma once
#include "camera/area_page.h"

constexpr int MOTIONSET_CAMERA_ID = 19248;
constexpr int MOTIONSET_ENABLE_ID = 19249;
constexpr int MOTIONSET_HANDLE_ID = 19250;
constexpr int MOTIONSET_SENSITIVITY_ID = 19251;
constexpr int MOTIONSET_FULLSCR_ID = 19252;
constexpr int MOTIONSET_CLEARALL_ID = 19253;
constexpr int MOTIONSET_CLEAR_AREA_ID = 19254;
constexpr int MOTIONSET_ZONE_ID = 19255;

constexpr int PRIVACYSET_CAMERA_ID = 19232;
constexpr int PRIVACYSET_ENABLE_ID = 19233;
constexpr int PRIVACYSET_FULLSCR_ID = 19234;
constexpr int PRIVACYSET_CLEARALL_ID = 19235;
constexpr int PRIVACYSET_CLEAR_AREA_ID = 19236;
constexpr int PRIVACYSET_ZONE_ID = 19237;

constexpr int TAMPERSET_CAMERA_ID = 19264;
constexpr int TAMPERSET_ENABLE_ID = 19265;
constexpr int TAMPERSET_HANDLE_ID = 19266;
constexpr int TAMPERSET_SENSITIVITY_ID = 19267;
constexpr int TAMPERSET_FULLSCR_ID = 19268;
constexpr int TAMPERSET_CLEARALL_ID = 19269;
constexpr int TAMPERSET_CLEAR_AREA_ID = 19270;

extern area_page_state motionset_page;
extern area_page_state privacyset_page;
extern area_page_state videotamperset_page;
extern const area_page_kind motionset_kind;
extern const area_page_kind privacyset_kind;
extern const area_page_kind videotamperset_kind;

HWND open_motionset(HWND menu);
HWND open_privacyset(HWND menu);
HWND open_videotamperset(HWND menu);
LRESULT motionset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT privacyset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT videotamperset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
// After a box covered the motion page: the grid of the working record again.
void motionset_redraw_after_box(HWND tab);
// The analog capability of the motion area: a 22 x 18 grid.
motion_capability motion_capability_of(int channel);
