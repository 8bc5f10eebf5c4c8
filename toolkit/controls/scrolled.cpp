// Scrolled windows: the content position and size kept within bounds and in
// step with the scroll bars, and the default procedure of scrolled controls.
#include "lumgui/scrolled.h"

#include <algorithm>

#include "controls/control_conventions.h"
#include "controls/listview_steps.h"
#include "lumgui/input.h"
#include "lumgui/message.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/window.h"

namespace {

// Keeps a view's position over its content within bounds, shows it in the scroll bars and reports
// changes through the record's moved callback. A new window size enters through
// scrolled_recalc_areas, a new content size through the two setters, and scroll requests become a
// signed distance that ends in scrolled_set_cont_pos. Throughout, the content is held at least as
// large as the view and the position between 0 and their difference. DefaultScrolledProc maps
// messages onto these functions and reads the ScrollData straight from the window's second data
// word, so a control's larger record must begin with it.
constexpr int kDefaultMargin = 4;
constexpr int kDefaultLine = 15;

// The callback may be null. The flag is 1 after the view or its bounds were worked out anew, 0
// after a change of position or content size.
void moved(HWND window, ScrollData* d, int flag) {
  if (d->moved) d->moved(window, d, flag);
}

int scrolled_client_width(HWND window) {
  Rect r{};
  GetClientRect(window, &r);
  return r.right - r.left;
}

int client_height(HWND window) {
  Rect r{};
  GetClientRect(window, &r);
  return r.bottom - r.top;
}

// The sizes are stored in 16 bits. Margins wider than the window give a negative size, and without
// the clamp -6 would become 65530.
uint16_t visible_size(int size) { return uint16_t(std::clamp(size, 0, 0xFFFF)); }

// The largest position: content of 300 in a view of 100 can move to 200. It is not negative as
// long as the content is no smaller than the view.
int max_x(const ScrollData* d) { return d->content_width - d->visible_width; }
int max_y(const ScrollData* d) { return d->content_height - d->visible_height; }

// Keeps the content at least as large as the view and the position inside.
void keep_in_bounds(ScrollData* d) {
  // The sizes are raised before the positions are clamped, since std::clamp is undefined when the
  // upper bound lies below the lower.
  d->content_width = std::max<int>(d->content_width, d->visible_width);
  d->content_height = std::max<int>(d->content_height, d->visible_height);
  d->content_x = std::clamp(d->content_x, 0, max_x(d));
  d->content_y = std::clamp(d->content_y, 0, max_y(d));
}

void update_bar(HWND window, int bar, int mode, int content, int visible, int position) {
  // A hidden bar is not given the range or position; it receives them when it is next shown.
  if (mode == SCROLLED_BARS_NEVER || (mode == SCROLLED_BARS_AUTO && content <= visible)) {
    ShowScrollBar(window, bar, 0);
    return;
  }
  // The range ends at the last pixel. For content of 300 and a page of 100 it is 0 to 299, and the
  // last position with a full page is 200, the same as max_x.
  ScrollInfo info{
      sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_PAGE | SCROLLINFO_POS, 0, content - 1, visible, position};
  SetScrollInfo(window, bar, &info, 1);
  ShowScrollBar(window, bar, 1);
}

// The new position for a signed distance, -1 when nothing moves.
int scrolled_to(int position, int last, int distance) {
  // The end of the way is clamped: from 190 with a last position of 200, a step of 15 gives 200.
  // The next such step gives -1, which spares the callers a repaint.
  if (distance > 0 && position < last) return std::min(position + distance, last);
  if (distance < 0 && position >= 1) return std::max(position + distance, 0);
  return -1;
}

// The least move that shows coordinate `at`; -1 keeps the axis.
int shown_from(int at, int position, int visible, int content) {
  // With position 50 and a view of 100, pixels 50 to 149 are shown: 30 gives 30, 160 gives 61, and
  // 100 gives -1.
  if (at < 0) return -1;
  at = std::min(at, content - 1);
  if (at < position) return at;
  if (at > position + visible - 1) return at - visible + 1;
  return -1;
}

}  // namespace

