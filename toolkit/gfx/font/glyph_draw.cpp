// Drawing one character: its glyph expanded into the shared glyph buffer in
// the DC's pixel format (emboldened, slanted, grey, mirrored), copied into
// the glyph box over the clip rectangles; and the underline and strike-out.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <vector>

#include "gfx/font/text_internal.h"
#include "gfx/gal/surface_buffer.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/bitmap.h"
#include "lumgui/gal.h"
#include "lumgui/region.h"

namespace {

// Shared by all text drawing under TextOutLock; only grows.
std::vector<uint8_t> GlyphPixels;
Bitmap GlyphBuffer{};

struct GlyphShape {
  const uint8_t* bits;
  int pitch;
  int width, height;  // drawn size before the bold column and slant
  int scale;
  int bold, slant;
  bool grey;
};

void StorePixel(uint8_t* at, uint32_t pixel, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(pixel >> (8 * i));
}

uint32_t LoadPixel(const uint8_t* at, int bytes) {
  uint32_t pixel = 0;
  for (int i = 0; i < bytes; ++i) pixel |= uint32_t(at[i]) << (8 * i);
  return pixel;
}

// Sizes the buffer for a glyph of width x height pixels; false when it cannot grow.
bool PrepareGlyphBuffer(const DeviceContext* dc, int width, int height) {
  const PixelFormat* format = dc->surface->format;
  const int bytes = format->bytes_per_pixel;
  const uint32_t pitch = (uint32_t(width + 2) * uint32_t(bytes) + 3u) & ~3u;
  const size_t need = size_t(height + 3) * pitch;
  if (GlyphPixels.size() < need) {
    try {
      GlyphPixels.resize((need + 31) & ~size_t(31));
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  GlyphBuffer = Bitmap{};
  GlyphBuffer.bits_per_pixel = format->bits_per_pixel;
  GlyphBuffer.bytes_per_pixel = uint8_t(bytes);
  GlyphBuffer.width = uint32_t(width);
  GlyphBuffer.height = uint32_t(height);
  GlyphBuffer.pitch = pitch;
  GlyphBuffer.pixels = GlyphPixels.data();
  return true;
}

// Rows shift right towards the top; the top row by the whole slant.
int RowShift(const GlyphShape& g, int row) { return g.slant ? std::min((g.height - row) / 2, g.slant) : 0; }

// Pixels are stored little-endian in 1 to 4 bytes.
template <int Bytes>
void Store(uint8_t* at, uint32_t pixel) {
  std::memcpy(at, &pixel, Bytes);
}

template <int Bytes>
void FillGlyphRow(uint8_t* row, uint32_t pixel, uint32_t count) {
  for (uint32_t x = 0; x < count; ++x) Store<Bytes>(row + x * Bytes, pixel);
}

template <int Bytes>
void ExpandMono(const GlyphShape& g, uint32_t ground, uint32_t text) {
  for (int y = 0; y < g.height; ++y) {
    uint8_t* row = GlyphBuffer.pixels + size_t(y) * GlyphBuffer.pitch;
    FillGlyphRow<Bytes>(row, ground, GlyphBuffer.width);
    uint8_t* shifted = row + RowShift(g, y) * Bytes;
    const uint8_t* source = g.bits + (y / g.scale) * g.pitch;
    for (int x = 0; x < g.width;) {
      const int sx = x / g.scale;
      const uint8_t byte = source[sx / 8];
      if (byte == 0 && sx % 8 == 0) {  // eight unset pixels at once
        x += 8 * g.scale;
        continue;
      }
      if (byte & (0x80 >> (sx % 8))) {
        Store<Bytes>(shifted + x * Bytes, text);
        if (g.bold) Store<Bytes>(shifted + (x + 1) * Bytes, text);
      }
      ++x;
    }
  }
}

void ExpandMonoGlyph(const GlyphShape& g, uint32_t ground, uint32_t text) {
  switch (GlyphBuffer.bytes_per_pixel) {
    case 1: ExpandMono<1>(g, ground, text); break;
    case 2: ExpandMono<2>(g, ground, text); break;
    case 3: ExpandMono<3>(g, ground, text); break;
    default: ExpandMono<4>(g, ground, text); break;
  }
}

void ExpandGreyGlyph(const GlyphShape& g, const uint32_t* table) {
  const int bytes = GlyphBuffer.bytes_per_pixel;
  for (int y = 0; y < g.height; ++y) {
    uint8_t* row = GlyphBuffer.pixels + size_t(y) * GlyphBuffer.pitch;
    for (uint32_t x = 0; x < GlyphBuffer.width; ++x) StorePixel(row + x * bytes, table[0], bytes);
    uint8_t* shifted = row + RowShift(g, y) * bytes;
    const uint8_t* source = g.bits + (y / g.scale) * g.pitch;
    for (int x = 0; x < g.width; ++x) {
      const uint8_t v = source[x / g.scale];
      StorePixel(shifted + x * bytes, table[v == 255 ? 16 : v / 16], bytes);
    }
    if (g.bold && g.width > 0)
      StorePixel(shifted + g.width * bytes, LoadPixel(shifted + (g.width - 1) * bytes, bytes), bytes);
  }
}

void MirrorGlyphRows() {
  const int bytes = GlyphBuffer.bytes_per_pixel, width = int(GlyphBuffer.width);
  for (uint32_t y = 0; y < GlyphBuffer.height; ++y) {
    uint8_t* row = GlyphBuffer.pixels + size_t(y) * GlyphBuffer.pitch;
    for (int l = 0, r = width - 1; l < r; ++l, --r)
      std::swap_ranges(row + l * bytes, row + (l + 1) * bytes, row + r * bytes);
  }
}

void FlipGlyphRows() {
  for (uint32_t top = 0, bottom = GlyphBuffer.height - 1; top < bottom && bottom < GlyphBuffer.height; ++top, --bottom)
    std::swap_ranges(GlyphBuffer.pixels + size_t(top) * GlyphBuffer.pitch,
                     GlyphBuffer.pixels + size_t(top + 1) * GlyphBuffer.pitch,
                     GlyphBuffer.pixels + size_t(bottom) * GlyphBuffer.pitch);
}

// The one-bit glyph as one byte per pixel (0 or 1), emboldened and slanted,
// with a margin of `margin` unset pixels on every side.
std::vector<uint8_t> GlyphMask;

bool ExpandToMask(const GlyphShape& g, int margin, int* mask_width, int* mask_height) {
  const int width = g.width + g.slant + g.bold + 2 * margin, height = g.height + 2 * margin;
  try {
    GlyphMask.assign(size_t(width) * size_t(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int y = 0; y < g.height; ++y) {
    uint8_t* row = GlyphMask.data() + size_t(y + margin) * width + margin + RowShift(g, y);
    const uint8_t* source = g.bits + (y / g.scale) * g.pitch;
    for (int x = 0; x < g.width; ++x) {
      const int sx = x / g.scale;
      if (!(source[sx / 8] & (0x80 >> (sx % 8)))) continue;
      row[x] = 1;
      if (g.bold) row[x + 1] = 1;
    }
  }
  *mask_width = width;
  *mask_height = height;
  return true;
}

// Counts set neighbours; pixels outside the mask count as unset.
int MaskAt(int x, int y, int width, int height) {
  return x >= 0 && y >= 0 && x < width && y < height ? GlyphMask[size_t(y) * width + x] : 0;
}

template <typename PixelOf>
void FilterMask(int width, int height, PixelOf pixel_of) {
  const int bytes = GlyphBuffer.bytes_per_pixel;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = GlyphBuffer.pixels + size_t(y) * GlyphBuffer.pitch;
    for (int x = 0; x < width; ++x) {
      const int sides = MaskAt(x - 1, y, width, height) + MaskAt(x + 1, y, width, height) +
                        MaskAt(x, y - 1, width, height) + MaskAt(x, y + 1, width, height);
      const int corners = MaskAt(x - 1, y - 1, width, height) + MaskAt(x + 1, y - 1, width, height) +
                          MaskAt(x - 1, y + 1, width, height) + MaskAt(x + 1, y + 1, width, height);
      StorePixel(row + x * bytes, pixel_of(MaskAt(x, y, width, height) != 0, sides, corners), bytes);
    }
  }
}

// Soft edges: each pixel an alpha step of the text colour.
bool SmoothGlyph(DeviceContext* dc, const GlyphShape& g) {
  int width = 0, height = 0;
  if (!ExpandToMask(g, 0, &width, &height) || !PrepareGlyphBuffer(dc, width, height)) return false;
  FilterMask(width, height, [&](bool set, int sides, int corners) {
    return dc->back_alpha[set ? 16 : std::min(3 * sides + corners, 16)];
  });
  GlyphBuffer.type = BMF_PIXEL_ALPHA;
  GlyphBuffer.alpha_format = dc->alpha_format;
  return true;
}

// A one-pixel ring of the background colour around the glyph; the rest of
// the grown box is the contrast pixel, the copy's colour key.
bool OutlineGlyph(DeviceContext* dc, const GlyphShape& g) {
  int width = 0, height = 0;
  if (!ExpandToMask(g, 1, &width, &height) || !PrepareGlyphBuffer(dc, width, height)) return false;
  FilterMask(width, height, [&](bool set, int sides, int) { return dc->back_alpha[set ? 2 : sides ? 1 : 0]; });
  GlyphBuffer.type = BMF_COLOR_KEY;
  GlyphBuffer.color_key = dc->back_alpha[0];
  return true;
}

bool Smoothed(const DeviceContext* dc, const LogFont* font) {
  return (font->style & FONTSTYLE_WEIGHT_GREY) && dc->alpha_format;
}

bool Outlined(const DeviceContext* dc, const LogFont* font) {
  return (font->style & FONTSTYLE_WEIGHT_OUTLINE) &&
         dc->attributes[DCA_BACKGROUND_COLOR] != dc->attributes[DCA_TEXT_COLOR];
}

// A one-bit glyph's unset pixels are keyed out when the background does not
// show through them; the key differs from the text colour.
struct MonoKey {
  bool keyed;
  uint32_t pixel;
};

MonoKey MonoKeyOf(const DeviceContext* dc, const GlyphShape& g) {
  const uint32_t ground = uint32_t(dc->attributes[DCA_BACKGROUND_COLOR]);
  const uint32_t text = uint32_t(dc->attributes[DCA_TEXT_COLOR]);
  const bool transparent = dc->attributes[DCA_BACKGROUND_MODE] == BM_TRANSPARENT;
  return {transparent || g.slant || ground == SysPixelIndex[SYSCOLOR_TRANSPARENT],
          ground == text ? ground ^ 1 : ground};
}

// Fills the glyph buffer and its copy mode; false when the buffer cannot grow.
bool FillGlyphBuffer(DeviceContext* dc, const LogFont* font, const GlyphShape& g) {
  if (!g.grey && Smoothed(dc, font)) return SmoothGlyph(dc, g);
  if (!g.grey && Outlined(dc, font)) return OutlineGlyph(dc, g);
  if (!PrepareGlyphBuffer(dc, g.width + g.slant + g.bold, g.height)) return false;
  const uint32_t ground = uint32_t(dc->attributes[DCA_BACKGROUND_COLOR]);
  const uint32_t text = uint32_t(dc->attributes[DCA_TEXT_COLOR]);
  const bool transparent = dc->attributes[DCA_BACKGROUND_MODE] == BM_TRANSPARENT;
  if (g.grey) {
    ExpandGreyGlyph(g, dc->text_alpha);
    if (transparent && dc->alpha_format && dc->raster_operation == RASTER_COPY) {
      GlyphBuffer.type = BMF_PIXEL_ALPHA;
      GlyphBuffer.alpha_format = dc->alpha_format;
    } else if (transparent) {
      GlyphBuffer.type = BMF_COLOR_KEY;
      GlyphBuffer.color_key = dc->text_alpha[0];
    }
    return true;
  }
  const MonoKey key = MonoKeyOf(dc, g);
  ExpandMonoGlyph(g, key.keyed ? key.pixel : ground, text);
  if (key.keyed) {
    GlyphBuffer.type = BMF_COLOR_KEY;
    GlyphBuffer.color_key = key.pixel;
  }
  return true;
}

// ---- One-bit glyphs drawn straight from their rows -------------------------------
// The common case, a plain glyph copied: its set bits become text pixels in
// the surface and nothing else is touched. An opaque background was filled
// over the whole cell before, which is what the unset pixels of the expanded
// glyph would have put there.

bool DrawsDirect(const DeviceContext* dc, const LogFont* font, const GlyphShape& g) {
  return !g.grey && g.scale == 1 && dc->raster_operation == RASTER_COPY && !Smoothed(dc, font) && !Outlined(dc, font) &&
         !(font->style & (FONTSTYLE_FLIP_HORZ | FONTSTYLE_FLIP_VERT));
}

// Row by row, set bit by set bit; columns outside [left, right) of the row's
// pixels are checked only when the part cuts the glyph.
template <int Bytes, bool Cut>
void DrawBitRows(uint8_t* pixels, int pitch, const GlyphShape& g, const Rect& glyph, const Rect& part, uint32_t text) {
  // Locals: the pixel stores go through byte pointers, which could alias the
  // shape and would make the compiler read it again after every store.
  const GlyphShape shape = g;
  const int row_bytes = (shape.width + 7) / 8;
  const uint8_t last_byte_bits = uint8_t(0xFF00 >> (shape.width - 8 * (row_bytes - 1)));
  const int top = glyph.top, glyph_left = glyph.left, left_edge = part.left, right_edge = part.right;
  for (int y = part.top; y < part.bottom; ++y) {
    const int row = y - top, shift = RowShift(shape, row);
    const uint8_t* bits = shape.bits + size_t(row) * shape.pitch;
    uint8_t* origin = pixels + ptrdiff_t(y) * pitch + ptrdiff_t(glyph_left + shift) * Bytes;
    const int left = left_edge - glyph_left - shift, right = right_edge - glyph_left - shift;
    for (int b = 0; b < row_bytes; ++b) {
      // Lowest set bit first: clearing it is short work, so the next bit
      // does not wait on finding this one's column.
      for (unsigned byte = bits[b] & (b == row_bytes - 1 ? last_byte_bits : 0xFF); byte; byte &= byte - 1) {
        const int x = 8 * b + 7 - std::countr_zero(byte);
        if (!Cut || (x >= left && x < right)) Store<Bytes>(origin + ptrdiff_t(x) * Bytes, text);
        if (shape.bold && (!Cut || (x + 1 >= left && x + 1 < right)))
          Store<Bytes>(origin + ptrdiff_t(x + 1) * Bytes, text);
      }
    }
  }
}

template <int Bytes>
void DrawBitsInto(uint8_t* pixels, int pitch, const GlyphShape& g, const Rect& glyph, const Rect& part, uint32_t text) {
  if (part.left == glyph.left && part.right == glyph.right)
    DrawBitRows<Bytes, false>(pixels, pitch, g, glyph, part, text);
  else
    DrawBitRows<Bytes, true>(pixels, pitch, g, glyph, part, text);
}

// Cuts r to other; false when nothing is left.
bool Meet(Rect* r, const Rect& other) {
  r->left = std::max(r->left, other.left);
  r->top = std::max(r->top, other.top);
  r->right = std::min(r->right, other.right);
  r->bottom = std::min(r->bottom, other.bottom);
  return r->left < r->right && r->top < r->bottom;
}

// False when the glyph needs the glyph buffer.
bool DrawGlyphDirect(DeviceContext* dc, const LogFont* font, const GlyphShape& g, const Rect& glyph) {
  if (!DrawsDirect(dc, font, g)) return false;
  const SurfaceBuffer buffer = ChooseSurfaceBuffer(dc->surface, dc->output);
  YuvPlanes planes;
  const int bytes = dc->surface->format->bytes_per_pixel;
  if (!buffer.pixels || LayoutOfBuffer(buffer, &planes) != BufferLayout::kPixels || bytes < 1 || bytes > 4)
    return false;
  const MonoKey key = MonoKeyOf(dc, g);
  dc->color_key = key.keyed ? key.pixel : 0;
  const uint32_t text = uint32_t(dc->attributes[DCA_TEXT_COLOR]);
  // The glyph's pixels that the operation may touch and the buffer holds.
  Rect reach = glyph;
  if (!Meet(&reach, dc->operation_rect) || !Meet(&reach, {0, 0, buffer.width, buffer.height})) return true;
  for (const ClipRect* c = dc->effective_clip.head; c; c = c->next) {
    Rect part = reach;
    if (!Meet(&part, c->rect)) continue;
    switch (bytes) {
      case 1: DrawBitsInto<1>(buffer.pixels, buffer.pitch, g, glyph, part, text); break;
      case 2: DrawBitsInto<2>(buffer.pixels, buffer.pitch, g, glyph, part, text); break;
      case 3: DrawBitsInto<3>(buffer.pixels, buffer.pitch, g, glyph, part, text); break;
      default: DrawBitsInto<4>(buffer.pixels, buffer.pitch, g, glyph, part, text); break;
    }
  }
  return true;
}

Rect BoxRect(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

}  // namespace

bool DrawTextChar(HeldScreenDraw& hold, int* pen_x, DevFont* dev, DeviceContext* dc, LogFont* font, int* baseline,
                  int font_height, int ascent, const uint8_t* character, int length) {
  const DevFontOps* ops = dev->operations;
  int x = *pen_x, y = *baseline - GlyphLift();
  int width = 0, height = 0;
  if (ops->CharBox) {
    ops->CharBox(font, dev, character, length, &x, &y, &width, &height);
  } else {
    width = ops->CharWidth(font, dev, character, length);
    y -= ascent;
    height = font_height;
  }
  GlyphShape g{};
  g.width = width;
  g.height = height;
  g.bold = (font->style & FONTSTYLE_WEIGHT_BOLD) && !(dev->style & FONTSTYLE_WEIGHT_BOLD) ? 1 : 0;
  g.slant = (font->style & FONTSTYLE_SLANT_ITALIC) && !(dev->style & FONTSTYLE_SLANT_ITALIC) ? (height - 1) / 2 : 0;
  uint16_t scale = 1;
  if ((font->style & FONTSTYLE_WEIGHT_GREY) && ops->CharPixmap) {
    g.bits = ops->CharPixmap(font, dev, character, length, &g.pitch, &scale);
    g.grey = true;
  } else {
    g.bits = ops->CharBitmap(font, dev, character, length, &scale);
  }
  if (!g.bits) return false;
  g.scale = std::max<int>(scale, 1);
  if (!g.grey) g.pitch = (width / g.scale + 7) / 8;

  Rect glyph = BoxRect(x, y, width + g.slant + g.bold, height);
  if (!g.grey && !Smoothed(dc, font) && Outlined(dc, font)) glyph = {x - 1, y - 1, glyph.right + 1, glyph.bottom + 1};
  Rect cell = glyph;
  const int old_pen = *pen_x, old_baseline = *baseline;
  if (ops->CharAdvance) {
    ops->CharAdvance(font, dev, pen_x, baseline);
    *pen_x += g.bold;
    const bool transparent = dc->attributes[DCA_BACKGROUND_MODE] == BM_TRANSPARENT;
    if (!transparent && *baseline == old_baseline) {
      const Rect advance{old_pen, old_baseline - ascent, *pen_x, old_baseline - ascent + font_height};
      GetBoundRect(&cell, &glyph, &advance);
    }
  } else {
    *pen_x += width + g.bold;
  }

  const Rect saved = dc->operation_rect;
  Rect clipped;
  if (!OverlapRects(cell, saved, &clipped)) return true;
  dc->operation_rect = clipped;
  if (hold.Part()) {
    if (dc->attributes[DCA_BACKGROUND_MODE] != BM_TRANSPARENT) {
      dc->current_pixel = uint32_t(dc->attributes[DCA_BACKGROUND_COLOR]);
      FillBoxInClipRects(dc, {cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top});
    }
    if (!DrawGlyphDirect(dc, font, g, glyph) && FillGlyphBuffer(dc, font, g)) {
      if (font->style & FONTSTYLE_FLIP_HORZ) MirrorGlyphRows();
      int top = glyph.top;
      if (font->style & FONTSTYLE_FLIP_VERT) {
        FlipGlyphRows();
        top += 2 * old_baseline - 2 * y - height / 2 - (glyph.bottom - glyph.top);
      }
      const SurfaceRect box{glyph.left, top, glyph.right - glyph.left, glyph.bottom - glyph.top};
      dc->color_key = GlyphBuffer.color_key;
      if (GlyphBuffer.type & BMF_COLOR_KEY)
        PutKeyedBoxInClipRects(dc, box, &GlyphBuffer);
      else
        PutBoxInClipRects(dc, box, &GlyphBuffer);
    }
  }
  dc->operation_rect = saved;
  return true;
}

namespace {

void DrawDecorationLine(DeviceContext* dc, const Rect& bounds, int x0, int x1, int y) {
  const Rect line{std::min(x0, x1), y, std::max(x0, x1), y + 1};
  Rect part;
  if (!IntersectRect(&part, &line, &bounds)) return;
  const Rect saved = dc->operation_rect;
  Rect clipped;
  if (IntersectRect(&clipped, &part, &saved)) {
    dc->operation_rect = clipped;
    dc->current_pixel = uint32_t(dc->attributes[DCA_TEXT_COLOR]);
    if (BeginScreenDraw(dc) == 0) {
      FillBoxInClipRects(dc, {line.left, line.top, line.right - line.left, 1});
      EndScreenDraw(dc);
    }
  }
  dc->operation_rect = saved;
}

}  // namespace

void DrawTextDecorations(DeviceContext* dc, LogFont* font, int start_x, int baseline, int end_x, int end_baseline) {
  if (start_x == end_x && baseline == end_baseline) return;
  if (!(font->style & (FONTSTYLE_UNDERLINE_MASK | FONTSTYLE_STRUCKOUT_MASK))) return;
  const Rect bounds{std::min(start_x, end_x) - 1, baseline - font->size, std::max(start_x, end_x) + 1, baseline + 2};
  const int descent = LargerDescent(font);
  const bool flipped = font->style & FONTSTYLE_FLIP_VERT;
  if (font->style & FONTSTYLE_UNDERLINE_MASK)
    DrawDecorationLine(dc, bounds, start_x, end_x, baseline + (flipped ? 2 * descent - font->size + 1 : 0));
  if (font->style & FONTSTYLE_STRUCKOUT_MASK)
    DrawDecorationLine(dc, bounds, start_x, end_x, baseline + descent - font->size / 2 + (flipped ? 1 : 0));
}
