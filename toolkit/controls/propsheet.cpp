// The property sheet: pages built from dialog templates, one per tab, one
// shown at a time; tabs chosen by message, click or the next-tab key.
#include "controls/propsheet.h"

#include <cstring>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/propsheet_tabs.h"
#include "lumgui/dialog.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/propsheet.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

constexpr DWORD kPageKind = 15;  // a "static" that shows nothing of its own
constexpr LRESULT kPropsheetKeyHandling = 7;

bool Scrolling(HWND sheet) { return ScrollingTabs(GetWindowStyle(sheet)); }

bool Enabled(const PropsheetPage& page) { return !(page.flags & PROPSHEET_PAGE_TAB_DISABLED); }

void PropsheetNotify(HWND sheet) { NotifyParentEx(sheet, GetDlgCtrlID(sheet), NOTIFY_PS_PAGE_CHANGED, 0); }

void RepaintStrip(HWND sheet, const PropsheetData& d) { InvalidateRect(sheet, &d.strip, TRUE); }

// Every page but keep goes out of sight, so that at most one shows even
// when a page became active without being shown.
void HidePagesBut(const PropsheetData& d, const PropsheetPage* keep) {
  for (const auto& page : d.pages)
    if (page.get() != keep && (GetWindowStyle(page->page_window) & STYLE_VISIBLE))
      ShowWindow(page->page_window, SHOW_CMD_HIDE);
}

// Accepts null, as when the last page was removed. Focus goes to the page's first group item; both
// 0 and HWND_INVALID mean there is none.
void ShowAndFocus(const PropsheetPage* page) {
  if (!page) return;
  ShowWindow(page->page_window, SHOW_CMD_SHOW);
  HWND first = GetNextDlgGroupItem(page->page_window, 0, FALSE);
  if (first && first != HWND_INVALID) SetFocusChild(first);
}

// When ChangePage scrolls the strip relative to the parent's notice. kNone leaves the scroll
// position alone, for sheets without scrolling tabs and for a click on a tab that already fits.
enum class ScrollStep { kNone, kBeforeNotice, kAfterNotice };

// The active page is set before the notice, so a parent asking for it while handling the notice
// gets the new one; the new page is shown only after the notice has been sent.
void ChangePage(HWND sheet, PropsheetData& d, PropsheetPage* to, ScrollStep scroll) {
  HidePagesBut(d, to);
  d.active_page = to;
  if (scroll == ScrollStep::kBeforeNotice) UpdateScrollPosition(d);
  PropsheetNotify(sheet);
  if (scroll == ScrollStep::kAfterNotice) UpdateScrollPosition(d);
  ShowAndFocus(to);
  RepaintStrip(sheet, d);
}

// The next enabled tab after index `from` (-1: from the start), wrapping;
// -1 when no tab is enabled.
int NextEnabledWrapping(const PropsheetData& d, int from) {
  const int count = int(d.pages.size());
  // The last step from a valid index comes back to that index, so a sole enabled tab yields itself
  // and callers compare the result with the active one. With 3 tabs, both from 2 and from -1 the
  // order tried is 0, 1, 2. An empty sheet skips the loop and with it a division by zero.
  for (int step = 1; step <= count; ++step) {
    int i = ((from + step) % count + count) % count;
    if (Enabled(*d.pages[size_t(i)])) return i;
  }
  return -1;
}

int NextEnabled(const PropsheetData& d, int from) {
  for (int i = from + 1; i < int(d.pages.size()); ++i)
    if (Enabled(*d.pages[size_t(i)])) return i;
  return -1;
}

int PreviousEnabled(const PropsheetData& d, int from) {
  for (int i = from - 1; i >= 0; --i)
    if (Enabled(*d.pages[size_t(i)])) return i;
  return -1;
}

// ---- pages ----

struct Place {
  int x, y, w, h;
};

