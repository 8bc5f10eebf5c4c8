// The recorder's panel and remote keys that a PC keyboard lacks, reached
// with the Super (Windows) key held: Super with the top-row digits 1-9, 0
// gives the panel's digits (131-139, 140), with F1-F6 its channel keys 11-16
// (141-146), with the keypad digits 1-9, 0 the second keypad (194-202, 203),
// with P the power key (120) and with N the next-window key (184). The
// Super keys themselves reach no one; every other key passes unchanged.
// Event thread only.
#pragma once
#include <array>

namespace host {

class RecorderKeyMap {
 public:
  // The code to post for a host key transition (Linux code), or -1 to post
  // nothing. A release posts what its press posted.
  int translate(int code, bool down);

 private:
  int super_held_ = 0;
  std::array<int, 256> pressed_as_{};
};

}  // namespace host
