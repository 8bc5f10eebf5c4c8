// The stacking lists and the visible regions: adding, showing, hiding,
// raising, removing and activating main windows, on the desktop thread.
#include <array>
#include <vector>

#include "base/app_services.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/metrics.h"
#include "lumgui/paint.h"
#include "lumgui/sysres.h"
#include "window/desktop.h"
#include "window/invalidation.h"
#include "window/menu_records.h"
#include "window/pointer_routing.h"

// Set from the screen's device rectangle in InitDesktopManager. set_region_to clips to it, so
// regions can be built only after it is known.
Rect g_rcScr{};
DesktopState desktop_state{};
std::atomic<HWND> PointerCapture{0};
std::atomic<int> OutputSwitchAsked{0};

// Clip rectangles of the visible regions and of the invalid regions.
BlockDataHeap GlobalClipHeap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(ClipRect), 128);
BlockDataHeap InvalidRegionHeap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(ClipRect), 128);

namespace {

constexpr int kMainList = 0;
constexpr int kAuxList = 1;
constexpr int kTopmostList = 2;
// Each list runs from the top window down, and the topmost list lies above the list of the current
// output. list_of picks the list from the window's style and output each time, so neither may
// change in a way that picks another list while the window is linked, or unlink would search the
// wrong one.
std::array<ZOrderList, 3> g_lists{};
// The first preview window of each output's list, for readers on any thread.
std::array<std::atomic<HWND>, 2> g_preview_windows{};

int list_index_of_output(int output) { return output == MainOutput() ? kMainList : kAuxList; }
bool is_topmost(const WindowFields* w) { return w->ex_style & EXSTYLE_ANY_OUTPUT; }
ZOrderList& current_list() { return g_lists[list_index_of_output(CurrentOutput())]; }
ZOrderList& topmost_list() { return g_lists[kTopmostList]; }
ZOrderList& list_of(const WindowFields* w) {
  return is_topmost(w) ? topmost_list() : g_lists[list_index_of_output(w->output)];
}
// A topmost window counts as current whichever output is shown; any other window does so only if
// its output maps to the current list.
bool on_current_list(const WindowFields* w) { return is_topmost(w) || &list_of(w) == &current_list(); }
HWND& current_active() { return desktop_state.active_window[list_index_of_output(CurrentOutput())]; }

// The list is walked only here, on the desktop thread, and the result goes out through an atomic
// so that other threads need not touch the nodes. Adding, raising and removing a window can change
// the answer, so each of them publishes again after relinking.
void publish_preview(int index) {
  HWND found = 0;
  for (ZOrderNode* n = g_lists[index].first; n && !found; n = n->next)
    if (n->window->kind == kKindMainWindow && (n->window->ex_style & EXSTYLE_PREVIEW)) found = handle_of(n->window);
  g_preview_windows[index].store(found);
}

void publish_previews() {
  publish_preview(kMainList);
  publish_preview(kAuxList);
}

template <class Change>
void change_region(WindowClipInfo* info, Change change) {
  // The region and its age change under one lock, so whoever holds the lock sees the two in step.
  // The age goes up on each call, even if the region ends up the same.
  pthread_mutex_lock(&info->lock);
  change(&info->rgn);
  ++info->age;
  pthread_mutex_unlock(&info->lock);
}

void set_region_to(ClipRgn* rgn, Rect rect) {
  // A rectangle wholly off the screen, or a failed SetClipRgn, leaves an empty region and not the
  // previous one.
  if (!IntersectRect(&rect, &rect, &g_rcScr) || !SetClipRgn(rgn, &rect)) EmptyClipRgn(rgn);
}

// Visible windows above w, nearest last; topmost windows first.
std::vector<WindowFields*> windows_above(const WindowFields* w) {
  std::vector<WindowFields*> above;
  auto collect = [&](const ZOrderList& list) {
    for (ZOrderNode* n = list.first; n && n->window != w; n = n->next)
      if (HasVisibleStyle(n->window)) above.push_back(n->window);
  };
  // A topmost window has only its own list above it, while an ordinary one also lies under all
  // visible topmost windows.
  if (!is_topmost(w)) collect(topmost_list());
  collect(list_of(w));
  return above;
}

void compute_visible_region(WindowFields* w) {
  std::vector<WindowFields*> above = windows_above(w);
  // ScreenRectOf takes the registry's read lock while the region's lock is held. Code that holds
  // the registry's write lock must therefore not wait for a region's lock, or the two could block
  // each other.
  change_region(w->clip_info, [&](ClipRgn* rgn) {
    set_region_to(rgn, ScreenRectOf(w));
    for (WindowFields* cover : above) {
      Rect r = ScreenRectOf(cover);
      SubtractClipRect(rgn, &r);
    }
  });
}

void subtract_from(WindowClipInfo* info, const Rect& rect) {
  change_region(info, [&](ClipRgn* rgn) { SubtractClipRect(rgn, &rect); });
}

// Visible windows after w in its own list.
template <class Visit>
void for_each_visible_below(const WindowFields* w, Visit visit) {
  bool after = false;
  for (ZOrderNode* n = list_of(w).first; n; n = n->next) {
    // The visit comes before the test for w, so w itself is left out. If w is not in the list,
    // nothing is visited.
    if (after && HasVisibleStyle(n->window)) visit(n->window);
    if (n->window == w) after = true;
  }
}

template <class Visit>
void for_each_visible(const ZOrderList& list, Visit visit) {
  for (ZOrderNode* n = list.first; n; n = n->next)
    if (HasVisibleStyle(n->window)) visit(n->window);
}

// w's rectangle leaves the regions of everything under it.
void subtract_below(const WindowFields* w) {
  Rect rect = ScreenRectOf(w);
  EnableSwitchDispDev.store(0);
  for_each_visible_below(w, [&](WindowFields* below) { subtract_from(below->clip_info, rect); });
  // A topmost window covers the rest of its own list and also the whole list of the current
  // output.
  if (is_topmost(w))
    for_each_visible(current_list(), [&](WindowFields* below) { subtract_from(below->clip_info, rect); });
  EnableSwitchDispDev.store(1);
  // The desktop lies under the current output's windows only.
  if (on_current_list(w)) subtract_from(desktop_clip_info(), rect);
}

}  // namespace

