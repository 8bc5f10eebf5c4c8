// Pictures of any content loaded as bitmaps of a 32-bit screen, whole and
// scaled: the first byte picks the file type, the next two the scaled width
// and height (0 leaves the scaled load out), the rest is the file. A load
// answers a bitmap whose pixels are all there, or a code, and never reads
// or writes outside what it was given.
#include <cstdint>
#include <cstdlib>

#include "lumgui.h"

namespace {

constexpr const char* kExtensions[] = {"bmp", "gif", "jpg", "png"};

volatile uint32_t g_sink;

// A screen surface in memory and the device contexts over it, made once.
struct Screen {
  Screen() {
    ScreenSurface = CreateSurface(0, 64, 48, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    if (!ScreenSurface) std::abort();
    InitDCSystem();
  }
};

// Reads the first and the last byte of the pixels the record describes, so
// that a block shorter than its record is seen.
void ReadEnds(const Bitmap& bitmap) {
  if (bitmap.pitch < bitmap.width * 4 || !bitmap.width || !bitmap.height) std::abort();
  const uint8_t* last = bitmap.pixels + size_t(bitmap.height - 1) * bitmap.pitch + bitmap.width * 4 - 1;
  g_sink = g_sink + bitmap.pixels[0] + *last;
}

void Check(int result, Bitmap& bitmap) {
  if (result == PICERR_OK) ReadEnds(bitmap);
  UnloadBitmap(&bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Screen screen;
  if (size < 3) return 0;
  const char* extension = kExtensions[data[0] % 4];
  const int width = data[1] % 65, height = data[2] % 65;
  data += 3, size -= 3;
  Bitmap whole{};
  Check(LoadBitmapFromMem(0, &whole, data, size, extension), whole);
  if (width && height) {
    Bitmap scaled{};
    const int result = ZoomBitmapFromMem(0, &scaled, data, size, extension, width, height, TRUE, nullptr, nullptr);
    if (result == PICERR_OK && (scaled.width != uint32_t(width) || scaled.height != uint32_t(height))) std::abort();
    Check(result, scaled);
  }
  return 0;
}
