// The desktop's side of popup menus: the chain of tracked popups, opening
// and ending one, closing them all, and what other threads may learn of the
// chain. The chain is changed and read on the desktop thread only; other
// threads see a copy published under a lock of its own.
#include <mutex>

#include "lumgui/cursor.h"
#include "lumgui/platform.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/menu_records.h"

namespace {

MenuTrackRecord* g_first = nullptr;

// What IsMenuPopup and GetMenuPopup answer from, for any thread.
struct PublishedChain {
  HMENU menu = 0;
  HWND owner = 0;
};
std::mutex g_published_lock;
PublishedChain g_published;

void publish() {
  PublishedChain now;
  if (g_first) now = PublishedChain{menu_handle(g_first->menu), g_first->owner};
  std::lock_guard guard(g_published_lock);
  g_published = now;
}

PublishedChain published() {
  std::lock_guard guard(g_published_lock);
  return g_published;
}

bool in_chain(const MenuTrackRecord* record) {
  for (const MenuTrackRecord* r = g_first; r; r = r->child)
    if (r == record) return true;
  return false;
}

void append_tracked_menu(MenuTrackRecord* record) {
  record->child = nullptr;
  record->parent = DesktopLastTrackedMenu();
  if (record->parent)
    record->parent->child = record;
  else
    g_first = record;
}

void unlink_tracked_menu(MenuTrackRecord* record) {
  if (record->parent)
    record->parent->child = nullptr;
  else
    g_first = nullptr;
}

void restore_default_cursor() {
  Cursor* standard = GetDefaultCursor();
  if (standard && GetCurrentCursor() != standard) SetCursorEx(standard, 0);
}

// Every window under the popup's rectangle is repainted there, and the
// desktop hears of the uncovered part of the screen.
void repaint_under(const Rect& rect) {
  for (WindowFields* w : DesktopVisibleWindows()) {
    Rect window = ScreenRectOf(w), overlap;
    if (IntersectRect(&overlap, &window, &rect)) DesktopRepaintPart(w, overlap);
  }
  Rect on_screen;
  if (IntersectRect(&on_screen, &rect, &g_rcScr))
    SendMessage(desktop_window(), MSG_DESK_ERASE, 0, reinterpret_cast<LPARAM>(&on_screen));
}

}  // namespace

MenuTrackRecord* DesktopFirstTrackedMenu() { return g_first; }

MenuTrackRecord* DesktopLastTrackedMenu() {
  MenuTrackRecord* last = g_first;
  while (last && last->child) last = last->child;
  return last;
}

std::vector<Rect> DesktopTrackedMenuRects() {
  std::vector<Rect> rects;
  for (const MenuTrackRecord* r = g_first; r; r = r->child) rects.push_back(r->rect);
  return rects;
}

LRESULT DesktopTrackPopupMenu(MenuTrackRecord* record) {
  // A menu freed on its way here is refused; the sender gives the record back.
  if (!record || !IsMenu(menu_handle(record->menu)) || in_chain(record)) return -1;
  append_tracked_menu(record);
  PopupMenuWindowProc(record, MSG_MENU_WINDOW_LAYOUT, 0, 0);
  DesktopExcludeFromRegions(record->rect);
  restore_default_cursor();
  PopupMenuWindowProc(record, MSG_MENU_WINDOW_SHOW, 0, 0);
  publish();
  return 0;
}

LRESULT DesktopEndMenuTracking(MenuTrackRecord* record) {
  if (!in_chain(record)) return 0;
  // Deeper popups go first, so that no record outlives its parent.
  while (MenuTrackRecord* last = DesktopLastTrackedMenu()) {
    if (last == record) break;
    DesktopEndMenuTracking(last);
  }
  const bool was_first = record == g_first;
  unlink_tracked_menu(record);
  publish();
  DesktopRecomputeAll();
  PopupMenuWindowProc(record, MSG_MENU_WINDOW_HIDE, 0, 0);
  repaint_under(record->rect);
  PopupMenuWindowProc(record, MSG_DESK_END_MENU_TRACKING, 0, 0);
  return was_first ? 1 : 0;
}

LRESULT DesktopCloseTrackedMenus() {
  MenuTrackRecord* first = g_first;
  if (!first) return 0;
  if (first->owner && first->owner != desktop_window())
    SendNotifyMessage(first->owner, MSG_POPUP_MENU_CLOSED, menu_handle(first->bar), menu_handle(first->menu));
  PopupMenuWindowProc(first, MSG_DESK_CLOSE_MENU, 0, 1);
  g_first = nullptr;
  publish();
  DesktopRecomputeAll();
  return 1;
}

void ForgetTrackedMenus() {
  g_first = nullptr;
  publish();
}

int IsMenuPopup(int output) {
  const PublishedChain chain = published();
  if (!chain.menu) return 0;
  int shown_on = CurrentOutput();
  if (IsDualOutput() && chain.owner && chain.owner != desktop_window() && IsWindow(chain.owner) &&
      !IsOnCurrentOutput(chain.owner))
    shown_on = OtherOutput(shown_on);
  return shown_on == output ? 1 : 0;
}

HMENU GetMenuPopup() { return published().menu; }
