// Text with explicit tab stops: lines cut at line feeds, segments at runs of
// tabs, each segment drawn at the stop the tabs before it reached.
#include <algorithm>

#include "gfx/font/text_internal.h"
#include "gfx/gdi/dc_internal.h"

namespace {

// The tab stops of one line, from the list in order and then the default.
// Widths below 1 count as 1, so that every advance moves the stop.
class TabStops {
 public:
  TabStops(int origin, int count, const int* widths, int default_width)
      : stop_(origin),
        count_(widths ? std::max(count, 0) : 0),
        widths_(widths),
        default_width_(std::max(default_width, 1)) {}

  int stop() const { return stop_; }
  void Advance() { stop_ += next_ < count_ ? std::max(widths_[next_++], 1) : default_width_; }
  // Past the end of a segment followed by `tabs` tabs.
  void AdvancePast(int end, int tabs) {
    if (end < stop_) {
      for (int i = 0; i < tabs; ++i) Advance();
      return;
    }
    while (stop_ <= end && next_ < count_) Advance();
    if (stop_ <= end) stop_ += ((end - stop_) / default_width_ + 1) * default_width_;
    for (int i = 1; i < tabs; ++i) Advance();
  }

 private:
  int stop_;
  int next_ = 0;
  int count_;
  const int* widths_;
  int default_width_;
};

int CountRun(const char* text, int length, char c) {
  int n = 0;
  while (n < length && text[n] == c) ++n;
  return n;
}

}  // namespace

int TabbedTextOutEx(HDC handle, int x, int y, const char* text, int length, int tab_count, const int* tab_widths,
                    int tab_origin) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !text) return 0;
  int default_width = 0, line_step = 0;
  {
    TextOutGuard guard;  // the DC's font is replaced under it when destroyed
    if (!dc->font) return 0;
    default_width =
        tab_count > 0 && tab_widths ? tab_widths[tab_count - 1] : DefaultTabWidth(dc, dc->attributes[DCA_TAB_STOP]);
    line_step = TextLineStep(dc);
  }
  length = TextLength(text, length);
  int line_y = y + dc->attributes[DCA_ABOVE_LINE_EXTRA];
  int farthest = x;
  int at = 0;
  while (at < length) {
    const int feeds = CountRun(text + at, length - at, '\n');
    line_y += feeds * line_step;
    at += feeds;
    if (at >= length) break;
    TabStops stops(tab_origin, tab_count, tab_widths, default_width);
    int pen_x = x;
    while (at < length && text[at] != '\n') {
      int end = at;
      while (end < length && text[end] != '\t' && text[end] != '\n') ++end;
      const int segment_end = pen_x + TextOutLen(handle, pen_x, line_y, text + at, end - at);
      const int tabs = CountRun(text + end, length - end, '\t');
      stops.AdvancePast(segment_end, tabs);
      pen_x = stops.stop();
      at = end + tabs;
    }
    farthest = std::max(farthest, stops.stop());
  }
  return farthest - x;
}
