// The stream-column mechanics the record and sub-stream tabs of the encoding
// page share. GUI thread of the page.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/device/capabilities.h"
#include "record/encode_page.h"

int column_base(int kind);
int custom_edit_id(int kind);
int column_id(int kind, int offset);
// The stored block a column shows: main normal, main event or sub-stream.
compression_params* column_block(int channel, int kind);

// The device lists resolutions by code with empty names: the code's usual name.
const char* resolution_text(const cap_item& entry, char* buffer, size_t size);
const char* wd1_resolution_text();
// What the column's boxes show for the stored block's resolution, frame rate
// and bit rate in the current language; "-" for a value the channel's lists
// do not offer.
struct stream_value_texts {
  std::string resolution, frame_rate, bitrate;
};
stream_value_texts stored_stream_texts(int channel, int kind, const compression_params& block, bool wd1);
// Every resolution, frame rate and bit rate the column's boxes can offer for
// the channel.
struct offered_stream_texts {
  std::vector<std::string> resolutions, frame_rates, bitrates;
};
offered_stream_texts offered_texts(int channel, int kind);
void fill_resolution_combobox(HWND tab, int channel, int kind, bool with_wd1);
void fill_framerate_combobox(HWND tab, int channel, int kind, int resolution);
void clear_stream_column(HWND tab, int kind);
void enable_stream_column(HWND tab, int kind, bool enable);
void update_raterange_text(HWND tab, int channel, int kind);
// Reads the column into the block; -1 when its custom rate is refused.
int read_stream_column(HWND tab, int channel, int kind, compression_params& block);

// Change handlers; each carries the change to the other column where the
// channel's parameter sets say so.
void on_resolution_changed(HWND tab, int channel, int kind);
void on_ratemode_changed(HWND tab, int channel, int kind);
void on_quality_or_framerate_changed(HWND tab, int channel, int kind, int offset);
void on_ratetype_changed(HWND tab, int channel, int kind);
void on_ratelimit_changed(HWND tab, int channel, int kind);
void on_custom_bitrate_edited(HWND tab, int channel, int kind);
void mirror_control(HWND tab, int kind, int channel, int offset);
