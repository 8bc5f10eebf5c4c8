// Window records as the message layer sees them: registry and look-ups.
#include "window/window_access.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_set>

#include "base/app_services.h"
#include "base/handle_table.h"
#include "lumgui/preview.h"
#include "window/desktop.h"
#include "window/window_record.h"

namespace {

// A shared mutex that counts its acquisitions, so that benchmarks can tell
// how often an operation takes it.
class CountedSharedMutex {
 public:
  void lock() {
    // Counted before the wait, so taken() includes callers that are still blocked. Relaxed order
    // is enough because the count guards no other data.
    taken_.fetch_add(1, std::memory_order_relaxed);
    mutex_.lock();
  }
  void unlock() { mutex_.unlock(); }
  void lock_shared() {
    taken_.fetch_add(1, std::memory_order_relaxed);
    mutex_.lock_shared();
  }
  void unlock_shared() { mutex_.unlock_shared(); }
  uint64_t taken() const { return taken_.load(std::memory_order_relaxed); }

 private:
  std::shared_mutex mutex_;
  std::atomic<uint64_t> taken_{0};
};

// The registry lock never takes another lock, so it may be taken inside a
// queue lock.
CountedSharedMutex g_registry_lock;
// Starts at 1 and is only ever added to, so a cached age of 0 is out of date at its first check.
std::atomic<uint64_t> g_shown_age{1};
// By address, for the links between records.
std::unordered_set<const WindowRecord*>& live_records() {
  // Built on first use, so static objects elsewhere can reach the set whatever the order of their
  // construction.
  static std::unordered_set<const WindowRecord*> records;
  return records;
}
// By handle; slot 0 is the desktop's.
constexpr HWND kDesktopHandle = HandleTable<WindowRecord>::make(0, 1);
HandleTable<WindowRecord>& window_handles() {
  static HandleTable<WindowRecord> handles(1);
  return handles;
}

// A main-window record in static storage whose clip info is the desktop's
// region; every field the desktop does not fill stays zero.
struct DesktopWindow : MainWindow {
  // The handle is set here, not by register_window, so desktop_window() has its answer before any
  // thread binds the desktop. The caption points at a string literal and must be neither written
  // nor freed.
  DesktopWindow() {
    kind = kKindDesktop;
    caption = const_cast<char*>("THE DESKTOP WINDOW");
    InitClipRgn(&own_clip_info->rgn, &ClipRectHeap);
    handle = kDesktopHandle;
  }
};
DesktopWindow g_desktop;

// Two outputs when the device has a second local one.
int device_is_dual_output() { return DeviceCapabilities().local_outputs >= 2; }

// LiveWindow takes the registry lock, so this must not be called with the lock held; window_output
// drops it first.
int listed_on_current_output(HWND window) {
  LiveWindow record(window);
  return record && record->output == CurrentOutput();
}

// The desktop's handle in the preview slot is turned into 0, the table's answer for no preview
// window.
HWND listed_preview_window(int output) {
  HWND preview = GetPreviewWindow(output);
  return preview == desktop_window() ? 0 : preview;
}

// Only under the registry lock.
const WindowRecord* registered(HWND window) {
  // The desktop is not entered in the handle table. It counts as registered only while its address
  // is in live_records(), from bind_desktop_window to unbind_desktop_window.
  if (window == kDesktopHandle) return live_records().count(&g_desktop) ? &g_desktop : nullptr;
  return window_handles().find(window);
}

// Narrows registered() to live records: a destroyed main window awaiting clean-up is still found
// there but gives null here.
const WindowRecord* live(HWND window) {
  const WindowRecord* record = registered(window);
  return record && record->type == kWindowLive ? record : nullptr;
}

}  // namespace

// The lock is taken before the look-up and kept even when the handle names nothing, so an empty
// LiveWindow also holds up writers until it goes out of scope.
LiveWindow::LiveWindow(HWND window) {
  g_registry_lock.lock_shared();
  record_ = const_cast<WindowRecord*>(live(window));
}

LiveWindow::~LiveWindow() { g_registry_lock.unlock_shared(); }

WindowsWriteLock::WindowsWriteLock() { g_registry_lock.lock(); }
WindowsWriteLock::~WindowsWriteLock() { g_registry_lock.unlock(); }

WindowsReadLock::WindowsReadLock() { g_registry_lock.lock_shared(); }
WindowsReadLock::~WindowsReadLock() { g_registry_lock.unlock_shared(); }

uint64_t window_registry_locks_taken() { return g_registry_lock.taken(); }

