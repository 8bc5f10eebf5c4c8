// Icon files of any content: the reader answers a whole icon or null and
// never reads outside what it was given. The first byte picks the image
// index, so that clamping and every directory entry are reached; the rest is
// the file, read from memory and, once in a while, from a file on disk.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_scratch.h"
#include "lumgui.h"
#include "lumgui/icon.h"

namespace {

// The icons are made in the screen DC's format.
void EnsureScreen() {
  if (ScreenSurface) return;
  ScreenSurface = CreateSurface(0, 64, 64, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  if (!ScreenSurface || !InitDCSystem()) std::abort();
}

void CheckWhole(Icon* icon) {
  if (icon) {
    bool sizes = icon->width >= 0 && icon->height >= 0 && icon->width % 16 == 0 && icon->height % 16 == 0;
    if (!sizes || !icon->and_image || !icon->xor_image) std::abort();
    // Touch every byte of both images: a short image is an ASan report.
    volatile uint8_t sum = 0;
    for (int32_t i = 0; i < icon->pitch * icon->height; ++i)
      sum = uint8_t(sum + icon->and_image[i] + icon->xor_image[i]);
  }
  DestroyIcon(icon);
}

void LoadFromFile(const uint8_t* data, size_t size, int index) {
  static const fuzz_scratch::File file("icon");
  CheckWhole(LoadIconFromFile(0, file.Write(data, size), index));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureScreen();
  if (size == 0) return 0;
  const int index = int(int8_t(data[0]));
  CheckWhole(LoadIconFromMem(0, data + 1, size - 1, index));
  if (data[0] == 0x7F) LoadFromFile(data + 1, size - 1, 0);
  return 0;
}
