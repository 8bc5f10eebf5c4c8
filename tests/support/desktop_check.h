// Checks of the desktop's stacking lists and visible regions, for tests that
// change them.
#pragma once
#include <string>
#include <vector>

#include "lumgui.h"

// The stacking order as the desktop answers it: topmost list, then the
// current output's list.
std::vector<HWND> StackingOrder();
// Empty when every visible window's region is its rectangle on the screen
// less every visible window above it, and the desktop's is the screen less
// them all; else what differs. Read while no other thread changes windows.
std::string RegionsFault();
