// Window records reduced to what device contexts read, behind the DC's
// window table: a main window, controls, their visible regions and ages.
#pragma once
#include <deque>
#include <mutex>

#include "gfx/gdi/dc_hooks.h"
#include "lumgui.h"

struct FakeClipInfo {
  std::mutex lock;
  ClipRgn region;
  uint32_t age = 0;
  int locked = 0;  // lock depth seen by the DC, for lock-order checks
};

struct FakeWindow {
  bool control = false;
  FakeWindow* parent = nullptr;
  uint32_t style = 0x08000000;  // visible
  uint32_t ex_style = 0;
  Rect window{0, 0, 0, 0}, client{0, 0, 0, 0};
  FakeClipInfo* clip = nullptr;
  HDC private_dc = 0;
  HWND handle() { return reinterpret_cast<HWND>(this); }
};

class FakeWindows {
 public:
  FakeWindows();
  ~FakeWindows();
  FakeWindow* Main(Rect window, Rect client);
  FakeWindow* Control(FakeWindow* parent, Rect window, Rect client, uint32_t ex_style = 0);
  // Replaces the visible region of the window's clip info and raises its age.
  void SetVisible(FakeWindow* w, const std::initializer_list<Rect>& rects);
  static FakeWindow* Of(HWND h) { return reinterpret_cast<FakeWindow*>(h); }

 private:
  std::deque<FakeWindow> windows_;
  std::deque<FakeClipInfo> infos_;
};
