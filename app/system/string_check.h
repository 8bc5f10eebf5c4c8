// The developer's string check tool: walks every page of the layout and
// shows each item's caption with its placeholders made visible, by hand or
// on a timer, language after language; a right click saves a picture of
// the output. Modal over the live view; GUI thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/pages/app_messages.h"
#include "lumgui.h"

constexpr int STRING_CHECK_LANGUAGE_ID = 0xFFF0;
constexpr int STRING_CHECK_WINDOWS_ID = 0xFFF1;
constexpr int STRING_CHECK_INTERVAL_ID = 0xFFF2;
constexpr int STRING_CHECK_AUTO_ID = 0xFFF3;
constexpr int STRING_CHECK_AREA_ID = 0xFFF5;
constexpr int STRING_CHECK_START_ID = 0xFFF6;
constexpr int STRING_CHECK_STOP_ID = 0xFFF7;
constexpr int STRING_CHECK_PREVIOUS_ID = 0xFFF8;
constexpr int STRING_CHECK_NEXT_ID = 0xFFF9;
constexpr int STRING_CHECK_CANCEL_ID = 0xFFFA;
constexpr int STRING_CHECK_ALL_ID = 0xFFFB;

constexpr int STRING_CHECK_MAX_ITEMS = 350;
constexpr int STRING_CHECK_KEY_SIZE = 49;

// Every window section's name, in file order.
extern std::vector<std::string> string_check_windows;
extern int32_t string_check_window;
extern int32_t string_check_item;
extern int32_t string_check_item_count;
extern int32_t string_check_all;
extern int32_t string_check_auto;
extern int32_t string_check_interval;
extern int32_t string_check_shot;
extern char string_check_items[STRING_CHECK_MAX_ITEMS][STRING_CHECK_KEY_SIZE];
// The tool's dialog on each output; HWND_INVALID when none.
extern HWND string_check_dialog[4];

// Runs the tool until Cancel (reopening it after each language change); 0.
// A user without the right to change settings is told so instead; -1.
int open_string_check();
// The caption with every "%d", "%s" and "%x" replaced by test strings.
std::string substitute_placeholders(const char* caption);
// Where the shots go: $XDG_DATA_HOME/nvrsim, else ~/.local/share/nvrsim;
// empty when neither is an absolute path (no shot is taken then).
std::string string_check_shot_folder();
// The shot's file name: language name, page name made safe, number.
std::string string_check_shot_name(int language, const char* window, int shot);
