// Registrars of control classes not built yet: each refuses, so start-up
// stops at the control registration step until its class exists.
#include "controls/builtin_controls.h"

// track bar

int RegisterTrackbarClass() { return 0; }
