// A colour as the screen stores it, for the tests that compare pixels.
#pragma once
#include <cstdint>

#include "lumgui.h"

inline uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return MapRGBToPixel(ScreenSurface->format, r, g, b); }
