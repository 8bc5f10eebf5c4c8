// PNG files of any content: loading, whole or row by row, answers a picture
// or a code and never reads or writes outside what it was given, and hands
// over each row at most once.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "lumgui.h"

namespace {

struct SeenRows {
  std::vector<bool> seen;
};

void CheckRow(void* data, MyBitmap* picture, int row) {
  auto* rows = static_cast<SeenRows*>(data);
  if (row < 0 || row >= picture->height || rows->seen[size_t(row)]) std::abort();
  rows->seen[size_t(row)] = true;
}

void LoadRowByRow(const uint8_t* data, size_t size) {
  RWStream stream{};
  GUI_InitMemRW(&stream, const_cast<uint8_t*>(data), size);
  MyBitmap picture{};
  ColorEntry palette[256];
  ScanLineContext* context = InitMyBitmapSL(&stream, "png", &picture, palette);
  if (!context) return;
  SeenRows rows{std::vector<bool>(size_t(picture.height))};
  LoadMyBitmapSL(&stream, context, &picture, CheckRow, &rows);
  CleanupMyBitmapSL(&picture, context);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MyBitmap picture{};
  ColorEntry palette[256];
  LoadMyBitmapFromMem(&picture, palette, data, size, "png");
  UnloadMyBitmap(&picture);
  LoadRowByRow(data, size);
  return 0;
}
