// The simulated device layer: the capability record that main fills once
// and the one stored device-information record. Everything else the device
// hands out is built afresh on each request.
#pragma once
#include "lumgui.h"

// Written by main before InitGUI, read by every subsystem afterwards.
extern DeviceCaps device_caps;
// The application's copy of the device information, the one the whole
// program reads (among others for the language id).
extern DeviceInfo app_device_info;

// Copies the stored record into out with the defaults for empty fields:
// status 0, language 2 for 0, name "Zizidado Raz OZI" for an empty name,
// device number 255 for 0. Any thread.
void get_device_info(DeviceInfo* out);
// Copies a whole edited record back into the store. Any thread.
void set_device_info(const DeviceInfo* in);
// True for the right-to-left languages (ids 31 and 56) of app_device_info.
bool is_rtl_language();

// Writes the capability defaults into caps, all but the model counts that
// main sets first (the interface count is written again). 0, or -1 for null.
int fill_device_caps(DeviceCaps* caps);
