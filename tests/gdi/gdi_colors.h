// The pixel values the DC tests paint with.
#pragma once
#include <cstdint>

inline constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
