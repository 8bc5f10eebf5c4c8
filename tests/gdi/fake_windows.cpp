/*
 * Answers the window questions of the DC code from plain records. A handle is the address of a
 * record; the constructor installs the table of calls and the destructor takes it out. The table
 * finds the records through one global pointer, so one object can serve at a time. Records sit in
 * deques because appending there leaves earlier elements, and so handles and clip pointers, in
 * place.
 */
#include "fake_windows.h"

namespace {

FakeWindows* live = nullptr;
std::deque<FakeWindow>* live_windows = nullptr;

// Compares addresses and never reads through h, so a stale or foreign handle may be asked about.
bool IsLive(HWND h) {
  if (!live_windows || !h || h == HWND_INVALID) return false;
  for (FakeWindow& w : *live_windows)
    if (&w == FakeWindows::Of(h)) return true;
  return false;
}

FakeClipInfo* Info(WindowClipInfo* info) { return reinterpret_cast<FakeClipInfo*>(info); }

const DCWindowOps kOps = {
    IsLive,
    [](HWND) { return false; },
    [](HWND h) { return IsLive(h) && FakeWindows::Of(h)->control; },
    [](HWND h) -> HWND { return IsLive(h) && FakeWindows::Of(h)->parent ? FakeWindows::Of(h)->parent->handle() : 0; },
    [](HWND h) -> uint32_t { return FakeWindows::Of(h)->style; },
    [](HWND h) -> uint32_t { return FakeWindows::Of(h)->ex_style; },
    [](HWND h) { return FakeWindows::Of(h)->window; },
    [](HWND h) { return FakeWindows::Of(h)->client; },
    [](HWND h) { return reinterpret_cast<WindowClipInfo*>(FakeWindows::Of(h)->clip); },
    [](WindowClipInfo* i) {
      // The count changes only while the mutex is held.
      Info(i)->lock.lock();
      ++Info(i)->locked;
    },
    [](WindowClipInfo* i) {
      --Info(i)->locked;
      Info(i)->lock.unlock();
    },
    [](WindowClipInfo* i) -> const ClipRgn* { return &Info(i)->region; },
    [](WindowClipInfo* i) -> uint32_t { return Info(i)->age; },
    [](HWND h) { return FakeWindows::Of(h)->private_dc; },
    [](HWND) { return true; },
    [] { return ScreenDC.device_rect; },
};

}  // namespace

FakeWindows::FakeWindows() {
  live = this;
  live_windows = &windows_;
  SetDCWindowOps(&kOps);
}

FakeWindows::~FakeWindows() {
  // The table goes first, so DC calls no longer reach records that are being torn down.
  SetDCWindowOps(nullptr);
  for (FakeClipInfo& info : infos_) EmptyClipRgn(&info.region);
  live = nullptr;
  live_windows = nullptr;
}

FakeWindow* FakeWindows::Main(Rect window, Rect client) {
  FakeClipInfo& info = infos_.emplace_back();
  InitClipRgn(&info.region, &ClipRectHeap);
  SetClipRgn(&info.region, &window);
  FakeWindow& w = windows_.emplace_back();
  w.window = window;
  w.client = client;
  w.clip = &info;
  return &w;
}

FakeWindow* FakeWindows::Control(FakeWindow* parent, Rect window, Rect client, uint32_t ex_style) {
  FakeWindow& w = windows_.emplace_back();
  w.control = true;
  w.parent = parent;
  w.window = window;
  w.client = client;
  w.ex_style = ex_style;
  FakeWindow* main = parent;
  while (main->parent) main = main->parent;
  // This bit gives a control its own clip info, at first the whole screen. Other controls share
  // the main window's, so SetVisible on one changes it for all sharers.
  if (ex_style & 0x40000000) {
    FakeClipInfo& info = infos_.emplace_back();
    InitClipRgn(&info.region, &ClipRectHeap);
    Rect whole = ScreenDC.device_rect;
    SetClipRgn(&info.region, &whole);
    w.clip = &info;
  } else {
    w.clip = main->clip;
  }
  return &w;
}

void FakeWindows::SetVisible(FakeWindow* w, const std::initializer_list<Rect>& rects) {
  std::lock_guard<std::mutex> guard(w->clip->lock);
  EmptyClipRgn(&w->clip->region);
  for (const Rect& r : rects) AddClipRect(&w->clip->region, &r);
  // Raised under the same lock as the region, so a reader holding it sees a matching pair.
  ++w->clip->age;
}
