// The square-root table behind fixsqrt and fixhypot.
#pragma once
#include <cstdint>

#include "lumgui/fixed.h"

extern const uint16_t kSqrtTable[256];
