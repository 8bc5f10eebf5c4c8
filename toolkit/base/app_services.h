// The toolkit's one way to the application's records and output words, read
// through the table the application installed.
#pragma once
#include "lumgui/appservices.h"

inline const AppServices& App() { return GetAppServices(); }
inline const DeviceCaps& DeviceCapabilities() { return *App().device_caps; }

inline int MainOutput() { return *App().main_output; }
inline int AuxOutput() { return *App().aux_output; }
inline int CurrentOutput() { return *App().current_output; }
