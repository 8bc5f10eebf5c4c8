// What the menus and their pages ask of the live view, which stands above
// them and opens them: the live view installs its calls as the program
// starts (install_live_view_calls); until then each does nothing.
#pragma once
#include "lumgui.h"

struct LiveViewCalls {
  void (*reload_texts)();
  void (*run_ptz_panel)(int output);
  void (*toolbar_left_press)(HWND window, LPARAM position);
  void (*toolbar_left_release)(int output, HWND window, WPARAM wParam, LPARAM position);
  void (*toolbar_pointer_moved)(HWND window, LPARAM position, int output);
};

// The calls the live view answers; null uninstalls them. Before the window
// system starts, as the application's services are installed.
void install_live_view_calls(const LiveViewCalls* calls);

// The quick toolbars' and the right-click menus' captions again after a
// language change.
void reload_live_view_texts();
// The PTZ control panel over the live view for the PTZ settings, which wait
// hidden until it closes.
void run_ptz_panel_over_live_view(int output);
// The quick toolbar's pointer handling, which the smart search window takes
// to be dragged by its strip as the toolbar it stands in for.
void quick_toolbar_left_press(HWND window, LPARAM position);
void quick_toolbar_left_release(int output, HWND window, WPARAM wParam, LPARAM position);
void quick_toolbar_pointer_moved(HWND window, LPARAM position, int output);
