// The output model: which display output is main, auxiliary and current,
// the state kept per output as a main copy and an auxiliary copy, and the
// screen's and the video image's sizes.
#pragma once
#include "lumgui.h"

// View modes of an output.
enum OutputViewMode {
  VIEW_MODE_LIVE = 0,
  VIEW_MODE_STARTUP_PROMPT = 1,
  VIEW_MODE_PTZ = 2,
  VIEW_MODE_IMAGE_SETTINGS = 3,
  VIEW_MODE_PLAYBACK = 9,
  VIEW_MODE_DIGITAL_ZOOM = 10,
  VIEW_MODE_IDLE_TIMED_OUT = 11,
  VIEW_MODE_SMART_AREA = 13,
  VIEW_MODE_OUTPUT_MODE = 17,
  VIEW_MODE_COPY_IMAGE = 18,
  VIEW_MODE_STRATEGY = 19,
};

// A main and an auxiliary copy of a per-output window handle.
struct OutputWindowPair {
  HWND main_copy;
  HWND aux_copy;
};

// Window handles of the menus and dialogs open on each output; -1 when none.
struct OutputWindowSlots {
  OutputWindowPair quick_toolbar;
  OutputWindowPair instant_playback;
  OutputWindowPair playback;
  OutputWindowPair playback_sidebar;
  OutputWindowPair ptz;
  OutputWindowPair current_output_window;  // never set
  HWND image_settings;
  HWND copy_image;
  HWND output_mode;
  HWND strategy;
  HWND ip_camera_add;
};

// Output ids 0-3: the main and the auxiliary output, and the one the user
// works on.
extern int32_t main_output;
extern int32_t aux_output;
extern int32_t current_output;

extern OutputPair output_view_mode;
extern OutputPair output_idle_lock_enabled;
extern int32_t idle_handling_enabled;
// 0 while a long operation runs: the desktop's idle checks hold off.
extern int32_t idle_check_allowed;
extern int32_t output_switch_ready;
extern int32_t switch_key_pressed;
extern int32_t resolution_change_pending;

// Set while a pending change of the device information decides the size of
// the video image; the pending copy is the record being edited.
extern int32_t video_size_flag;
extern DeviceInfo pending_device_info;
// The image size of the current output by the pending copy: the screen for
// outputs 2 and 3, else 704 x 480 with NTSC and 704 x 576 with PAL.
void get_video_image_size_copy(int* width, int* height);

extern OutputPair output_login_id;  // -1 local login, -2 logged out
extern OutputPair output_user_index;
extern OutputPair output_relogin_flag;
extern OutputWindowSlots output_window_slots;
extern OutputSession output_session[4];

// The copy of a pair that an output selects: the main copy for the main
// output, the auxiliary copy for any other.
int32_t& output_copy(OutputPair& pair, int output);
HWND output_copy(const OutputWindowPair& pair, int output);

// Stores the output's login id in its session record and returns the
// record; an output above 3 gives the current output's record unchanged.
OutputSession* get_output_session(int output);
// Refreshes the output's session and, when the device information reports a
// changed state, logs the output's user out (login id and user index -2,
// re-login flag set); an auxiliary output on a one-output device stays.
void logout_output_if_required(int output);
// Stores the view mode of the main or auxiliary output (nothing for other
// ids); returns the output.
int set_output_view_mode(int output, int mode);
// The view mode of the main or auxiliary output, 0 for any other id.
int get_output_view_mode(int output);
// The playback window of the output; -1 when none.
HWND get_output_playback_window(int output);
// The current output's own window: never set, always -1.
HWND get_current_output_window();
// Sets the current output's view mode to 0; returns 1.
int reset_output_view_mode();
HWND get_leftmenu_window(int output);
HWND get_instant_playback_window(int output);
HWND get_playback_sidebar_page(int output);
HWND get_ptz_window(int output);

// The screen's width and height.
int screen_width();
int screen_height();

// The height of the output's menu font: system font 1 on the main output,
// font 6 on any other.
int get_output_font_height(int output);
// A list row of the output: its text's height and a margin of a quarter of
// that above and below, at most the margin a row of Latin text has at the
// system size, so a script whose marks make its line tall gets no more room
// than its text needs.
int list_row_height(int output);
// The image size of the output by info: the screen for outputs 2 and 3, else
// 704 x 480 with NTSC in the output's block and 704 x 576 otherwise. 0.
int get_video_image_size(DeviceInfo info, int output, int size[2]);
// Whether output 1's video standard in the device information is standard
// (1 NTSC, 2 PAL).
int is_video_standard(int standard);
// The small live-video box of camera pages: 336 x 240 up to output 4,
// 232 x 192 above. -1 when both pointers are null, else 0.
int get_view_box_size(int* height, int output, int* width);
// Aligns a video hole: x rounded down to a multiple of 8 on the screen (the
// result in screen coordinates when screen is set), x and y at least 0, the
// width down to a multiple of 8. Every pointer may be null.
void align_video_rect(int* x, HWND window, int* y, int* width, int* height, int screen);
// Makes the current output's live view the active window after an output
// mode change and has the desktop close the menus and repaint the preview.
void refresh_output_desktop();

// The live view's PTZ status window of each output 0-3; -1 when none.
extern HWND ptz_status_window[4];
// That of the output; -1 for an id outside 0-3.
HWND get_ptz_status_window(int output);