// The address is looked up before the type is read, so a pointer to a record that has already been
// freed is not dereferenced.
bool is_live_locked(const WindowRecord* record) {
  return record && live_records().count(record) && record->type == kWindowLive;
}

bool is_registered_locked(const WindowRecord* record) { return record && live_records().count(record); }

// The record itself must be valid, as it is read unchecked. Its main window is checked against the
// registry before its thread is read.
bool is_owned_by_caller_locked(const WindowRecord* record) {
  const WindowRecord* main = record->main_window;
  return is_registered_locked(main) && pthread_equal(main->thread, pthread_self());
}

// Unbinding leaves the old thread id in g_desktop, so the registry check is what makes this false
// once the desktop is unbound.
bool is_desktop_thread_locked() {
  return live_records().count(&g_desktop) && pthread_equal(g_desktop.thread, pthread_self());
}

// Ownership is tested first: the desktop's thread asking about the desktop's own record gets
// kOwner, and kDesktop only for windows of other threads.
WindowCaller caller_of_locked(const WindowRecord* record) {
  if (is_owned_by_caller_locked(record)) return WindowCaller::kOwner;
  return is_desktop_thread_locked() ? WindowCaller::kDesktop : WindowCaller::kOther;
}

// The test and the set happen under one write lock, so of two threads closing the same window
// exactly one gets true.
bool begin_closing(HWND window) {
  std::unique_lock guard(g_registry_lock);
  auto* record = const_cast<WindowRecord*>(live(window));
  if (!record || record->closing) return false;
  record->closing = true;
  return true;
}

void end_closing(HWND window) {
  std::unique_lock guard(g_registry_lock);
  if (auto* record = const_cast<WindowRecord*>(live(window))) record->closing = false;
}

bool is_shown_locked(const WindowRecord* record) {
  // Without this check a null record would skip the loop below and count as shown.
  if (!is_live_locked(record)) return false;
  // An ancestor that is gone shows nothing.
  for (; record; record = record->parent)
    if (!is_live_locked(record) || !(record->style & STYLE_VISIBLE)) return false;
  return true;
}

WindowRecord* live_locked(HWND window) { return const_cast<WindowRecord*>(live(window)); }

// Read the age before asking is_shown_locked. Acquire pairs with the release in note_shown_change:
// whoever sees the new age also sees the change that came before it.
uint64_t shown_age() { return g_shown_age.load(std::memory_order_acquire); }

// Call it after the change, not before: otherwise a reader could pick up the new age, still see
// the old state and keep a wrong answer under a current age.
void note_shown_change() { g_shown_age.fetch_add(1, std::memory_order_acq_rel); }

// Takes no lock, so it can be called inside a WindowsWriteLock; the style word is atomic and its
// other bits survive concurrent updates. The age grows even when the bit already had the wanted
// value.
void set_visible_style(WindowRecord* record, bool visible) {
  if (visible)
    record->style |= STYLE_VISIBLE;
  else
    record->style &= ~STYLE_VISIBLE;
  note_shown_change();
}

WindowOutputQueries window_output_queries = {device_is_dual_output, listed_on_current_output, listed_preview_window,
                                             SwitchDispDev};

void register_window(WindowRecord* record) {
  std::unique_lock guard(g_registry_lock);
  // A second registration of the same record changes nothing and keeps the handle it already has.
  if (!live_records().insert(record).second) return;
  record->handle = window_handles().add(record);
  note_shown_change();
}

// The record keeps its handle value, but look-ups by it fail from here on. A record that is not
// registered is ignored.
void unregister_window(WindowRecord* record) {
  std::unique_lock guard(g_registry_lock);
  if (!live_records().erase(record)) return;
  window_handles().remove(record->handle);
  note_shown_change();
}

// Only the type changes: registered() still finds the record by its handle, while live() and
// everything built on it stop answering.
void mark_window_destroyed(WindowRecord* record) {
  std::unique_lock guard(g_registry_lock);
  record->type = kWindowDestroyed;
  note_shown_change();
}

WindowRecord* destroyed_main_window(HWND window) {
  std::shared_lock guard(g_registry_lock);
  const WindowRecord* record = registered(window);
  bool destroyed = record && record->type == kWindowDestroyed && record->kind == kKindMainWindow;
  return destroyed ? const_cast<WindowRecord*>(record) : nullptr;
}

