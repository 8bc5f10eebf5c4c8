/*
 * Checks that drawing through window, control, desktop and screen DCs reaches exactly the pixels
 * that should show, on a 64 by 48 screen held in memory. The fixture places one main window with
 * the client area (10, 12)-(38, 38); tests change its visible region, add controls, hide or
 * destroy them, and often fill far beyond the window so that what is painted is the clipping
 * itself. A DC may be held across such changes and is expected to follow them once the region's
 * age has moved. Further tests cover a second output buffer, private DCs and the cursor hooks run
 * around drawing.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gdi/gdi_colors.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/test_app.h"
#include "support/window_records.h"

namespace {

constexpr uint32_t kFloating = 0x40000000;

class WindowDCTest : public ::testing::Test {
 protected:
  // Pixels of the screen equal to the pixel inside r and 0 outside.
  void ExpectOnlyIn(const Rect& r, uint32_t pixel, const char* what) {
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        ASSERT_EQ(screen.Pixel(x, y), in ? pixel : 0u) << what << " at " << x << "," << y;
      }
  }
  void Fill(HDC dc, uint32_t pixel) {
    SetBrushColor(dc, pixel);
    FillBox(dc, -100, -100, 1000, 1000);
  }

  MemoryScreen screen{32};
  TestWindows windows;
  MainWindow* main = windows.Main({8, 8, 40, 40}, {10, 12, 38, 38});
};

TEST_F(WindowDCTest, DrawingFollowsTheVisibleRegionOnceItsAgeMoves) {
  HDC dc = GetClientDC(Handle(main));
  Fill(dc, kRed);
  ExpectOnlyIn({10, 12, 38, 38}, kRed, "first fill");

  // The window manager changes the region but has not raised the age yet:
  // the DC keeps its cached clipping.
  screen.Fill(0);
  Rect left{8, 8, 20, 40};
  pthread_mutex_lock(&main->clip_info->lock);
  SetClipRgn(&main->clip_info->rgn, &left);
  pthread_mutex_unlock(&main->clip_info->lock);
  Fill(dc, kGreen);
  ExpectOnlyIn({10, 12, 38, 38}, kGreen, "same age");

  screen.Fill(0);
  // Unlike the direct change above, this also raises the age. The region (8, 8)-(20, 40) cut with
  // the client area leaves (10, 12)-(20, 38).
  windows.SetVisible(main, {left});
  Fill(dc, kBlue);
  ExpectOnlyIn({10, 12, 20, 38}, kBlue, "age moved");
  ReleaseDC(dc);
}

TEST_F(WindowDCTest, AControlIsClippedByItsParentUnlessFloating) {
  // Control rectangles are in the parent's client coordinates: (30, 30) is
  // screen (40, 42), past the parent's client area (10, 12)-(38, 38).
  ControlWindow* inner = windows.Control(main, {4, 4, 40, 40}, {4, 4, 40, 40});
  // The parent control's client origin is (14, 16), so this one lands on (34, 36)-(44, 46) and the
  // main window's client area cuts it at (38, 38).
  ControlWindow* grandchild = windows.Control(inner, {20, 20, 30, 30}, {20, 20, 30, 30});
  HDC dc = GetDC(Handle(grandchild));
  Fill(dc, kRed);
  ExpectOnlyIn({34, 36, 38, 38}, kRed, "nested control");
  ReleaseDC(dc);

  screen.Fill(0);
  // Starts at (30, 32) and keeps its full ten pixels each way, past the main window's client edge
  // at 38.
  ControlWindow* floating = windows.Control(main, {20, 20, 30, 30}, {20, 20, 30, 30}, kFloating);
  dc = GetDC(Handle(floating));
  Fill(dc, kGreen);
  ExpectOnlyIn({30, 32, 40, 42}, kGreen, "floating control");
  ReleaseDC(dc);
}

// One DC held across hides and shows of the window and of its parent:
// each drawing follows what shows at that moment.
TEST_F(WindowDCTest, HiddenWindowsDrawNothing) {
  ControlWindow* control = windows.Control(main, {0, 0, 10, 10}, {0, 0, 10, 10});
  HDC dc = GetClientDC(Handle(control));
  SetPixel(dc, 2, 2, kGreen);
  EXPECT_EQ(screen.Pixel(12, 14), kGreen) << "shown";
  for (WindowFields* hidden : {static_cast<WindowFields*>(main), static_cast<WindowFields*>(control)}) {
    set_visible_style(hidden, false);
    Fill(dc, kRed);
    SetPixel(dc, 1, 1, kRed);
    // The green pixel at client (2, 2) was drawn before the hiding and must survive; red anywhere
    // means a hidden window was painted.
    ExpectOnlyIn({12, 14, 13, 15}, kGreen, hidden == main ? "hidden parent" : "hidden control");
    EXPECT_FALSE(TestWindows::ClipLocked(main));
    set_visible_style(hidden, true);
    SetPixel(dc, 1, 1, kRed);
    EXPECT_EQ(screen.Pixel(11, 13), kRed) << "shown again";
    // Clears the test pixel so the next round again finds just the green one.
    SetPixel(dc, 1, 1, 0);
  }
  ReleaseDC(dc);
}

TEST_F(WindowDCTest, ADestroyedWindowDrawsNothing) {
  ControlWindow* control = windows.Control(main, {0, 0, 10, 10}, {0, 0, 10, 10});
  HDC taken_before = GetClientDC(Handle(control));
  windows.Destroy(control);
  Fill(taken_before, kRed);
  SetPixel(taken_before, 1, 1, kRed);
  ReleaseDC(taken_before);

  HDC main_dc = GetDC(Handle(main));
  windows.Destroy(main);
  HDC taken_after = GetDC(Handle(main));
  ASSERT_NE(taken_after, 0u);
  Fill(main_dc, kRed);
  Fill(taken_after, kRed);
  // An empty rectangle: the whole screen must stay 0, although GetDC still gave a handle for the
  // destroyed window.
  ExpectOnlyIn({0, 0, 0, 0}, 0, "stale handles");
  ReleaseDC(main_dc);
  ReleaseDC(taken_after);
}

TEST_F(WindowDCTest, TheDesktopDCDrawsThroughTheDesktopRegion) {
  WindowClipInfo* desktop = desktop_clip_info();
  TestWindows::SetVisible(desktop, {{0, 0, 64, 8}, {0, 40, 8, 48}});
  HDC dc = GetDC(desktop_window());
  Fill(dc, kGreen);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      bool in = y < 8 || (y >= 40 && x < 8);
      ASSERT_EQ(screen.Pixel(x, y), in ? kGreen : 0u) << x << "," << y;
    }
  ReleaseDC(dc);
  TestWindows::SetVisible(desktop, {});
}

TEST_F(WindowDCTest, AWindowOnTheOtherOutputDrawsIntoTheSecondBuffer) {
  Surface* s = screen.surface();
  std::vector<uint32_t> second(size_t(s->width) * s->height, 0);
  s->second_pixels = second.data();
  s->second_width = s->width;
  s->second_height = s->height;
  s->second_pitch = s->width * 4;
  const WindowOutputQueries saved = window_output_queries;
  const uint8_t saved_outputs = test_app::caps().local_outputs;
  test_app::caps().local_outputs = 2;
  // Answering 0 for any window says that it is on the other output; with two local outputs that
  // sends drawing to the second buffer.
  window_output_queries.is_on_current_output = [](HWND) { return 0; };

  ControlWindow* control = windows.Control(main, {0, 0, 4, 4}, {0, 0, 4, 4});
  for (HWND target : {Handle(main), Handle(control)}) {
    HDC dc = GetClientDC(target);
    Fill(dc, kRed);
    ReleaseDC(dc);
  }
  // With one output the same answer has no effect, and the pixel goes to the first buffer.
  test_app::caps().local_outputs = 1;
  HDC single = GetClientDC(Handle(control));
  SetPixel(single, 0, 0, kGreen);
  ReleaseDC(single);

  // Restored before the checks, because a failing ASSERT_EQ leaves the test at once. The second
  // buffer is detached too, as its vector is destroyed before the fixture's screen.
  window_output_queries = saved;
  test_app::caps().local_outputs = saved_outputs;
  s->second_pixels = nullptr;
  for (int y = 0; y < s->height; ++y)
    for (int x = 0; x < s->width; ++x) {
      bool in = x >= 10 && x < 38 && y >= 12 && y < 38;
      ASSERT_EQ(second[size_t(y) * s->width + x], in ? kRed : 0u) << "second buffer at " << x << "," << y;
    }
  ExpectOnlyIn({10, 12, 11, 13}, kGreen, "one output: the first buffer");
}

TEST_F(WindowDCTest, PrivateClientDCStaysUsableAfterRelease) {
  HDC dc = CreatePrivateClientDC(Handle(main));
  ASSERT_NE(dc, 0u);
  main->private_dc = dc;
  EXPECT_EQ(GetPrivateClientDC(Handle(main)), dc);
  windows.SetVisible(main, {{8, 8, 24, 40}});
  // The region changed before this release, and the fill after it must use the new one: (8,
  // 8)-(24, 40) cut to the client area.
  ReleaseDC(dc);
  Fill(dc, kBlue);
  ExpectOnlyIn({10, 12, 24, 38}, kBlue, "private DC after release");
  DeletePrivateDC(dc);
}

// A cursor at a fixed box that records what the guard did.
struct CursorProbe {
  static inline Rect box{30, 30, 40, 40};
  static inline int hides = 0, shows = 0;
  static inline bool locks_held = true;
  static bool Held(std::mutex& m) {
    bool held = false;
    // Tried from another thread, since try_lock on a std::mutex the caller already owns is
    // undefined. The join makes the result ready before it is read.
    std::thread([&] {
      held = !m.try_lock();
      if (!held) m.unlock();
    }).join();
    return held;
  }
  static bool HideIfOver(const Rect* r) {
    locks_held = locks_held && Held(ScreenLockMain) && Held(CursorLock);
    Rect overlap;
    if (!IntersectRect(&overlap, r, &box)) return false;
    ++hides;
    return true;
  }
  static void Show() {
    locks_held = locks_held && Held(CursorLock);
    ++shows;
  }
  static bool SavedPixel(int x, int y, uint32_t* pixel) {
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return false;
    *pixel = 0x777777;
    return true;
  }
};

TEST_F(WindowDCTest, TheBracketHidesTheCursorWhereItMeetsAndFlushesTheBox) {
  const DCCursorHooks hooks{CursorProbe::HideIfOver, CursorProbe::Show, CursorProbe::SavedPixel};
  SetDCCursorHooks(&hooks);
  HDC dc = GetClientDC(Handle(main));
  MemoryScreen::Flushed().clear();
  SetBrushColor(dc, kRed);
  FillBox(dc, 0, 0, 4, 4);  // screen (10, 12)-(14, 16): away from the cursor
  EXPECT_EQ(CursorProbe::hides, 0);
  // This box meets the cursor's at (30, 30), so the cursor is hidden and shown once; 38 - 25 and
  // 38 - 27 give the flushed size of 13 by 11.
  FillBox(dc, 15, 15, 100, 100);  // screen (25, 27)-(38, 38) after clipping
  EXPECT_EQ(CursorProbe::hides, 1);
  EXPECT_EQ(CursorProbe::shows, 1);
  EXPECT_TRUE(CursorProbe::locks_held);
  ASSERT_EQ(MemoryScreen::Flushed().size(), 2u);
  const SurfaceRect& last = MemoryScreen::Flushed()[1];
  EXPECT_EQ(last.x, 25);
  EXPECT_EQ(last.y, 27);
  EXPECT_EQ(last.w, 13);
  EXPECT_EQ(last.h, 11);
  // (31, 31) lies in the cursor's box and is answered by the SavedPixel hook; (29, 29) lies
  // outside it and comes from the screen.
  EXPECT_EQ(GetPixel(0, 31, 31), 0x777777u) << "the pixel beneath the cursor";
  EXPECT_EQ(GetPixel(0, 29, 29), kRed);
  ReleaseDC(dc);
  SetDCCursorHooks(nullptr);
}

TEST_F(WindowDCTest, ScreenDCDrawsInSurfaceCoordinates) {
  SetBrushColor(0, kGreen);
  FillBox(0, 60, 40, 10, 10);
  ExpectOnlyIn({60, 40, 64, 48}, kGreen, "screen DC");
  EXPECT_EQ(GetPixel(0, 64, 0), 0u);
}

}  // namespace