LRESULT CallWindowProc(WindowFields* w, int message, WPARAM wParam, LPARAM lParam) {
  // The procedure is only looked up while the window is held and runs after that scope has ended,
  // so it can take the registry's locks or destroy the window. A window that is gone gives 0.
  WNDPROC proc = nullptr;
  {
    LiveWindow live(handle_of(w));
    if (live) proc = live->proc;
  }
  return proc ? proc(handle_of(w), message, wParam, lParam) : 0;
}

namespace {

// Only under the registry: a window's thread moves it there.
Rect screen_rect_locked(const WindowFields* w) {
  // A control's rectangle is relative to its parent's client area, so each ancestor adds its
  // client origin. A control at (10, 20) in a main window whose client area starts at (100, 50) on
  // the screen comes out at (110, 70).
  Rect r = w->window_rect;
  for (const WindowRecord* p = w->parent; p; p = p->parent) {
    const auto* parent = static_cast<const WindowFields*>(p);
    r = OffsetCopy(r, parent->client_rect.left, parent->client_rect.top);
  }
  return r;
}

}  // namespace

Rect ScreenRectOf(const WindowFields* w) {
  WindowsReadLock guard;
  return screen_rect_locked(w);
}

Rect ScreenToWindowRect(const WindowFields* w, const Rect& screen) {
  Rect s = ScreenRectOf(w);
  return OffsetCopy(screen, -s.left, -s.top);
}

