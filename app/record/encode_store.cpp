/*
 * Keeps each channel's settings in memory and hands out copies of them. The first fetch or store
 * for a valid channel makes settings_of fill that channel's slot from the capability lists; later
 * calls reuse the slot until reset_encode_store empties it. A fetch for an invalid channel gives
 * zeros and a store for one is dropped. Nothing here locks, so the calls must stay on one thread.
 */
#include "record/encode_store.h"

#include <array>
#include <optional>

#include "core/device/capabilities.h"

namespace {

constexpr uint8_t kVideoStream = 1;
constexpr uint8_t kVariableRate = 0;
constexpr uint8_t kGoodQuality = 2;
constexpr int kMainKbps = 2048;
constexpr int kSubKbps = 512;
constexpr uint8_t kSnapshotHigh = 80;
constexpr uint32_t kSnapshotEverySecond = 1;

struct channel_settings {
  encode_record main{};
  compression_params sub{};
  snapshot_record snapshot{};
};

// Indexed by the channel number itself, hence the one extra slot. An empty slot means its factory
// values have not been built yet.
std::array<std::optional<channel_settings>, ENCODE_CHANNELS + 1> g_store;

int first_offered(const cap_item* list, int size, int fallback) {
  for (int i = 0; i < size; ++i)
    if (list[i].id != -1) return list[i].id;
  return fallback;
}

// The largest offered rate up to kbps, else the smallest offered.
uint32_t rate_up_to(const cap_item* list, int size, int kbps) {
  int chosen = -1;
  for (int i = 0; i < size; ++i) {
    if (list[i].id == -1) continue;
    // The first offered entry is taken whatever its rate, then each later one that fits replaces
    // it, so the list must rise for the result to be the largest. With 256, 512 and 1024 on offer
    // and a limit of 512, the choice ends on 512.
    if (chosen == -1 || bitrate_of_index(list[i].id) / 1024 <= kbps) chosen = list[i].id;
  }
  return chosen == -1 ? 0 : static_cast<uint32_t>(chosen);
}

// stream_type: 1 the main stream, 2 the sub-stream, as the lists take it.
compression_params factory_stream(int channel, int stream_type, int kbps) {
  compression_params p{};
  p.stream_type = kVideoStream;
  p.bitrate_type = kVariableRate;
  p.quality = kGoodQuality;
  cap_item list[48];
  const auto number = static_cast<uint32_t>(channel);
  if (get_channel_resolutions(number, list, stream_type) != 0) return p;
  p.resolution = static_cast<uint8_t>(first_offered(list, 48, 0));
  // Frame rates and bit rates are asked for by resolution, so p.resolution must be set first. A
  // list that fails leaves its field at zero.
  if (get_channel_frame_rates(number, list, stream_type, p.resolution) == 0)
    p.frame_rate = static_cast<uint32_t>(first_offered(list, 48, 0));
  if (get_channel_bitrates(number, list, stream_type, p.resolution) == 0) p.video_bitrate = rate_up_to(list, 48, kbps);
  return p;
}

snapshot_params factory_snapshot() {
  cap_item list[16];
  const int resolution = list_capture_resolutions(list) == 0 ? first_offered(list, 16, 0) : 0;
  return snapshot_params{static_cast<uint8_t>(resolution), kSnapshotHigh, kSnapshotEverySecond};
}

channel_settings& settings_of(int channel) {
  std::optional<channel_settings>& slot = g_store[static_cast<size_t>(channel)];
  if (!slot) {
    channel_settings fresh;
    fresh.main.main_normal = factory_stream(channel, 1, kMainKbps);
    fresh.main.main_event = fresh.main.main_normal;
    fresh.sub = factory_stream(channel, 2, kSubKbps);
    fresh.snapshot.normal = factory_snapshot();
    fresh.snapshot.event = fresh.snapshot.normal;
    slot = fresh;
  }
  return *slot;
}

}  // namespace

encode_record fetch_encode_record(int channel) {
  if (!encode_channel_valid(channel)) return encode_record{};
  encode_record record = settings_of(channel).main;
  // The stored record may carry the page's modified mark, so it is cleared to make the copy start
  // as unedited.
  record.modified = 0;
  return record;
}

void store_encode_record(int channel, const encode_record& record) {
  if (encode_channel_valid(channel)) settings_of(channel).main = record;
}

compression_params fetch_sub_stream(int channel) {
  return encode_channel_valid(channel) ? settings_of(channel).sub : compression_params{};
}

void store_sub_stream(int channel, const compression_params& params) {
  if (encode_channel_valid(channel)) settings_of(channel).sub = params;
}

snapshot_record fetch_snapshot_record(int channel) {
  if (!encode_channel_valid(channel)) return snapshot_record{};
  snapshot_record record = settings_of(channel).snapshot;
  record.modified = 0;
  return record;
}

void store_snapshot_record(int channel, const snapshot_record& record) {
  if (encode_channel_valid(channel)) settings_of(channel).snapshot = record;
}

void reset_encode_store() {
  for (auto& slot : g_store) slot.reset();
}
