// The toolkit's one way to the application's records and output words, read
// through the table the application installed.
#pragma once
#include <atomic>

#include "lumgui/appservices.h"

inline const AppServices& App() { return GetAppServices(); }
inline const DeviceCaps& DeviceCapabilities() { return *App().device_caps; }

// The application's plain words change on its threads while the desktop
// thread reads them: every such access goes through an atomic view.
template <class T>
T ReadAppWord(T& word) {
  return std::atomic_ref<T>(word).load(std::memory_order_relaxed);
}
template <class T>
void WriteAppWord(T& word, T value) {
  std::atomic_ref<T>(word).store(value, std::memory_order_relaxed);
}

inline int MainOutput() { return ReadAppWord(*App().main_output); }
inline int AuxOutput() { return ReadAppWord(*App().aux_output); }
inline int CurrentOutput() { return ReadAppWord(*App().current_output); }
