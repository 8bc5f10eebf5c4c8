// The system menu's exception page (what the recorder does for each kind of
// exception, and the event hint switch) and the event list dialog that says
// which event types the live view's hint leaves out. GUI thread.
#pragma once
#include <cstdint>

#include "core/device/camera_records.h"
#include "lumgui.h"

constexpr int EXCEPTIONSET_VISIT = 92;
constexpr int EVENTSET_VISIT = 11;
constexpr int EXCEPTION_TYPE_ALL = 255;

constexpr int EXCEPTIONSET_EVENTHINT_ID = 20464;
constexpr int EXCEPTIONSET_EVENTSET_ID = 20465;
constexpr int EXCEPTIONSET_TYPE_ID = 20466;
constexpr int EXCEPTIONSET_AUDIO_ID = 20467;
constexpr int EXCEPTIONSET_UPLOAD_ID = 20468;
constexpr int EXCEPTIONSET_EMAIL_ID = 20469;
constexpr int EXCEPTIONSET_ALARMOUT_ID = 20470;
constexpr int EXCEPTIONSET_OUTPUT_LIST_ID = 20471;
constexpr int EVENTSET_LIST_ID = 20752;

// One linkage per exception type, index code - 1.
extern alarm_linkage exception_linkage[32];
extern int32_t exceptionset_current_type;
// Index event hint code: 1 = left out of the hint.
extern uint8_t eventset_hidden[32];
// Per output: 1 = the event list shows eventset_hidden, 0 = all checked.
extern uint32_t eventset_use_hidden[4];

HWND open_exceptionset(HWND menu);
LRESULT exceptionset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT exceptionset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam);

// Runs on the current output's layout; 0.
int open_eventset(HWND owner);
LRESULT eventset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