Place NewPagePlace(HWND sheet, const PropsheetData& d) {
  Rect client{};
  GetClientRect(sheet, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  if (BottomTabs(GetWindowStyle(sheet))) return Place{2, 2, w - 4, h - 4};
  return Place{0, d.strip.bottom, w, h - (d.strip.bottom - d.strip.top)};
}

bool CreatePageControls(HWND page, const DialogTemplate& t) {
  for (int i = 0; i < t.control_count; ++i) {
    const ControlTemplate& c = t.controls[i];
    HWND control = CreateWindowEx(c.class_name, c.caption, c.style | STYLE_CHILD, c.ex_style, c.id, c.x, c.y, c.w, c.h,
                                  page, c.additional_data);
    if (control == HWND_INVALID) return false;
  }
  return true;
}

// Adds at the end and answers the new index, or -1. The checks and the creation of window and
// controls come before the page enters d.pages, so a refused page leaves the list as it was.
LRESULT AddPage(HWND sheet, PropsheetData& d, const DialogTemplate* t, WNDPROC proc) {
  if (!t) return -1;
  const bool scrolling = Scrolling(sheet);
  // Without scrolling the tabs share the strip, and each must get at least 10 pixels: a strip of
  // 100 takes a tenth page (100 / 10 = 10) but not an eleventh (100 / 11 = 9).
  if (!scrolling && StripWidth(d) / (int(d.pages.size()) + 1) <= 9) return -1;
  if (t->control_count > 0 && !t->controls) return -1;

  const Place place = NewPagePlace(sheet, d);
  HWND window = CreateWindowEx("static", "", STYLE_CHILD | kPageKind, 0, 0, place.x, place.y, place.w, place.h, sheet,
                               t->additional_data);
  if (window == HWND_INVALID) return -1;
  if (PropsheetSkinned()) SendMessage(window, MSG_STATIC_SET_COLOR, 0, LPARAM(szExtraColors[EC_listbox_comm_fill0]));
  auto page = std::unique_ptr<PropsheetPage>(new (std::nothrow) PropsheetPage{});
  // The window is not in d.pages yet, so it has to be destroyed here on failure.
  if (!page || !CreatePageControls(window, *t)) {
    DestroyWindow(window);
    return -1;
  }
  page->title = t->caption ? t->caption : "";
  page->icon = int(t->icon);
  page->page_window = window;
  page->page_procedure = proc;
  // The page's procedure goes in after the controls exist, so it can use them when
  // MSG_PAGE_CREATED arrives.
  if (proc) SetWindowCallbackProc(window, proc);
  SendMessage(window, MSG_PAGE_CREATED, 0, t->additional_data);

  // The plain pointer stays valid after the move and when the vector grows, because the page lives
  // on the heap; active_page and first_shown_tab rely on this.
  PropsheetPage* added = page.get();
  d.pages.push_back(std::move(page));
  // A scrolling sheet makes the new page active without a notice and without showing it; otherwise
  // ChangePage does both.
  if (scrolling) {
    added->tab_width = MeasureTab(sheet, d, *added);
    d.active_page = added;
    UpdateScrollPosition(d);
    RepaintStrip(sheet, d);
  } else {
    LayOutTabs(sheet, d);
    ChangePage(sheet, d, added, ScrollStep::kNone);
  }
  return LRESULT(d.pages.size() - 1);
}

// The window handle and the comparisons are taken first because erase frees the page record. The
// page leaves the list before its window is destroyed, so a search of d.pages during the
// destruction does not find it. If the active page went, the first page takes over through
// ChangePage, which tells the parent.
void RemoveOtherMode(HWND sheet, PropsheetData& d, size_t index) {
  const bool was_active = d.pages[index].get() == d.active_page;
  HWND window = d.pages[index]->page_window;
  if (d.first_shown_tab == d.pages[index].get()) d.first_shown_tab = nullptr;
  d.pages.erase(d.pages.begin() + ptrdiff_t(index));
  DestroyWindow(window);
  if (!d.first_shown_tab && !d.pages.empty()) d.first_shown_tab = d.pages.front().get();
  LayOutTabs(sheet, d);
  if (was_active) {
    d.active_page = nullptr;
    if (!d.pages.empty()) ChangePage(sheet, d, d.pages.front().get(), ScrollStep::kNone);
  }
  RepaintStrip(sheet, d);
}

// The page that takes a removed page's role: the next one, or after the
// last the previous enabled one.
PropsheetPage* Successor(const PropsheetData& d, size_t index) {
  // Must run before the erase, while index still counts the removed page: of three pages, removing
  // 1 picks 2, and removing 2 picks 1 if it is enabled, else 0 if that is.
  if (index + 1 < d.pages.size()) return d.pages[index + 1].get();
  return PageAt(d, PreviousEnabled(d, int(index)));
}

// Both pointers move to a successor before the erase frees the page they point at. Unlike
// RemoveOtherMode, this sends the parent no notice when the active page changes.
void RemoveScrolling(HWND sheet, PropsheetData& d, size_t index) {
  PropsheetPage* removed = d.pages[index].get();
  if (d.active_page == removed) d.active_page = Successor(d, index);
  if (d.first_shown_tab == removed) d.first_shown_tab = Successor(d, index);
  HWND window = removed->page_window;
  d.pages.erase(d.pages.begin() + ptrdiff_t(index));
  DestroyWindow(window);
  UpdateScrollPosition(d);
  HidePagesBut(d, d.active_page);
  ShowAndFocus(d.active_page);
  RepaintStrip(sheet, d);
}

LRESULT RemovePage(HWND sheet, PropsheetData& d, WPARAM index) {
  if (!PageAt(d, static_cast<long long>(index))) return -1;
  if (Scrolling(sheet))
    RemoveScrolling(sheet, d, size_t(index));
  else
    RemoveOtherMode(sheet, d, size_t(index));
  return 0;
}

// ---- tabs ----

LRESULT SetActiveIndex(HWND sheet, PropsheetData& d, WPARAM index) {
  PropsheetPage* page = PageAt(d, static_cast<long long>(index));
  if (!page || !Enabled(*page)) return -1;
  ChangePage(sheet, d, page, ScrollStep::kBeforeNotice);
  return 0;
}

// Answers -1 for an unknown index, for a tab already in the wanted state and for an enable other
// than 0 or 1.
LRESULT ShowPage(HWND sheet, PropsheetData& d, WPARAM index, LPARAM enable) {
  PropsheetPage* page = PageAt(d, static_cast<long long>(index));
  if (!page) return -1;
  if (enable == 1 && !Enabled(*page)) {
    page->flags &= ~PROPSHEET_PAGE_TAB_DISABLED;
  } else if (enable == 0 && Enabled(*page)) {
    page->flags |= PROPSHEET_PAGE_TAB_DISABLED;
    if (page == d.active_page) {
      // The following index takes over, wrapping: with three pages, disabling the active index 2
      // gives (2 + 1) % 3 = 0.
      size_t next = (size_t(index) + 1) % d.pages.size();
      ChangePage(sheet, d, d.pages[next].get(), Scrolling(sheet) ? ScrollStep::kAfterNotice : ScrollStep::kNone);
    }
  } else {
    return -1;
  }
  RepaintStrip(sheet, d);
  return 0;
}

// In a scrolling sheet each tab keeps its own measured width, so only the changed one is measured
// again; otherwise the whole row is laid out anew.
void RelayOutTab(HWND sheet, PropsheetData& d, PropsheetPage& page) {
  if (Scrolling(sheet)) {
    page.tab_width = MeasureTab(sheet, d, page);
    UpdateScrollPosition(d);
  } else {
    LayOutTabs(sheet, d);
  }
  RepaintStrip(sheet, d);
}

LRESULT SetTitle(HWND sheet, PropsheetData& d, WPARAM index, const char* text) {
  PropsheetPage* page = PageAt(d, static_cast<long long>(index));
  if (!page) return -1;
  page->title = text ? text : "";
  RelayOutTab(sheet, d, *page);
  return 0;
}

// Only the pointer is stored, so the bitmap must live as long as the tab uses it. An unknown index
// is answered with 0 as well.
LRESULT SetTabImage(HWND sheet, PropsheetData& d, const Bitmap* picture, LPARAM index) {
  PropsheetPage* page = PageAt(d, index);
  if (!page) return 0;
  page->tab_picture = picture;
  RelayOutTab(sheet, d, *page);
  return 0;
}

// A tab clicked beyond the visible room is reached one enabled tab at a
// time, each step told to the parent.
void StepTo(HWND sheet, PropsheetData& d, int target) {
  const int active = PageIndex(d, d.active_page);
  PropsheetPage* old = d.active_page;
  // Each step sets active_page before its notice, but the page windows are switched only once,
  // after the loop. A target at or before the active tab takes no step.
  for (int steps = target - active; steps > 0; --steps) {
    int next = NextEnabled(d, PageIndex(d, d.active_page));
    if (next < 0) break;
    d.active_page = d.pages[size_t(next)].get();
    PropsheetNotify(sheet);
    UpdateScrollPosition(d);
  }
  if (d.active_page == old) return;
  HidePagesBut(d, d.active_page);
  ShowAndFocus(d.active_page);
  RepaintStrip(sheet, d);
}

// True means the click is used up, even when there is no tab to go to; false lets Clicked try the
// tabs. With a strip of 0..200 and a box of 15, x below 15 goes back and x from 185 on goes
// forward.
bool ArrowClicked(HWND sheet, PropsheetData& d, int x) {
  const int box = ArrowBoxWidth();
  const int active = PageIndex(d, d.active_page);
  int target = -1;
  if (x < d.strip.left + box) {
    if (active <= 0) return true;
    target = PreviousEnabled(d, active);
    if (target < 0) target = 0;
  } else if (x >= d.strip.right - box) {
    target = NextEnabled(d, active);
    if (target < 0) return true;
  } else {
    return false;
  }
  ChangePage(sheet, d, d.pages[size_t(target)].get(), ScrollStep::kAfterNotice);
  return true;
}

void Clicked(HWND sheet, PropsheetData& d, LPARAM position) {
  const int x = PositionX(position), y = PositionY(position);
  if (y < d.strip.top || y >= d.strip.bottom) return;
  const DWORD style = GetWindowStyle(sheet);
  const bool scrolling = ScrollingTabs(style);
  if (scrolling && d.overflow && ArrowClicked(sheet, d, x)) return;
  const TabPlaces places = PlaceTabs(d, style);
  for (size_t i = 0; i < places.rects.size(); ++i) {
    const Rect& r = places.rects[i];
    if (x < r.left || x >= r.right) continue;
    PropsheetPage* page = d.pages[size_t(places.first) + i].get();
    if (!Enabled(*page) || page == d.active_page) return;
    // A tab reaching into the last two box widths counts as beyond the room: with the strip ending
    // at 200 and a box of 15, a right edge past 170 goes through StepTo.
    if (scrolling && r.right > d.strip.right - 2 * ArrowBoxWidth())
      StepTo(sheet, d, places.first + int(i));
    else
      ChangePage(sheet, d, page, ScrollStep::kNone);
    return;
  }
}

// True keeps the key from DefaultControlProc. A scrolling sheet takes the key even when there is
// no other enabled tab; other sheets then pass it on.
bool NextTabKey(HWND sheet, PropsheetData& d) {
  const int active = PageIndex(d, d.active_page);
  if (Scrolling(sheet)) {
    if (d.pages.size() < 2) return true;
    int next = NextEnabledWrapping(d, active);
    if (next >= 0 && next != active) ChangePage(sheet, d, d.pages[size_t(next)].get(), ScrollStep::kAfterNotice);
    return true;
  }
  if (d.pages.empty()) return false;
  int next = NextEnabledWrapping(d, active);
  if (next < 0 || next == active) return false;
  ChangePage(sheet, d, d.pages[size_t(next)].get(), ScrollStep::kNone);
  return true;
}

// The client area stays as large as the window; the strip is laid out inside it from the new width
// and height.
LRESULT AdjustClientRect(HWND sheet, PropsheetData& d, const Rect* window, Rect* client) {
  if (!window || !client) return 1;
  *client = *window;
  LayOutStrip(sheet, d, window->right - window->left, window->bottom - window->top);
  return 1;
}

// Asks the pages in order and stops at the first non-zero answer. The result is the index plus 1,
// so page 0 gives 1, and 0 is left to mean that no page answered.
LRESULT QueryPages(const PropsheetData& d, WPARAM wParam, LPARAM lParam) {
  for (size_t i = 0; i < d.pages.size(); ++i)
    if (SendMessage(d.pages[i]->page_window, MSG_PAGE_COMMAND, wParam, lParam) != 0) return LRESULT(i + 1);
  return 0;
}

LRESULT CopyTitle(const PropsheetData& d, WPARAM index, char* buffer) {
  const PropsheetPage* page = PageAt(d, static_cast<long long>(index));
  if (!page) return -1;
  // The terminator is copied too, so the buffer needs one byte more than MSG_PS_GET_TITLE_LEN
  // answers. With a null buffer the call only tests whether the page exists.
  if (buffer) std::memcpy(buffer, page->title.c_str(), page->title.size() + 1);
  return 0;
}

LRESULT PageMessage(HWND sheet, PropsheetData& d, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PS_GET_ACTIVE_PAGE: return d.active_page ? LRESULT(d.active_page->page_window) : -1;
    case MSG_PS_SET_ACTIVE_INDEX: return SetActiveIndex(sheet, d, wParam);
    case MSG_PS_GET_PAGE: {
      const PropsheetPage* page = PageAt(d, static_cast<long long>(wParam));
      return page ? LRESULT(page->page_window) : -1;
    }
    case MSG_PS_GET_ACTIVE_INDEX: return PageIndex(d, d.active_page);
    case MSG_PS_GET_PAGE_INDEX:
      for (size_t i = 0; i < d.pages.size(); ++i)
        if (d.pages[i]->page_window == HWND(wParam)) return LRESULT(i);
      return -1;
    case MSG_PS_GET_PAGE_COUNT: return LRESULT(d.pages.size());
    case MSG_PS_GET_TITLE_LEN: {
      const PropsheetPage* page = PageAt(d, static_cast<long long>(wParam));
      return page ? LRESULT(page->title.size()) : -1;
    }
    case MSG_PS_GET_TITLE: return CopyTitle(d, wParam, reinterpret_cast<char*>(lParam));
    case MSG_PS_SET_TITLE: return SetTitle(sheet, d, wParam, reinterpret_cast<const char*>(lParam));
    case MSG_PS_SHOW_PAGE: return ShowPage(sheet, d, wParam, lParam);
    case MSG_PS_ADD_PAGE:
      return AddPage(sheet, d, reinterpret_cast<const DialogTemplate*>(wParam), reinterpret_cast<WNDPROC>(lParam));
    case MSG_PS_REMOVE_PAGE: return RemovePage(sheet, d, wParam);
    case MSG_PS_QUERY_PAGES: return QueryPages(d, wParam, lParam);
    case MSG_PS_SET_TAB_IMAGE: return SetTabImage(sheet, d, reinterpret_cast<const Bitmap*>(wParam), lParam);
  }
  return DefaultControlProc(sheet, message, wParam, lParam);
}

