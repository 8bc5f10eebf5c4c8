// Calls into units of the window system that are not built yet: the soft
// keyboard. Each stands in with the answer of "nothing there" until its unit
// replaces it.
#pragma once
#include "lumgui/window.h"

// Preview windows and their menu-alpha slots live in their own unit.
#include "window/menu_alpha_slots.h"
