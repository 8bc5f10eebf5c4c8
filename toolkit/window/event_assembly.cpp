// Event assembly: the current engine's pointer and key state becomes
// low-level events (moves, presses, releases, double clicks, wheel turns,
// key presses and releases) and each event a message in the desktop's queue.
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "config/etc_value.h"
#include "lumgui/cursor.h"
#include "lumgui/desktop.h"
#include "lumgui/timer.h"
#include "window/input_engine.h"
#include "window/message_internal.h"
#include "window/window_access.h"

namespace {

constexpr int kDefaultDoubleClickTicks = 30;  // 300 ms
constexpr long kDefaultTimeoutUsec = 300000;
constexpr long kDefaultRepeatUsec = 50000;
// A move of more than this many pixels ends a left double click.
constexpr int kDoubleClickSlop = 2;
constexpr int kWheelBits = kEngineWheelToward | kEngineWheelAway;
constexpr uint32_t kButtonStatusBits = 0xF000;
constexpr uint32_t kKeyStatusBits = 0x0FFF;

// Modifier keys and the status bit each holds while down.
struct ModifierKey {
  int code;
  uint32_t bit;
};
constexpr ModifierKey kModifiers[] = {
    {29, KS_LEFT_CTRL},  {97, KS_RIGHT_CTRL}, {56, KS_LEFT_ALT},
    {100, KS_RIGHT_ALT}, {42, KS_LEFT_SHIFT}, {54, KS_RIGHT_SHIFT},
};

// Lock keys: each press toggles its lock once; the release arms it again.
enum LockIndex { kCaps, kNum, kScroll, kLockCount };
constexpr int kLockCodes[kLockCount] = {58, 69, 70};
constexpr uint32_t kLockBits[kLockCount] = {KS_CAPS_LOCK, KS_NUM_LOCK, KS_SCROLL_LOCK};

// Event parameters, set by InitEventSystem before the event thread starts.
struct EventParameters {
  DWORD double_click_ticks = kDefaultDoubleClickTicks;
  long timeout_usec = kDefaultTimeoutUsec;
  long repeat_usec = kDefaultRepeatUsec;
  timeval wait_timeout{0, kDefaultTimeoutUsec};
} params;

// The assembler's own state, used by the event thread only.
struct Assembler {
  int x = 0, y = 0;                       // the pointer's last position
  int extra_x = 0, extra_y = 0;           // where the last move before a button message was posted
  DWORD left_timer = 0, right_timer = 0;  // tick of the press that may start a double click
  int last_key = 0;                       // the key a press without change repeats
  uint32_t modifiers = 0;                 // KS_ bits of the modifier keys held
  bool locked[kLockCount] = {};
  bool armed[kLockCount] = {};
  int timeouts = 0;  // time-outs in a row since the last pointer input
} state;

// Read from any thread without a lock.
std::atomic<int> g_buttons{0};
std::atomic<uint32_t> g_status{0};
std::atomic<uint8_t> g_previous_keys[kKeyStateSize];

uint32_t status() { return g_status.load(std::memory_order_relaxed); }
void set_status(uint32_t word) { g_status.store(word, std::memory_order_relaxed); }

void read_event_parameters() {
  params = EventParameters{};
  int value = 0;
  if (etc::read_config_int("mouse", "dblclicktime", &value) && value >= 1 && value <= 999)
    params.double_click_ticks = DWORD(value / 10);
  int timeout = 0, repeat = 0;
  if (etc::read_config_int("event", "timeoutusec", &timeout) && etc::read_config_int("event", "repeatusec", &repeat) &&
      timeout > 0 && repeat >= 0) {
    params.timeout_usec = timeout;
    params.repeat_usec = repeat;
  }
}

bool within_double_click(DWORD timer, DWORD now) { return now - timer <= params.double_click_ticks; }

int left_press(DWORD now) {
  if (state.left_timer && within_double_click(state.left_timer, now)) {
    state.left_timer = 0;
    return kLeftDoubleClick;
  }
  state.left_timer = now;
  return kLeftPressed;
}

int right_press(DWORD now) {
  if (state.right_timer == 0) {
    state.right_timer = now;
    return kRightPressed;
  }
  const bool double_click = within_double_click(state.right_timer, now);
  state.right_timer = 0;
  return double_click ? kRightDoubleClick : kRightPressed;
}

// A wheel turn while a button is held ends that button's press instead.
int wheel_turn(int old, int turn) {
  if (old & kEngineLeftButton) return kLeftReleased;
  if (old & kEngineRightButton) return kRightReleased;
  return turn;
}

// The event a change of buttons makes, first rule that applies; -1 none.
int button_event(int old, int now_buttons, DWORD now) {
  auto went_down = [&](int bit) { return !(old & bit) && (now_buttons & bit); };
  auto went_up = [&](int bit) { return (old & bit) && !(now_buttons & bit); };
  if (now_buttons & kEngineWheelToward) return wheel_turn(old, kWheelToward);
  if (now_buttons & kEngineWheelAway) return wheel_turn(old, kWheelAway);
  if (went_down(kEngineLeftButton)) return left_press(now);
  if (went_up(kEngineLeftButton)) return kLeftReleased;
  if (went_down(kEngineRightButton)) return right_press(now);
  if (went_up(kEngineRightButton)) return kRightReleased;
  return -1;
}

bool is_wheel_event(int code) { return code == kWheelToward || code == kWheelAway; }

// -1: no pointer event, 1: out holds one.
int fetch_pointer(LowLevelEvent* out) {
  state.timeouts = 0;
  int x = 0, y = 0, buttons = 0;
  UpdateCursorPosition(&x, &y, &buttons);
  const int old = g_buttons.load(std::memory_order_relaxed);
  const bool moved = x != state.x || y != state.y;
  int code = -1;
  if (moved) {
    code = kPointerMove;
    if (std::abs(x - state.x) > kDoubleClickSlop || std::abs(y - state.y) > kDoubleClickSlop) state.left_timer = 0;
    state.right_timer = 0;
    state.x = x;
    state.y = y;
  }
  // A move with the same buttons is only a move, and so is the first move
  // after a wheel turn (the turn is no button held); otherwise the buttons
  // decide, and a change no rule covers (the middle button) leaves a move.
  if (!moved || (buttons != old && !(old & kWheelBits))) {
    const int by_buttons = button_event(old, buttons, GetTickCount());
    if (by_buttons >= 0) code = by_buttons;
  }
  if (code < 0) return -1;
  g_buttons.store(buttons, std::memory_order_relaxed);
  uint32_t word = status() & ~kButtonStatusBits;
  if (buttons & kEngineLeftButton) word |= KS_LEFT_BUTTON;
  if (buttons & kEngineRightButton) word |= KS_RIGHT_BUTTON;
  if (is_wheel_event(code)) word |= KS_WHEEL;
  set_status(word);
  *out = LowLevelEvent{kEventPointer, 0, 0, code, x, y, int32_t(word)};
  return 1;
}

void set_lock_lights(uint32_t lights) {
  if (CurrentInputEngine && CurrentInputEngine->set_lock_lights) CurrentInputEngine->set_lock_lights(lights);
}

void toggle_lock(int lock) {
  state.locked[lock] = !state.locked[lock];
  state.armed[lock] = false;
  const uint32_t lights =
      uint32_t(state.locked[kCaps]) << 2 | uint32_t(state.locked[kNum]) << 1 | uint32_t(state.locked[kScroll]);
  set_lock_lights(lights);
  set_status(lights << 16);
}

// Modifier flags and lock toggles of one key change; then the low bits of
// the status word again, and the button held.
void apply_key_change(int code, bool pressed) {
  for (const ModifierKey& m : kModifiers)
    if (m.code == code) state.modifiers = pressed ? state.modifiers | m.bit : state.modifiers & ~m.bit;
  for (int lock = 0; lock < kLockCount; ++lock) {
    if (kLockCodes[lock] != code) continue;
    if (!pressed)
      state.armed[lock] = true;
    else if (state.armed[lock])
      toggle_lock(lock);
  }
  uint32_t low = state.modifiers;
  for (int lock = 0; lock < kLockCount; ++lock)
    if (state.locked[lock]) low |= kLockBits[lock];
  uint32_t word = (status() & ~kKeyStatusBits) | low;
  const int buttons = g_buttons.load(std::memory_order_relaxed);
  if (buttons & kEngineLeftButton)
    word |= KS_LEFT_BUTTON;
  else if (buttons & kEngineRightButton)
    word |= KS_RIGHT_BUTTON;
  set_status(word);
}

int fetch_keys(int key_count, LowLevelEvent* out) {
  const uint8_t* keys = CurrentInputEngine->get_key_state();
  if (!keys) return 0;
  const int count = std::min(key_count, kKeyStateSize);
  int code = 0;
  bool pressed = false;
  for (int i = 1; i < count && !code; ++i) {
    const bool was = g_previous_keys[i].load(std::memory_order_relaxed) != 0;
    if (was != (keys[i] != 0)) {
      code = i;
      pressed = !was;
    }
  }
  if (!code) {
    // The host repeats a held key as presses without a change. A key that is
    // up again repeats nothing: a stray release would press it once more.
    if (!state.last_key || !keys[state.last_key]) return 0;
    *out = LowLevelEvent{kEventKey, 0, 0, kKeyPressed, state.last_key, int32_t(status()), 0};
    return 1;
  }
  if (pressed)
    state.last_key = code;
  else if (code == state.last_key)
    state.last_key = 0;
  apply_key_change(code, pressed);
  for (int i = 0; i < count; ++i) g_previous_keys[i].store(keys[i], std::memory_order_relaxed);
  *out = LowLevelEvent{kEventKey, 0, 0, pressed ? kKeyPressed : kKeyReleased, code, int32_t(status()), 0};
  return 1;
}

void post_to_desktop(int message, WPARAM wParam, LPARAM lParam) {
  MessageQueue* queue = DesktopQueue.load();
  if (!queue) return;
  const Message msg{desktop_window(), message, wParam, lParam, GetTickCount(), nullptr};
  EnqueuePostedMessage(&msg, queue);
}

int key_message(int code) {
  switch (code) {
    case kKeyPressed: return MSG_KEY_PRESSED;
    case kKeyReleased: return MSG_KEY_RELEASED;
    case kKeyHeld: return MSG_KEY_HELD;
    case kKeyRepeated: return MSG_KEY_REPEATED;
    default: return 0;
  }
}

int pointer_message(int code) {
  switch (code) {
    case kPointerMove: return MSG_POINTER_MOVED;
    case kLeftPressed: return MSG_LEFT_BUTTON_PRESSED;
    case kLeftReleased: return MSG_LEFT_BUTTON_RELEASED;
    case kLeftDoubleClick: return MSG_LEFT_BUTTON_DOUBLE_CLICK;
    case kRightPressed: return MSG_RIGHT_BUTTON_PRESSED;
    case kRightReleased: return MSG_RIGHT_BUTTON_RELEASED;
    case kRightDoubleClick: return MSG_RIGHT_BUTTON_DOUBLE_CLICK;
    case kWheelToward: return MSG_WHEEL_DOWN;
    case kWheelAway: return MSG_WHEEL_UP;
    default: return 0;
  }
}

void post_pointer_event(const LowLevelEvent& event) {
  const int message = pointer_message(event.code);
  if (!message) return;
  const WPARAM status_word = WPARAM(uint32_t(event.status));
  const LPARAM point = MAKE_POINT_PARAM(event.x, event.y);
  // Whoever gets a button message has seen the pointer arrive there first.
  if (message != MSG_POINTER_MOVED && (event.x != state.extra_x || event.y != state.extra_y)) {
    post_to_desktop(MSG_POINTER_MOVED, status_word, point);
    state.extra_x = event.x;
    state.extra_y = event.y;
  }
  post_to_desktop(message, status_word, point);
}

}  // namespace

