// The one place of the message layer that knows window records: validity
// through the registry of live records, the main window, its thread and
// queue, the procedure, the style words, the output and the paint search.
// The records here are the head that the message layer reads; the window
// manager's full records extend it.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "lumgui/message.h"
#include "lumgui/window.h"

inline constexpr WORD kWindowLive = 1;
inline constexpr WORD kWindowDestroyed = 241;
inline constexpr WORD kKindMainWindow = 17;
inline constexpr WORD kKindControl = 18;
inline constexpr WORD kKindDesktop = 19;

struct WindowRecord {
  WORD type = 0;  // kWindowLive, or kWindowDestroyed for a destroyed main window
  WORD kind = 0;
  // Written by the owner's thread and by the desktop, read by every thread.
  std::atomic<DWORD> style{0};
  std::atomic<DWORD> ex_style{0};
  WNDPROC proc = nullptr;
  WindowRecord* main_window = nullptr;  // a main window and the desktop: itself
  WindowRecord* parent = nullptr;
  WindowRecord* first_child = nullptr;
  WindowRecord* next_sibling = nullptr;
  WindowRecord* first_hosted = nullptr;
  WindowRecord* next_hosted = nullptr;
  MessageQueue* queue = nullptr;    // main windows and the desktop
  pthread_t thread{};               // main windows and the desktop
  int output = 0;                   // the output a main window is listed on
  std::atomic<int> needs_paint{0};  // the invalid region is not empty
  LPARAM invalid_region = 0;        // what MSG_DRAW_CLIENT carries
  std::atomic<int> switch_pending{0};
  // Set, under the registry's write lock, by the one call that destroys the
  // window; from then on no control links into it.
  bool closing = false;
  // Given on registration and kept after: once the record leaves the
  // registry no later record answers to it.
  HWND handle = 0;
};

inline HWND handle_of(const WindowRecord* record) { return record ? record->handle : 0; }

// Registry of records: a handle is read only while its record is registered.
// Each registration gives the record a handle that no record had before.
void register_window(WindowRecord* record);
void unregister_window(WindowRecord* record);
// A destroyed main window stays registered, no longer live, until its
// thread cleans it up.
void mark_window_destroyed(WindowRecord* record);
// The record of a main window that is destroyed but not yet cleaned up.
WindowRecord* destroyed_main_window(HWND window);
// The registered record, live or destroyed but not yet cleaned up; null for
// a handle that names none.
WindowRecord* registered_window(HWND window);

// Holds the registry for writing: links between records and the fields that
// other threads read under LiveWindow change only under it. Take no other
// registry call inside, and send nothing.
class WindowsWriteLock {
 public:
  WindowsWriteLock();
  ~WindowsWriteLock();
  WindowsWriteLock(const WindowsWriteLock&) = delete;
  WindowsWriteLock& operator=(const WindowsWriteLock&) = delete;
};
// Holds the registry for reading the fields of a record the caller knows
// is still registered (also a destroyed main window not yet cleaned up).
// Take no other registry call inside.
class WindowsReadLock {
 public:
  WindowsReadLock();
  ~WindowsReadLock();
  WindowsReadLock(const WindowsReadLock&) = delete;
  WindowsReadLock& operator=(const WindowsReadLock&) = delete;
};
// How many times the registry lock was taken, shared or not, since start.
uint64_t window_registry_locks_taken();
// True for a registered live record; only under one of the locks.
bool is_live_locked(const WindowRecord* record);
// True for a registered record, live or destroyed: its memory is still there.
// Only under one of the locks.
bool is_registered_locked(const WindowRecord* record);
// True when the calling thread owns the record's main window, the one thread
// that may run its procedure directly; only under one of the locks.
bool is_owned_by_caller_locked(const WindowRecord* record);
// True on the desktop's thread; only under one of the locks.
bool is_desktop_thread_locked();
// Who calls into a window: its own thread, the desktop's thread (which must
// never wait for another thread) or any other thread.
enum class WindowCaller { kOwner, kDesktop, kOther };
// Only under one of the locks.
WindowCaller caller_of_locked(const WindowRecord* record);
// Claims the destruction of a live window that no other call is destroying:
// true once for it, false for every later call and for a stale handle.
bool begin_closing(HWND window);
// Gives a claim back, for a window that refused to go.
void end_closing(HWND window);
// True for a live record that is visible with every ancestor; only under
// one of the locks.
bool is_shown_locked(const WindowRecord* record);
// Grows after every change that can alter an is_shown_locked answer: a
// record registered, unregistered or destroyed, STYLE_VISIBLE set or
// cleared. An answer read after an age is still true while the age holds.
uint64_t shown_age();
void note_shown_change();
// Sets or clears the record's STYLE_VISIBLE and notes the change.
void set_visible_style(WindowRecord* record, bool visible);
// The registered live record the handle names, or null; only under one of
// the locks.
WindowRecord* live_locked(HWND window);