void scrolled_init(HWND window, ScrollData* d, int visible_width, int visible_height) {
  // Without a usable size the whole client area becomes the view, margins included.
  if (visible_width <= 0 || visible_height <= 0) {
    visible_width = scrolled_client_width(window);
    visible_height = client_height(window);
  }
  scrolled_init_margins(d, kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin);
  d->visible_width = visible_size(visible_width);
  d->visible_height = visible_size(visible_height);
  // Content that starts equal to the view is later taken by scrolled_recalc_areas as merely
  // filling it, and follows its size until it is set larger.
  d->content_x = d->content_y = 0;
  d->content_width = d->visible_width;
  d->content_height = d->visible_height;
  d->h_page = d->visible_width;
  d->v_page = d->visible_height;
  d->h_line = d->v_line = kDefaultLine;
  d->bar_mode = SCROLLED_BARS_AUTO;
  // Kept for the functions that take no window. The moved callback is not set here, so its owner
  // assigns it itself.
  d->window = window;
}

// Touches neither the bars nor the callback; the caller brings both up to date, as
// scrollview_reset_content does.
void scrolled_init_contsize(HWND, ScrollData* d) {
  d->content_x = d->content_y = 0;
  d->content_width = d->visible_width;
  d->content_height = d->visible_height;
}

// Stores the margins without working out the view again, unlike scrolled_set_margins.
void scrolled_init_margins(ScrollData* d, int left, int top, int right, int bottom) {
  d->left_margin = uint16_t(left);
  d->top_margin = uint16_t(top);
  d->right_margin = uint16_t(right);
  d->bottom_margin = uint16_t(bottom);
}

void scrolled_set_margins(ScrollData* d, const Rect* margins) {
  // A negative side keeps its margin: -1, 10, -1, 10 changes the top and bottom alone.
  if (!d || !margins) return;
  if (margins->left >= 0) d->left_margin = uint16_t(margins->left);
  if (margins->top >= 0) d->top_margin = uint16_t(margins->top);
  if (margins->right >= 0) d->right_margin = uint16_t(margins->right);
  if (margins->bottom >= 0) d->bottom_margin = uint16_t(margins->bottom);
  scrolled_recalc_areas(d->window, d, scrolled_client_width(d->window) - d->left_margin - d->right_margin,
                        client_height(d->window) - d->top_margin - d->bottom_margin);
}

void scrolled_recalc_areas(HWND window, ScrollData* d, int visible_width, int visible_height) {
  if (!d) return;
  // Read before they are overwritten, because the tests below compare the content with the view's
  // former size.
  const int old_width = d->visible_width, old_height = d->visible_height;
  d->visible_width = visible_size(visible_width);
  d->visible_height = visible_size(visible_height);
  keep_in_bounds(d);
  moved(window, d, 1);
  // Content that only filled the view follows the view's size.
  if (d->content_width == old_width && d->content_width != d->visible_width) {
    d->content_width = d->visible_width;
    keep_in_bounds(d);
    moved(window, d, 1);
  }
  if (d->content_height == old_height && d->content_height != d->visible_height) {
    d->content_height = d->visible_height;
    keep_in_bounds(d);
    moved(window, d, 1);
  }
  // The bars come last, when sizes and positions are settled.
  scrolled_set_hscrollinfo(window, d);
  scrolled_set_vscrollinfo(window, d);
}

void scrolled_set_visible(HWND window, ScrollData* d) {
  keep_in_bounds(d);
  moved(window, d, 1);
}

// Returns the width stored, or 0 when nothing changed. A request of 60 in a view of 100 is raised
// to 100, so for content already at 100 it returns 0 and calls nobody.
int scrolled_set_cont_width(HWND window, ScrollData* d, int width) {
  if (width < 0) return 0;
  width = std::max<int>(width, d->visible_width);
  if (width == d->content_width) return 0;
  d->content_width = width;
  // Shrinking content can leave the position past the end: from 300 to 150 in a view of 100, a
  // position of 180 becomes 50.
  d->content_x = std::min(d->content_x, max_x(d));
  scrolled_set_hscrollinfo(window, d);
  moved(window, d, 0);
  return width;
}

// The same contract as for the width. The early exit matters to the scroll view, which comes here
// after each added row unless its list is frozen.
int scrolled_set_cont_height(HWND window, ScrollData* d, int height) {
  if (height < 0) return 0;
  height = std::max<int>(height, d->visible_height);
  if (height == d->content_height) return 0;
  d->content_height = height;
  d->content_y = std::min(d->content_y, max_y(d));
  scrolled_set_vscrollinfo(window, d);
  moved(window, d, 0);
  return height;
}

// A negative coordinate keeps its axis. Each axis given stores its position before the callback
// runs, and the result is 1 even if the value equals the old one.
int scrolled_set_cont_pos(HWND window, ScrollData* d, int x, int y) {
  x = std::min(x, max_x(d));
  y = std::min(y, max_y(d));
  int set = 0;
  if (x >= 0) {
    d->content_x = x;
    moved(window, d, 0);
    SetScrollPos(window, SCROLLBAR_HORZ, x);
    set = 1;
  }
  if (y >= 0) {
    d->content_y = y;
    moved(window, d, 0);
    SetScrollPos(window, SCROLLBAR_VERT, y);
    set = 1;
  }
  return set;
}

