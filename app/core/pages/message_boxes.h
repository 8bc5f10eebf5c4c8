// Hints, warnings and questions of the pages: the body is the caption of a
// layout item in the current language, the title that of ("commons",
// "attention"). Each runs a modal box over the owner on the calling GUI
// thread and answers what the box returned.
#pragma once
#include "lumgui.h"

struct value_key_item;

constexpr DWORD BOX_INFORMATION = 64;  // OK
constexpr DWORD BOX_STOP = 16;         // OK
constexpr DWORD BOX_QUESTION = 34;     // Yes 6, No 7

// The box result; 0 when the item is missing (no box). Without the title
// item the box is untitled.
int show_hint_box(const char* section, const char* key, HWND owner, int style);
// The box result; 0 without the title item (no box).
int show_text_box(const char* text, HWND owner, int style);
// The text of value in table (layout captions of section); 0 without the
// title item (no box).
int show_list_value_box(const value_key_item* table, const char* section, int count, HWND owner, int value, int style);
// 6 yes, 7 no; -1 when the item is missing.
int ask_yes_no(const char* section, const char* key, HWND owner);
// 6 yes, 7 no; -1 without the title item.
int ask_yes_no_text(const char* text, HWND owner);
// 1 yes, with PowerKeyDownFlag left set for the caller to clear once the
// confirmed operation is over; 0 otherwise, with the flag cleared.
int ask_confirm(const char* section, const char* key, HWND owner);
// ("commons", "shutdownhint"): the box result (6 means yes); -1 when missing.
int ask_shutdown(HWND owner);
// ("commons", "permission"); PowerKeyDownFlag is 0 afterwards.
int show_no_permission(HWND owner);
// Tells that no channel can be configured (or that an IP camera should be
// added first on a device without analog channels); 0.
int show_no_channel_hint(HWND owner);
// The caption of (section, key) as a format with text as its one "%s".
int show_format_hint(const char* section, const char* key, HWND owner, const char* text);
// The caption of (section, key) as a format with code as its one "%d".
int show_code_hint(const char* section, const char* key, HWND owner, int code);
// ("commons", "name_hint") and ("commons", "validwanted") about the field
// named by the caption of (section, key); the second is the field's own
// (section, key + "_wanted") where the page gives one.
void show_name_hint(const char* section, const char* key, HWND owner);
void show_valid_wanted_hint(const char* section, const char* key, HWND owner);
// ("commons", "exceedrange_hint"), or the field's own (section, key +
// "_range") where the page gives one, with the field's name and the bounds
// (mirrored order in right-to-left languages); 0, or -1 without a box when
// minimum > maximum as unsigned numbers.
int show_range_hint(const char* section, const char* key, HWND owner, int minimum, int maximum);
// A port field's range: 2000 (kind 1) or 1 up to 65535.
void show_range_hint_port(int kind, HWND owner, const char* section, const char* key);

// The one-second hint before the device shuts down (kind 0), restarts (1) or
// restarts after an upgrade (any other kind), modal over the window and
// centred on the screen, or on the video image of the defaults being
// restored. Idle handling, the output switch and the idle locks are off
// while it is up; since nothing goes down here they come back afterwards,
// and the power key is released.
void open_shutdownhint(HWND window, int kind);

// ("commons", "savefailed_code") with the code, through the checked formatter.
void show_save_failed(HWND owner, int code);
