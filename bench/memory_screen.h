// A 32-bit screen in memory whose updates go nowhere, so that a benchmark
// times only the toolkit's own work; the device contexts are set up on it.
#pragma once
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
