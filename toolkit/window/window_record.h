// The full records of main windows and controls. Each extends the head that
// the message layer reads (window_access.h): a handle names that head, and
// the registry of live records guards every field below.
#pragma once
#include <pthread.h>

#include <atomic>

#include "lumgui/region.h"
#include "lumgui/window.h"
#include "window/window_access.h"

struct LogFont;
struct Bitmap;
struct Caret;
struct ZOrderNode;
struct WindowElementData;
struct ControlClassEntry;

typedef LRESULT (*NotificationCallback)(HWND control, LPARAM id, int code, DWORD additional_data);

// A window's visible region with its lock; the age moves on every change so
// device contexts know to refresh what they cached.
struct WindowClipInfo {
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  ClipRgn rgn{};
  int age = 0;
  // The window that owns it, its controls and every device context that
  // draws through it. A context can outlive the window (another thread may
  // destroy it meanwhile), so the last holder frees it; the window empties
  // the region as it goes.
  std::atomic<int> holders{1};
};

// Another hold; only while the caller knows a hold is kept (under the
// registry, for the clip info of a live window).
inline void HoldClipInfo(WindowClipInfo* info) { info->holders.fetch_add(1); }
// The last drop frees the clip info, whose region must be empty by then.
inline void DropClipInfo(WindowClipInfo* info) {
  if (info && info->holders.fetch_sub(1) == 1) delete info;
}

// A main window's own clip info, held for as long as the record lives.
class OwnClipInfo {
 public:
  OwnClipInfo() : info_(new WindowClipInfo) {}
  ~OwnClipInfo() { DropClipInfo(info_); }
  OwnClipInfo(const OwnClipInfo&) = delete;
  OwnClipInfo& operator=(const OwnClipInfo&) = delete;
  WindowClipInfo* get() const { return info_; }
  WindowClipInfo* operator->() const { return info_; }

 private:
  WindowClipInfo* info_;
};

struct SkinBitmaps {
  Bitmap* foreground;
  Bitmap* background;
};

// Fields both records share. Type, kind, style words, procedure, the main
// window, parent, first child and the hosting and sibling links live in the
// head.
struct WindowFields : WindowRecord {
  Rect window_rect{};  // screen coordinates for main windows, parent client for controls
  Rect client_rect{};
  DWORD background_pixel = 0;
  HMENU menu = 0;
  HACCEL accelerator_table = 0;
  HCURSOR cursor = 0;
  HICON icon = 0;
  HMENU system_menu = 0;
  LogFont* font = nullptr;
  HDC private_dc = 0;
  pthread_mutex_t invalid_region_lock = PTHREAD_MUTEX_INITIALIZER;  // guards the next two
  ClipRgn invalid_rgn{};  // client coordinates; the head's invalid_region points here
  int paint_freeze_count = 0;
  WindowClipInfo* clip_info = nullptr;
  ZOrderNode* zorder_node = nullptr;
  Caret* caret = nullptr;
  LPARAM additional_data = 0;
  LPARAM additional_data2 = 0;
  SkinBitmaps skin_bitmaps[3]{};  // states 1, 2 and 3
  uintptr_t skin_reserved[4]{};
  char* caption = nullptr;
  LPARAM id = 0;
  ScrollBarInfo vscroll{};
  ScrollBarInfo hscroll{};
  WindowRecord* focused_child = nullptr;
  WindowRecord* hover_child = nullptr;
  WindowRecord* reserved_child = nullptr;  // cleared when the child it names goes
  NotificationCallback notification_callback = nullptr;
  WindowElementData* element_data = nullptr;
};

struct MainWindow : WindowFields {
  MainWindow() {
    kind = kKindMainWindow;
    main_window = this;
    clip_info = own_clip_info.get();
    invalid_region = reinterpret_cast<LPARAM>(&invalid_rgn);
  }
  WindowRecord* hosting = nullptr;  // 0 only for a thread's first window
  OwnClipInfo own_clip_info;
  GuiThreadRecord* thread_record = nullptr;  // a thread's first window only
  int invalidated_as_preview = 0;
  int menu_alpha_slot = -1;  // -1 none, else the slot of its output
};

struct ControlWindow : WindowFields {
  ControlWindow() {
    kind = kKindControl;
    invalid_region = reinterpret_cast<LPARAM>(&invalid_rgn);
  }
  WindowRecord* previous_sibling = nullptr;
  ControlClassEntry* class_entry = nullptr;  // its first field is the class name
};

inline HWND handle_of(const WindowFields* record) { return handle_of(static_cast<const WindowRecord*>(record)); }

// The record of a live window other than the desktop; null for the desktop
// and for a handle that names no window.
inline WindowFields* LiveFieldsOf(HWND window) {
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return nullptr;
  return static_cast<WindowFields*>(live.get());
}

inline bool HasVisibleStyle(const WindowFields* w) { return w->style & STYLE_VISIBLE; }