Rect ScreenToClientRect(const WindowFields* w, const Rect& screen) {
  // The lock spans both the position and the client offset, so a move can't fall between them. The
  // locked helper is used because ScreenRectOf would take the lock a second time.
  WindowsReadLock guard;
  Rect s = screen_rect_locked(w);
  // The client origin is the window's screen position plus the distance from its frame to its
  // client area. With window_rect.left 10, client_rect.left 12 and a screen left of 300 the origin
  // is 302, so screen x 310 becomes 8.
  return OffsetCopy(screen, -(s.left + w->client_rect.left - w->window_rect.left),
                    -(s.top + w->client_rect.top - w->window_rect.top));
}

// The same screen area is handed over twice: in window coordinates for the frame, then in client
// coordinates for the contents. The frame message gets a pointer to a local, so it has to be
// handled before this returns.
void DesktopRepaintPart(WindowFields* w, const Rect& screen) {
  Rect in_window = ScreenToWindowRect(w, screen);
  CallOnOwnerThread(handle_of(w), MSG_DRAW_FRAME, &in_window);
  Rect in_client = ScreenToClientRect(w, screen);
  InvalidateRect(handle_of(w), &in_client, 1);
}

void DesktopPaintWhole(WindowFields* w) {
  CallOnOwnerThread(handle_of(w), MSG_DRAW_FRAME, nullptr);
  InvalidateRect(handle_of(w), nullptr, 1);
}

namespace {

// The node must not be in a list already: linking the first node again would make it its own
// successor, and every walk would then run forever.
void link_at_top(ZOrderList& list, ZOrderNode* node) {
  node->next = list.first;
  list.first = node;
  ++list.count;
}

// The node is found by its address. If it is not in this list, the count stays as it is and the
// answer is false.
bool unlink(ZOrderList& list, const ZOrderNode* node) {
  for (ZOrderNode** link = &list.first; *link; link = &(*link)->next) {
    if (*link != node) continue;
    *link = node->next;
    --list.count;
    return true;
  }
  return false;
}

// Whichever of the two is met first from the top decides. If other is in a different list, the
// walk reaches w and the answer is true, so an active topmost window does not keep an ordinary one
// from being activated in DesktopShowWindow.
bool lies_above(const WindowFields* w, HWND other) {
  for (ZOrderNode* n = list_of(w).first; n; n = n->next) {
    if (n->window == w) return true;
    if (handle_of(n->window) == other) return false;
  }
  return false;
}

bool can_take_activation(const WindowFields* w) {
  // The last condition matches the refusal in DesktopActivateWindow; without it first_activatable
  // could offer a window that is then turned down, and a hidden window would stay active.
  return w->kind == kKindMainWindow && HasVisibleStyle(w) && !(w->style & STYLE_DISABLED) &&
         !(w->ex_style & EXSTYLE_NO_SOFT_KEYBOARD);
}

HWND first_activatable() {
  // Unlike the walks for painting and hit testing, this one prefers the current output's windows
  // and turns to topmost ones only if none of those qualifies.
  for (const ZOrderList* list : {&current_list(), &topmost_list()})
    for (ZOrderNode* n = list->first; n; n = n->next)
      if (can_take_activation(n->window)) return handle_of(n->window);
  return 0;
}

void hosting_chain_append(WindowFields* w) {
  auto* main = static_cast<MainWindow*>(w);
  if (w->kind != kKindMainWindow || !main->hosting) return;
  WindowsWriteLock guard;
  // Appending at the tail keeps the hosted windows in the order in which they were added.
  WindowRecord** link = &main->hosting->first_hosted;
  while (*link) link = &(*link)->next_hosted;
  *link = w;
  w->next_hosted = nullptr;
}

void hosting_chain_leave(WindowFields* w) {
  auto* main = static_cast<MainWindow*>(w);
  if (w->kind != kKindMainWindow || !main->hosting) return;
  WindowsWriteLock guard;
  for (WindowRecord** link = &main->hosting->first_hosted; *link; link = &(*link)->next_hosted) {
    if (*link != w) continue;
    *link = w->next_hosted;
    break;
  }
  // Cleared even if w was not found in the chain, so it never keeps a link into a chain it has
  // left.
  w->next_hosted = nullptr;
}

// A raised window repaints what the windows above it covered, and only that:
// the overlaps (widened by 2 to the right and bottom) are gathered into one
// region first, so that a pixel covered by several windows is erased once.
void take_back_covered(WindowFields* w, const std::vector<WindowFields*>& covering) {
  // The caller must have relinked w and computed its region already, and must have gathered the
  // covering windows before that, since afterwards none lies above w in its list.
  Rect raised = ScreenRectOf(w);
  ClipRgn uncovered;
  InitClipRgn(&uncovered, &ClipRectHeap);
  for (WindowFields* above : covering) {
    Rect overlap;
    Rect r = ScreenRectOf(above);
    if (!IntersectRect(&overlap, &r, &raised)) continue;
    // The window that used to cover w is now under it and loses the whole raised rectangle, not
    // just the overlap; the rest of that rectangle lies outside its region anyway.
    subtract_from(above->clip_info, raised);
    Rect in_client = ScreenToClientRect(w, overlap);
    in_client.right += 2;
    in_client.bottom += 2;
    AddClipRect(&uncovered, &in_client);
  }
  for (const ClipRect* piece = uncovered.head; piece; piece = piece->next)
    InvalidateWindowArea(handle_of(w), &piece->rect, 1);
  // One draw message serves all the pieces invalidated above, and none is posted when nothing was
  // covered.
  if (!IsEmptyClipRgn(&uncovered)) PostMessage(handle_of(w), MSG_DRAW_CLIENT, 0, 0);
  // The region's rectangles came from ClipRectHeap and have to go back there before the local goes
  // out of scope.
  EmptyClipRgn(&uncovered);
}

}  // namespace

