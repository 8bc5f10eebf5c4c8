// Main windows and controls as the window manager leaves them for device
// contexts: registered records with rectangles, styles and visible regions.
#pragma once
#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

#include "lumgui.h"
#include "window/window_record.h"

class TestWindows {
 public:
  TestWindows() = default;
  TestWindows(const TestWindows&) = delete;
  TestWindows& operator=(const TestWindows&) = delete;
  // Unregisters every record and empties every region.
  ~TestWindows();

  // A visible main window whose region is its window rectangle.
  MainWindow* Main(Rect window, Rect client);
  // A visible control, in its parent's client coordinates. A floating one
  // gets a region of its own: the whole screen.
  ControlWindow* Control(WindowFields* parent, Rect window, Rect client, uint32_t ex_style = 0);
  // What DestroyMainWindow leaves: the record, no longer a window.
  void Destroy(WindowFields* window);
  // Replaces the region under its lock and raises the age.
  static void SetVisible(WindowClipInfo* info, std::initializer_list<Rect> rects);
  static void SetVisible(WindowFields* window, std::initializer_list<Rect> rects) {
    SetVisible(window->clip_info, rects);
  }
  static bool ClipLocked(const WindowFields* window);

 private:
  WindowClipInfo* NewClipInfo(const Rect& whole);
  std::vector<std::unique_ptr<MainWindow>> mains_;
  std::vector<std::unique_ptr<ControlWindow>> controls_;
  std::deque<WindowClipInfo> infos_;
};

inline HWND Handle(const WindowFields* window) { return handle_of(window); }
