/*
 * Works out from the window rectangles which region each visible window should have and compares
 * it with the one the toolkit holds. RegionsFault relies on a walk from the top down: covered
 * gathers the rectangles already passed, and the first mismatch becomes the answer.
 */
#include "support/desktop_check.h"

#include "window/desktop.h"

namespace {

// Compares under the region's own lock.
bool region_equals(WindowClipInfo* info, const ClipRgn& expected) {
  ClipRgn difference;
  InitClipRgn(&difference, &ClipRectHeap);
  pthread_mutex_lock(&info->lock);
  // The exclusive-or of two equal regions is empty, so anything left over is a difference.
  XorRegion(&difference, &info->rgn, &expected);
  pthread_mutex_unlock(&info->lock);
  bool same = IsEmptyClipRgn(&difference);
  EmptyClipRgn(&difference);
  return same;
}

WindowClipInfo* clip_of(HWND w) {
  LiveWindow live(w);
  return live ? static_cast<WindowFields*>(live.get())->clip_info : nullptr;
}

}  // namespace

std::vector<HWND> StackingOrder() {
  std::vector<HWND> order;
  for (HWND w = GetNextMainWindow(0); w && w != HWND_INVALID; w = GetNextMainWindow(w)) order.push_back(w);
  return order;
}

std::string RegionsFault() {
  std::string fault;
  ClipRgn covered;
  InitClipRgn(&covered, &ClipRectHeap);
  ClipRgn expected;
  InitClipRgn(&expected, &ClipRectHeap);
  Rect screen = g_rcScr;
  // The desktop's own walk: it takes in floating controls, which the
  // main-window walk of StackingOrder ends at.
  for (WindowFields* fields : DesktopVisibleWindows()) {
    HWND w = handle_of(fields);
    Rect r = ScreenRectOf(fields);
    IntersectRect(&r, &r, &screen);
    EmptyClipRgn(&expected);
    if (!IsRectEmpty(&r)) SetClipRgn(&expected, &r);
    // With a window at 0,0-50,50 above one at 0,0-60,50, the lower one should keep 50,0-60,50. A
    // window wholly off the screen expects an empty region.
    SubtractRegion(&expected, &expected, &covered);
    WindowClipInfo* info = clip_of(w);
    if (fault.empty() && (!info || !region_equals(info, expected))) fault = "the region of window " + std::to_string(w);
    if (!IsRectEmpty(&r)) AddClipRect(&covered, &r);
  }
  EmptyClipRgn(&expected);
  SetClipRgn(&expected, &screen);
  SubtractRegion(&expected, &expected, &covered);
  if (fault.empty() && !region_equals(desktop_clip_info(), expected)) fault = "the desktop's region";
  EmptyClipRgn(&expected);
  EmptyClipRgn(&covered);
  return fault;
}