// Gives 1 on success and 0 when the system bitmaps or metrics can't be loaded; in that case the
// screen rectangle and the desktop's region are not set up. The heaps come first because the
// desktop's region takes its rectangles from one of them.
int InitDesktopManager() {
  for (ZOrderList& list : g_lists) list = ZOrderList{0, desktop_window(), nullptr};
  InitBlockDataHeap(&GlobalClipHeap, sizeof(ClipRect), 128);
  InitBlockDataHeap(&InvalidRegionHeap, sizeof(ClipRect), 128);
  if (!LoadSystemBitmapsAndIcons()) return 0;
  if (!LoadMainWinMetrics()) return 0;
  desktop_state = DesktopState{{0, 0}, 0, 0, 0, 0, HWND_INVALID, HWND_INVALID};
  PointerCapture.store(0);
  OutputSwitchAsked.store(0);
  g_preview_windows[0].store(0);
  g_preview_windows[1].store(0);
  g_rcScr = ScreenDC.device_rect;
  WindowClipInfo* desktop = desktop_clip_info();
  InitClipRgn(&desktop->rgn, &GlobalClipHeap);
  change_region(desktop, [](ClipRgn* rgn) { set_region_to(rgn, g_rcScr); });
  // Building the first region raised the age, so it is put back to zero afterwards.
  desktop->age = 0;
  return 1;
}

void TerminateDesktopManager() {
  // The region has to be emptied before its heap is destroyed, because its rectangles belong to
  // GlobalClipHeap.
  change_region(desktop_clip_info(), [](ClipRgn* rgn) { EmptyClipRgn(rgn); });
  // The nodes are only forgotten here, not freed.
  for (ZOrderList& list : g_lists) list = ZOrderList{0, desktop_window(), nullptr};
  g_preview_windows[0].store(0);
  g_preview_windows[1].store(0);
  DestroyBlockDataHeap(&GlobalClipHeap);
  DestroyBlockDataHeap(&InvalidRegionHeap);
}

HWND GetPreviewWindow(int output) {
  HWND preview = g_preview_windows[list_index_of_output(output)].load();
  // With no preview window on that output the desktop window stands in, so callers don't get a
  // null handle for that case.
  return preview ? preview : desktop_window();
}

