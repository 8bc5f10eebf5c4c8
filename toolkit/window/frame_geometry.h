// Where the parts of a window's frame lie: the measures the frame units work
// from, copied out of the record and the metric tables so that nothing is
// computed while the registry is held.
#pragma once
#include <cstdint>
#include <iterator>

#include "lumgui/metrics.h"
#include "window/window_record.h"

// A window's metrics: its own overrides first, then the tables. The fields
// follow kFrameMetricIndexes.
struct FrameMetrics {
  int minwidth, border, thickframe, thinframe, iconx, icony, menubary, menubaroffy;
  int sb_height, sb_width, sb_interx;
  int cxvscroll, cyvscroll, cxhscroll, cyhscroll, minbarlen, defbarlen;
};
inline constexpr int kFrameMetricIndexes[] = {
    MWM_minwidth,  MWM_border,      MWM_thickframe, MWM_thinframe, MWM_iconx,     MWM_icony,
    MWM_menubary,  MWM_menubaroffy, MWM_sb_height,  MWM_sb_width,  MWM_sb_interx, MWM_cxvscroll,
    MWM_cyvscroll, MWM_cxhscroll,   MWM_cyhscroll,  MWM_minbarlen, MWM_defbarlen};
inline constexpr int kFrameMetricCount = int(std::size(kFrameMetricIndexes));
static_assert(sizeof(FrameMetrics) == kFrameMetricCount * sizeof(int));

// The frame metrics a window sets for itself, kept with its element data so
// that drawing a frame looks up none of them.
struct FrameMetricOverrides {
  uint32_t set = 0;  // bit i: value[i] replaces the table's
  int value[kFrameMetricCount]{};
};
// The tables with the window's own values over them; null: the tables alone.
FrameMetrics frame_metrics(const FrameMetricOverrides* own = nullptr);
// The window's own frame metrics; null when it sets none. Only under the
// registry lock.
const FrameMetricOverrides* frame_metric_overrides_locked(const WindowFields& window);
// The colour table with the window's own colours over it. Only under the
// registry lock.
void element_colors_locked(const WindowFields& window, DWORD (&colors)[WINDOWELEMENTCOLORS_COUNT]);

// Border width B, caption height H (the caption picture's) and menu-bar
// height M of a window of this style.
int border_width(DWORD style, const FrameMetrics& m);
int caption_height(DWORD style);
int menu_bar_height(bool has_menu, const FrameMetrics& m);

// The frame fields of a record, with the sizes derived from them. Rectangles
// are in the window rectangle's coordinates (screen for main windows, the
// parent's client area for controls).
struct Frame {
  HWND window = 0;
  WORD kind = 0;
  DWORD style = 0;
  DWORD ex_style = 0;
  Rect window_rect{};
  Rect client_rect{};
  ScrollBarInfo vscroll{};
  ScrollBarInfo hscroll{};
  HMENU menu = 0;
  HICON icon = 0;
  FrameMetrics m{};
  DWORD colors[WINDOWELEMENTCOLORS_COUNT]{};
  bool shown = false;  // visible with every ancestor when loaded
  int border = 0;
  int caption = 0;
  int menu_bar = 0;

  bool is_main() const { return kind == kKindMainWindow; }
  bool has_hbar() const { return style & STYLE_HSCROLL; }
  bool has_vbar() const { return style & STYLE_VSCROLL; }
  bool hbar_shown() const { return has_hbar() && !(hscroll.status & 2); }
  bool vbar_shown() const { return has_vbar() && !(vscroll.status & 2); }
  // Top of the client area before any adjustment, under caption and menu bar.
  int client_top() const { return window_rect.top + border + caption + menu_bar; }
  Rect vbar_rect() const;
  Rect hbar_rect() const;
};
// False for a handle that is not a live main window or control.
bool load_frame(HWND window, Frame* frame);

inline constexpr BYTE kBarDisabled = 1;
inline constexpr BYTE kBarHidden = 2;

// The room the thumb moves in: the bar's length less both arrows. It may be
// 0 or less, and then there is no thumb.
int track_length(const Rect& bar, bool horizontal, const FrameMetrics& m);
// Thumb length and offset of the bar, or hides a bar whose range is empty.
void CalcScrollThumb(const Rect& bar, ScrollBarInfo* info, bool horizontal, const FrameMetrics& m);
// The bar's last position: max - page + 1 for pages of 2 or more, else max.
int last_position(const ScrollBarInfo& info);
// The thumb's box in the bar, pulled back so that it ends with the bar;
// empty when there is no thumb.
Rect thumb_box(const Rect& bar, const ScrollBarInfo& info, bool horizontal, const FrameMetrics& m);
