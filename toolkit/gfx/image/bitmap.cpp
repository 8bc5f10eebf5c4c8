// The bitmap record: making, freeing, pixel access and row flips.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "base/app_services.h"
#include "gfx/image/bitmap_draw.h"
#include "gfx/image/bitmap_pixels.h"

// Makes, edits and frees bitmap records, keeping each record's pixel memory, alpha format and
// ownership flag in step. InitBitmap fills a record over the caller's pixels or over a block it
// allocates, with a second block for planes in the YUV modes; InitBitmapPixelFormat then picks the
// alpha format, and UnloadBitmap releases what the record holds. Functions that touch pixels first
// ask HasPixelRows, because a record may point at this single byte, which has no rows behind it.
uint8_t BitmapPixelPlaceholder;

namespace {

// Masks of the per-pixel alpha formats bitmaps get when their DC's format has
// no alpha of its own.
struct AlphaMasks {
  int bits;
  uint32_t r, g, b, a;
};
constexpr AlphaMasks kAlphaMasks[] = {
    {16, 0xF000, 0x0F00, 0x00F0, 0x000F},
    {24, 0xFC0000, 0x03F000, 0x000FC0, 0x00003F},
    {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
};

// Null for a depth outside the table, such as 15, which makes InitBitmapPixelFormat fail.
const AlphaMasks* AlphaMasksFor(int bits) {
  for (const AlphaMasks& m : kAlphaMasks)
    if (m.bits == bits) return &m;
  return nullptr;
}

// Both 3-byte halves must match: the low word and the third byte.
bool SamePixel(uint32_t a, uint32_t b, int bytes) {
  // Two bytes give 0xFFFF and three give 0xFFFFFF; four are handled apart because shifting a
  // 32-bit value by 32 is undefined.
  const uint32_t mask = bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  return (a & mask) == (b & mask);
}

}  // namespace

bool IsYuvBitmapMode() { return DeviceCapabilities().pixel_mode >= kYuvBitmapMode; }

size_t YuvBlockSize(uint32_t width, uint32_t height) {
  // Odd sizes round down in the chroma planes: 5 x 3 takes 15 + 2 * (2 * 1) = 19 bytes.
  return size_t(width) * height + 2 * (size_t(width >> 1) * (height >> 1));
}

bool HasPixelRows(const Bitmap* bitmap) { return bitmap->pixels && bitmap->pixels != &BitmapPixelPlaceholder; }

// Each FALSE return comes before the first write to the record, so a failed call leaves it
// unchanged. Outside the YUV modes UnloadBitmap frees the pixels whoever supplied them, so a block
// passed in here must come from malloc if the record is to be unloaded.
BOOL InitBitmap(HDC handle, uint32_t width, uint32_t height, uint32_t pitch, uint8_t* pixels, Bitmap* bitmap) {
  const DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !dc->surface || !bitmap || width == 0 || height == 0) return FALSE;
  const PixelFormat* format = dc->surface->format;
  const uint64_t row_bytes = uint64_t(width) * format->bytes_per_pixel;
  if (pixels) {
    // Zero means tightly packed rows. A given pitch may be longer than a row, but a shorter one
    // would make rows overlap.
    if (pitch == 0) {
      if (row_bytes > std::numeric_limits<uint32_t>::max()) return FALSE;
      pitch = uint32_t(row_bytes);
    }
    if (pitch < row_bytes) return FALSE;
  } else {
    // Sizes whose block does not fit the 32-bit pitch and size are refused.
    const uint32_t size = GetBoxBufferSize(dc->surface, width, height, &pitch);
    if (size == 0) return FALSE;
    pixels = static_cast<uint8_t*>(std::malloc(size));
    if (!pixels) return FALSE;
    if (IsYuvBitmapMode()) {
      auto* planes = static_cast<uint8_t*>(std::malloc(YuvBlockSize(width, height)));
      if (!planes) {
        std::free(pixels);
        return FALSE;
      }
      bitmap->y_plane = planes;
    }
  }
  // This also clears BMF_OWN_FORMAT, so a reused record must have given up its own format
  // beforehand or nothing will free it.
  bitmap->type = 0;
  bitmap->bits_per_pixel = format->bits_per_pixel;
  bitmap->bytes_per_pixel = format->bytes_per_pixel;
  bitmap->alpha = 0;
  bitmap->color_key = 0;
  bitmap->width = width;
  bitmap->height = height;
  bitmap->pitch = pitch;
  bitmap->pixels = pixels;
  bitmap->alpha_format = nullptr;
  return TRUE;
}

BOOL InitBitmapPixelFormat(HDC handle, Bitmap* bitmap) {
  const DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !dc->surface || !bitmap) return FALSE;
  PixelFormat* format = dc->surface->format;
  bitmap->bits_per_pixel = format->bits_per_pixel;
  bitmap->bytes_per_pixel = format->bytes_per_pixel;
  // Must run before alpha_format is overwritten, since the pointer is needed to free a format from
  // an earlier call.
  DeleteBitmapAlphaPixel(bitmap);
  bitmap->alpha_format = nullptr;
  if (!(bitmap->type & BMF_PIXEL_ALPHA)) return TRUE;
  // The surface's format is borrowed here: without BMF_OWN_FORMAT, DeleteBitmapAlphaPixel leaves
  // it alone.
  if (format->alpha_mask || format->bits_per_pixel <= 8) {
    bitmap->alpha_format = format;
    return TRUE;
  }
  const AlphaMasks* m = AlphaMasksFor(bitmap->bits_per_pixel);
  if (!m) return FALSE;
  bitmap->alpha_format = AllocPixelFormat(m->bits, m->r, m->g, m->b, m->a);
  if (!bitmap->alpha_format) return FALSE;
  bitmap->type |= BMF_OWN_FORMAT;
  return TRUE;
}

