/*
 * Fills DCs through various clipping calls and compares the result, pixel by pixel, with a
 * predicate stored beside those calls. DeviceCases serves the screen and memory DCs, WindowCases
 * the DCs taken from a window. The fixtures run a case's clip function, fill well past the DC's
 * edges, then check pixels, PtVisible and GetBoundsRect. On a window DC the painted area is the
 * overlap of device rectangle, visible region and local clipping, while the queries answer from
 * local clipping alone. Later tests alter the window between clipping and drawing to see what gets
 * rebuilt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gdi/gdi_colors.h"
#include "gfx/gdi/clip_rect_alloc.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/window_records.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;
// On a window DC these bounds come back both without local clipping and when clipped to nothing.
// The bounds alone can't tell the two apart, so a case's visible predicate has to.
constexpr Rect kNoBounds{0, 0, 0, 0};
// Bounds of a window DC's local region once a hole has been cut from the whole DC: the coordinates
// start at 0 and end at 65535, whatever the window's size.
constexpr Rect kWholeLocal{0, 0, 65535, 65535};

// Half-open: left and top belong to the rectangle, right and bottom don't. Corners aren't
// reordered, so {20, 20, 10, 10} would contain no point; the expectations therefore spell out
// ordered corners even where the clipping call gets swapped ones.
bool In(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

using Visible = std::function<bool(int x, int y)>;  // DC coordinates

// One clipping scenario. For window DCs, visible describes local clipping only and may reach past
// the window; ExpectScreen does the cutting to the device and the visible region.
struct ClipCase {
  const char* name;
  std::function<void(HDC)> clip;
  Visible visible;
  Rect bounds;  // GetBoundsRect afterwards
};

// The box begins before the origin and ends far beyond the 64 by 48 screen, so a pixel left
// unpainted is due to clipping and not to the shape drawn.
void Fill(HDC dc, uint32_t pixel) {
  SetBrushColor(dc, pixel);
  FillBox(dc, -100, -100, 1000, 1000);
}

// Two rectangles, one partly outside every DC below.
struct TwoRects {
  ClipRgn region;
  TwoRects() {
    InitClipRgn(&region, &ClipRectHeap);
    Rect a{0, 0, 4, 4}, b{24, 22, 70, 70};
    AddClipRect(&region, &a);
    AddClipRect(&region, &b);
  }
  // In the cases this runs as soon as SelectClipRegion has returned, before anything is drawn.
  // They pass only if the DC doesn't depend on the caller's rectangles afterwards.
  ~TwoRects() { EmptyClipRgn(&region); }
};

std::string Where(const char* what, int x, int y) {
  return std::string(what) + " at " + std::to_string(x) + "," + std::to_string(y);
}

// ---- Screen and memory DCs: the effective region is clipped directly ----------------

std::vector<ClipCase> DeviceCases() {
  // The predicates here are already cut to the 64 by 48 device, and so are the bounds, because
  // clipping acts on the effective region itself.
  return {
      {"exclude with swapped corners",
       [](HDC dc) {
         Rect r{20, 20, 10, 10};
         ExcludeClipRect(dc, &r);
       },
       [](int x, int y) {
         return !In({10, 10, 20, 20}, x, y);
       },
       {0, 0, kWidth, kHeight}},
      {"intersect",
       [](HDC dc) {
         Rect r{5, 5, 30, 25};
         ClipRectIntersect(dc, &r);
       },
       [](int x, int y) {
         return In({5, 5, 30, 25}, x, y);
       },
       {5, 5, 30, 25}},
      {"include is limited to the device",
       [](HDC dc) {
         Rect a{5, 5, 30, 25}, b{40, 30, 90, 90};
         ClipRectIntersect(dc, &a);
         IncludeClipRect(dc, &b);
       },
       [](int x, int y) {
         return In({5, 5, 30, 25}, x, y) || In({40, 30, 64, 48}, x, y);
       },
       {5, 5, kWidth, kHeight}},
      {"select a rectangle partly outside",
       [](HDC dc) {
         // Swapped and too large at once: the corners become {50, 40, 100, 100}, and the device
         // cuts that to {50, 40, 64, 48}.
         Rect r{100, 100, 50, 40};
         SelectClipRect(dc, &r);
       },
       [](int x, int y) {
         return In({50, 40, 64, 48}, x, y);
       },
       {50, 40, kWidth, kHeight}},
      {"select a rectangle outside",
       [](HDC dc) {
         Rect r{100, 100, 200, 200};
         SelectClipRect(dc, &r);
       },
       [](int, int) { return false; }, kNoBounds},
      {"select null restores the device",
       [](HDC dc) {
         // Excluding the whole device first leaves nothing visible, so the null select has to
         // bring back every pixel.
         Rect r{0, 0, 64, 48};
         ExcludeClipRect(dc, &r);
         SelectClipRect(dc, nullptr);
       },
       [](int, int) { return true; },
       {0, 0, kWidth, kHeight}},
      {"select a region",
       [](HDC dc) {
         TwoRects two;
         SelectClipRegion(dc, &two.region);
       },
       [](int x, int y) {
         return In({0, 0, 4, 4}, x, y) || In({24, 22, 64, 48}, x, y);
       },
       {0, 0, kWidth, kHeight}},
      {"empty rectangles change nothing",
       [](HDC dc) {
         // Zero width, zero height and both. An empty rectangle is ignored, not taken as "clip to
         // nothing", so the fill must still reach the whole device.
         Rect flat{5, 5, 5, 30}, line{0, 0, 64, 0}, dot{3, 3, 3, 3};
         ClipRectIntersect(dc, &flat);
         ExcludeClipRect(dc, &line);
         SelectClipRect(dc, &dot);
         IncludeClipRect(dc, &dot);
         ClipRectIntersect(dc, nullptr);
       },
       [](int, int) { return true; },
       {0, 0, kWidth, kHeight}},
  };
}

class DeviceClipTest : public ::testing::Test {
 protected:
  // Clears the DC, clips it and fills it; then every pixel and the queries
  // follow the case.
  void Check(HDC dc, const ClipCase& c, const std::function<uint32_t(int, int)>& pixel, const char* kind) {
    // The screen DC is shared by all cases, so the previous case's clipping goes first and its red
    // pixels second. In the other order the clearing fill would itself be clipped and leave old
    // pixels behind.
    SelectClipRect(dc, nullptr);
    Fill(dc, 0);
    c.clip(dc);
    Fill(dc, kRed);
    std::string what = std::string(kind) + ": " + c.name;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool in = c.visible(x, y);
        // A failed ASSERT leaves only this function, so the caller goes on to the next case and
        // the memory test still deletes its DC.
        ASSERT_EQ(pixel(x, y), in ? kRed : 0u) << Where(what.c_str(), x, y);
        ASSERT_EQ(PtVisible(dc, x, y), in) << "PtVisible, " << Where(what.c_str(), x, y);
      }
    Rect bounds;
    GetBoundsRect(dc, &bounds);
    EXPECT_TRUE(EqualRect(&bounds, &c.bounds))
        << what << ": bounds " << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
  }

  MemoryScreen screen{32, kWidth, kHeight};
};

TEST_F(DeviceClipTest, ScreenDCClipsItsEffectiveRegion) {
  for (const ClipCase& c : DeviceCases())
    Check(
        0, c, [&](int x, int y) { return screen.Pixel(x, y); }, "screen DC");
}

TEST_F(DeviceClipTest, MemoryDCClipsItsEffectiveRegion) {
  for (const ClipCase& c : DeviceCases()) {
    HDC dc = CreateCompatibleDCEx(0, kWidth, kHeight);
    ASSERT_NE(dc, 0u);
    Check(
        dc, c, [&](int x, int y) { return GetPixel(dc, x, y); }, "memory DC");
    DeleteMemDC(dc);
    // No case clips (20, 20) on the memory DC for lack of room: several of them paint it red
    // there, so a fill that went to the screen by mistake would show here.
    ASSERT_EQ(screen.Pixel(20, 20), 0u) << c.name << ": the screen is untouched";
  }
}

TEST_F(DeviceClipTest, RectVisibleAsksTheEffectiveRegion) {
  Rect keep{10, 10, 20, 20};
  SelectClipRect(0, &keep);
  // With half-open edges, {20, 10, 30, 20} shares only the line x = 20 with the kept {10, 10, 20,
  // 20} and isn't visible. {25, 25, 15, 15} is read as {15, 15, 25, 25} and overlaps it.
  const struct {
    Rect rect;
    BOOL visible;
  } cases[] = {
      {{15, 15, 16, 16}, TRUE},
      {{25, 25, 15, 15}, TRUE},   // swapped corners
      {{20, 10, 30, 20}, FALSE},  // touches the right edge only
      {{0, 0, 10, 10}, FALSE},
  };
  for (const auto& c : cases) EXPECT_EQ(RectVisible(0, &c.rect), c.visible) << c.rect.left << "," << c.rect.top;
  EXPECT_FALSE(RectVisible(0, nullptr));
}

// ---- Window DCs: local clipping laid over the window's visible region ---------------

std::vector<ClipCase> WindowCases() {
  // Expectations are in DC coordinates and aren't cut to the window, unlike those in DeviceCases:
  // selecting {20, 20, 100, 100} reports exactly these bounds although the window is 32 pixels
  // wide.
  return {
      {"exclude inside starts from the whole DC",
       [](HDC dc) {
         Rect r{5, 5, 10, 10};
         ExcludeClipRect(dc, &r);
       },
       [](int x, int y) {
         return !In({5, 5, 10, 10}, x, y);
       },
       kWholeLocal},
      {"intersect with swapped corners",
       [](HDC dc) {
         Rect r{20, 20, 2, 4};
         ClipRectIntersect(dc, &r);
       },
       [](int x, int y) {
         return In({2, 4, 20, 20}, x, y);
       },
       {2, 4, 20, 20}},
      {"exclude then intersect",
       [](HDC dc) {
         Rect hole{5, 5, 10, 10}, keep{0, 0, 15, 15};
         ExcludeClipRect(dc, &hole);
         ClipRectIntersect(dc, &keep);
       },
       [](int x, int y) {
         return In({0, 0, 15, 15}, x, y) && !In({5, 5, 10, 10}, x, y);
       },
       {0, 0, 15, 15}},
      {"include without local clipping limits to the rectangle",
       [](HDC dc) {
         // With no local region there is nothing to add to, so the rectangle becomes the whole
         // local clipping. Exclude differs: it starts from the full DC and cuts a hole.
         Rect r{0, 0, 5, 5};
         IncludeClipRect(dc, &r);
       },
       [](int x, int y) {
         return In({0, 0, 5, 5}, x, y);
       },
       {0, 0, 5, 5}},
      {"include after exclude",
       [](HDC dc) {
         Rect hole{5, 5, 10, 10}, back{6, 6, 8, 8};
         ExcludeClipRect(dc, &hole);
         IncludeClipRect(dc, &back);
       },
       [](int x, int y) {
         return !In({5, 5, 10, 10}, x, y) || In({6, 6, 8, 8}, x, y);
       },
       kWholeLocal},
      {"select a rectangle",
       [](HDC dc) {
         Rect r{20, 20, 100, 100};
         SelectClipRect(dc, &r);
       },
       [](int x, int y) {
         return In({20, 20, 100, 100}, x, y);
       },
       {20, 20, 100, 100}},
      {"select null drops the local clipping",
       [](HDC dc) {
         Rect r{5, 5, 10, 10};
         ExcludeClipRect(dc, &r);
         SelectClipRect(dc, nullptr);
       },
       [](int, int) { return true; }, kNoBounds},
      {"select a region",
       [](HDC dc) {
         TwoRects two;
         SelectClipRegion(dc, &two.region);
       },
       [](int x, int y) {
         return In({0, 0, 4, 4}, x, y) || In({24, 22, 70, 70}, x, y);
       },
       {0, 0, 70, 70}},
      // Clipped to nothing is not "no local clipping": it stays so when the
      // region is rebuilt from the window.
      {"intersect with a disjoint rectangle leaves nothing",
       [](HDC dc) {
         Rect a{0, 0, 10, 10}, b{20, 20, 30, 30};
         ClipRectIntersect(dc, &a);
         ClipRectIntersect(dc, &b);
       },
       [](int, int) { return false; }, kNoBounds},
      {"exclude everything leaves nothing",
       [](HDC dc) {
         // Covers the full 0 to 65535 range with room to spare, so no sliver of the local region
         // survives at any edge.
         Rect r{-5, -5, 70000, 70000};
         ExcludeClipRect(dc, &r);
       },
       [](int, int) { return false; }, kNoBounds},
      {"select an empty region leaves nothing",
       [](HDC dc) {
         ClipRgn empty;
         InitClipRgn(&empty, &ClipRectHeap);
         SelectClipRegion(dc, &empty);
       },
       [](int, int) { return false; }, kNoBounds},
      {"empty rectangles change nothing",
       [](HDC dc) {
         Rect flat{3, 3, 3, 9}, dot{1, 1, 1, 1};
         ClipRectIntersect(dc, &flat);
         ExcludeClipRect(dc, &flat);
         SelectClipRect(dc, &dot);
         IncludeClipRect(dc, &dot);
         // A null region leaves this DC unclipped, whereas the empty region in the case above
         // hides everything.
         SelectClipRegion(dc, nullptr);
       },
       [](int, int) { return true; }, kNoBounds},
  };
}

class WindowClipTest : public ::testing::Test {
 protected:
  // Every screen pixel: kRed where the device rectangle, the visible region
  // and the case's clipping (moved by the device origin) all agree.
  void ExpectScreen(const Rect& device, const std::vector<Rect>& visible, const Visible& clip,
                    const std::string& what) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        bool seen = std::any_of(visible.begin(), visible.end(), [&](const Rect& r) { return In(r, x, y); });
        // Clipping is in DC coordinates, so the device origin is subtracted first: screen pixel
        // (15, 17) in the client DC at (10, 12) asks the predicate about (5, 5).
        bool in = In(device, x, y) && seen && clip(x - device.left, y - device.top);
        ASSERT_EQ(screen.Pixel(x, y), in ? kRed : 0u) << Where(what.c_str(), x, y);
      }
  }

  void ExpectScreen(const Rect& device, const Rect& visible, const Visible& clip, const std::string& what) {
    ExpectScreen(device, std::vector<Rect>{visible}, clip, what);
  }

  void ExpectQueries(HDC dc, const ClipCase& c, const std::string& what) {
    // The grid is wider than either DC on purpose. The client DC is 28 pixels wide, yet (30, 5)
    // must still count as visible when local clipping allows it.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 34; ++x)
        ASSERT_EQ(PtVisible(dc, x, y), c.visible(x, y)) << "PtVisible, " << Where(what.c_str(), x, y);
    Rect bounds;
    GetBoundsRect(dc, &bounds);
    EXPECT_TRUE(EqualRect(&bounds, &c.bounds))
        << what << ": bounds " << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
  }

  void Redraw(HDC dc) {
    // Cleared directly on the screen, since a fill through the clipped DC would leave stale pixels
    // outside the clipping.
    screen.Fill(0);
    Fill(dc, kRed);
  }

  MemoryScreen screen{32, kWidth, kHeight};
  TestWindows windows;
  // Must stay below windows: members are initialized in declaration order, and this one calls
  // windows.Main.
  MainWindow* main = windows.Main({8, 8, 40, 40}, {10, 12, 38, 38});
};

TEST_F(WindowClipTest, LocalClippingHoldsNowAndAfterTheRegionIsRebuilt) {
  const Rect visible{8, 8, 40, 40};
  const struct {
    const char* kind;
    HDC (*get)(HWND);
    Rect device;
  } kinds[] = {{"client DC", GetClientDC, {10, 12, 38, 38}}, {"window DC", GetDC, {8, 8, 40, 40}}};
  for (const auto& kind : kinds)
    for (const ClipCase& c : WindowCases()) {
      std::string what = std::string(kind.kind) + ": " + c.name;
      HDC dc = kind.get(Handle(main));
      ASSERT_NE(dc, 0u);
      c.clip(dc);
      Redraw(dc);
      ExpectScreen(kind.device, visible, c.visible, what);
      ExpectQueries(dc, c, what);

      // The window manager touched the region: its age moves and the DC
      // rebuilds its effective region from the local one.
      windows.SetVisible(main, {visible});
      // The visible region has the same shape as before, so the pixels must match too. Clipping
      // kept only in the effective region would be lost at this point.
      Redraw(dc);
      ExpectScreen(kind.device, visible, c.visible, what + ", rebuilt");
      ExpectQueries(dc, c, what + ", rebuilt");
      ReleaseDC(dc);
    }
}

// Counts the clip rectangles taken from the heap while the window's
// clip-info lock is held: a rebuild copies the visible region into the DC
// under that lock. (A copy first reuses the blocks the DC's region holds, so
// the visible region below has more rectangles than that.)
struct LockWatch {
  // The allocator hook is a plain function pointer and can't carry an object, so the state is
  // static and only one watch can be active at a time.
  static inline const WindowFields* window = nullptr;
  static inline ClipRectAllocator previous = nullptr;
  static inline int under_lock = 0;
  static int Alloc(BlockDataHeap* heap, void** blocks, int count) {
    if (TestWindows::ClipLocked(window)) ++under_lock;
    return previous(heap, blocks, count);
  }
  explicit LockWatch(const WindowFields* w) {
    // Set before the hook goes in, because Alloc reads it on every call.
    window = w;
    previous = SetClipRectAllocator(Alloc);
  }
  ~LockWatch() { SetClipRectAllocator(previous); }
};

TEST_F(WindowClipTest, IncludeAndSelectRebuildFromTheWindowUnderItsLock) {
  LockWatch watch(main);

  // The two "after" pieces equal "before" minus screen columns 24 and 25, which are DC columns 14
  // and 15. Those columns show whether a draw used the old or the new region, wherever the case's
  // clipping lets them through.
  const Rect before{8, 8, 40, 40}, after{8, 8, 24, 40}, after_right{26, 8, 40, 40}, outside{60, 60, 70, 70};
  const struct {
    const char* name;
    std::function<void(HDC)> clip;
    bool rebuilds;
    Visible visible;
  } cases[] = {
      {"include",
       [](HDC dc) {
         Rect r{0, 0, 20, 20};
         IncludeClipRect(dc, &r);
       },
       true,
       [](int x, int y) {
         return In({0, 0, 20, 20}, x, y);
       }},
      {"select a rectangle",
       [](HDC dc) {
         Rect r{0, 0, 20, 20};
         SelectClipRect(dc, &r);
       },
       true,
       [](int x, int y) {
         return In({0, 0, 20, 20}, x, y);
       }},
      {"select null", [](HDC dc) { SelectClipRect(dc, nullptr); }, true, [](int, int) { return true; }},
      {"select a region",
       [](HDC dc) {
         TwoRects two;
         SelectClipRegion(dc, &two.region);
       },
       true,
       [](int x, int y) {
         return In({0, 0, 4, 4}, x, y) || In({24, 22, 70, 70}, x, y);
       }},
      // These change the effective region directly and keep the cached one.
      {"exclude",
       [](HDC dc) {
         Rect r{5, 5, 10, 10};
         ExcludeClipRect(dc, &r);
       },
       false,
       [](int x, int y) {
         return !In({5, 5, 10, 10}, x, y);
       }},
      {"intersect",
       [](HDC dc) {
         Rect r{0, 0, 20, 20};
         ClipRectIntersect(dc, &r);
       },
       false,
       [](int x, int y) {
         return In({0, 0, 20, 20}, x, y);
       }},
  };
  for (const auto& c : cases) {
    // Starts the case from the single rectangle again, undoing the pieces the previous one put
    // into the region.
    windows.SetVisible(main, {before});
    HDC dc = GetClientDC(Handle(main));
    // The window manager changes the region without raising its age yet: two
    // pieces inside the window, so that a rebuild holds more rectangles than
    // the DC's region had blocks and takes some from the heap, and one
    // outside it that is clipped away.
    pthread_mutex_lock(&main->clip_info->lock);
    SetClipRgn(&main->clip_info->rgn, &after);
    AddClipRect(&main->clip_info->rgn, &after_right);
    AddClipRect(&main->clip_info->rgn, &outside);
    pthread_mutex_unlock(&main->clip_info->lock);
    // The edits above ran with the lock held, so rectangles they took from the heap were counted
    // as well. Restarting at zero makes the count cover c.clip alone.
    LockWatch::under_lock = 0;
    c.clip(dc);
    EXPECT_EQ(LockWatch::under_lock > 0, c.rebuilds) << c.name << ": rebuilt under the clip-info lock";
    EXPECT_FALSE(TestWindows::ClipLocked(main)) << c.name;
    Redraw(dc);
    // The age was not raised, so Redraw brings in no new region by itself: exclude and intersect
    // must still paint the old one. The piece at {60, 60, 70, 70} lies outside the device
    // rectangle and is left out of the list.
    ExpectScreen({10, 12, 38, 38}, c.rebuilds ? std::vector<Rect>{after, after_right} : std::vector<Rect>{before},
                 c.visible, c.name);
    ReleaseDC(dc);
  }
}

TEST_F(WindowClipTest, LocalClippingFollowsTheWindowWhenItMoves) {
  HDC dc = GetClientDC(Handle(main));
  Rect keep{0, 0, 10, 10};
  SelectClipRect(dc, &keep);
  // The clipping isn't selected again after the move. Being relative to the DC, {0, 0, 10, 10} now
  // lands on screen {22, 24, 32, 34}.
  main->window_rect = {20, 20, 52, 46};
  main->client_rect = {22, 24, 50, 44};
  windows.SetVisible(main, {main->window_rect});
  Redraw(dc);
  ExpectScreen(
      {22, 24, 50, 44}, main->window_rect, [&](int x, int y) { return In(keep, x, y); }, "moved window");
  ReleaseDC(dc);
}

TEST_F(WindowClipTest, AControlsClippingMeetsItsParentsClientArea) {
  // The control covers screen (30, 32)-(50, 52); the parent's client area
  // ends at (38, 38).
  ControlWindow* control = windows.Control(main, {20, 20, 40, 40}, {20, 20, 40, 40});
  HDC dc = GetClientDC(Handle(control));
  // On screen the strip covers columns 32 and 33. It shows rows 32 to 37 at first, and rows 32 to
  // 34 once the visible region ends at 35.
  Rect strip{2, 0, 4, 100};
  ClipRectIntersect(dc, &strip);
  Redraw(dc);
  ExpectScreen(
      {30, 32, 38, 38}, main->window_rect, [&](int x, int y) { return In(strip, x, y); }, "control");
  windows.SetVisible(main, {{8, 8, 40, 35}});
  Redraw(dc);
  ExpectScreen(
      {30, 32, 38, 38}, {8, 8, 40, 35}, [&](int x, int y) { return In(strip, x, y); }, "control, rebuilt");
  ReleaseDC(dc);
}

TEST_F(WindowClipTest, ReleaseDropsTheLocalClipping) {
  HDC dc = GetClientDC(Handle(main));
  Rect outside{100, 100, 110, 110};
  // Lies wholly outside the client area, so clipping that survived the release would leave the
  // next DC blank.
  ClipRectIntersect(dc, &outside);
  const DeviceContext* record = DCFromHandle(dc);
  ReleaseDC(dc);
  HDC again = GetClientDC(Handle(main));
  // Without the same record, the checks below would pass on a fresh one and say nothing about the
  // release. Only the addresses are compared.
  ASSERT_EQ(DCFromHandle(again), record) << "the pool hands the same record back";
  Rect bounds;
  GetBoundsRect(again, &bounds);
  EXPECT_TRUE(EqualRect(&bounds, &kNoBounds));
  EXPECT_TRUE(PtVisible(again, 1000, 1000));
  Redraw(again);
  ExpectScreen(
      {10, 12, 38, 38}, main->window_rect, [](int, int) { return true; }, "after release");
  ReleaseDC(again);
}

TEST_F(WindowClipTest, RectVisibleAsksTheLocalRegion) {
  HDC dc = GetClientDC(Handle(main));
  Rect far{500, 500, 600, 600};
  EXPECT_TRUE(RectVisible(dc, &far)) << "no local clipping: the whole DC";
  Rect hole{5, 5, 10, 10};
  ExcludeClipRect(dc, &hole);
  // Read with ordered corners, across is {4, 4, 9, 9}: most of it falls in the hole, but row 4 and
  // column 4 stay visible, and one visible pixel is enough.
  Rect inside_hole{6, 6, 9, 9}, across{9, 9, 4, 4}, beyond{1000, 1000, 1001, 1001};
  EXPECT_FALSE(RectVisible(dc, &inside_hole));
  EXPECT_TRUE(RectVisible(dc, &across));
  EXPECT_TRUE(RectVisible(dc, &beyond)) << "the local region reaches 65535";
  ReleaseDC(dc);
}

}  // namespace