int IsOnCurrentOutput(HWND window) {
  LiveWindow live(window);
  if (!live) return 0;
  // A control is judged by its main window's style and output, not by its own.
  const WindowRecord* main = live->main_window ? live->main_window : live.get();
  if (main->ex_style & EXSTYLE_ANY_OUTPUT) return 1;
  return main->output == CurrentOutput();
}

HWND FindMainWindowAtPoint(int x, int y) {
  // The first hit from the top wins, so the order of the two lists matters. Floating controls are
  // in the lists as well and can be returned; 0 means that only the desktop is at the point.
  for (const ZOrderList* list : {&topmost_list(), &current_list()})
    for (ZOrderNode* n = list->first; n; n = n->next) {
      Rect r = ScreenRectOf(n->window);
      if (HasVisibleStyle(n->window) && ContainsPoint(r, x, y)) return handle_of(n->window);
    }
  return 0;
}

HWND DesktopActiveWindow() { return current_active(); }

HWND DesktopActiveWindowOf(int output) { return desktop_state.active_window[list_index_of_output(output)]; }

WindowFields* DesktopNextEnabledWindow(HWND after) {
  // Without a start window the search begins at the top of the current output's list. Otherwise it
  // goes on below the given window in that window's own list and does not wrap round or cross into
  // another list.
  ZOrderNode* node = current_list().first;
  if (after) {
    LiveWindow live(after);
    if (!live || live->kind != kKindMainWindow) return nullptr;
    ZOrderNode* own = static_cast<WindowFields*>(live.get())->zorder_node;
    // A main window that is not in the stacking order has no node, and the search then ends with
    // null.
    node = own ? own->next : nullptr;
  }
  for (; node; node = node->next)
    if (node->window->kind == kKindMainWindow && HasVisibleStyle(node->window) &&
        !(node->window->style & STYLE_DISABLED))
      return node->window;
  return nullptr;
}

namespace {

std::vector<WindowFields*> main_windows_of(const ZOrderList& list) {
  std::vector<WindowFields*> windows;
  // Floating controls share the lists with main windows and are left out here.
  for (ZOrderNode* n = list.first; n; n = n->next)
    if (n->window->kind == kKindMainWindow) windows.push_back(n->window);
  return windows;
}

}  // namespace

std::vector<WindowFields*> DesktopTopmostMainWindows() { return main_windows_of(topmost_list()); }

std::vector<WindowFields*> DesktopOutputMainWindows(int output) {
  return main_windows_of(g_lists[list_index_of_output(output)]);
}

bool DesktopIsTopOfList(const WindowFields* w) {
  const ZOrderList& list = list_of(w);
  return list.first && list.first->window == w;
}

// Subtracting can't give area back, so after a window is hidden the desktop's region is rebuilt
// from the full screen.
void DesktopRecomputeOwnRegion() {
  change_region(desktop_clip_info(), [](ClipRgn* rgn) {
    set_region_to(rgn, g_rcScr);
    for (const ZOrderList* list : {&topmost_list(), &current_list()})
      for_each_visible(*list, [&](WindowFields* w) {
        Rect r = ScreenRectOf(w);
        SubtractClipRect(rgn, &r);
      });
  });
}

void DesktopRecomputeAll() {
  // One pass down the stack with the area covered so far, instead of taking
  // every window above out of each window again.
  ClipRgn covered;
  InitClipRgn(&covered, &ClipRectHeap);
  // Tracked popup menus lie above every window.
  for (Rect menu : DesktopTrackedMenuRects())
    if (IntersectRect(&menu, &menu, &g_rcScr)) AddClipRect(&covered, &menu);
  for (const ZOrderList* list : {&topmost_list(), &current_list()})
    for_each_visible(*list, [&](WindowFields* w) {
      Rect r = ScreenRectOf(w);
      change_region(w->clip_info, [&](ClipRgn* rgn) {
        set_region_to(rgn, r);
        // The covered area is taken out before the window's own rectangle joins it; the other way
        // round each window would lose itself. In one dimension, on a screen from 0 to 800, a top
        // window at 0 to 100 and one below it at 50 to 200 leave the lower one 100 to 200 and the
        // desktop 200 to 800.
        SubtractRegion(rgn, rgn, &covered);
      });
      if (IntersectRect(&r, &r, &g_rcScr)) AddClipRect(&covered, &r);
    });
  change_region(desktop_clip_info(), [&](ClipRgn* rgn) {
    set_region_to(rgn, g_rcScr);
    SubtractRegion(rgn, rgn, &covered);
  });
  EmptyClipRgn(&covered);
}

