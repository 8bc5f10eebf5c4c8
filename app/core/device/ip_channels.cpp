/*
 * Searches one IP channel that is never in use, so every start gives 1; a start past 1 wraps round
 * to it.
 */
#include "core/device/ip_channels.h"

namespace {

constexpr int kIpChannels = 1;

}  // namespace

uint64_t ip_channels_in_use() { return 0; }

int find_free_ip_channel(int start) {
  const uint64_t used = ip_channels_in_use();
  auto is_free = [&](int i) { return !(used >> (i - 1) & 1); };
  for (int i = start < 1 ? 1 : start; i <= kIpChannels; ++i)
    if (is_free(i)) return i;
  for (int i = 1; i <= kIpChannels; ++i)
    if (is_free(i)) return i;
  return -1;
}
