// A made-up picture file type for the picture tests: any depth, palette,
// colour order, transparency and flags, rows handed over top-down, and a
// load step that can fail after a given number of rows.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lumgui.h"

namespace fakepic {

struct Picture {
  int depth = 8;
  int width = 0, height = 0;
  uint32_t flags = PICFLAG_FLOW_DOWN;
  uint32_t transparent = 0;
  uint8_t alpha = 0;
  std::vector<ColorEntry> palette;
  std::vector<uint8_t> rows;  // top row first, each of the pitch GetBitmapPitch gives
  int fail_after_rows = -1;   // the load step fails after delivering this many rows
};

// The pitch of the picture's rows.
int PitchOf(const Picture& picture);
// Sets height and rows from rows given top-down, each padded to the pitch.
void SetRows(Picture& picture, const std::vector<std::vector<uint8_t>>& rows);
// The bytes of the picture as the "fpx" type reads them.
std::string Encode(const Picture& picture);
// Registers the type under the extension (and, for save, one that records
// what it was given).
void Register(const char* extension = "fpx");

// What the type saw.
struct Seen {
  int inits = 0;
  int live_states = 0;
  MyBitmap saved{};
  std::vector<uint8_t> saved_rows;
  std::vector<ColorEntry> saved_palette;
};
Seen& seen();

}  // namespace fakepic
