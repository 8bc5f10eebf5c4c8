// The editors of a detection area over a camera page's live box: the cell
// grid (cells set and cleared by dragging, drawn as red outlines) and the
// zones (up to four rectangles drawn, resized, moved and removed). One
// editor record per page holds the page's parameters and the drag state.
// GUI thread of the page.
#pragma once
#include <cstdint>

#include "core/device/camera_records.h"
#include "lumgui.h"

struct area_zone {
  int32_t shown;
  int32_t left, top, right, bottom;  // the tab's client pixels
  uint32_t colour;
};

// How a page draws its area.
enum class area_look {
  kMotion,  // cells outlined only on a full repaint; zones framed
  kMasked,  // cells and zones filled with the window background and framed
};

struct area_editor {
  // The page.
  const char* section = nullptr;
  HWND tab = HWND_INVALID;
  area_look look = area_look::kMotion;
  int first_zone_button = 0;  // zone n's button is first + n - 1; 0: the clear-all button serves zone 1
  int max_zones = 4;
  int clear_area_id = 0;
  int fullscr_id = 0;
  int clearall_id = 0;
  const char* clear_caption_key = "clearzone%d";  // a single-zone page names its two captions
  const char* add_caption_key = "addzone%d";
  uint8_t* working_area = nullptr;  // the working record's area
  const motion_capability* capability = nullptr;
  int channel = 0;
  // Editor sizes.
  int reference_width = 704, reference_height = 576;
  int rows = 18, columns = 22;

  // Grid state.
  Rect live_box_rect{};
  uint8_t display[AREA_BYTES] = {};
  Rect drag_rect{};
  bool dragging = false;
  bool moved = false;
  int grid_drag_kind = 0;  // 1 clears, 0 sets
  Point drag_start{};
  bool cells_repaint_pending = false;
  bool highlight_pending = false;
  uint32_t highlight_rows[18] = {};

  // Zone state.
  int zone_drag_mode = 0;
  int edited_zone = -1;
  Rect grab{};
  area_zone zones[4] = {};
};

// Editor sizes from a capability (PAL or NTSC defaults where it gives none);
// a grid larger than the area format can hold is cut to 32 x 64.
void set_editor_sizes(area_editor& editor, const motion_capability& capability);
bool is_grid_mode(const area_editor& editor);
int zone_count(const area_editor& editor);
// The live box now, for the output.
Rect editor_live_box(const area_editor& editor, int output);
void repaint_live_box(area_editor& editor, bool erase = false);
void enable_apply_of(const area_editor& editor);
// The rectangle with its corners ordered, the left-top one first.
Rect normalised_rect(Rect r);

// Grid.
int grid_editor_hit(const area_editor& editor, int x, int y);
void grid_editor_on_button_down(area_editor& editor, int x, int y);
void grid_editor_on_pointer_moved(area_editor& editor, int x, int y);
void grid_editor_on_button_up(area_editor& editor);
void grid_editor_set_drag(area_editor& editor);
void grid_editor_clear_drag(area_editor& editor);
void grid_editor_select_all(area_editor& editor);
void grid_editor_clear_all(area_editor& editor);
void paint_grid_editor(area_editor& editor);
void grid_editor_on_timer(area_editor& editor);
// Reloads the display copy from an area and repaints.
void copy_area_to_editor(area_editor& editor, const uint8_t* area);

// Zones.
void zone_editor_layout(area_editor& editor, int n);
void zone_editor_store(area_editor& editor);
void zone_editor_show_buttons(area_editor& editor, int zones);
void zone_editor_toggle_zone(area_editor& editor, int n);
void zone_editor_clear_all(area_editor& editor);
void zone_editor_on_button_down(area_editor& editor, int x, int y, int output);
void zone_editor_on_pointer_moved(area_editor& editor, int x, int y, int output);
void zone_editor_on_button_up(area_editor& editor);
void paint_zone_editor(area_editor& editor);
// The stored default zone n (1..4) of the capability.
motion_zone default_zone(const motion_capability& capability, int n);

// The page's mouse and paint dispatch shared by the area pages.
void area_editor_button_down(area_editor& editor, int x, int y);
void area_editor_button_up(area_editor& editor);
void area_editor_pointer_moved(area_editor& editor, int x, int y);
void area_editor_paint(area_editor& editor);
// Shows the working area: the grid's display copy or the laid-out zones.
void area_editor_show(area_editor& editor, bool with_buttons);