// Only visible windows and the desktop lose the area, and nothing here remembers it; it comes back
// when the regions are computed anew.
void DesktopExcludeFromRegions(const Rect& rect) {
  EnableSwitchDispDev.store(0);
  for (const ZOrderList* list : {&topmost_list(), &current_list()})
    for_each_visible(*list, [&](WindowFields* w) { subtract_from(w->clip_info, rect); });
  EnableSwitchDispDev.store(1);
  subtract_from(desktop_clip_info(), rect);
}

// Returns the previously active window whether or not the change was made, so a caller that must
// know has to ask DesktopActiveWindow afterwards. Null leaves no window active.
HWND DesktopActivateWindow(HWND window) {
  HWND old = current_active();
  // The soft keyboard and the bubble tip can be shown and raised without taking activation from
  // the window they serve.
  bool special = window && window != HWND_INVALID &&
                 (window == desktop_state.soft_keyboard_window || window == desktop_state.tip_window);
  if (window == old || special) return old;
  if (window && window != HWND_INVALID) {
    LiveWindow live(window);
    if (live && (live->ex_style & EXSTYLE_NO_SOFT_KEYBOARD)) return old;
    // A window of the other output is never made the active one here.
    if (live && live->kind == kKindMainWindow && !on_current_list(static_cast<WindowFields*>(live.get()))) return old;
  }
  HideImeWindow();
  if (desktop_state.soft_keyboard_window && window != HWND_INVALID)
    SendNotifyMessage(desktop_state.soft_keyboard_window, MSG_SOFT_KEYBOARD_SET_TARGET, window, 0);
  // The new window is recorded before any notification goes out, so a handler that asks for the
  // active window already sees it.
  current_active() = window;
  // A window that has just been hidden has lost its visible style and is not told that it lost
  // activation. The old window's messages go out before the new one's.
  if (old && (GetWindowStyle(old) & STYLE_VISIBLE)) {
    SendNotifyMessage(old, MSG_FRAME_ACTIVATION, 0, 0);
    SendNotifyMessage(old, MSG_ACTIVATION_CHANGED, 0, 0);
    SendNotifyMessage(old, MSG_FOCUS_LOST, window, 0);
  }
  if (window) {
    SendNotifyMessage(window, MSG_FRAME_ACTIVATION, 1, 0);
    SendNotifyMessage(window, MSG_ACTIVATION_CHANGED, 1, 0);
    SendNotifyMessage(window, MSG_FOCUS_GAINED, old, 0);
  }
  return old;
}

HWND DesktopAddWindow(WindowFields* w, ZOrderNode* node) {
  hosting_chain_append(w);
  // A window added while hidden keeps this unreduced region until DesktopShowWindow computes the
  // real one.
  change_region(w->clip_info, [&](ClipRgn* rgn) { set_region_to(rgn, ScreenRectOf(w)); });
  node->window = w;
  // Linking must come before compute_visible_region, whose walk stops at w: an unlinked window
  // would count every visible window of its list as above it.
  link_at_top(list_of(w), node);
  publish_previews();
  if (!HasVisibleStyle(w)) return 0;
  compute_visible_region(w);
  // The windows below give up the area before w paints, so that they no longer draw into it.
  subtract_below(w);
  CallOnOwnerThread(handle_of(w), MSG_DRAW_FRAME, nullptr);
  SendNotifyMessage(handle_of(w), MSG_SHOW_STATE, SHOW_CMD_SHOW_ACTIVE, 0);
  InvalidateRect(handle_of(w), nullptr, 1);
  return DesktopActivateWindow(handle_of(w));
}

