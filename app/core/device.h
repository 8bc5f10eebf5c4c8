// The simulated device layer: the capability record that main fills once
// and the one stored device-information record. Everything else the device
// hands out is built afresh on each request.
#pragma once
#include "lumgui.h"

// Writes the capability defaults into caps, all but the model counts that
// main sets first (the interface count is written again). 0, or -1 for null.
int fill_device_caps(DeviceCaps* caps);
