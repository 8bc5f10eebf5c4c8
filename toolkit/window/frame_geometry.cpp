/*
 * Gathers a window's frame state once, then derives part positions from that copy. load_frame
 * fills a Frame from the live record, and the border, caption and menu-bar sizes it stores feed
 * vbar_rect and hbar_rect. For a scroll bar, CalcScrollThumb writes thumb length and offset into
 * the ScrollBarInfo, and thumb_box turns them into a rectangle, so it needs the calculation to
 * have run first.
 */
#include "window/frame_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lumgui/metrics.h"
#include "lumgui/sysres.h"

FrameMetrics frame_metrics(const FrameMetricOverrides* own) {
  int values[kFrameMetricCount];
  for (int i = 0; i < kFrameMetricCount; ++i)
    values[i] = own && (own->set >> i & 1) ? own->value[i] : WinMainMetrics[kFrameMetricIndexes[i]];
  FrameMetrics m;
  // Copies by position, so a new field must sit at the same place in FrameMetrics and
  // kFrameMetricIndexes; the header's assertion compares only the sizes.
  std::memcpy(&m, values, sizeof m);
  return m;
}

// With several of these style bits set, the first test that matches decides.
int border_width(DWORD style, const FrameMetrics& m) {
  if (style & STYLE_BORDER) return m.border;
  if (style & STYLE_THICK_FRAME) return m.thickframe;
  if (style & STYLE_THIN_FRAME) return m.thinframe;
  return 0;
}

int caption_height(DWORD style) {
  if (!(style & STYLE_CAPTION)) return 0;
  const Bitmap* picture = GetStockBitmap(style & STYLE_ALT_CAPTION ? "winextra_caption" : "caption", -1, -1);
  return picture ? static_cast<int>(picture->height) : 0;
}

int menu_bar_height(bool has_menu, const FrameMetrics& m) { return has_menu ? m.menubary + 2 * m.menubaroffy : 0; }

Rect Frame::vbar_rect() const {
  Rect r{window_rect.right - border - m.cxvscroll, client_top(), window_rect.right - border,
         window_rect.bottom - border};
  // With both bars shown, each gives up the corner square, so they never overlap.
  if (hbar_shown()) r.bottom -= m.cyhscroll;
  return r;
}

Rect Frame::hbar_rect() const {
  Rect r{window_rect.left + border, window_rect.bottom - border - m.cyhscroll, window_rect.right - border,
         window_rect.bottom - border};
  if (vbar_shown()) r.right -= m.cxvscroll;
  return r;
}

bool load_frame(HWND window, Frame* frame) {
  {
    // The lock scope ends before the derived sizes, because caption_height looks up a stock
    // bitmap.
    LiveWindow live(window);
    if (!live || (live->kind != kKindMainWindow && live->kind != kKindControl)) return false;
    const auto& w = *static_cast<const WindowFields*>(live.get());
    frame->window = window;
    frame->kind = w.kind;
    frame->style = w.style;
    frame->ex_style = w.ex_style;
    frame->window_rect = w.window_rect;
    frame->client_rect = w.client_rect;
    frame->vscroll = w.vscroll;
    frame->hscroll = w.hscroll;
    frame->menu = w.kind == kKindMainWindow ? w.menu : 0;
    frame->icon = w.kind == kKindMainWindow ? w.icon : 0;
    frame->m = frame_metrics(frame_metric_overrides_locked(w));
    element_colors_locked(w, frame->colors);
    frame->shown = is_shown_locked(&w);
  }
  frame->border = border_width(frame->style, frame->m);
  frame->caption = caption_height(frame->style);
  frame->menu_bar = menu_bar_height(frame->menu != 0, frame->m);
  return true;
}

int track_length(const Rect& bar, bool horizontal, const FrameMetrics& m) {
  return horizontal ? bar.right - bar.left - 2 * m.cxhscroll : bar.bottom - bar.top - 2 * m.cyvscroll;
}

int last_position(const ScrollBarInfo& info) {
  // The subtraction runs in 64 bits. With max 99 and page 10 the last position is 90; page 0 or 1
  // leaves 99.
  return info.page >= 2 ? static_cast<int>(int64_t(info.max) - info.page + 1) : info.max;
}

void CalcScrollThumb(const Rect& bar, ScrollBarInfo* info, bool horizontal, const FrameMetrics& m) {
  if (info->max == info->min) {
    info->status |= kBarHidden;
    return;
  }
  const int64_t track = track_length(bar, horizontal, m);
  // A track without room shows no thumb; the drag arithmetic divides by it.
  if (track <= 0) {
    info->thumb_length = 0;
    info->thumb_offset = 0;
    return;
  }
  // Page and position are kept inside the range, so both results stay
  // within the track.
  const double range = double(info->max) - info->min + 1;
  int64_t length;
  // The thumb takes the page's share of the track, rounded: track 200, range 0 to 99 and page 10
  // give 20, unless minbarlen is larger.
  if (info->page != 0)
    length = std::max<int64_t>(int64_t(double(track) * info->page / range + 0.5), m.minbarlen);
  else
    length = track < m.defbarlen ? m.minbarlen : m.defbarlen;
  int64_t offset = int64_t((double(info->position) - info->min) * double(track) / range + 0.5);
  // With that thumb of 20 the offset stops at 180. The outer max matters when minbarlen exceeds
  // the track and the limit turns negative.
  offset = std::max<int64_t>(std::min(offset, track - length), 0);
  info->thumb_length = static_cast<int>(length);
  info->thumb_offset = static_cast<int>(offset);
}

Rect thumb_box(const Rect& bar, const ScrollBarInfo& info, bool horizontal, const FrameMetrics& m) {
  if (info.thumb_length <= 0) return Rect{};
  if (horizontal) {
    // Offsets count from the end of the first arrow, hence the added arrow length.
    int start = std::min(bar.left + m.cxhscroll + info.thumb_offset, bar.right - info.thumb_length);
    return Rect{start, bar.top, start + info.thumb_length, bar.bottom};
  }
  int start = std::min(bar.top + m.cyvscroll + info.thumb_offset, bar.bottom - info.thumb_length);
  return Rect{bar.left, start, bar.right, start + info.thumb_length};
}
