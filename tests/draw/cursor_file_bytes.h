// Cursor files assembled in memory for the cursor tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct CursorFileSpec {
  int type = 2;
  int width = 32, height = 32;
  int hot_x = 0, hot_y = 0;
  int planes = 1;
  int bits = 1;
  int64_t image_size = -1;  // -1: exactly the XOR image and the AND mask
  // Rows bottom row first; empty gives all zero.
  std::vector<uint8_t> xor_bits{}, and_bits{};
};

std::string CursorFileBytes(const CursorFileSpec& spec);
// A read-only stream over the bytes (closed by ReadCursorFile).
FILE* OpenBytes(const std::string& bytes);
