// The wizard's network step: the interface rows of the general network tab
// without IPv6, MAC and MTU, checked on next and on a switch of the shown
// interface. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int STARTNETSET_VISIT = 4;

// Set by every change of a field; next checks only when it is set.
extern int32_t startnetset_changed;

// 0 when the fields passed and were kept (keep 1) or applied, a result code
// of show_netset_error otherwise.
int apply_startnetset(int output, HWND step, int keep);
