// The export dialogs: the device dialog 'export', the options dialog
// 'export_child' and the progress dialog 'exporting'. What is exported is
// told by export_source, set by the caller right before open_export. The
// simulated device lists no device, no file and no free space and runs no
// export. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"
#include "playback/log_playback.h"

constexpr int EXPORT_FILES_ID = 4128;
constexpr int EXPORT_REFRESH_ID = 4129;
constexpr int EXPORT_DEVICE_ID = 4130;
constexpr int EXPORT_FREE_ID = 4134;
constexpr int EXPORT_NEW_ID = 18241;
constexpr int EXPORT_ERASE_ID = 18242;
constexpr int EXPORT_FORMAT_ID = 18243;
constexpr int EXPORT_START_ID = 18244;
constexpr int EXPORT_CHILD_VIDEOLOG_ID = 0;
constexpr int EXPORT_CHILD_PLAYER_ID = 1;
constexpr int EXPORTING_TEXT_ID = 18256;
constexpr int EXPORTING_PROGRESS_ID = 18257;
constexpr int EXPORT_RESULT_NO_SPACE = 0x300091;
constexpr int EXPORT_RESULT_NO_DEVICE = 0x300092;

extern int32_t export_options_confirmed;
extern int32_t export_include_player;
// The exporting dialog's marks for a clip and a picture cut during playback,
// which an export service would set; cutting a new clip or taking a snapshot
// clears them.
extern int32_t export_clip_flag;
extern int32_t export_picture_flag;
extern int32_t export_result;
// The open 'exporting' dialog, HWND_INVALID when none.
extern HWND exporting_window;

// Each runs its dialog over parent; 0.
int open_export_child(HWND parent);
int open_exporting(HWND parent);
