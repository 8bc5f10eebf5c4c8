/*
 * Runs the input path from an off-screen host to a logging desktop procedure, so that tests can
 * inject input and read the messages it turns into. The constructor starts graphics, the event
 * system, the desktop thread and the event thread in that order and notes how far it got; the
 * destructor undoes only what was started. The take methods wait on the shared log for at most
 * five seconds.
 */
#include "support/input_rig.h"

#include <cstdio>
#include <memory>
#include <semaphore>

#include "gfx/gal/windib.h"
#include "window/input_engine.h"
#include "window/message_internal.h"
#include "window/window_access.h"

namespace {

struct DesktopLog {
  std::mutex lock;
  std::condition_variable arrived;
  std::vector<DesktopMessage> messages;
  std::vector<DesktopMessage> timeouts;  // kept apart: they come whenever input rests
};
// A window procedure is a plain function with no pointer to the rig, so the log is global; the
// constructor empties it for each new rig.
DesktopLog g_log;

LRESULT LogDesktopProc(HWND, int message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard guard(g_log.lock);
    (message == MSG_DESK_INPUT_TIMEOUT ? g_log.timeouts : g_log.messages).push_back({message, wParam, lParam});
  }
  // Both lists share this condition, so each waiter checks its own list again when woken.
  g_log.arrived.notify_all();
  return 0;
}

std::unique_ptr<host::Backend> MakeOffscreen(std::string&) { return std::make_unique<host::OffscreenBackend>(32); }

bool IsMarker(const DesktopMessage& m, int message) {
  return m.message == message && m.wParam == WPARAM(InputRig::kMarkerKey);
}

}  // namespace

std::string InputConfig(const std::string& dblclicktime, int timeoutusec) {
  std::string mouse = "[mouse]\nmou_scale=3\n";
  if (!dblclicktime.empty()) mouse += "dblclicktime=" + dblclicktime + "\n";
  return "[system]\ngal_engine=windib\nial_engine=Win\nmdev=/dev/mouse\nmtype=imps2\n" + mouse +
         "[event]\ntimeoutusec=" + std::to_string(timeoutusec) + "\nrepeatusec=50000\n";
}

InputRig::InputRig(const std::string& config) {
  const std::string path = dir_.file("input.cfg");
  testsupport::write_file(path, config);
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
  SetWindibBackendFactory(MakeOffscreen);
  graphics_ = InitGraphics() == 0;
  // Reset before the result is checked, so a failed start does not leave this factory behind.
  SetWindibBackendFactory(nullptr);
  if (!graphics_) return;
  host_ = host::OffscreenBackend::active();
  events_ = InitEventSystem() == 1;
  if (!events_) return;
  {
    std::lock_guard guard(g_log.lock);
    g_log.messages.clear();
    g_log.timeouts.clear();
  }
  CreateThreadMap();
  std::binary_semaphore desktop_ready(0);
  desktop_ = std::thread([&desktop_ready] {
    GuiThreadRecord* record = CreateThreadMsgQueue();
    AttachDesktopThread(record, LogDesktopProc);
    desktop_ready.release();
    Message msg;
    while (GetMessage(&msg, desktop_window())) DispatchMessage(&msg);
    DetachDesktopThread();
    FreeThreadMsgQueue(record);
  });
  // The desktop must be attached before the event thread starts, or early input would have no
  // procedure to log it.
  desktop_ready.acquire();
  std::binary_semaphore event_ready(0);
  StartEventThread(event_ready);
  event_ready.acquire();
  started_ = true;
}

InputRig::~InputRig() {
  if (started_) {
    // The source of input stops before the desktop thread that receives it, and the thread map
    // goes after both.
    StopEventThread();
    PostQuitMessage(desktop_window());
    desktop_.join();
    DestroyThreadMap();
  }
  if (events_) TerminateInputEngine();
  if (graphics_) QuitVideoDevice();
  ETCFILEPATH[0] = '\0';
}

std::vector<DesktopMessage> InputRig::take(size_t count) {
  std::unique_lock guard(g_log.lock);
  // Running out of time is not reported: the caller may get fewer than count, or more, and the log
  // is left empty.
  g_log.arrived.wait_for(guard, std::chrono::seconds(5), [count] { return g_log.messages.size() >= count; });
  return std::exchange(g_log.messages, {});
}

std::vector<DesktopMessage> InputRig::take_timeouts(size_t count) {
  std::unique_lock guard(g_log.lock);
  g_log.arrived.wait_for(guard, std::chrono::seconds(5), [count] { return g_log.timeouts.size() >= count; });
  return std::exchange(g_log.timeouts, {});
}

std::vector<DesktopMessage> InputRig::take_all() {
  host_->inject_key(kMarkerKey, true);
  host_->inject_key(kMarkerKey, false);
  std::unique_lock guard(g_log.lock);
  // The marker's release is injected last, so once it ends the log, the messages of earlier input
  // are in front of it.
  g_log.arrived.wait_for(guard, std::chrono::seconds(5),
                         [] { return !g_log.messages.empty() && IsMarker(g_log.messages.back(), MSG_KEY_RELEASED); });
  std::vector<DesktopMessage> taken = std::exchange(g_log.messages, {});
  // Strips both marker messages: press A, release A, marker press, marker release gives back the
  // first two.
  while (!taken.empty() && (IsMarker(taken.back(), MSG_KEY_RELEASED) || IsMarker(taken.back(), MSG_KEY_PRESSED)))
    taken.pop_back();
  return taken;
}
