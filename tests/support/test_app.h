// The application's records and output words as toolkit tests see them:
// those of the service table in use (the toolkit's defaults unless a test
// installs its own).
#pragma once
#include "lumgui/appservices.h"

namespace test_app {

inline DeviceCaps& caps() { return *GetAppServices().device_caps; }
inline DeviceInfo& device_info() { return *GetAppServices().device_info; }
inline int32_t& main_output() { return *GetAppServices().main_output; }
inline int32_t& aux_output() { return *GetAppServices().aux_output; }
inline int32_t& current_output() { return *GetAppServices().current_output; }

}  // namespace test_app
