// The confirmation of a new output resolution, which goes back to the
// previous one by itself after 15 seconds, and the one-second hint before
// the device shuts down or restarts. Modal, on the live view's thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int RESOLUTION_ID_RESTORE = 20272;
constexpr int SHUTDOWNHINT_ID_HINT = 21264;
constexpr int RESOLUTION_COUNTDOWN = 15;

// The resolution ids in force before the change; the display settings page
// writes them before it changes the resolution, OK writes the new ones.
extern int32_t saved_vga_resolution;
extern int32_t saved_hdmi_resolution;

// The dialog's end value (0).
int open_resolution(HWND parent);
