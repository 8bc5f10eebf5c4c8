// Registrars of control classes not built yet: each refuses, so start-up
// stops at the control registration step until its class exists.
#include "controls/builtin_controls.h"

// progress bar, segment rate, property sheet

int RegisterProgressbarClass() { return 0; }

int RegisterSegrateClass() { return 0; }

int RegisterPropsheetClass() { return 0; }