void ResetKeyState() {
  for (auto& key : g_previous_keys) key.store(0, std::memory_order_relaxed);
  state.last_key = 0;
  state.modifiers = 0;
  for (int lock = 0; lock < kLockCount; ++lock) {
    state.locked[lock] = false;
    state.armed[lock] = true;
  }
  set_status(0);
  set_lock_lights(0);
  params.wait_timeout = timeval{0, params.timeout_usec};
}

int InitEventSystem() {
  read_event_parameters();
  if (SelectInputEngine() != 0) return 0;
  g_buttons.store(0);
  state = Assembler{};
  ResetKeyState();
  return 1;
}

const timeval* InputWaitTimeout() { return &params.wait_timeout; }

int FetchInputEvent(int which, LowLevelEvent* out) {
  InputEngine* engine = CurrentInputEngine;
  if (!engine || !out) return 0;
  if ((which & kInputPointer) && !engine->update_pointer()) which &= ~kInputPointer;
  int key_count = 0;
  if (which & kInputKeyboard) {
    key_count = engine->update_keyboard();
    if (key_count <= 0) which &= ~kInputKeyboard;
  }
  // The idle ticks (held scroll arrows and keys, a dragged window catching
  // up with a resting pointer) live on the time-out events.
  if (which == 0) {
    *out = LowLevelEvent{kEventTimeout, ++state.timeouts, 0, 0, 0, 0, 0};
    return 1;
  }
  if ((which & kInputPointer) && fetch_pointer(out) > 0) return 1;
  if (which & kInputKeyboard) return fetch_keys(key_count, out);
  return 0;
}

void ParseLowLevelEvent(const LowLevelEvent* event) {
  if (!event) return;
  if (event->type == kEventPointer) {
    post_pointer_event(*event);
  } else if (event->type == kEventKey) {
    if (const int message = key_message(event->code))
      post_to_desktop(message, WPARAM(event->x), LPARAM(uint32_t(event->y)));
  } else if (event->type == kEventTimeout && IsOutputViewModeNot1Or11()) {
    post_to_desktop(MSG_DESK_INPUT_TIMEOUT, WPARAM(event->count), 0);
  }
}

int GetKeyStatus(int code) {
  if (code < 0) return 0;
  if (code & 0xF000) {
    int wanted = 0;
    if (code & KEY_CODE_LEFT_BUTTON) wanted |= kEngineLeftButton;
    if (code & KEY_CODE_RIGHT_BUTTON) wanted |= kEngineRightButton;
    if (code & KEY_CODE_MIDDLE_BUTTON) wanted |= kEngineMiddleButton;
    return g_buttons.load(std::memory_order_relaxed) & wanted;
  }
  if (code >= kKeyStateSize) return 0;
  return g_previous_keys[code].load(std::memory_order_relaxed);
}

DWORD GetShiftKeyStatus() { return status(); }
