// Rendering TrueType glyphs into the one shared render buffer, one bit per
// pixel or in five grey levels.
#include <algorithm>
#include <cstring>
#include <new>

#include "gfx/font/truetype_font.h"

#include FT_OUTLINE_H

namespace {

std::vector<uint8_t> g_render_buffer;

// Grows in steps of 32 bytes, never shrinks; null without memory.
uint8_t* render_buffer(size_t bytes) {
  const size_t wanted = (std::max<size_t>(bytes, 1) + 31) & ~size_t(31);
  try {
    if (g_render_buffer.size() < wanted) g_render_buffer.resize(wanted);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::memset(g_render_buffer.data(), 0, bytes);
  return g_render_buffer.data();
}

// The engine renders 256 levels of coverage; glyphs are drawn in five.
uint8_t grey_level(uint8_t coverage) {
  static constexpr uint8_t kLevels[] = {0, 32, 64, 128, 255};
  return kLevels[(coverage * 4 + 127) / 255];
}

void quantize_rows(uint8_t* rows, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y)
    for (uint8_t* p = rows + y * pitch; p < rows + y * pitch + width; ++p) *p = grey_level(*p);
}

}  // namespace

const uint8_t* RenderTrueTypeGlyph(TrueTypeInstance* instance, bool grey, int* pitch) {
  if (!instance->glyph_loaded || !TrueTypeLibrary()) return nullptr;
  const int width = instance->box_width;
  const int height = instance->box_height;
  *pitch = grey ? (width + 3) & ~3 : (width + 7) / 8;
  uint8_t* bits = render_buffer(size_t(*pitch) * size_t(height));
  if (!bits || width == 0 || height == 0) return bits;

  // The kept outline is already turned by the instance's rotation.
  FT_Outline outline = instance->outline.view();
  FT_Outline_Translate(&outline, -instance->box_x, -instance->box_y);
  FT_Bitmap target{};
  target.rows = unsigned(height);
  target.width = unsigned(width);
  target.pitch = *pitch;
  target.buffer = bits;
  target.num_grays = 256;
  target.pixel_mode = grey ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
  const FT_Error error = FT_Outline_Get_Bitmap(TrueTypeLibrary(), &outline, &target);
  // The kept outline stays as loaded, so the glyph can be rendered again.
  FT_Outline_Translate(&outline, instance->box_x, instance->box_y);
  if (error) return nullptr;
  if (grey) quantize_rows(bits, width, height, *pitch);
  return bits;
}

void FreeTrueTypeRenderBuffer() { std::vector<uint8_t>().swap(g_render_buffer); }
