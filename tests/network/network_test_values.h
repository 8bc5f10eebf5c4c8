// Control ids that more than one network test presses or fills.
#pragma once

inline constexpr int kOk = 4097, kApply = 4098;
inline constexpr int kNtpEnable = 20336, kInterval = 20337;
