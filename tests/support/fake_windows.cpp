/*
 * Fills in window records by hand and registers them, so that message code finds them by handle.
 * FakeWindows owns the records; a GuiThread creates its queue and main window on its own thread
 * and loops until stop posts a quit. FakeWindows must outlive its GuiThreads, since each marks its
 * window destroyed there on the way out.
 */
#include "support/fake_windows.h"

FakeWindows::~FakeWindows() {
  for (auto& record : records_) unregister_window(record.get());
}

HWND FakeWindows::main_window(const GuiThreadRecord* thread, WNDPROC proc, int output) {
  auto record = std::make_unique<WindowRecord>();
  record->type = kWindowLive;
  record->kind = kKindMainWindow;
  record->proc = proc;
  record->main_window = record.get();
  record->queue = thread->queue;
  record->thread = thread->thread;
  record->output = output;
  WindowRecord* raw = record.get();
  {
    std::lock_guard guard(lock_);
    records_.push_back(std::move(record));
  }
  register_window(raw);
  return handle_of(raw);
}

HWND FakeWindows::control(HWND parent, WNDPROC proc) {
  WindowRecord& parent_record = record(parent);
  auto record = std::make_unique<WindowRecord>();
  record->type = kWindowLive;
  record->kind = kKindControl;
  record->proc = proc;
  record->parent = &parent_record;
  record->main_window = parent_record.main_window;
  // New controls go to the front of the chain: after A and then B, first_child is B and B's
  // next_sibling is A.
  record->next_sibling = parent_record.first_child;
  parent_record.first_child = record.get();
  WindowRecord* raw = record.get();
  {
    std::lock_guard guard(lock_);
    records_.push_back(std::move(record));
  }
  register_window(raw);
  return handle_of(raw);
}

GuiThread::GuiThread(FakeWindows& windows, WNDPROC proc) {
  std::promise<void> ready;
  auto started = ready.get_future();
  thread_ = std::thread([this, &windows, proc, &ready] { run(windows, proc, ready); });
  // Once this returns, window_ and record_ are set and the accessors can be used.
  started.wait();
}

GuiThread::~GuiThread() { stop(); }

void GuiThread::run(FakeWindows& windows, WNDPROC proc, std::promise<void>& ready) {
  record_ = CreateThreadMsgQueue();
  window_ = windows.main_window(record_, proc);
  record_->first_main_window = window_;
  ready.set_value();
  Message msg;
  while (GetMessage(&msg, window_)) DispatchMessage(&msg);
  // The window goes before the queue, as a thread's last window does.
  windows.mark_destroyed(window_);
  FreeThreadMsgQueue(record_);
}

void GuiThread::stop() {
  // The destructor calls this too, so after an explicit stop the second call finds nothing to
  // join.
  if (!thread_.joinable()) return;
  PostQuitMessage(window_);
  thread_.join();
}
