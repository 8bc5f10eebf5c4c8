// Picture mode of the playback page: the found pictures of the picture
// result list shown one at a time, stepped by hand or by a slide show that
// advances once a second. The simulated device accepts every picture
// request and shows nothing. GUI thread.
#pragma once

#include "lumgui.h"

enum PictureBarId {
  ID_SLIDESHOW_BACKWARD = 17520,
  ID_SLIDESHOW_FORWARD = 17521,
  ID_PICTURE_PREV = 17522,
  ID_PICTURE_NEXT = 17523,
  ID_SLIDESHOW_STOP_BACKWARD = 17524,
  ID_SLIDESHOW_STOP_FORWARD = 17525,
};

constexpr int PICTURE_RESULT_SLOT = 7;
constexpr int PICTURE_ERR_NO_RESOURCE = static_cast<int>(0x84710001u);
constexpr int PICTURE_ERR_FAIL = 0x300000;

// 0 started, -1 refused after an export-menu picture search, else the
// device's error code.
int start_picture_playback(int output, HWND window);
void stop_picture_playback(HWND window, int output);
void show_picture_controls(int output, HWND window);
void update_prev_next_picture(int output, HWND window, int position);
void refresh_picture_controls(int output);
void set_picture_button_labels(HWND window);
void reset_slideshow(int output);
void step_picture(HWND window, int output, int next);
void start_slideshow(HWND window, int output);
void stop_slideshow(HWND window, int output);
void reverse_slideshow(int output, HWND window);
void slideshow_step(int output, HWND window);
int show_picture_error(int code, HWND window);
void picture_mode_key(HWND window, int key, int output);
// The picture bar's buttons (notification 0 only).
void on_picture_bar_command(HWND window, int output, int id);

// The code the device answers a picture request with; 0 here, tests set
// others.
extern int picture_request_code;
