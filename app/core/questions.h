// The questions the toolkit asks the user through the application.
#pragma once
#include "lumgui.h"

int show_hint_box(const char* section, const char* key, HWND window, int style);
int ask_shutdown(HWND window);       // 6 means yes
int ask_output_switch(HWND window);  // 1 means yes
// The shutdown hint page over the window (kind 0: shutting down); nothing
// opens until the page exists.
void open_shutdownhint(HWND window, int kind);
