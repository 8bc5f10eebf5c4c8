// What the search pages show of the search state: the search error boxes,
// the pre-event and post-event lists, the event source's name and the time
// span of the chosen channels' recordings. GUI thread.
#pragma once
#include <cstdint>

#include "core/device/search_state.h"
#include "lumgui.h"

// The search error boxes: 0 after the overflow box, -1 after any other.
int show_search_error(HWND parent, int code);
int show_instant_play_search_error(HWND parent, int code);

void set_event_pre_post_time(HWND dialog, int pre_id, int post_id, int output);
void fill_pre_event_combobox(HWND dialog, int id);
void fill_post_event_combobox(HWND dialog, int id);
// The event source's alarm-input name into 128 bytes.
void format_channel_display_name(event_record event, char* buffer);
// "<first> -- <last>" of the mask's recordings into the control; empty
// when none.
void show_record_time_span(HWND window, int control_id, uint64_t mask);
