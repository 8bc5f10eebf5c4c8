// The wizard's last steps after the network step: keeping the disk mode,
// the disk and its initialisation, the IP cameras found, and the all-day
// recording switches whose OK ends the wizard. Each is a modal dialog over
// the step before. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

// IP cameras found by the last search; nothing searches here, so 0.
extern int32_t ipc_found_count;
// The record step's switch pictures, loaded when it starts and kept.
extern Bitmap startrecord_handle_bitmap;
extern Bitmap startrecord_track_bitmap;

enum WizardLastStepIds {
  STARTDISKMODE_ENABLE = 20064,
  STARTDISKMODE_PREV = 20065,
  STARTDISKMODE_NEXT = 20066,
  STARTDISK_LIST = 16464,
  STARTDISK_INIT = 16465,
  STARTCAMERA_LIST = 16470,
  STARTCAMERA_ADD = 16471,
  STARTCAMERA_SEARCH = 16472,
  STARTRECORD_TIMING = 16482,
  STARTRECORD_MOTION = 16483,
};

// Page-visit ids of the steps.
constexpr int STARTDISKMODE_VISIT = 5;
constexpr int STARTDISK_VISIT = 7;
constexpr int STARTCAMERA_VISIT = 8;
constexpr int STARTRECORD_VISIT = 9;

LRESULT startdiskmode_proc(HWND step, int message, WPARAM wParam, LPARAM lParam);
LRESULT startdisk_proc(HWND step, int message, WPARAM wParam, LPARAM lParam);
LRESULT startcamera_proc(HWND step, int message, WPARAM wParam, LPARAM lParam);
LRESULT startrecord_proc(HWND step, int message, WPARAM wParam, LPARAM lParam);

int open_startdiskmode(HWND host);
int open_startdisk(HWND host);
int open_startcamera(HWND host);
// Puts the output into the wizard's view mode first.
int open_startrecord(int output, HWND host);
