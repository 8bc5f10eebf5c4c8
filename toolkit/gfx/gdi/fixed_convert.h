// Conversions into 16.16 fixed point for the drawing code. Re-entrant.
#pragma once
#include "lumgui/fixed.h"

// round(x * 65536), halves away from zero; beyond +-32767 it saturates at
// +-0x7FFFFFFF with ERANGE.
fixed DoubleToFixed(double x);
// a / b; b = 0 gives 0x7FFFFFFF (-0x7FFFFFFF for negative a) with ERANGE.
fixed fixdivide(fixed a, fixed b);
