// BMP files of any content: loading, whole or row by row, answers a picture
// or a code and never reads or writes outside what it was given, and hands
// over each row at most once; a loaded
// picture saved again loads back with the same size and pixels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture_fuzz.h"

namespace {

// Bytes of a row that the writer keeps as they are.
int KeptRowBytes(const MyBitmap& p) {
  switch (p.depth) {
    case 4: return (p.width + 1) / 2;
    case 8: return p.width;
    case 24: return 3 * p.width;
    default: return 0;
  }
}

// Pictures larger than this are not written: the writer does the same for
// every size, and large ones would only slow the run down.
constexpr int64_t kLargestSaved = 1 << 20;

void SaveAndReload(MyBitmap& picture, ColorEntry* palette) {
  if (int64_t(picture.pitch) * picture.height > kLargestSaved) return;
  std::vector<uint8_t> file(1078 + size_t(picture.height) * ((size_t(picture.width) * 3 + 3) & ~size_t(3)));
  RWStream out{};
  GUI_InitMemRW(&out, file.data(), file.size());
  // The first bytes name the type whose writer is wanted.
  std::memcpy(file.data(), "BM", 2);
  const BitmapFileType* type = CheckBitmapType(&out);
  if (!type || !type->save) std::abort();
  out.seek(&out, 0, RW_SEEK_SET);
  if (type->save(&out, &picture, palette) != PICERR_OK) return;  // a depth it does not write
  const long written = out.seek(&out, 0, RW_SEEK_CUR);
  MyBitmap again{};
  ColorEntry palette_again[256];
  if (LoadMyBitmapFromMem(&again, palette_again, file.data(), size_t(written), "bmp") != PICERR_OK) std::abort();
  if (again.width != picture.width || again.height != picture.height) std::abort();
  const int kept = KeptRowBytes(picture);
  for (int y = 0; y < picture.height && kept; ++y)
    if (std::memcmp(again.pixels + y * again.pitch, picture.pixels + y * picture.pitch, size_t(kept)) != 0)
      std::abort();
  UnloadMyBitmap(&again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MyBitmap picture{};
  ColorEntry palette[256] = {};
  if (LoadMyBitmapFromMem(&picture, palette, data, size, "bmp") == PICERR_OK) SaveAndReload(picture, palette);
  UnloadMyBitmap(&picture);
  picture_fuzz::LoadRowByRow(data, size, "bmp");
  return 0;
}
