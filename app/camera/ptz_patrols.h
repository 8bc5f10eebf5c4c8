// The cameras' patrols: up to 18 buffers of 32 patrols of 256 key points
// each, and the cameras' "auto" bits. Nothing in this system creates a
// buffer; every operation on a camera without one does nothing. GUI thread.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

constexpr int PTZ_PATROLS = 32;
constexpr int PTZ_KEYPOINTS = 256;
constexpr int PTZ_STORE_SLOTS = 18;

struct ptz_keypoint {
  uint16_t number;
  uint8_t preset;
  uint8_t speed;
  uint8_t duration;
  uint8_t used;
};

using ptz_patrol_buffer = std::array<ptz_keypoint, PTZ_PATROLS * PTZ_KEYPOINTS>;

// Camera n's buffer in slot n - 1; null for none.
extern std::array<std::unique_ptr<ptz_patrol_buffer>, PTZ_STORE_SLOTS> ptz_patrol_store;
// Bit n - 1: camera n's "auto" state.
extern uint32_t ptz_auto_bits;

// The camera's buffer when the camera is 1..17 and has one, else null.
ptz_patrol_buffer* ptz_camera_buffer(int camera);
// Key point k (1-based) of patrol p (1-based) of the camera; null when the
// camera has no buffer or p, k lie outside 1..32, 1..256.
ptz_keypoint* ptz_keypoint_at(int camera, int patrol, int k);
// The used key points of the patrol (they form one run from the first).
int ptz_used_keypoints(int camera, int patrol);
// Clears key point k and closes the gap behind it.
void ptz_delete_keypoint(int camera, int patrol, int k);
// Swaps key points k and other when both are used; false otherwise.
bool ptz_swap_keypoints(int camera, int patrol, int k, int other);
void ptz_clear_patrol(int camera, int patrol);
// 0: patrol 1 of every buffer and all auto bits; 1..17: the camera's whole
// buffer, then its auto bit (kept without a buffer); other values nothing.
void reset_ptz_camera_data(int camera);
// Empties the store (the live view does so as it starts and ends).
void clear_ptz_patrol_store();
