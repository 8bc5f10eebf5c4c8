// The question before the output switch, with the menu window of the
// current output hidden while it is asked and closed after it. Live view's
// thread.
#pragma once
#include "lumgui.h"

// Hides (close 0) or closes (close 1) the one menu window up on the current
// output.
void hide_output_menus(int close);
// Asks whether the user may switch outputs: 1 yes; 0 without asking while
// idle handling is off.
int ask_output_switch(HWND window);