void DeleteBitmapAlphaPixel(Bitmap* bitmap) {
  if (!bitmap || !(bitmap->type & BMF_OWN_FORMAT)) return;
  FreePixelFormat(bitmap->alpha_format);
  bitmap->alpha_format = nullptr;
  // With the flag gone, a second call does nothing.
  bitmap->type &= uint8_t(~BMF_OWN_FORMAT);
}

void UnloadBitmap(Bitmap* bitmap) {
  if (!bitmap) return;
  DeleteBitmapAlphaPixel(bitmap);
  if (!IsYuvBitmapMode()) {
    std::free(bitmap->pixels);
    bitmap->pixels = nullptr;
    return;
  }
  // InitBitmap allocated the pixels together with the planes; loaded
  // bitmaps point them at the placeholder instead.
  if (bitmap->y_plane && HasPixelRows(bitmap)) {
    std::free(bitmap->pixels);
    bitmap->pixels = nullptr;
  }
  // The chroma pointers lead into the block that starts at y_plane, so one free covers all three
  // planes.
  std::free(bitmap->y_plane);
  bitmap->y_plane = bitmap->u_plane = bitmap->v_plane = nullptr;
}

// Zero is returned for a position outside the bitmap and is also a possible pixel value, so
// callers cannot tell the two apart.
uint32_t GetPixelInBitmap(const Bitmap* bitmap, int x, int y) {
  if (!bitmap || !HasPixelRows(bitmap) || x < 0 || y < 0 || uint32_t(x) >= bitmap->width ||
      uint32_t(y) >= bitmap->height)
    return 0;
  return ReadBitmapPixel(PixelAt(bitmap, x, y), bitmap->bytes_per_pixel);
}

BOOL SetPixelInBitmap(const Bitmap* bitmap, int x, int y, uint32_t pixel) {
  if (!bitmap || !HasPixelRows(bitmap) || x < 0 || y < 0 || uint32_t(x) >= bitmap->width ||
      uint32_t(y) >= bitmap->height)
    return FALSE;
  WriteBitmapPixel(PixelAt(bitmap, x, y), pixel, bitmap->bytes_per_pixel);
  return TRUE;
}

void ReplaceBitmapColor(HDC handle, Bitmap* bitmap, uint32_t old_pixel, uint32_t new_pixel) {
  const DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !dc->surface || !bitmap || !HasPixelRows(bitmap)) return;
  const int bytes = dc->surface->format->bytes_per_pixel;
  // The walk steps by the DC's pixel size, not the bitmap's, so the row must fit the pitch at that
  // size: 10 pixels of 4 bytes need a pitch of at least 40.
  if (bytes < 1 || bytes > 4 || size_t(bitmap->width) * bytes > bitmap->pitch) return;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint8_t* at = bitmap->pixels + size_t(y) * bitmap->pitch;
    for (uint32_t x = 0; x < bitmap->width; ++x, at += bytes)
      if (SamePixel(ReadBitmapPixel(at, bytes), old_pixel, bytes)) WriteBitmapPixel(at, new_pixel, bytes);
  }
}

// The scratch row must hold width x bytes per pixel. In a row of 3 pixels, pixel 0 goes to place 2
// and pixel 1 stays.
void MirrorBitmapRows(Bitmap* bitmap, uint8_t* scratch_row) {
  if (!bitmap || !HasPixelRows(bitmap) || !scratch_row) return;
  const int bytes = bitmap->bytes_per_pixel;
  if (bytes < 1 || bytes > 4) return;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint8_t* row = bitmap->pixels + size_t(y) * bitmap->pitch;
    for (uint32_t x = 0; x < bitmap->width; ++x)
      std::memcpy(scratch_row + size_t(bitmap->width - 1 - x) * bytes, row + size_t(x) * bytes, bytes);
    std::memcpy(row, scratch_row, size_t(bitmap->width) * bytes);
  }
}

// The scratch row must hold a full pitch, as padding is swapped too. With 5 rows, 0 and 4 then 1
// and 3 change places, and row 2 stays.
void FlipBitmapRows(Bitmap* bitmap, uint8_t* scratch_row) {
  if (!bitmap || !HasPixelRows(bitmap) || !scratch_row) return;
  for (uint32_t y = 0; y < bitmap->height / 2; ++y) {
    uint8_t* top = bitmap->pixels + size_t(y) * bitmap->pitch;
    uint8_t* bottom = bitmap->pixels + size_t(bitmap->height - 1 - y) * bitmap->pitch;
    std::memcpy(scratch_row, top, bitmap->pitch);
    std::memcpy(top, bottom, bitmap->pitch);
    std::memcpy(bottom, scratch_row, bitmap->pitch);
  }
}
