// The live view: the application's first main window, covering the output's
// screen with the picture that stands for the cameras' video. It shows the
// quick toolbar and the add-camera button over the selected live window.
// Main thread unless said otherwise.
#pragma once
#include <cstdint>

#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/pages/live_view_state.h"
#include "lumgui.h"

constexpr int CTRL_ID_ADD_CAMERA = 12303;
constexpr int COMMONS_LIST_PICTURES = 23;

// The pictures the live view loads once and keeps.
extern Bitmap add_ipc_bitmap, add_ipc_hover_bitmap;
extern Bitmap video_bitmap, video_small_bitmap;
extern Bitmap commons_list_pictures[COMMONS_LIST_PICTURES];

// Shared live-view words.
extern int32_t add_camera_window;
extern int32_t preview_double_click;
extern int32_t zoom_playback_window;
extern Point last_right_click;
// Per output 0-3: the window value taken at the left press, and whether a
// press is under way.
extern int32_t preview_pressed_value[4];
extern int32_t preview_pressed_flag[4];
// Per output (main and aux copy): set when the live view took the power key.
extern OutputPair output_power_key_flag;
// Set when a PTZ control is to be re-opened on an idle output.
extern int32_t ptz_reopen_pending;

// Fills the create information of the live view and returns it.
MainWindowCreateInfo* fill_main_window_create_info(MainWindowCreateInfo* info);
LRESULT preview_proc(HWND window, int message, WPARAM wParam, LPARAM lParam);

void initMenuMain(HWND window);
// Disables the live view and starts the start-up prompts on a thread of
// their own (language selection, wizard, disk check).
void start_live_view_startup_thread(HWND window);
// Prompts the start-up thread sends from now on are dropped.
void cancel_live_view_startup_prompts(HWND window);
void on_preview_create(HWND window);
void on_preview_close(HWND window);
// Ends the soft keyboard's and the bubble tip's threads that the live view
// started; before the window system shuts down.
void stop_live_view_threads();
// MSG_ERASE_BACKGROUND: 'video_bmp' over the client area (dc 0: a client DC
// of its own; update, in screen coordinates, clips when given).
void erase_preview_background(HWND window, HDC dc, const Rect* update);
void paint_preview(HWND window, HDC dc);

// -1 while the output plays back (other than instant playback); else the
// live window under the screen point at (TILE_NO_CAMERA when it shows no
// camera), after refreshing the output's session.
int refresh_preview_config_if_idle(int output, Point at);

// 1 when the add-camera button of the output's live view exists and shows.
int preview_region_visible(int output);
HWND get_add_camera_button(int output);
void show_quick_toolbar(HWND live_view, int show_now);
void show_tile_add_button(int previous_window, HWND live_view);
int hide_tile_add_button(HWND live_view);
void update_quick_toolbar_buttons(HWND toolbar);
