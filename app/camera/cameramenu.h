// The camera menu: picture buttons of the camera pages beside a divider and,
// right of it, the one camera page that is open. Also the frame every camera
// page lives in: its content rectangle, tab keys and close routine. GUI
// thread of the menus.
#pragma once
#include <cstdint>

#include "core/pages/menu_page_slots.h"
#include "lumgui.h"

constexpr int CAMERAMENU_EXIT = 19200;
constexpr int CAMERAMENU_CAMERASET = 19201;
constexpr int CAMERAMENU_OSDSET = 19202;
constexpr int CAMERAMENU_COLORSET = 19203;
constexpr int CAMERAMENU_PTZSET = 19204;
constexpr int CAMERAMENU_MOTIONSET = 19205;
constexpr int CAMERAMENU_PRIVACYSET = 19206;
constexpr int CAMERAMENU_TAMPERSET = 19207;
constexpr int CAMERAMENU_LOSSSET = 19208;
constexpr int CAMERAMENU_VCASET = 19209;
constexpr int CAMERAMENU_DIAGNOSISSET = 19210;

// The item whose page is open; its button stays disabled. 0 at the start.
extern int32_t cameramenu_current_item;

// Runs the menu modally over host; 0.
int open_cameramenu(HWND host);
LRESULT cameramenu_proc(HWND menu, int message, WPARAM wParam, LPARAM lParam);
// The screen rectangle right of the divider in which pages are created. 0;
// -1 (out untouched) for host -1, a null out or no 'divline'.
int cameramenu_content_rect(HWND host, Rect* out);
// Left and Right over a page's tabs; Left on the first tab focuses the
// menu's exit button. 0 when used, else -1.
int cameramenu_page_tab_key(int key, HWND page);
// Clears the page slot, forgets the live-video area and destroys the page.
void close_camera_subpage(HWND page);
// Creates a camera page's main window in the content rectangle (or at its
// own scaled layout item without one) and counts the visit.
HWND open_camera_subpage(HWND menu, const char* section, const char* window_key, int visit_id, WNDPROC proc);
// After a refusal box over the motion page: the grid is drawn again.
void cameramenu_redraw_motion_grid();
// Item command as a click on button id brings it (output: the menu's output).
void cameramenu_on_command(int output, int id);
