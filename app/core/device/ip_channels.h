// The device's IP channels: which are in use and which is free for a camera
// to be added, asked by the camera pages, the live view's menu and the
// wizard. GUI thread.
#pragma once
#include <cstdint>

// Bit n - 1 for IP channel n in use; the simulated device uses none.
uint64_t ip_channels_in_use();
// The first free IP channel (1-based) at or after start, else the first
// free one; -1 when every IP channel is in use.
int find_free_ip_channel(int start);
