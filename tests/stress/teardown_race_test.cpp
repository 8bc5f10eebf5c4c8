// One thread uses a window, a control class or a font while another thread
// takes it away: the user must find it gone, never read it after it is
// freed. The thread sanitizer catches a read of freed memory as a race with
// the free; the counts at the end catch what was left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "support/gui_session.h"
#include "support/watchdog.h"

namespace {

constexpr int kRounds = 400;
constexpr int kFontRounds = 500;

LRESULT PlainProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return DefaultWindowProc(window, message, wParam, lParam);
}

class TeardownRace : public GuiSessionTest {
 protected:
  // A main window of this thread, made, served for a moment and destroyed
  // kRounds times; `current` names it while it lives.
  static void CycleMainWindows(std::atomic<HWND>& current) {
    for (int round = 0; round < kRounds; ++round) {
      HWND p = MakeMainWindow(Rect{10, 10, 210, 160}, STYLE_VISIBLE, 0, PlainProc);
      ASSERT_NE(p, HWND_INVALID);
      current.store(p);
      for (int i = 0; i < 3; ++i) {
        PumpMessages(p);
        std::this_thread::yield();
      }
      current.store(0);
      DestroyAndCleanUp(p);
    }
  }
};

// A control made in a parent that another thread destroys meanwhile is
// either refused or destroyed with the parent; none outlives it.
TEST_F(TeardownRace, AControlMadeWhileItsParentGoesIsRefusedOrGoesWithIt) {
  Watchdog watchdog(std::chrono::seconds(120), "the control creation race");
  WindowClassInfo raced{"raced", 0, 0, 0, 0, 0x336699, PlainProc, 0};
  ASSERT_EQ(RegisterWindowClass(&raced), 1);
  std::atomic<HWND> parent{0};
  std::atomic<bool> done{false};
  std::vector<HWND> made;
  std::thread maker([&] {
    while (!done.load()) {
      HWND p = parent.load();
      if (!p) continue;
      HWND c = CreateWindowEx("raced", "c", STYLE_VISIBLE, 0, 1, 5, 5, 40, 20, p, 0);
      if (c != HWND_INVALID) made.push_back(c);
    }
  });
  CycleMainWindows(parent);
  done = true;
  maker.join();
  EXPECT_FALSE(made.empty()) << "no control was made at all";
  int orphans = 0;
  for (HWND c : made) orphans += IsWindow(c) ? 1 : 0;
  EXPECT_EQ(orphans, 0) << "controls outlived their parent";
  EXPECT_EQ(UnregisterWindowClass("raced"), 1) << "the class still counts controls";
}

// A pooled DC taken for a main window that another thread destroys draws
// nothing once the window is gone, and never locks the window's freed
// region.
TEST_F(TeardownRace, ADCTakenWhileItsWindowGoesDrawsNothingAfter) {
  Watchdog watchdog(std::chrono::seconds(120), "the window DC race");
  std::atomic<HWND> window{0};
  std::atomic<bool> done{false};
  std::atomic<int> drawn{0};
  std::thread painter([&] {
    while (!done.load()) {
      HWND w = window.load();
      if (!w) continue;
      HDC dc = GetClientDC(w);
      if (!dc) continue;
      SetBrushColor(dc, 0x00FF00);
      FillBox(dc, 0, 0, 50, 30);
      TextOutLen(dc, 2, 2, "Channel 1", -1);
      ReleaseDC(dc);
      ++drawn;
    }
  });
  CycleMainWindows(window);
  done = true;
  painter.join();
  EXPECT_GT(drawn.load(), 0);
}

// A font destroyed while another thread's DC has it selected: that DC's text
// goes on with the replacement font.
TEST_F(TeardownRace, AFontDestroyedUnderAnotherThreadsDCIsReplacedThere) {
  Watchdog watchdog(std::chrono::seconds(120), "the font race");
  std::atomic<LogFont*> font{nullptr};
  std::atomic<bool> done{false};
  std::atomic<int> measured{0};
  std::thread writer([&] {
    HDC dc = CreateCompatibleDCEx(0, 160, 40);
    ASSERT_NE(dc, HDC{0});
    while (!done.load()) {
      if (LogFont* f = font.load()) SelectFont(dc, f);
      TextOutLen(dc, 2, 2, "Motion 12:34", -1);
      Size size{};
      GetTextExtent(dc, "Record", -1, &size);
      if (size.cx > 0 && GetFontMaxHeight(dc) > 0) ++measured;
    }
    DeleteMemDC(dc);
  });
  for (int round = 0; round < kFontRounds; ++round) {
    LogFont* f = CreateLogFont("ttf", "dejavu", "ISO8859-1", 'r', 'r', 'n', 'c', 'n', 'n', 12 + round % 8, 0);
    ASSERT_NE(f, nullptr);
    font.store(f);
    std::this_thread::yield();
    font.store(nullptr);
    DestroyLogFont(f);
  }
  done = true;
  writer.join();
  EXPECT_GT(measured.load(), 0);
}

// A class removed while another thread makes controls of it: each control
// is made from a class that stays until the control goes, and the class
// goes only while no control of it exists.
TEST_F(TeardownRace, AClassRemovedWhileControlsOfItAreMadeWaitsForThem) {
  Watchdog watchdog(std::chrono::seconds(120), "the class removal race");
  WindowClassInfo coming{"comesgoes", 0, 0, 0, 0, 0x663399, PlainProc, 0};
  std::atomic<bool> done{false};
  std::atomic<int> removed{0};
  std::thread registrar([&] {
    while (!done.load()) {
      RegisterWindowClass(&coming);
      std::this_thread::yield();
      removed += UnregisterWindowClass("comesgoes");
    }
  });
  HWND p = MakeMainWindow(Rect{10, 10, 210, 160}, STYLE_VISIBLE, 0, PlainProc);
  ASSERT_NE(p, HWND_INVALID);
  int made = 0;
  // Under load the registrar may start late: go on until both sides met.
  for (int round = 0; round < kRounds * 10 || made == 0 || removed.load() == 0; ++round) {
    HWND c = CreateWindowEx("comesgoes", "c", STYLE_VISIBLE, 0, 1, 5, 5, 40, 20, p, 0);
    if (c == HWND_INVALID) continue;
    ++made;
    EXPECT_EQ(UnregisterWindowClass("comesgoes"), 0) << "a class went while a control of it lives";
    DestroyWindow(c);
    PumpMessages(p);
  }
  done = true;
  registrar.join();
  DestroyAndCleanUp(p);
  EXPECT_GT(made, 0);
  EXPECT_GT(removed.load(), 0);
}

}  // namespace
