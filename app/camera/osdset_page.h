// The OSD settings page: per camera the name text, whether name, date/time
// and week day are shown, the date and time formats, the overlay attribute
// and where name and date/time sit, either from a corner list or by
// dragging their boxes over the live box. Edits parked per channel until
// Apply. GUI thread of the camera menu.
#pragma once
#include <cstdint>

#include "core/device/camera_records.h"
#include "lumgui.h"

// The page's layout section.
constexpr char OSDSET_SECTION[] = "osdset";

constexpr int OSDSET_CAMERA_ID = 19200;
constexpr int OSDSET_NAME_ID = 19201;
constexpr int OSDSET_SHOW_NAME_ID = 19202;
constexpr int OSDSET_SHOW_DATE_ID = 19203;
constexpr int OSDSET_SHOW_WEEK_ID = 19204;
constexpr int OSDSET_DATE_TYPE_ID = 19205;
constexpr int OSDSET_TIME_TYPE_ID = 19206;
constexpr int OSDSET_ATTRIBUTE_ID = 19207;
constexpr int OSDSET_TIME_POSITION_ID = 19208;
constexpr int OSDSET_NAME_POSITION_ID = 19209;
constexpr int OSD_NAME_BYTES = 32;
constexpr int OSD_POSITION_DRAGGED = 2;
constexpr int OSD_POSITION_LISTED = 3;

// The OSD block of a channel record, attribute through time y.
struct osd_section {
  uint8_t attribute, show_name, show_date, show_week;
  uint8_t date_type, time_type, time_position, name_position;
  uint16_t name_x, name_y, time_x, time_y;
};
static_assert(sizeof(osd_section) == 16);
osd_section osd_of(const camera_settings& settings);
void set_osd(camera_settings& settings, const osd_section& osd);

// What a channel's camera offers, 22 words (words[0] is word 1).
struct osd_capability {
  uint32_t words[22];
};
// The words of one overlay item (name or date/time).
struct osd_item_words {
  uint32_t offered, mode, reference, low_corner, high_corner;
};
osd_item_words osd_name_words(const osd_capability& capability);
osd_item_words osd_time_words(const osd_capability& capability);

struct osd_box {
  Rect rect;
  Rect placed;
  int32_t grab_x, grab_y;
  int32_t held;
  int32_t reference_width, reference_height;
};

struct osdset_slot {
  camera_settings settings;
  uint32_t dirty;
};

extern int32_t osdset_channel;
extern camera_settings osdset_working;
extern osdset_slot osdset_slots[CAMERA_SLOTS];
extern osd_capability osdset_capability;
extern Rect osdset_live_box;
extern osd_box osd_name_box, osd_time_box;
extern int32_t osd_box_moved;

HWND open_osdset(HWND menu);
LRESULT osdset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT osdset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);
// Loads a channel into the working copy and the controls; 0.
int load_osdset_channel(HWND tab, int channel);
// Mode 1 parks the shown channel; 0 commits it and every parked one. 0.
int save_osdset(HWND tab, int mode);
// A non-zero park or commit code: 0x200005 is a bad name, others a failed save.
void show_osdset_error(HWND tab, int code);

// The boxes over the live box.
void set_name_osd_reference();
void set_time_osd_reference();
void place_name_osd_box(const camera_settings& settings, HWND tab);
void place_time_osd_box(const camera_settings& settings, HWND tab);
void osdset_on_page_created(HWND tab);
void osd_drag_start(HWND tab, int x, int y);
void osd_drag_move(HWND tab, int x, int y);
void osd_drag_end(HWND tab);
void osd_drag_idle_repaint(HWND tab, int ticks);
// Drops both holds (a refused camera change, a failed park or load).
void osd_drop_drags();
// Converts the dragged boxes back into the working copy's positions.
void osd_read_box_positions(HWND tab, camera_settings& settings);
void osd_paint_box_outlines(HWND tab, HDC dc);
// The live box's client rectangle, computed anew; false without "viewpos".
bool osd_live_box(HWND tab, Rect* box);
void osd_repaint_live_box(HWND tab);
