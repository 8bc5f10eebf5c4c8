// What the system menu's log pages use of playback to play back and export
// the records a log entry names: the small player and the export dialog. The
// log pages include this header; playback includes nothing of the system
// menu. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

enum ExportSource {
  EXPORT_SOURCE_RECORD_RESULTS = 0,
  EXPORT_SOURCE_LOG_RESULTS = 2,
  EXPORT_SOURCE_LOG_SEARCH = 4,
  EXPORT_SOURCE_PICTURE_RESULTS = 5,
};

// What the export dialog exports (an ExportSource); the caller sets it right before
// open_export.
extern int32_t export_source;
// Runs the export dialog over parent; 0.
int open_export(HWND parent);
// Prepares the play request: -1 in play mode 13, else 0 with the output's
// play handle 0 (the simulated device plays nothing).
int start_play_small(int output);
// Runs the small player over parent; 0.
int open_play_small(HWND parent);
// Shows the box for a playback error code; window -1: the output's playback
// window.
int show_playback_error(HWND window, int code, int output);