HWND DesktopShowWindow(WindowFields* w) {
  // Null here means either that nothing was done or, further down, that the window was shown
  // without being activated.
  if (HasVisibleStyle(w)) return 0;
  compute_visible_region(w);
  subtract_below(w);
  set_visible_style(w, true);
  DesktopPaintWhole(w);
  HWND active = current_active();
  // A window shown beneath the active one in the same list must not take activation: with A
  // active, the order W, A activates W, while A, W leaves A active.
  bool activate = is_topmost(w) || !active || lies_above(w, active);
  return activate ? DesktopActivateWindow(handle_of(w)) : 0;
}

HWND DesktopHideWindow(WindowFields* w) {
  if (!HasVisibleStyle(w)) return 0;
  // The style goes first because the regions computed below count only visible windows as cover;
  // with it still set, w would go on hiding what lies under it.
  set_visible_style(w, false);
  Rect hidden = ScreenRectOf(w);
  auto hand_back = [&](WindowFields* uncovered) {
    compute_visible_region(uncovered);
    Rect overlap;
    Rect r = ScreenRectOf(uncovered);
    if (IntersectRect(&overlap, &r, &hidden)) DesktopRepaintPart(uncovered, overlap);
  };
  // The windows below get their regions back from the top down, and each repaints only where it
  // overlaps the hidden rectangle.
  for_each_visible_below(w, hand_back);
  if (is_topmost(w)) for_each_visible(current_list(), hand_back);
  // The desktop's region has to be rebuilt before the erase, which would otherwise leave the
  // uncovered area unpainted.
  DesktopRecomputeOwnRegion();
  Rect on_screen;
  if (IntersectRect(&on_screen, &hidden, &g_rcScr))
    SendMessage(desktop_window(), MSG_DESK_ERASE, 0, reinterpret_cast<LPARAM>(&on_screen));
  // With the visible style already cleared, first_activatable can't choose w again; it gives 0 if
  // no other window qualifies.
  if (handle_of(w) == current_active()) DesktopActivateWindow(first_activatable());
  return current_active();
}

HWND DesktopRemoveWindow(WindowFields* w) {
  hosting_chain_leave(w);
  // Hiding comes before unlinking, since finding the windows below needs w still in its list.
  if (HasVisibleStyle(w)) DesktopHideWindow(w);
  HWND self = handle_of(w);
  // Both outputs' entries are checked, as DesktopHideWindow replaces only the current output's
  // active window.
  for (HWND& active : desktop_state.active_window)
    if (active == self) active = 0;
  if (w->zorder_node) unlink(list_of(w), w->zorder_node);
  publish_previews();
  DesktopResetPointerFor(w);
  return current_active();
}

// Only what names this window: a bubble tip hidden by a press must leave the
// pressed window its release.
void DesktopResetPointerFor(WindowFields* w) {
  HWND self = handle_of(w);
  if (desktop_state.pointer_owner == self) {
    desktop_state.pointer_owner = 0;
    // The held buttons belong to the pointer's owner, so they are forgotten only when that owner
    // is this window.
    desktop_state.held_buttons = 0;
  }
  if (desktop_state.under_pointer == self) desktop_state.under_pointer = 0;
  if (PointerCapture.load() == self) PointerCapture.store(0);
  {
    WindowsWriteLock guard;
    w->hover_child = nullptr;
  }
  ReleaseWindowCapture(self);
}

