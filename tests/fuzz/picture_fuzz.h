// What every picture fuzz target checks: loading a file of any content,
// whole or row by row, answers a picture or a code, never reads or writes
// outside what it was given, and hands over each row at most once.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lumgui.h"

namespace picture_fuzz {

struct SeenRows {
  std::vector<bool> seen;
};

inline void CheckRow(void* data, MyBitmap* picture, int row) {
  auto* rows = static_cast<SeenRows*>(data);
  if (row < 0 || row >= picture->height || rows->seen[size_t(row)]) std::abort();
  rows->seen[size_t(row)] = true;
}

inline void LoadWhole(const uint8_t* data, size_t size, const char* extension) {
  MyBitmap picture{};
  ColorEntry palette[256];
  LoadMyBitmapFromMem(&picture, palette, data, size, extension);
  UnloadMyBitmap(&picture);
}

inline void LoadRowByRow(const uint8_t* data, size_t size, const char* extension) {
  RWStream stream{};
  GUI_InitMemRW(&stream, const_cast<uint8_t*>(data), size);
  MyBitmap picture{};
  ColorEntry palette[256];
  ScanLineContext* context = InitMyBitmapSL(&stream, extension, &picture, palette);
  if (!context) return;
  SeenRows rows{std::vector<bool>(size_t(picture.height))};
  LoadMyBitmapSL(&stream, context, &picture, CheckRow, &rows);
  CleanupMyBitmapSL(&picture, context);
}

}  // namespace picture_fuzz
