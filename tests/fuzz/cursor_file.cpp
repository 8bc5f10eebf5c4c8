// Cursor files of any content: the reader answers a whole cursor or null and
// never reads outside what it was given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "lumgui.h"

namespace {

// The reader builds its images in the screen's format.
void EnsureScreen() {
  if (ScreenSurface) return;
  ScreenSurface = CreateSurface(0, 64, 64, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  if (!ScreenSurface) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureScreen();
  if (size == 0) return 0;
  FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!file) return 0;
  Cursor* cursor = ReadCursorFile(file);
  if (cursor && (cursor->width != 32 || cursor->height != 32 || !cursor->and_mask || !cursor->xor_image))
    std::abort();
  DestroyCursor(cursor);
  return 0;
}