HWND DesktopRaiseWindow(WindowFields* w, int reason, LPARAM value) {
  // A window of the other output can't be raised from here; the call changes nothing and gives the
  // active window.
  if (!w || !on_current_list(w)) return current_active();
  ZOrderList& list = list_of(w);
  WindowFields* top = list.first ? list.first->window : nullptr;
  bool hid_floating = false;
  // A visible floating control at the top of the list gives way when any other window of that list
  // is raised, and its parent is told the reason and value.
  if (top && top != w && top->kind == kKindControl && HasVisibleStyle(top)) {
    DesktopHideWindow(top);
    {
      WindowsWriteLock guard;
      // The ancestors still name this control on the pointer's path, so their links are cleared as
      // soon as it is hidden.
      for (WindowRecord* p = top->parent; p; p = p->parent) static_cast<WindowFields*>(p)->reserved_child = nullptr;
    }
    SendNotifyMessage(handle_of(top->parent), MSG_FLOATING_CHILD_HIDDEN, reason, value);
    hid_floating = true;
  }
  // The floating control hidden above is still linked at the top, so a window right beneath it
  // does not stop here and goes on to be relinked and activated.
  if (list.first && list.first->window == w && HasVisibleStyle(w)) return current_active();
  std::vector<WindowFields*> covering;
  // Collected before the relinking, while the order still tells which windows were above w.
  // Topmost windows are not gathered for an ordinary window, because they stay above it.
  for (ZOrderNode* n = list.first; n && n->window != w; n = n->next)
    if (HasVisibleStyle(n->window)) covering.push_back(n->window);
  unlink(list, w->zorder_node);
  link_at_top(list, w->zorder_node);
  publish_previews();
  compute_visible_region(w);
  if (HasVisibleStyle(w)) {
    take_back_covered(w, covering);
  } else {
    // Raising a hidden window also shows it, and the windows below then give up its area just as
    // in DesktopShowWindow.
    subtract_below(w);
    set_visible_style(w, true);
    if (!hid_floating) DesktopPaintWhole(w);
  }
  // A floating control comes to the top without taking activation from the window it belongs to.
  if (reason == kRaiseFloating) return current_active();
  return DesktopActivateWindow(handle_of(w));
}

HWND DesktopNextMainWindow(HWND after) {
  ZOrderNode* node = nullptr;
  if (!after) {
    // The order runs through the topmost list and then the current output's list, so it starts in
    // the second one when the first is empty.
    node = topmost_list().first ? topmost_list().first : current_list().first;
  } else {
    LiveWindow live(after);
    if (!live || live->kind != kKindMainWindow) return 0;
    auto* w = static_cast<WindowFields*>(live.get());
    node = w->zorder_node ? w->zorder_node->next : nullptr;
    // The last topmost window is followed by the first window of the current output.
    if (!node && is_topmost(w)) node = current_list().first;
  }
  while (node && node->window->kind == kKindMainWindow && (node->window->ex_style & EXSTYLE_FLOATING)) {
    ZOrderNode* next = node->next;
    // The step from one list to the other is repeated here, because the window being skipped may
    // be the last topmost one.
    if (!next && is_topmost(node->window)) next = current_list().first;
    node = next;
  }
  return node ? handle_of(node->window) : 0;
}

void DesktopLinkFloating(WindowFields* control) {
  // The output must be set before list_of is used, as it decides which list the control joins.
  control->output = CurrentOutput();
  change_region(control->clip_info, [&](ClipRgn* rgn) { set_region_to(rgn, ScreenRectOf(control)); });
  control->zorder_node->window = control;
  link_at_top(list_of(control), control->zorder_node);
  if (HasVisibleStyle(control)) subtract_below(control);
}

void DesktopUnlinkFloating(WindowFields* control) {
  // Hiding needs the control's place in the list to find what it uncovers, so the node is taken
  // out only afterwards.
  if (HasVisibleStyle(control)) DesktopHideWindow(control);
  unlink(list_of(control), control->zorder_node);
}

// The result runs from top to bottom and includes visible floating controls. It is a copy, so
// later changes to the lists don't disturb a caller's loop over it.
std::vector<WindowFields*> DesktopVisibleWindows() {
  std::vector<WindowFields*> windows;
  for (const ZOrderList* list : {&topmost_list(), &current_list()})
    for_each_visible(*list, [&](WindowFields* w) { windows.push_back(w); });
  return windows;
}