void replace_window_font(const LogFont* gone, LogFont* replacement) {
  std::unique_lock guard(g_registry_lock);
  for (const WindowRecord* record : live_records()) {
    // The cast relies on each registered record being a WindowFields, the desktop's included. A
    // bare WindowRecord must not be registered where this can run.
    auto* fields = static_cast<WindowFields*>(const_cast<WindowRecord*>(record));
    if (fields->font == gone) fields->font = replacement;
  }
}

// The lock is released on return, so the pointer is good only as long as the caller knows that the
// record stays registered.
WindowRecord* registered_window(HWND window) {
  std::shared_lock guard(g_registry_lock);
  return const_cast<WindowRecord*>(registered(window));
}

// On failure the route is left as it was. On success any queue use it held before is released by
// the assignment.
bool window_route(HWND window, WindowRoute* route, bool allow_destroyed) {
  std::shared_lock guard(g_registry_lock);
  const WindowRecord* record = registered(window);
  if (!record) return false;
  bool destroyed_main = record->type == kWindowDestroyed && record->kind == kKindMainWindow;
  // With allow_destroyed a destroyed main window passes, but a destroyed control does not.
  if (record->type != kWindowLive && !(allow_destroyed && destroyed_main)) return false;
  const WindowRecord* main = record->main_window;
  // The call still succeeds when the main window is gone: main_window is then 0 and queue null, so
  // callers must check them before posting.
  if (!main || !live_records().count(main)) main = nullptr;
  // The queue's use is counted below while the registry is still held, so no record can be
  // unregistered between reading this pointer and counting it.
  MessageQueue* queue = main ? main->queue : nullptr;
  *route = WindowRoute{window,           handle_of(main), record->kind, record->style,
                       record->ex_style, record->proc,    queue,        main ? main->thread : pthread_t{},
                       QueueUse(queue)};
  return true;
}

QueueUse::QueueUse(MessageQueue* queue) : queue_(queue) {
  if (queue_) queue_->users.fetch_add(1);
}

// The old queue's use is given up first; the new one's count moves over with the pointer and is
// not raised. Without the self-check, a move onto itself would drop the use.
QueueUse& QueueUse::operator=(QueueUse&& other) noexcept {
  if (this != &other) {
    release();
    queue_ = std::exchange(other.queue_, nullptr);
  }
  return *this;
}

void QueueUse::release() {
  // The pointer is cleared as the count goes down, so an early release followed by the destructor
  // subtracts only once.
  if (queue_) std::exchange(queue_, nullptr)->users.fetch_sub(1);
}

bool window_is_live_main(HWND window) {
  std::shared_lock guard(g_registry_lock);
  const WindowRecord* record = live(window);
  return record && record->kind == kKindMainWindow;
}

bool window_belongs_to(HWND window, HWND main) {
  // Equal handles answer true without a look-up, even when they name no window.
  if (window == main) return true;
  std::shared_lock guard(g_registry_lock);
  const WindowRecord* record = live(window);
  return record && handle_of(record->main_window) == main;
}

bool window_has_any_output_style(HWND window) {
  std::shared_lock guard(g_registry_lock);
  const WindowRecord* record = live(window);
  return record && (record->ex_style & EXSTYLE_ANY_OUTPUT);
}

bool take_window_switch_pending(HWND window) {
  std::shared_lock guard(g_registry_lock);
  const WindowRecord* record = live(window);
  if (!record || record->kind != kKindMainWindow) return false;
  // The exchange is atomic, so the shared lock is enough: of two callers racing for one pending
  // switch, only one gets true.
  return const_cast<WindowRecord*>(record)->switch_pending.exchange(0) != 0;
}

// Initialised from a constexpr value, so it is set before any dynamic initialisation runs.
const HWND __gui_hwnd_desktop = kDesktopHandle;

// Needs no lock: the handle is fixed by the constructor, and neither binding nor unbinding touches
// it.
HWND desktop_window() { return handle_of(&g_desktop); }

// The desktop record keeps ownership; callers must not free the result.
WindowClipInfo* desktop_clip_info() { return g_desktop.own_clip_info.get(); }

// The record must already carry its queue and thread. Naming the desktop as its own main window
// makes window_route hand out the desktop's queue, and first_main_window gives
// find_window_to_paint its starting point.
void bind_desktop_window(GuiThreadRecord* record, WNDPROC proc) {
  std::unique_lock guard(g_registry_lock);
  g_desktop.type = kWindowLive;
  g_desktop.kind = kKindDesktop;
  g_desktop.proc = proc;
  g_desktop.main_window = &g_desktop;
  g_desktop.queue = record->queue;
  g_desktop.thread = record->thread;
  record->first_main_window = handle_of(&g_desktop);
  live_records().insert(&g_desktop);
}

