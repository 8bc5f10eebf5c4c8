// The PTZ settings' two small modal dialogs: a preset number past the preset
// buttons, and the key point about to be added to a patrol. They report
// through the globals below, read by the caller after the dialog returns.
// GUI thread of the PTZ settings page.
#pragma once
#include <cstdint>

#include "camera/ptz_patrols.h"
#include "lumgui.h"

constexpr int PRESETMORE_PRESET_ID = 20992;
constexpr int PRESETMORE_OK_ID = 20993;
constexpr int PRESETMORE_CANCEL_ID = 20994;
constexpr int KEYPOINT_TITLE_ID = 20992;
constexpr int KEYPOINT_PRESET_ID = 20993;
constexpr int KEYPOINT_DURATION_ID = 20994;
constexpr int KEYPOINT_SPEED_ID = 20995;
constexpr int KEYPOINT_OK_ID = 20996;
constexpr int KEYPOINT_CANCEL_ID = 20997;

// -1 while shown and after cancel; the chosen preset (18..256) after OK.
extern int32_t presetmore_result;
// The caller sets the number; the dialog sets preset, speed, duration and
// used (1 after OK, 0 after cancel).
extern ptz_keypoint keypoint_dialog_result;
// -1 from the start and after cancel, 0 after OK.
extern int32_t modal_dialog_outcome;

// Each runs its dialog centred on the screen over parent; 0.
int open_presetmore(HWND parent);
int open_patrolkeypoint(HWND parent);
LRESULT presetmore_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT patrolkeypoint_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
