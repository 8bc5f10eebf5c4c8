// The recorder's panel and remote keys that a PC keyboard lacks, reached
// with the Super (Windows) key held: the panel's digits and channel keys,
// the second keypad's digits, the named panel keys on letters and arrows,
// the playback speeds on F7-F12 and the keypad's operators (README.md has
// the table). The Super keys themselves reach no one; every other key
// passes unchanged. Event thread only.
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