// Holds the registry for reading while a record's fields are read; empty for
// a handle that is not a live window. Take no other registry call inside.
class LiveWindow {
 public:
  explicit LiveWindow(HWND window);
  ~LiveWindow();
  LiveWindow(const LiveWindow&) = delete;
  LiveWindow& operator=(const LiveWindow&) = delete;
  explicit operator bool() const { return record_ != nullptr; }
  WindowRecord* get() const { return record_; }
  WindowRecord* operator->() const { return record_; }

 private:
  WindowRecord* record_;
};

// Keeps a queue's memory while a route to it is in use: the queue's owner
// frees it only when no route holds it (see CleanupMsgQueue).
class QueueUse {
 public:
  QueueUse() = default;
  explicit QueueUse(MessageQueue* queue);
  ~QueueUse() { release(); }
  QueueUse(QueueUse&& other) noexcept : queue_(std::exchange(other.queue_, nullptr)) {}
  QueueUse& operator=(QueueUse&& other) noexcept;
  QueueUse(const QueueUse&) = delete;
  QueueUse& operator=(const QueueUse&) = delete;
  // Before a long wait or a call into a procedure, which may free the queue.
  void release();

 private:
  MessageQueue* queue_ = nullptr;
};

// A copy of what routing needs, taken under the registry lock.
struct WindowRoute {
  HWND window;
  HWND main_window;
  WORD kind;
  DWORD style;
  DWORD ex_style;
  WNDPROC proc;
  MessageQueue* queue;  // the main window's queue
  pthread_t thread;     // the main window's thread
  QueueUse use;         // keeps queue allocated until released
};

// False unless the handle names a live window (a main window, a control or
// the desktop). With allow_destroyed a destroyed main window also answers.
bool window_route(HWND window, WindowRoute* route, bool allow_destroyed = false);
bool window_is_live_main(HWND window);
// True when window is main itself or a live window whose main window is main.
bool window_belongs_to(HWND window, HWND main);
bool window_has_any_output_style(HWND window);
// Reads and clears a live main window's switch-pending flag.
bool take_window_switch_pending(HWND window);

// Every registered window whose font is gone takes replacement instead.
void replace_window_font(const LogFont* gone, LogFont* replacement);

// The handles of a window's children (sibling order) and of the main
// windows it hosts, taken under the registry so that the caller can act on
// each without holding it. Empty for a window that is not live.
std::vector<HWND> children_of(HWND window);
std::vector<HWND> hosted_by(HWND window);

// The desktop window record, filled in by the thread that serves it.
HWND desktop_window();
void bind_desktop_window(GuiThreadRecord* record, WNDPROC proc);
void unbind_desktop_window();
// The desktop's region: the screen less the windows over it.
struct WindowClipInfo;
WindowClipInfo* desktop_clip_info();

// How windows map to outputs: the device, the desktop's lists and the
// output switch. Tests put stand-ins of their own here.
struct WindowOutputQueries {
  int (*is_dual_output)();
  int (*is_on_current_output)(HWND window);
  HWND (*preview_window)(int output);  // the output's preview window or 0
  void (*switch_output)();             // moves the menus to the other output
};
extern WindowOutputQueries window_output_queries;

// The output a window draws on: a main window's own, a control's by its
// parent; the current output for none, an invalid window, the desktop or a
// single-output device.
int window_output(HWND window);
// The window that the thread has to paint next, with its invalid region.
HWND find_window_to_paint(const GuiThreadRecord* thread, LPARAM* region);