// Only the registry's view ends here: the queue itself is not freed, and its owner does that
// afterwards.
void unbind_desktop_window() {
  std::unique_lock guard(g_registry_lock);
  live_records().erase(&g_desktop);
  g_desktop.type = 0;
  g_desktop.queue = nullptr;
  g_desktop.proc = nullptr;
}

int window_output(HWND window) {
  // One output: no record needs reading.
  if (!window_output_queries.is_dual_output()) return CurrentOutput();
  HWND main = 0;
  {
    std::shared_lock guard(g_registry_lock);
    const WindowRecord* record = live(window);
    if (!record || record->kind == kKindDesktop) return CurrentOutput();
    // A control is judged by its parent, and one whose parent is no longer live falls back to the
    // current output.
    if (record->kind != kKindMainWindow) record = is_live_locked(record->parent) ? record->parent : nullptr;
    if (!record || record == &g_desktop) return CurrentOutput();
    const WindowRecord* main_record = record->main_window ? record->main_window : record;
    if (main_record->ex_style & EXSTYLE_ANY_OUTPUT) return CurrentOutput();
    // Only the handle leaves the locked block, because the record may be gone once the lock is
    // released.
    main = handle_of(main_record);
  }
  // Asked outside the registry: the query reads the registry itself.
  bool on_current = window_output_queries.is_on_current_output(main);
  if (on_current) return CurrentOutput();
  // With two outputs, a window not on the current one must be on the other: if the main output is
  // current, the answer is the auxiliary one.
  return CurrentOutput() == MainOutput() ? AuxOutput() : MainOutput();
}

namespace {

// Only under the registry lock: the window, its controls depth first, then
// its hosted main windows, each searched the same way.
const WindowRecord* first_to_paint(const WindowRecord* record, bool main_level) {
  if (!record || !live_records().count(record)) return nullptr;
  // A destroyed record is not painted itself, but the search still goes on through its children
  // and hosted windows.
  if (record->type == kWindowLive && record->needs_paint.load()) return record;
  for (const WindowRecord* child = record->first_child; child; child = child->next_sibling)
    if (const WindowRecord* found = first_to_paint(child, false)) return found;
  // Controls are searched with main_level false, so hosted windows are followed only from main
  // windows.
  if (main_level)
    for (const WindowRecord* hosted = record->first_hosted; hosted; hosted = hosted->next_hosted)
      if (const WindowRecord* found = first_to_paint(hosted, true)) return found;
  return nullptr;
}

}  // namespace

HWND find_window_to_paint(const GuiThreadRecord* thread, LPARAM* region) {
  HWND start = thread->first_main_window;
  std::shared_lock guard(g_registry_lock);
  const WindowRecord* first = registered(start);
  // When the thread's first window is a preview and the auxiliary output is current, the search
  // starts from the main output's preview window instead.
  if (first && (first->ex_style & EXSTYLE_PREVIEW) && CurrentOutput() == AuxOutput())
    first = registered(window_output_queries.preview_window(MainOutput()));
  const WindowRecord* found = first_to_paint(first, true);
  // Tried only when the first tree has nothing to paint. preview_window runs with the registry
  // held here, so a replacement for it must not take the registry lock.
  if (!found) found = first_to_paint(registered(window_output_queries.preview_window(CurrentOutput())), true);
  // The region is not written when the answer is 0.
  if (!found) return 0;
  *region = found->invalid_region;
  return handle_of(found);
}

namespace {

// The two member pointers choose the links to follow, so one walk serves both children and hosted
// windows. The handles may go stale once the lock is dropped, so callers must expect later
// look-ups to fail.
std::vector<HWND> chain_of(HWND window, WindowRecord* WindowRecord::*first, WindowRecord* WindowRecord::*next) {
  std::vector<HWND> chain;
  // This local hides the function live() for the rest of the body and holds the registry lock
  // until return.
  LiveWindow live(window);
  if (!live) return chain;
  for (WindowRecord* r = live.get()->*first; r; r = r->*next) chain.push_back(handle_of(r));
  return chain;
}

}  // namespace

std::vector<HWND> children_of(HWND window) {
  return chain_of(window, &WindowRecord::first_child, &WindowRecord::next_sibling);
}

std::vector<HWND> hosted_by(HWND window) {
  return chain_of(window, &WindowRecord::first_hosted, &WindowRecord::next_hosted);
}
