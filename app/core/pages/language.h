// The menu language switch, in two phases around the close of the page
// that changed it, and the right-to-left test.
#pragma once
#include <cstdint>

// 1 between the two phases of a language switch.
extern int32_t language_switch_pending;

// Phase one, after the new id was written into app_device_info: busy
// cursor, the id into SystemInfo, every menu of both outputs closed, input
// blocked (LangSwitchState) and the switch marked pending. GUI thread.
void begin_language_switch();
// Phase two, once the page that began it has gone: applies the language,
// reloads the quick toolbars' captions, unblocks input, normal cursor.
void finish_language_switch();
