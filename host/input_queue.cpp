// The input words and the queue of transitions behind the mouse and key events.
#include <chrono>

#include "host/host.h"

namespace host {

namespace {
// A reader that stalls for this long loses the newest transitions, not memory.
constexpr size_t kQueueLimit = 4096;

// A wheel turn is over when it is posted: no later move carries it.
bool is_wheel_turn(int button_value) { return button_value == 8 || button_value == 16; }
}  // namespace

// The value names the last transition, not a set of held buttons: releasing any of left, right or
// middle gives 0 even while another is down.
int button_value_for(int button, bool pressed) {
  switch (button) {
    case kButtonLeft: return pressed ? 1 : 0;
    case kButtonRight: return pressed ? 2 : 0;
    case kButtonMiddle: return pressed ? 4 : 0;
    case kWheelToward: return pressed ? 8 : -1;
    case kWheelAway: return pressed ? 16 : -1;
    default: return -1;
  }
}

void Backend::post_pointer_move(int x, int y) {
  Queued entry;
  entry.record.x = x;
  entry.record.y = y;
  entry.plain_move = true;
  post(entry);
}

void Backend::post_button(int button, bool pressed, int x, int y) {
  int value = button_value_for(button, pressed);
  if (value < 0) return;
  Queued entry;
  entry.record.x = x;
  entry.record.y = y;
  entry.record.button_value = value;
  post(entry);
}

void Backend::post_key(int code, bool down) {
  Queued entry;
  entry.record.kind = InputRecord::kKey;
  entry.record.key_data = key_data_for(code);
  entry.record.key_down = down ? 1 : 0;
  post(entry);
}

// Button values are settled here under the lock, so a move carries the value that matches its
// place in the queue. After a left press moves carry 1, after its release 0; a wheel turn of 8 in
// between changes neither.
void Backend::post(const Queued& entry) {
  {
    std::lock_guard lock(input_mutex_);
    Queued queued = entry;
    if (queued.record.kind == InputRecord::kPointer) {
      if (queued.plain_move)
        queued.record.button_value = held_buttons_;
      else if (!is_wheel_turn(queued.record.button_value))
        held_buttons_ = queued.record.button_value;
    }
    // Folding looks only at the newest entry, so a move never passes a press or key: move, move,
    // press, move leaves three entries.
    if (queued.plain_move && !input_queue_.empty() && input_queue_.back().plain_move) {
      input_queue_.back() = queued;
    } else {
      if (input_queue_.size() >= kQueueLimit) return;
      input_queue_.push_back(queued);
    }
  }
  input_ready_.notify_one();
}

int Backend::wait_input(int timeout_ms) {
  std::unique_lock lock(input_mutex_);
  auto ready = [this] { return interrupted_ || !input_queue_.empty(); };
  if (timeout_ms < 0)
    input_ready_.wait(lock, ready);
  else if (!input_ready_.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready))
    return 0;
  // Queued input wins over an interrupt, whose flag stays set until a wait finds the queue empty.
  if (input_queue_.empty()) {
    interrupted_ = false;
    return 0;
  }
  InputRecord record = input_queue_.front().record;
  input_queue_.pop_front();
  // The words are published after unlocking, since only the waiting thread writes them.
  lock.unlock();
  if (record.kind == InputRecord::kKey) {
    key_data = record.key_data;
    key_down = record.key_down;
    return 2;
  }
  // The position is stored before the button value, so a reader that sees the new value also finds
  // its position.
  pointer_x = record.x;
  pointer_y = record.y;
  button_value = record.button_value;
  return 1;
}

void Backend::interrupt() {
  {
    std::lock_guard lock(input_mutex_);
    interrupted_ = true;
  }
  input_ready_.notify_all();
}

}  // namespace host
