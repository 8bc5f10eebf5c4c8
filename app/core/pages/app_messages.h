// The application's own message numbers (above the toolkit's range) and the
// ids of its timers. Timer periods count the toolkit's 100 ms ticks.
#pragma once
#include "lumgui.h"

// wParam and lParam are 0 unless said otherwise.
constexpr int MSG_APP_STARTUP_STEP = 0x801;       // start-up thread -> live view (sent, waits)
constexpr int MSG_APP_OPEN_ITEM = 0x809;          // menu to itself: wParam the item to open
constexpr int MSG_APP_DEVICE_NOTIFY = 0x80E;      // wParam a result or state code
constexpr int MSG_APP_WORKER_DONE = 0x80F;        // worker -> its progress dialog
constexpr int MSG_APP_PTZ_SHOW = 0x810;           // -> PTZ control dialog
constexpr int MSG_APP_PTZ_HIDE = 0x811;           // -> PTZ control dialog
constexpr int MSG_APP_TIMEBAR_CURSOR = 0x812;     // wParam output, lParam play time
constexpr int MSG_APP_AREA_CONFIG = 0x814;        // smart search -> live view (sent)
constexpr int MSG_APP_PLAYBACK_START = 0x816;     // wParam output
constexpr int MSG_APP_PLAYBACK_DAY_STEP = 0x817;  // wParam output
constexpr int MSG_APP_THUMBNAIL_SHOW = 0x818;
constexpr int MSG_APP_PLAYBACK_SET_DAY = 0x819;  // wParam output, lParam time
constexpr int MSG_APP_DISK_CHECK = 0x81A;        // start-up thread -> live view, after 0x801 (sent, waits)
constexpr int MSG_APP_STRING_CHECK = 0x81B;      // -> live view
constexpr int MSG_APP_WORKER_STEP = 0x81C;       // worker -> its progress dialog: wParam step, lParam steps

// The recorder key the host sends for Super + S; the live view opens the
// string check tool on it.
constexpr int KEY_CODE_STRING_CHECK = 210;
// The recorder key the host sends for Super + M; the live view opens the
// main menu on it, as its right-click menu's first item does.
constexpr int KEY_CODE_MAIN_MENU = 211;

constexpr int TIMER_DIGIT_ENTRY = 8192;
constexpr int TIMER_SMART_REFRESH = 8193;
constexpr int TIMER_BADTRACK_SCAN = 8194;
constexpr int TIMER_RESOLUTION_COUNTDOWN = 8195;
constexpr int TIMER_NETDA_TRAFFIC = 8196;
constexpr int TIMER_NETDA_UNUSED = 8197;  // never started; the network page kills it
constexpr int TIMER_PROGRESS = 8198;
constexpr int TIMER_SHUTDOWN_HINT = 8199;
constexpr int TIMER_MOTION_AREA = 8200;
constexpr int TIMER_SLIDESHOW = 8205;
constexpr int TIMER_INSTANT_PLAYBACK_END = 8206;
constexpr int TIMER_SPARE_STATUS = 8207;
constexpr int TIMER_PTZ_REOPEN = 8208;  // never started
constexpr int TIMER_TOOLBAR_INFO = 8209;
constexpr int TIMER_SYSINFO_REFRESH = 8210;
constexpr int TIMER_THUMBNAIL = 8211;
constexpr int TIMER_STRING_CHECK = 12282;
constexpr int TIMER_PTZ_HOLD = 25168;

// The number entry's pause: one second.
constexpr int DIGIT_ENTRY_PERIOD = 10;
