/*
 * Keeps each camera's patrol key points in one buffer, with the patrols laid end to end. Cameras,
 * patrols and key points are numbered from 1. Lookups check these numbers and give null for a bad
 * one or a camera without a buffer, so counting then yields 0 and edits do nothing.
 */
#include "camera/ptz_patrols.h"

#include <algorithm>
#include <utility>

std::array<std::unique_ptr<ptz_patrol_buffer>, PTZ_STORE_SLOTS> ptz_patrol_store;
uint32_t ptz_auto_bits = 0;

namespace {

constexpr int kLastCamera = 17;

// Does no range check, so callers check patrol first. Patrol 3 starts at entry 2 * PTZ_KEYPOINTS.
ptz_keypoint* patrol_start(ptz_patrol_buffer& buffer, int patrol) {
  return buffer.data() + static_cast<size_t>(patrol - 1) * PTZ_KEYPOINTS;
}

}  // namespace

ptz_patrol_buffer* ptz_camera_buffer(int camera) {
  if (camera < 1 || camera > kLastCamera) return nullptr;
  return ptz_patrol_store[static_cast<size_t>(camera - 1)].get();
}

ptz_keypoint* ptz_keypoint_at(int camera, int patrol, int k) {
  ptz_patrol_buffer* buffer = ptz_camera_buffer(camera);
  if (!buffer || patrol < 1 || patrol > PTZ_PATROLS || k < 1 || k > PTZ_KEYPOINTS) return nullptr;
  return patrol_start(*buffer, patrol) + (k - 1);
}

int ptz_used_keypoints(int camera, int patrol) {
  int used = 0;
  for (int k = 1; k <= PTZ_KEYPOINTS; ++k)
    if (const ptz_keypoint* point = ptz_keypoint_at(camera, patrol, k); point && point->used) ++used;
  return used;
}

void ptz_delete_keypoint(int camera, int patrol, int k) {
  ptz_keypoint* point = ptz_keypoint_at(camera, patrol, k);
  if (!point) return;
  *point = ptz_keypoint{};
  // Closes the gap by moving later used points down one place: with 1, 2, 3 and 4 used, deleting 2
  // moves 3 to 2 and 4 to 3, leaving 4 empty.
  for (int i = k; i < PTZ_KEYPOINTS; ++i) {
    ptz_keypoint* here = ptz_keypoint_at(camera, patrol, i);
    ptz_keypoint* next = ptz_keypoint_at(camera, patrol, i + 1);
    if (!next->used) continue;
    *here = *next;
    *next = ptz_keypoint{};
  }
}

bool ptz_swap_keypoints(int camera, int patrol, int k, int other) {
  ptz_keypoint* a = ptz_keypoint_at(camera, patrol, k);
  ptz_keypoint* b = ptz_keypoint_at(camera, patrol, other);
  if (!a || !b || !a->used || !b->used) return false;
  std::swap(*a, *b);
  return true;
}

void ptz_clear_patrol(int camera, int patrol) {
  ptz_patrol_buffer* buffer = ptz_camera_buffer(camera);
  if (!buffer || patrol < 1 || patrol > PTZ_PATROLS) return;
  ptz_keypoint* start = patrol_start(*buffer, patrol);
  std::fill(start, start + PTZ_KEYPOINTS, ptz_keypoint{});
}

void reset_ptz_camera_data(int camera) {
  if (camera == 0) {
    for (auto& buffer : ptz_patrol_store)
      if (buffer) std::fill(buffer->begin(), buffer->begin() + PTZ_KEYPOINTS, ptz_keypoint{});
    ptz_auto_bits = 0;
    return;
  }
  ptz_patrol_buffer* buffer = ptz_camera_buffer(camera);
  if (!buffer) return;
  buffer->fill(ptz_keypoint{});
  // Clears this camera's bit alone; camera 3 has bit 0x4.
  ptz_auto_bits &= ~(1u << (camera - 1));
}

// Frees the buffers, so pointers obtained from ptz_keypoint_at must not be used afterwards.
void clear_ptz_patrol_store() {
  for (auto& buffer : ptz_patrol_store) buffer.reset();
}
