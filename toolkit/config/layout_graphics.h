// What the layout needs of the graphics layers above it: pictures loaded as
// bitmaps of the screen's format, a colour as a screen pixel and the screen's
// size. The window layer installs the table at start-up; tests install fakes.
#pragma once
#include <cstdint>

#include "lumgui/bitmap.h"

struct LayoutGraphicsOps {
  // Loads the picture file into the zeroed bitmap; 0 on success. A failed
  // load leaves the bitmap empty and owning nothing.
  int (*load_picture)(Bitmap* bitmap, const char* path);
  // Frees what load_picture gave the bitmap.
  void (*unload_picture)(Bitmap* bitmap);
  uint32_t (*screen_pixel)(uint8_t r, uint8_t g, uint8_t b);
  void (*screen_size)(int* width, int* height);
};

// Installs ops (null, or a null member: the default) and returns the table
// in use before. Without a table pictures stay empty, every pixel is 0 and
// the screen is the design size, 1024 x 768. Start-up only, like the loader.
LayoutGraphicsOps SetLayoutGraphicsOps(const LayoutGraphicsOps* ops);

namespace layout {

// Through the installed table. The picture is empty after a failed load.
void load_picture(Bitmap* bitmap, const char* path);
void unload_picture(Bitmap* bitmap);
uint32_t screen_pixel(uint8_t r, uint8_t g, uint8_t b);
void screen_size(int* width, int* height);

}  // namespace layout
