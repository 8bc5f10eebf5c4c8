// The simulated device's display answers: pixel mode 3 (a 24-bit screen
// request), one local output, main output 3, auxiliary
// output 1.
#include "gfx/gal/device_outputs.h"

int GalPixelMode() { return 3; }
int GalLocalOutputs() { return 1; }
int GalMainOutput() { return 3; }
int GalAuxOutput() { return 1; }
