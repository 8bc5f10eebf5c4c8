// The input engines: "Win", which reads the input words of the host window,
// and "dummy", which produces nothing; and the choice between them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "config/etc_value.h"
#include "gfx/gal/windib.h"
#include "host/host.h"
#include "lumgui/gal.h"
#include "window/input_engine.h"

namespace {

// A wait that a wake-up ends early; a wake-up given before the wait counts.
class WakeableWait {
 public:
  template <class Duration>
  void wait_for(Duration limit) {
    std::unique_lock guard(lock_);
    wake_.wait_for(guard, limit, [this] { return woken_; });
    woken_ = false;
  }
  void wait() {
    std::unique_lock guard(lock_);
    wake_.wait(guard, [this] { return woken_; });
    woken_ = false;
  }
  void wake() {
    {
      std::lock_guard guard(lock_);
      woken_ = true;
    }
    wake_.notify_all();
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  bool woken_ = false;
};

// ---- "Win": the host window's pointer, buttons and keys ----

struct WinState {
  std::atomic<host::Backend*> backend{nullptr};
  // Without a host window (not started, or terminated) a wait lasts until
  // the wake-up.
  WakeableWait idle;
  // The last position inside the window; the cursor reads it from any thread.
  std::atomic<int> x{0}, y{0};
  uint8_t keys[kKeyStateSize] = {};
  int last_key = 0;
};
WinState win;

int WinInit(InputEngine*, const char*, const char*) {
  host::Backend* backend = WindibBackend(CurrentVideoDevice);
  win.backend = backend;
  win.x = 0;
  win.y = 0;
  std::memset(win.keys, 0, sizeof win.keys);
  win.last_key = 0;
  return backend != nullptr;
}

void WinTerminate() { win.backend = nullptr; }

// A pointer outside the window keeps the last position inside it.
int WinUpdatePointer() {
  host::Backend* backend = win.backend;
  if (!backend) return 1;
  const host::FrameFormat f = backend->format();
  const int x = backend->pointer_x, y = backend->pointer_y;
  if (x >= 0 && y >= 0 && x < f.width && y < f.height) {
    win.x = x;
    win.y = y;
  }
  return 1;
}

void WinGetPointerPosition(int* x, int* y) {
  *x = win.x;
  *y = win.y;
}

int WinGetButtons() {
  host::Backend* backend = win.backend;
  switch (backend ? backend->button_value.load() : 0) {
    case 1: return kEngineLeftButton;
    case 2: return kEngineRightButton;
    case 4: return kEngineMiddleButton;
    case 8: return kEngineWheelToward;
    case 16: return kEngineWheelAway;
    default: return 0;
  }
}

int WinUpdateKeyboard() {
  host::Backend* backend = win.backend;
  if (!backend) return kKeyStateSize;
  const uint32_t data = backend->key_data;
  const int down = backend->key_down;
  if (data || down) {
    const int code = int((data >> 16) & 0xFF);
    win.keys[code] = uint8_t(down);
    if (down) win.last_key = code;
  } else {
    win.keys[win.last_key] = 0;
  }
  return kKeyStateSize;
}

const uint8_t* WinGetKeyState() { return win.keys; }

// Whole milliseconds, rounded up: a time-out below one must not become a
// wait that returns at once. -1 without a time-out.
int timeout_ms(const timeval* timeout) {
  if (!timeout) return -1;
  return int(timeout->tv_sec * 1000 + (timeout->tv_usec + 999) / 1000);
}

int WinWaitEvent(int, const timeval* timeout) {
  const int limit = timeout_ms(timeout);
  if (host::Backend* backend = win.backend) return backend->wait_input(limit);
  if (limit < 0)
    win.idle.wait();
  else
    win.idle.wait_for(std::chrono::milliseconds(limit));
  return 0;
}

void WinWake() {
  win.idle.wake();
  if (host::Backend* backend = win.backend) backend->interrupt();
}

// ---- "dummy": no input at all ----

WakeableWait dummy;

int DummyInit(InputEngine*, const char*, const char*) { return 1; }
void DummyTerminate() {}
int DummyUpdatePointer() { return 1; }
void DummyGetPointerPosition(int* x, int* y) { *x = *y = 0; }
int DummyGetButtons() { return 0; }
int DummyUpdateKeyboard() { return 0; }
const uint8_t* DummyGetKeyState() { return nullptr; }

int DummyWaitEvent(int, const timeval*) {
  dummy.wait_for(std::chrono::milliseconds(300));
  return 0;
}

void DummyWake() { dummy.wake(); }

InputEngine win_engine = {
    .name = "Win",
    .init = WinInit,
    .terminate = WinTerminate,
    .update_pointer = WinUpdatePointer,
    .get_pointer_position = WinGetPointerPosition,
    .set_pointer_position = nullptr,
    .get_buttons = WinGetButtons,
    .set_pointer_range = nullptr,
    .update_keyboard = WinUpdateKeyboard,
    .get_key_state = WinGetKeyState,
    .set_lock_lights = nullptr,
    .wait_event = WinWaitEvent,
    .wake = WinWake,
    .device_path = {},
};

InputEngine dummy_engine = {
    .name = "dummy",
    .init = DummyInit,
    .terminate = DummyTerminate,
    .update_pointer = DummyUpdatePointer,
    .get_pointer_position = DummyGetPointerPosition,
    .set_pointer_position = nullptr,
    .get_buttons = DummyGetButtons,
    .set_pointer_range = nullptr,
    .update_keyboard = DummyUpdateKeyboard,
    .get_key_state = DummyGetKeyState,
    .set_lock_lights = nullptr,
    .wait_event = DummyWaitEvent,
    .wake = DummyWake,
    .device_path = {},
};

constexpr size_t kEngineNameSize = 16;
constexpr size_t kDeviceSize = 1024;
constexpr size_t kDeviceTypeSize = 16;

// A value cut to the buffer still counts as present.
bool read_system_key(const char* key, char* buffer, size_t size) {
  return etc::read_config_value("system", key, buffer, size) != etc::ValueRead::kNotFound;
}

InputEngine* engine_named(const char* name) {
  for (InputEngine* engine : InputEngines)
    if (std::strncmp(engine->name, name, kEngineNameSize) == 0) return engine;
  return nullptr;
}

}  // namespace

InputEngine* const InputEngines[2] = {&win_engine, &dummy_engine};
InputEngine* CurrentInputEngine = nullptr;

int SelectInputEngine() {
  char name[kEngineNameSize], device[kDeviceSize], type[kDeviceTypeSize];
  if (!read_system_key("ial_engine", name, sizeof name) || !read_system_key("mdev", device, sizeof device) ||
      !read_system_key("mtype", type, sizeof type))
    return -18;
  // The keys must be there, but the host window is the only input source.
  std::snprintf(name, sizeof name, "Win");
  std::snprintf(device, sizeof device, "/dev/mouse");
  std::snprintf(type, sizeof type, "imps2");
  if (InputEngine* named = engine_named(name)) CurrentInputEngine = named;
  if (!CurrentInputEngine) CurrentInputEngine = InputEngines[0];
  InputEngine* engine = CurrentInputEngine;
  std::snprintf(engine->device_path, sizeof engine->device_path, "%s", device);
  if (!engine->init(engine, engine->device_path, type)) return -21;
  InstallEnginePointer(engine);
  return 0;
}

void TerminateInputEngine() {
  // A start that fails after the system threads leaves them running: the
  // event thread must not go on waiting on a host window about to close.
  StopEventThread();
  RemoveEnginePointer();
  if (CurrentInputEngine) CurrentInputEngine->terminate();
}
