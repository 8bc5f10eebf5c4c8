/*
 * Builds main window and control records, links each control into its parent's child list and
 * registers them. The fixture owns the records, and the regions take their rectangles from
 * ClipRectHeap, so the destructor unregisters the windows and empties the regions before the
 * memory goes. A parent comes before its controls, which copy its main window and clip info
 * pointers.
 */
#include "support/window_records.h"

TestWindows::~TestWindows() {
  for (auto& control : controls_) unregister_window(control.get());
  for (auto& main : mains_) {
    unregister_window(main.get());
    EmptyClipRgn(&main->own_clip_info->rgn);
  }
  for (WindowClipInfo& info : infos_) EmptyClipRgn(&info.rgn);
}

WindowClipInfo* TestWindows::NewClipInfo(const Rect& whole) {
  // A deque keeps its elements in place on emplace_back, so pointers handed out earlier stay
  // valid.
  WindowClipInfo& info = infos_.emplace_back();
  InitClipRgn(&info.rgn, &ClipRectHeap);
  SetClipRgn(&info.rgn, &whole);
  return &info;
}

MainWindow* TestWindows::Main(Rect window, Rect client) {
  auto record = std::make_unique<MainWindow>();
  MainWindow* w = record.get();
  w->type = kWindowLive;
  w->style = STYLE_VISIBLE;
  w->window_rect = window;
  w->client_rect = client;
  InitClipRgn(&w->own_clip_info->rgn, &ClipRectHeap);
  SetClipRgn(&w->own_clip_info->rgn, &window);
  mains_.push_back(std::move(record));
  register_window(w);
  return w;
}

ControlWindow* TestWindows::Control(WindowFields* parent, Rect window, Rect client, uint32_t ex_style) {
  auto record = std::make_unique<ControlWindow>();
  ControlWindow* w = record.get();
  w->type = kWindowLive;
  w->style = STYLE_CHILD | STYLE_VISIBLE;
  w->ex_style = ex_style;
  w->window_rect = window;
  w->client_rect = client;
  w->parent = parent;
  w->main_window = parent->main_window;
  // The newest control becomes first_child.
  w->next_sibling = parent->first_child;
  parent->first_child = w;
  // A control that is not floating shares its parent's region, so SetVisible on either changes
  // both.
  w->clip_info = (ex_style & EXSTYLE_FLOATING) ? NewClipInfo(ScreenDC.device_rect) : parent->clip_info;
  controls_.push_back(std::move(record));
  register_window(w);
  return w;
}

void TestWindows::Destroy(WindowFields* window) {
  if (window->kind == kKindMainWindow)
    window->type = kWindowDestroyed;
  else
    unregister_window(window);
}

void TestWindows::SetVisible(WindowClipInfo* info, std::initializer_list<Rect> rects) {
  pthread_mutex_lock(&info->lock);
  EmptyClipRgn(&info->rgn);
  for (const Rect& r : rects) AddClipRect(&info->rgn, &r);
  ++info->age;
  pthread_mutex_unlock(&info->lock);
}

bool TestWindows::ClipLocked(const WindowFields* window) {
  if (pthread_mutex_trylock(&window->clip_info->lock) != 0) return true;
  // The answer is a snapshot; the lock is not kept.
  pthread_mutex_unlock(&window->clip_info->lock);
  return false;
}
