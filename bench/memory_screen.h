// A 32-bit screen in memory whose updates go nowhere, so that a benchmark
// times only the toolkit's own work; the device contexts are set up on it.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "lumgui.h"

struct MemoryScreen {
  DisplayDevice device{};
  Surface* surface = nullptr;

  MemoryScreen(int width, int height) {
    surface = CreateSurface(0, width, height, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    device.update_rects = [](DisplayDevice*, int, const SurfaceRect*) {};
    device.screen = surface;
    device.pixel_format = surface->format;
    surface->device = &device;
    ScreenSurface = surface;
    InitDCSystem();
  }
};

// The host's off-screen frame buffer when it can be opened, else a memory
// screen; the device contexts are set up on it.
inline void StartOffscreenOrMemoryScreen() {
  setenv("LUMGUI_HOST", "offscreen", 0);
  if (InitGraphics() == 0) {
    InitDCSystem();
    return;
  }
  std::fputs("off-screen back end unavailable: drawing into a memory screen\n", stderr);
  static MemoryScreen memory(1024, 768);
}