// active_page and first_shown_tab keep their old values, so this fits only a sheet whose record is
// deleted next.
void DestroyPages(PropsheetData& d) {
  for (auto& page : d.pages) DestroyWindow(page->page_window);
  d.pages.clear();
}

}  // namespace

LRESULT PropsheetCtrlProc(HWND sheet, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    LoadPropsheetSkin(GetWindowStyle(sheet));
    return AttachControlRecord(sheet, new (std::nothrow) PropsheetData{});
  }
  PropsheetData* d = ControlRecord<PropsheetData>(sheet);
  if (!d) return DefaultControlProc(sheet, message, wParam, lParam);
  switch (message) {
    case MSG_WINDOW_DESTROYING:
      // The pages go first, since their list lives in the record.
      DestroyPages(*d);
      DeleteControlRecord(sheet, d);
      break;
    case MSG_LEFT_BUTTON_PRESSED: Clicked(sheet, *d, lParam); break;
    case MSG_KEY_PRESSED:
      if (wParam == PROPSHEET_NEXT_TAB_KEY && NextTabKey(sheet, *d)) return 0;
      break;
    case MSG_ADJUST_CLIENT_RECT:
      return AdjustClientRect(sheet, *d, reinterpret_cast<const Rect*>(wParam), reinterpret_cast<Rect*>(lParam));
    case MSG_ERASE_BACKGROUND:
    case MSG_DRAW_FRAME: return 0;
    case MSG_DRAW_CLIENT: PaintControl(sheet, [&](HDC dc) { PaintStrip(sheet, dc, *d); }); return 0;
    case MSG_QUERY_KEY_HANDLING: return kPropsheetKeyHandling;
    default: return PageMessage(sheet, *d, message, wParam, lParam);
  }
  return DefaultControlProc(sheet, message, wParam, lParam);
}

int RegisterPropsheetClass() {
  return RegisterControlClass("propsheet", 0, WinElementColors[WE_bkc_control_selected], PropsheetCtrlProc);
}
