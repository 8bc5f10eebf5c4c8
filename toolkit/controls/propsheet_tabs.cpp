// The property sheet's tab strip: tab widths, the scroll position, the
// strip's place and its painting.
#include "controls/propsheet_tabs.h"

#include <algorithm>

#include "base/app_services.h"
#include "controls/control_conventions.h"
#include "lumgui/bitmap.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/paint.h"
#include "lumgui/propsheet.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/window_access.h"

// Works out where the tabs of a sheet lie and draws them. LayOutStrip sets the strip's rectangle
// first, because LayOutTabs caps or shrinks each tab_width by the strip's width.
// UpdateScrollPosition then decides overflow and the first shown tab for the scrolling mode, and
// PlaceTabs turns these stored numbers into the rectangles that PaintStrip draws. The state of a
// sheet is in its PropsheetData, while this pair of pictures is global and sets the look of every
// sheet at once.
PropsheetSkin propsheet_skin{};

namespace {

constexpr int kLeastTab = 10;
constexpr int kSkinnedPadding = 8;
constexpr int kPlainPadding = 28;
constexpr int kPictureGap = 2;
constexpr int kPictureInset = 3;
constexpr int kTabsTextInset = 4;
// The plain look puts the title at the start of its underline, two pixels in.
constexpr int kPlainTextInset = 5;
constexpr int kUnderline = 2;

// A picture of no width or height counts as none, so callers can add its size to a width or centre
// it without another test.
bool Usable(const Bitmap* b) { return b && b->width > 0 && b->height > 0; }

bool OnMainOutput(HWND window) { return window_output(window) == MainOutput(); }

// Numbers start at 2: icon 5 is entry 3 of the table, while 0 and 1 give no picture. The table
// depends on the output the sheet is on.
const Bitmap* IconPicture(HWND sheet, int icon) {
  int index = icon - 2;
  if (icon == 0 || index < 0 || index >= SYSTEM_BITMAP_COUNT) return nullptr;
  const Bitmap* b = OnMainOutput(sheet) ? &SystemBitmap[index] : &SystemAuxBitmap[index];
  return Usable(b) ? b : nullptr;
}

// The picture drawn before a tab's title: its own, else its icon.
const Bitmap* TabPicture(HWND sheet, const PropsheetPage& page) {
  if (Usable(page.tab_picture)) return page.tab_picture;
  return IconPicture(sheet, page.icon);
}

int TabsTextWidth(HDC dc, const std::string& text) {
  if (text.empty()) return 0;
  Size size{};
  GetTextExtent(dc, text.c_str(), int(text.size()), &size);
  return size.cx;
}

// Holds a window's device context for one scope. Copying is deleted because two holders would
// release the same context twice.
class ClientDC {
 public:
  explicit ClientDC(HWND window) : dc_(GetClientDC(window)) {}
  ~ClientDC() {
    if (dc_) ReleaseDC(dc_);
  }
  ClientDC(const ClientDC&) = delete;
  ClientDC& operator=(const ClientDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// The range is half open and cut at the page count. The gaps PlaceTabs puts between tabs are not
// in the sum.
int SumOfWidths(const PropsheetData& d, size_t from, size_t to) {
  int sum = 0;
  for (size_t i = from; i < to && i < d.pages.size(); ++i) sum += d.pages[i]->tab_width;
  return sum;
}

// In the plain look a 40 pixel title with a 16 pixel picture gives 40 + 28 + 16 + 2 = 86.
int MeasureTabWith(HWND sheet, HDC dc, const PropsheetData& d, const PropsheetPage& page) {
  int width = TabsTextWidth(dc, page.title) + (PropsheetSkinned() ? kSkinnedPadding : kPlainPadding);
  if (const Bitmap* picture = TabPicture(sheet, page)) width += int(picture->width) + kPictureGap;
  width = std::max(width, kLeastTab);
  // Comes after the minimum, so on a narrow strip this cap wins over kLeastTab. It keeps one tab
  // from being wider than the room between the arrow boxes.
  if (ScrollingTabs(GetWindowStyle(sheet))) width = std::min(width, StripWidth(d) - 2 * ArrowBoxWidth());
  return width;
}

// Text tabs shrink together, two pixels at a time, until they fit.
void ShrinkToFit(PropsheetData& d) {
  const int room = StripWidth(d);
  // Widths 50, 30 and 11 in a room of 80 go to 48, 28, 10, then 46, 26, 10, then 44, 24, 10, whose
  // sum of 78 fits.
  while (SumOfWidths(d, 0, d.pages.size()) > room) {
    bool shrunk = false;
    for (auto& page : d.pages) {
      int smaller = std::max(page->tab_width - 2, kLeastTab);
      shrunk |= smaller != page->tab_width;
      page->tab_width = smaller;
    }
    // With every tab at kLeastTab the sum can't fall further; without this exit a strip too narrow
    // for them would loop forever.
    if (!shrunk) return;
  }
}

int StripHeight(HWND sheet) {
  DWORD style = GetWindowStyle(sheet);
  if (NoTabs(style)) return 0;
  if (PropsheetSkinned()) return int(propsheet_skin.light->height);
  const LogFont* font = g_SysLogFont[OnMainOutput(sheet) ? 5 : 6];
  int font_size = font ? font->size : 0;
  // Clearing the low bit rounds down to an even height: 16 gives 25, then 24.
  return (std::max(WinMainMetrics[MWM_icony], font_size) + 9) & ~1;
}

void TabsFill(HDC dc, DWORD colour, const Rect& r) {
  SetBrushColor(dc, colour);
  FillBox(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

DWORD StripBackground(HWND sheet) {
  return GetWindowElementColorEx(sheet, PropsheetSkinned() ? WE_bkc_prop_selected : WE_bkc_prop_normal);
}

// A disabled page keeps the disabled colour even when it is active. The active page is found by
// address, so a copy of a page would not match.
DWORD TitleColour(HWND sheet, const PropsheetData& d, const PropsheetPage& page) {
  if (page.flags & PROPSHEET_PAGE_TAB_DISABLED) return GetWindowElementColorEx(sheet, WE_fc_prop_disabled);
  if (&page == d.active_page) return GetWindowElementColorEx(sheet, WE_fc_prop_hilite);
  return GetWindowElementColorEx(sheet, WE_fc_prop_normal);
}

void PaintTab(HWND sheet, HDC dc, const PropsheetData& d, const PropsheetPage& page, Rect r) {
  const bool active = &page == d.active_page;
  const DWORD style = GetWindowStyle(sheet);
  const bool skinned = PropsheetSkinned();
  // Set before an inactive plain tab is shifted, so the shifted title is still cut at the tab's
  // own place. The clip outlasts this function; PaintStrip removes it after the last tab.
  SelectClipRect(dc, &r);
  if (skinned) {
    const Bitmap* face = active || !Usable(propsheet_skin.dark) ? propsheet_skin.light : propsheet_skin.dark;
    FillBoxWithBitampCombineEx(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, face, TRUE, TRUE, FALSE, TRUE);
  } else if (active) {
    SetBrushColor(dc, GetWindowElementColorEx(sheet, WE_fc_prop_hilite));
    // The line starts 3 pixels in and ends 21 before the right edge: a tab of 86 gets 62 pixels.
    FillBox(dc, r.left + 3, d.strip.bottom - 4, r.right - r.left - 24, kUnderline);
  } else {
    // Inactive titles sit one pixel nearer the pages: down for a strip on top, up for one at the
    // bottom. The rectangle is a copy, so the places used for clicks don't move.
    const int shift = BottomTabs(style) ? -1 : 1;
    r.top += shift;
    r.bottom += shift;
  }
  int text_left = r.left + (skinned ? kTabsTextInset : kPlainTextInset);
  const int text_right = r.right - (skinned ? kTabsTextInset : kPlainTextInset);
  if (const Bitmap* picture = TabPicture(sheet, page)) {
    int y = r.top + (r.bottom - r.top - int(picture->height)) / 2;
    FillBoxWithBitmap(dc, r.left + kPictureInset, y, 0, 0, picture);
    // A 16 pixel picture moves the title to 3 + 16 + 2 = 21 pixels from the tab's left edge.
    text_left = r.left + kPictureInset + int(picture->width) + kPictureGap;
  }
  if (page.title.empty()) return;
  SetBkMode(dc, BM_TRANSPARENT);
  SetBkColor(dc, GetWindowElementColorEx(sheet, active ? WE_bkc_control_hilite : WE_bkc_menuitem_disabled));
  SetTextColor(dc, TitleColour(sheet, d, page));
  Rect text{text_left, r.top, text_right, r.bottom};
  const uint32_t format = TEXTFMT_VCENTER | TEXTFMT_SINGLELINE | (skinned ? TEXTFMT_CENTER : 0);
  DrawTextOmitted(dc, page.title.c_str(), int(page.title.size()), &text, format, text.right - text.left);
}

void PaintCaption(HWND sheet, HDC dc, const PropsheetData& d) {
  const char* caption = GetWindowCaption(sheet);
  if (!caption || !*caption) return;
  Size size{};
  GetTextExtent(dc, caption, -1, &size);
  // LayOutStrip leaves strip.left at 0 when the caption doesn't fit, and this test then drops it.
  // A caption of 60 has the strip at 70 and is drawn, since 62 is not past 70.
  if (2 + size.cx > d.strip.left) return;
  SetBkMode(dc, BM_TRANSPARENT);
  SetTextColor(dc, GetWindowElementColorEx(sheet, WE_fc_control_normal));
  TextOutLen(dc, 2, d.strip.top + (d.strip.bottom - d.strip.top - size.cy) / 2, caption, -1);
}

// A small triangle pointing outwards, in the middle of an arrow box.
void PaintArrowBox(HWND sheet, HDC dc, const Rect& box, bool leftwards, bool can_scroll) {
  TabsFill(dc, StripBackground(sheet), box);
  SetBrushColor(dc, GetWindowElementColorEx(sheet, can_scroll ? WE_wec_frame_prop_hilite : WE_wec_frame_prop_normal));
  const int half = std::max(1, std::min(box.right - box.left, box.bottom - box.top) / 4);
  const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  // One column per step, each two pixels taller than the last, from the tip inwards: a half of 4
  // gives heights 1, 3, 5 and 7.
  for (int i = 0; i < half; ++i) {
    int x = leftwards ? cx - half / 2 + i : cx + half / 2 - i;
    FillBox(dc, x, cy - i, 1, 2 * i + 1);
  }
}

}  // namespace

// The latest call decides for every sheet, also for those laid out under the other look. If the
// light picture is null or has no size, the plain look stays.
void LoadPropsheetSkin(DWORD style) {
  if (style & PROPSHEET_STYLE_PLAIN) {
    propsheet_skin = {};
    return;
  }
  propsheet_skin.light = GetStockBitmap("propsheet_h_light", 0, 0);
  propsheet_skin.dark = GetStockBitmap("propsheet_h_dark", 0, 0);
}

bool PropsheetSkinned() { return Usable(propsheet_skin.light); }

// The modes are values of a masked field, not single bits, so they are compared after masking.
bool ScrollingTabs(DWORD style) { return (style & PROPSHEET_STYLE_MODE_MASK) == PROPSHEET_STYLE_SCROLL_TABS; }
bool BottomTabs(DWORD style) { return (style & PROPSHEET_STYLE_PLACE_MASK) == PROPSHEET_STYLE_BOTTOM_TABS; }
bool NoTabs(DWORD style) { return (style & PROPSHEET_STYLE_PLACE_MASK) == PROPSHEET_STYLE_NO_TABS; }

// Gives -1 for null and for a page no longer in the list. Callers that need a start index raise
// that to 0.
int PageIndex(const PropsheetData& d, const PropsheetPage* page) {
  for (size_t i = 0; i < d.pages.size(); ++i)
    if (d.pages[i].get() == page) return int(i);
  return -1;
}

// The range is tested before the cast, as a negative index would become a huge size_t.
PropsheetPage* PageAt(const PropsheetData& d, long long index) {
  if (index < 0 || index >= static_cast<long long>(d.pages.size())) return nullptr;
  return d.pages[size_t(index)].get();
}

int StripWidth(const PropsheetData& d) { return d.strip.right - d.strip.left; }

int ArrowBoxWidth() { return WinMainMetrics[MWM_sb_width]; }

// Opens a context for a single tab and stores nothing; LayOutTabs shares one context among its
// pages instead.
int MeasureTab(HWND sheet, const PropsheetData& d, const PropsheetPage& page) {
  ClientDC dc(sheet);
  return MeasureTabWith(sheet, dc.get(), d, page);
}

void LayOutTabs(HWND sheet, PropsheetData& d) {
  // Leaving here also keeps the equal widths below from dividing by a count of zero.
  if (d.pages.empty()) {
    if (!ScrollingTabs(GetWindowStyle(sheet))) d.visible_width = 0;
    return;
  }
  const DWORD style = GetWindowStyle(sheet);
  const int count = int(d.pages.size());
  const bool text_tabs = !ScrollingTabs(style) && (style & PROPSHEET_STYLE_TEXT_TABS);
  if (ScrollingTabs(style) || text_tabs) {
    ClientDC dc(sheet);
    for (auto& page : d.pages) page->tab_width = MeasureTabWith(sheet, dc.get(), d, *page);
    if (text_tabs) ShrinkToFit(d);
  } else {
    // The tabs share four fifths of the strip: 400 pixels and 4 pages give 80 each. With 35 pages
    // that would be 9, below kLeastTab, so the whole strip is shared and each gets 11.
    int equal = StripWidth(d) * 8 / (count * 10);
    if (equal < kLeastTab) equal = StripWidth(d) / count;
    for (auto& page : d.pages) page->tab_width = equal;
  }
  if (!ScrollingTabs(style)) d.visible_width = SumOfWidths(d, 0, d.pages.size());
}

void UpdateScrollPosition(PropsheetData& d) {
  const int room = StripWidth(d) - 2 * ArrowBoxWidth();
  d.overflow = SumOfWidths(d, 0, d.pages.size()) > room;
  // Once the tabs fit, an old scroll position would hide leading tabs for no reason, so it goes
  // back to the first page.
  if (!d.overflow) {
    d.first_shown_tab = d.pages.empty() ? nullptr : d.pages.front().get();
    return;
  }
  d.visible_width = room;
  const int active = PageIndex(d, d.active_page);
  if (active < 0) return;
  // Scrolls just far enough to show the active tab. With five tabs of 60, a room of 150 and the
  // fourth active, the sums from the first tab on are 240, 180 and 120, so the third tab leads. An
  // active tab left of the view becomes the leftmost itself.
  int first = std::max(PageIndex(d, d.first_shown_tab), 0);
  if (active < first) first = active;
  while (first < active && SumOfWidths(d, size_t(first), size_t(active) + 1) > d.visible_width) ++first;
  d.first_shown_tab = d.pages[size_t(first)].get();
}

void LayOutStrip(HWND sheet, PropsheetData& d, int width, int height) {
  const DWORD style = GetWindowStyle(sheet);
  d.strip.left = 0;
  d.strip.right = width;
  const char* caption = GetWindowCaption(sheet);
  if (!PropsheetSkinned() && caption && *caption) {
    ClientDC dc(sheet);
    Size size{};
    GetTextExtent(dc.get(), caption, -1, &size);
    // The caption takes its width plus 10 from the left, provided more than 20 pixels remain
    // beside it.
    if (size.cx < width - 20) d.strip.left = size.cx + 10;
  }
  const int strip_height = StripHeight(sheet);
  d.strip.top = BottomTabs(style) ? height - WinMainMetrics[MWM_icony] - 8 : 0;
  d.strip.bottom = d.strip.top + strip_height;
  // Needs both ends of the strip, so it follows the caption's measuring.
  LayOutTabs(sheet, d);
  // The full strip for now; UpdateScrollPosition takes off the arrow boxes when the tabs overflow.
  if (ScrollingTabs(style)) d.visible_width = StripWidth(d);
  // Bottom tabs leave the pages the area above the strip.
  const int page_top = BottomTabs(style) ? 0 : d.strip.bottom;
  // Hidden pages are moved too, so a page has its right size when it is shown later.
  for (auto& page : d.pages)
    MoveWindow(page->page_window, 0, page_top, width, height - strip_height, page.get() == d.active_page);
  InvalidateRect(sheet, &d.strip, TRUE);
}

TabPlaces PlaceTabs(const PropsheetData& d, DWORD style) {
  TabPlaces places{0, {}};
  const bool scrolling = ScrollingTabs(style);
  if (scrolling) places.first = std::max(PageIndex(d, d.first_shown_tab), 0);
  int x;
  // Plain tabs that fit end at the strip's right edge: a strip from 70 to 300 with 180 of tabs
  // starts them at 120.
  if (PropsheetSkinned())
    x = 1;
  else
    x = d.overflow ? d.strip.left : d.strip.right - d.visible_width;
  if (scrolling && d.overflow) x += ArrowBoxWidth();
  // Plain neighbours overlap by one pixel; skinned ones stand two apart.
  const int gap = PropsheetSkinned() ? 2 : -1;
  for (size_t i = size_t(places.first); i < d.pages.size(); ++i) {
    const int w = d.pages[i]->tab_width;
    places.rects.push_back(Rect{x, d.strip.top, x + w, d.strip.bottom});
    x += w + gap;
  }
  return places;
}

void PaintStrip(HWND sheet, HDC dc, const PropsheetData& d) {
  const DWORD style = GetWindowStyle(sheet);
  if (NoTabs(style)) return;
  const bool skinned = PropsheetSkinned();
  // The skinned tabs start at the window's left edge, so the fill does too. The plain fill leaves
  // the caption's area alone.
  const Rect background = skinned ? Rect{0, d.strip.top, d.strip.right, d.strip.bottom} : d.strip;
  TabsFill(dc, StripBackground(sheet), background);
  const TabPlaces places = PlaceTabs(d, style);
  for (size_t i = 0; i < places.rects.size(); ++i) {
    if (places.rects[i].left >= d.strip.right) break;
    PaintTab(sheet, dc, d, *d.pages[size_t(places.first) + i], places.rects[i]);
  }
  // Without this the caption and the arrow boxes would be cut to the last tab drawn.
  SelectClipRect(dc, nullptr);
  if (!skinned) PaintCaption(sheet, dc, d);
  if (!ScrollingTabs(style) || !d.overflow) return;
  const int box = ArrowBoxWidth();
  const int first = PageIndex(d, d.first_shown_tab);
  const int last = int(d.pages.size()) - 1;
  // Drawn after the tabs to cover one that runs under the right box. The right arrow stays lit
  // until the last tab is the leftmost.
  PaintArrowBox(sheet, dc, Rect{d.strip.left, d.strip.top, d.strip.left + box, d.strip.bottom}, true, first > 0);
  PaintArrowBox(sheet, dc, Rect{d.strip.right - box, d.strip.top, d.strip.right, d.strip.bottom}, false,
                first >= 0 && first < last);
}
