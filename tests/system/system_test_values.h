// Values that more than one system test uses.
#pragma once
#include <cstdint>

inline constexpr int kApply = 4098;

// 2026-03-14 10:20:30 UTC.
inline int64_t fixed_clock() { return 1773483630; }