void scrolled_make_pos_visible(HWND window, ScrollData* d, int x, int y) {
  // An axis on which the point already shows passes -1 and stays put.
  scrolled_set_cont_pos(window, d, shown_from(x, d->content_x, d->visible_width, d->content_width),
                        shown_from(y, d->content_y, d->visible_height, d->content_height));
}

void scrolled_visible_to_content(const ScrollData* d, int* x, int* y) {
  if (x) *x += d->content_x;
  if (y) *y += d->content_y;
}

// Gives 0 inside the view and -1 outside, relative to the view without its margins. With one
// pointer null the other is still converted, but nothing is tested and the result is 0.
int scrolled_content_to_visible(const ScrollData* d, int* x, int* y) {
  if (x) *x -= d->content_x;
  if (y) *y -= d->content_y;
  if (!x || !y) return 0;
  return *x >= 0 && *x <= d->visible_width && *y >= 0 && *y <= d->visible_height ? 0 : -1;
}

void scrolled_hscroll(HWND window, ScrollData* d, int code, int value) {
  int distance = 0;
  switch (code) {
    case SCROLL_LINE_LEFT: distance = -d->h_line; break;
    case SCROLL_LINE_RIGHT: distance = d->h_line; break;
    case SCROLL_PAGE_LEFT: distance = -d->h_page; break;
    case SCROLL_PAGE_RIGHT: distance = d->h_page; break;
    // The thumb names a place, not a distance; the difference lets it share the clamping of the
    // other requests.
    case SCROLL_THUMB_POSITION: distance = value - d->content_x; break;
    case SCROLL_BY_LEFT: distance = -value; break;
    case SCROLL_BY_RIGHT: distance = value; break;
    default: return;
  }
  const int x = scrolled_to(d->content_x, max_x(d), distance);
  // The -1 leaves the vertical axis alone.
  if (x >= 0) scrolled_set_cont_pos(window, d, x, -1);
}

void scrolled_vscroll(HWND window, ScrollData* d, int code, int value) {
  int distance = 0;
  switch (code) {
    case SCROLL_LINE_UP: distance = -d->v_line; break;
    case SCROLL_LINE_DOWN: distance = d->v_line; break;
    case SCROLL_PAGE_UP: distance = -d->v_page; break;
    case SCROLL_PAGE_DOWN: distance = d->v_page; break;
    case SCROLL_THUMB_POSITION: distance = value - d->content_y; break;
    default: return;
  }
  const int y = scrolled_to(d->content_y, max_y(d), distance);
  if (y >= 0) scrolled_set_cont_pos(window, d, -1, y);
}

// Zero or less keeps the former step, so one axis can be set alone.
void scrolled_set_scrollval(ScrollData* d, int horizontal, int vertical) {
  if (horizontal > 0) d->h_line = uint16_t(horizontal);
  if (vertical > 0) d->v_line = uint16_t(vertical);
}

void scrolled_set_scrollpageval(ScrollData* d, int horizontal, int vertical) {
  if (horizontal > 0) d->h_page = uint16_t(horizontal);
  if (vertical > 0) d->v_page = uint16_t(vertical);
}

void scrolled_set_hscrollinfo(HWND window, ScrollData* d) {
  update_bar(window, SCROLLBAR_HORZ, d->bar_mode, d->content_width, d->visible_width, d->content_x);
}

void scrolled_set_vscrollinfo(HWND window, ScrollData* d) {
  update_bar(window, SCROLLBAR_VERT, d->bar_mode, d->content_height, d->visible_height, d->content_y);
}

void scrolled_refresh_rect(ScrollData* d, const Rect* rect) {
  Rect r = *rect;
  // From content to window coordinates: with a top margin of 5 and a position of 40, rows 100 to
  // 120 become 65 to 85.
  r.top += d->top_margin - d->content_y;
  r.bottom += d->top_margin - d->content_y;
  // A right edge of 0 asks for the full width: that of the content once it is scrolled past the
  // left margin, else that of the view.
  if (r.right == 0) {
    r.left = d->left_margin - d->content_x;
    r.right = r.left + (r.left < 0 ? d->content_width : d->visible_width);
  }
  InvalidateRect(d->window, &r, 1);
}

