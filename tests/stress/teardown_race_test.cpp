// One thread uses a window, a control class or a font while another thread
// takes it away: the user must find it gone, never read it after it is
// freed. The thread sanitizer catches a read of freed memory as a race with
// the free; the counts at the end catch what was left behind. The toolkit
// runs with its built-in control classes, whose procedures (caret, frame,
// erase, bars) are raced too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/gui_session.h"
#include "support/watchdog.h"

namespace {

constexpr int kRounds = 400;
constexpr int kFontRounds = 500;
// Windows over a window whose controls come and go.
constexpr int kCovers = 100;

// Built-in classes with a caret, a frame, bars, a skin or a pointer track.
constexpr const char* kRealClasses[] = {"static", "button", "sledit", "progressbar", "trackbar", "combobox", "listbox"};

LRESULT PlainProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return DefaultWindowProc(window, message, wParam, lParam);
}

class TeardownRace : public RealControlsSessionTest {
 protected:
  // A main window of this thread, made, served for a moment and destroyed
  // kRounds times; `current` names it while it lives.
  static void CycleMainWindows(std::atomic<HWND>& current, void (*fill)(HWND) = nullptr) {
    for (int round = 0; round < kRounds; ++round) {
      HWND p = MakeMainWindow(Rect{10, 10, 210, 160}, STYLE_VISIBLE, 0, PlainProc);
      ASSERT_NE(p, HWND_INVALID);
      if (fill) fill(p);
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

// A control of each built-in class, visible, in window.
std::vector<HWND> MakeRealControls(HWND window) {
  std::vector<HWND> made;
  int x = 4;
  for (const char* name : kRealClasses) {
    HWND c = CreateWindowEx(name, "Channel 1", STYLE_VISIBLE | STYLE_BORDER, 0, 10, x, 8, 60, 24, window, 0);
    if (c != HWND_INVALID) made.push_back(c);
    x += 26;
  }
  return made;
}

// The desktop repaints a window's controls when a window over them goes,
// while their owner frees them: the desktop never runs a procedure of a
// control its owner may free meanwhile.
TEST_F(TeardownRace, ControlsFreedWhileTheDesktopRepaintsThemAreNeverReadAfter) {
  Watchdog watchdog(std::chrono::seconds(120), "the desktop repaint race");
  HWND p = MakeMainWindow(Rect{10, 10, 410, 210}, STYLE_VISIBLE, 0, PlainProc);
  ASSERT_NE(p, HWND_INVALID);
  std::atomic<bool> done{false};
  std::thread coverer([&] {
    for (int round = 0; round < kCovers; ++round) {
      HWND cover = MakeMainWindow(Rect{20, 15, 380, 190}, STYLE_VISIBLE, 0, PlainProc);
      if (cover == HWND_INVALID) continue;
      ShowWindow(cover, SHOW_CMD_HIDE);
      DestroyAndCleanUp(cover);
    }
    done = true;
  });
  int rounds = 0;
  for (; !done.load(); ++rounds) {
    std::vector<HWND> controls = MakeRealControls(p);
    EXPECT_EQ(controls.size(), std::size(kRealClasses));
    PumpMessages(p);
    for (HWND c : controls) DestroyWindow(c);
    PumpMessages(p);
  }
  coverer.join();
  EXPECT_GT(rounds, 0);
  DestroyAndCleanUp(p);
}

// A window moved by another thread while its owner makes and destroys
// controls with a DC of their own: the move never touches a DC record its
// owner frees, and the DCs still left clip to where their windows are.
TEST_F(TeardownRace, AWindowMovedWhileItsOwnDCControlsGoNeverTouchesTheirFreedDCs) {
  Watchdog watchdog(std::chrono::seconds(120), "the private DC move race");
  WindowClassInfo own_dc{"owndcctl", 0, 0x20, 0, 0, 0x336699, PlainProc, 0};
  ASSERT_EQ(RegisterWindowClass(&own_dc), 1);
  HWND p = MakeMainWindow(Rect{10, 10, 410, 210}, STYLE_VISIBLE, 0, PlainProc);
  ASSERT_NE(p, HWND_INVALID);
  std::atomic<bool> done{false}, stopped{false};
  std::atomic<int> moves{0};
  std::thread mover([&] {
    for (int i = 0; !done.load(); ++i) {
      MoveWindow(p, 10 + i % 7, 10 + i % 5, 400, 200, 0);
      ++moves;
    }
    stopped = true;
  });
  for (int round = 0; round < 2 * kRounds || moves.load() == 0; ++round) {
    HWND c = CreateWindowEx("owndcctl", "c", STYLE_VISIBLE, 0, 1, 5 + round % 50, 5, 40, 20, p, 0);
    EXPECT_NE(c, HWND_INVALID);
    HDC dc = BeginPaint(c);
    FillBox(dc, 0, 0, 40, 20);
    EndPaint(c, dc);
    PumpMessages(p);
    DestroyWindow(c);
    PumpMessages(p);
  }
  done = true;
  // The mover may wait for this thread's answer to its last move.
  while (!stopped.load()) {
    PumpMessages(p);
    std::this_thread::yield();
  }
  mover.join();
  DestroyAndCleanUp(p);
  EXPECT_EQ(UnregisterWindowClass("owndcctl"), 1);
}

// Another thread destroys the controls of a window while its owner destroys
// the window: each control is told once that it goes, and none outlives
// the window.
TEST_F(TeardownRace, ControlsDestroyedFromTwoSidesAreToldOnceAndGoWithTheirParent) {
  Watchdog watchdog(std::chrono::seconds(120), "the two-sided destruction race");
  static std::mutex told_lock;
  static std::vector<HWND> told;
  WindowClassInfo counted{"toldonce", 0, 0, 0, 0, 0x336699,
                          [](HWND window, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
                            if (message == MSG_WINDOW_DESTROYING) {
                              std::lock_guard guard(told_lock);
                              told.push_back(window);
                            }
                            return DefaultWindowProc(window, message, wParam, lParam);
                          },
                          0};
  ASSERT_EQ(RegisterWindowClass(&counted), 1);
  static std::mutex controls_lock;
  static std::vector<HWND> controls;
  std::atomic<HWND> parent{0};
  std::atomic<bool> done{false};
  std::thread destroyer([&] {
    for (size_t i = 0; !done.load(); ++i) {
      HWND c = 0;
      {
        std::lock_guard guard(controls_lock);
        if (!controls.empty()) c = controls[i % controls.size()];
      }
      if (c) DestroyWindow(c);
    }
  });
  CycleMainWindows(parent, [](HWND p) {
    std::lock_guard guard(controls_lock);
    controls.clear();
    for (int i = 0; i < 3; ++i) controls.push_back(CreateWindowEx("toldonce", "c", STYLE_VISIBLE, 0, i, 5, 5 + 25 * i, 40, 20, p, 0));
  });
  done = true;
  destroyer.join();
  std::ranges::sort(told);
  const auto twice = std::ranges::adjacent_find(told);
  EXPECT_EQ(twice, told.end()) << "a control was told twice that it goes";
  for (HWND c : controls) EXPECT_FALSE(IsWindow(c)) << "a control outlived its parent";
  EXPECT_EQ(UnregisterWindowClass("toldonce"), 1) << "the class still counts controls";
}

}  // namespace
