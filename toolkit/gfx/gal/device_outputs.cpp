// The display answers of the simulated device's records.
#include "gfx/gal/device_outputs.h"

#include "lumgui.h"

int GalPixelMode() { return device_caps.pixel_mode; }
int GalLocalOutputs() { return device_caps.local_outputs; }
int GalMainOutput() { return main_output; }
int GalAuxOutput() { return aux_output; }
int GalCurrentOutput() { return current_output; }