LRESULT DefaultScrolledProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // While the window is being created the data word is not read, and the message goes on to the
  // default procedure.
  ScrollData* d =
      message == MSG_WINDOW_CREATED ? nullptr : reinterpret_cast<ScrollData*>(GetWindowAdditionalData2(window));
  if (!d) return DefaultControlProc(window, message, wParam, lParam);
  const int w = int(wParam), l = int(lParam);
  switch (message) {
    case MSG_KEY_PRESSED:
      switch (int(wParam & 0xFFFF)) {
        // Sent as a message instead of a direct call, so a control that scrolls in its own way,
        // such as the scroll view by rows, handles the keys too.
        case KEY_CODE_PAGE_DOWN: SendMessage(window, MSG_VERT_SCROLL, SCROLL_PAGE_DOWN, 0); break;
        case KEY_CODE_PAGE_UP: SendMessage(window, MSG_VERT_SCROLL, SCROLL_PAGE_UP, 0); break;
        case KEY_CODE_LEFT:
          SendMessage(window, MSG_HORZ_SCROLL, SCROLL_BY_LEFT, LPARAM(GetListViewScrollStep(window, 1)));
          break;
        case KEY_CODE_RIGHT:
          SendMessage(window, MSG_HORZ_SCROLL, SCROLL_BY_RIGHT, LPARAM(GetListViewScrollStep(window, 0)));
          break;
      }
      break;
    case MSG_ADJUST_CLIENT_RECT: {
      const Rect* client = reinterpret_cast<const Rect*>(lParam);
      if (!client) return 0;
      scrolled_recalc_areas(window, d, client->right - client->left - d->left_margin - d->right_margin,
                            client->bottom - client->top - d->top_margin - d->bottom_margin);
      return 0;
    }
    case MSG_HORZ_SCROLL: scrolled_hscroll(window, d, w, l); break;
    case MSG_VERT_SCROLL: scrolled_vscroll(window, d, w, l); break;
    case MSG_SCROLLED_SET_CONT_WIDTH: return scrolled_set_cont_width(window, d, w);
    case MSG_SCROLLED_SET_CONT_HEIGHT: return scrolled_set_cont_height(window, d, w);
    case MSG_SCROLLED_GET_MARGINS:
      // The rectangle carries four margins, not corners.
      if (Rect* r = reinterpret_cast<Rect*>(lParam))
        *r = Rect{d->left_margin, d->top_margin, d->right_margin, d->bottom_margin};
      return 0;
    case MSG_SCROLLED_SET_MARGINS: scrolled_set_margins(d, reinterpret_cast<const Rect*>(lParam)); return 0;
    case MSG_SCROLLED_GET_LEFT_MARGIN: return d->left_margin;
    case MSG_SCROLLED_GET_TOP_MARGIN: return d->top_margin;
    case MSG_SCROLLED_GET_RIGHT_MARGIN: return d->right_margin;
    case MSG_SCROLLED_GET_BOTTOM_MARGIN: return d->bottom_margin;
    case MSG_SCROLLED_GET_VISIBLE_WIDTH: return d->visible_width;
    case MSG_SCROLLED_GET_VISIBLE_HEIGHT: return d->visible_height;
    case MSG_SCROLLED_GET_CONT_WIDTH: return d->content_width;
    case MSG_SCROLLED_GET_CONT_HEIGHT: return d->content_height;
    case MSG_SCROLLED_SET_CONT_SIZE:
      scrolled_set_cont_width(window, d, w);
      scrolled_set_cont_height(window, d, l);
      return 0;
    case MSG_SCROLLED_GET_CONT_X: return d->content_x;
    case MSG_SCROLLED_GET_CONT_Y: return d->content_y;
    case MSG_SCROLLED_SET_CONT_POS: scrolled_set_cont_pos(window, d, w, l); return 0;
    case MSG_SCROLLED_MAKE_POS_VISIBLE: scrolled_make_pos_visible(window, d, w, l); return 0;
    case MSG_SCROLLED_GET_HLINE: return d->h_line;
    case MSG_SCROLLED_GET_VLINE: return d->v_line;
    case MSG_SCROLLED_GET_HPAGE: return d->h_page;
    case MSG_SCROLLED_GET_VPAGE: return d->v_page;
    case MSG_SCROLLED_SET_LINE: scrolled_set_scrollval(d, w, l); return 0;
    case MSG_SCROLLED_SET_PAGE: scrolled_set_scrollpageval(d, w, l); return 0;
  }
  return DefaultControlProc(window, message, wParam, lParam);
}
