// The application's records and output words as toolkit tests see them:
// those of the service table in use (the toolkit's defaults unless a test
// installs its own).
#pragma once
#include <atomic>

#include "lumgui/appservices.h"

namespace test_app {

inline DeviceCaps& caps() { return *GetAppServices().device_caps; }
inline DeviceInfo& device_info() { return *GetAppServices().device_info; }
inline int32_t& main_output() { return *GetAppServices().main_output; }
inline int32_t& aux_output() { return *GetAppServices().aux_output; }
inline int32_t& current_output() { return *GetAppServices().current_output; }

// The toolkit's threads read the application's words while tests change
// them: a running toolkit's words are written through this atomic view.
template <class T>
void store(T& word, T value) {
  std::atomic_ref<T>(word).store(value);
}
inline void set_current_output(int32_t output) { store(current_output(), output); }

}  // namespace test_app
