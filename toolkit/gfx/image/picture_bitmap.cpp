// Pictures as whole bitmaps: the record made for a picture, conversion of a
// loaded picture, loading from streams, files and memory (with the YUV planes
// of the YUV display modes), loading scaled, and saving a bitmap.
#include "gfx/image/picture_bitmap.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "gfx/gdi/dc_internal.h"
#include "gfx/image/bitmap_draw.h"
#include "gfx/image/bitmap_pixels.h"
#include "gfx/image/image_owners.h"
#include "gfx/image/picture_bits.h"
#include "gfx/image/picture_types.h"
#include "gfx/image/scanline_expand.h"

namespace {

using PaletteBuffer = std::array<ColorEntry, 256>;

const PixelFormat* FormatOf(HDC handle) {
  const DeviceContext* dc = DCFromHandle(handle);
  return dc && dc->surface ? dc->surface->format : nullptr;
}

bool IsPalettePicture(const MyBitmap* picture, const ColorEntry* palette) { return palette && picture->depth <= 8; }

// Device rows of 1 and 4 bits are packed; whole-byte formats hold width pixels.
uint64_t DeviceRowBytes(const PixelFormat* f, uint32_t width) {
  if (f->bits_per_pixel == 1) return (uint64_t(width) + 7) / 8;
  if (f->bits_per_pixel == 4) return (uint64_t(width) + 1) / 2;
  return uint64_t(width) * f->bytes_per_pixel;
}

// The transparent colour of the picture as red, green, blue.
ColorEntry TransparentColor(const PixelFormat* f, const MyBitmap* picture, ColorEntry* palette) {
  if (!IsPalettePicture(picture, palette)) {
    const uint8_t b0 = uint8_t(picture->transparent), b1 = uint8_t(picture->transparent >> 8),
                  b2 = uint8_t(picture->transparent >> 16);
    const bool bgr = (picture->flags & PICFLAG_ORDER_MASK) == PICORDER_BGR;
    return bgr ? ColorEntry{b2, b1, b0, 0} : ColorEntry{b0, b1, b2, 0};
  }
  ColorEntry substitute;
  if (PickSubstituteKeyColor(f, picture, palette, &substitute)) palette[picture->transparent] = substitute;
  return palette[picture->transparent];
}

// A palette index past the 256 entries names no colour: no key then.
bool HasUsableKey(const MyBitmap* picture, const ColorEntry* palette) {
  return (picture->flags & PICFLAG_TRANSPARENT) && (!IsPalettePicture(picture, palette) || picture->transparent < 256);
}

// Masks of the alpha format by the device's bits per pixel.
bool FormatAlphaMasks(const PixelFormat* f, uint32_t masks[4]) {
  if (f->alpha_mask) {
    const uint32_t own[4] = {f->red_mask, f->green_mask, f->blue_mask, f->alpha_mask};
    std::copy_n(own, 4, masks);
    return true;
  }
  static constexpr uint32_t k16[4] = {0xF000, 0x0F00, 0x00F0, 0x000F};
  static constexpr uint32_t k24[4] = {0xFC0000, 0x03F000, 0x000FC0, 0x00003F};
  static constexpr uint32_t k32[4] = {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF};
  const uint32_t* m = f->bits_per_pixel == 16   ? k16
                      : f->bits_per_pixel == 24 ? k24
                      : f->bits_per_pixel == 32 ? k32
                                                : nullptr;
  if (!m) return false;
  std::copy_n(m, 4, masks);
  return true;
}

// Only 32-bit pictures with an alpha channel get an alpha format; false when
// one cannot be made.
bool GiveAlphaFormat(const PixelFormat* f, const MyBitmap* picture, Bitmap* bitmap) {
  if (picture->depth != 32 || !(picture->flags & PICFLAG_ALPHA_CHANNEL)) return true;
  if (f->bits_per_pixel <= 8) {
    bitmap->alpha_format = const_cast<PixelFormat*>(f);
    return true;
  }
  uint32_t m[4];
  if (!FormatAlphaMasks(f, m)) return true;
  bitmap->alpha_format = AllocPixelFormat(32, m[0], m[1], m[2], m[3]);
  if (!bitmap->alpha_format) return false;
  bitmap->type |= BMF_PIXEL_ALPHA | BMF_OWN_FORMAT;
  return true;
}

// The YUV block of the bitmap's size filled from its pixels; false without memory.
bool AttachYuvPlanes(Bitmap* bitmap) {
  bitmap->y_plane =
      static_cast<uint8_t*>(std::malloc(std::max<size_t>(YuvBlockSize(bitmap->width, bitmap->height), 1)));
  if (!bitmap->y_plane) return false;
  LoadGetYUVFromBitmap(bitmap);
  return true;
}

// In the YUV display modes a loaded bitmap keeps only its planes: the pixels
// (when they are the bitmap's own) give way to the placeholder. A failure
// leaves nothing behind, since UnloadBitmap there frees the planes alone.
int FinishYuvLoad(Bitmap* bitmap, int result, bool own_pixels) {
  if (!IsYuvBitmapMode()) {
    bitmap->y_plane = bitmap->u_plane = bitmap->v_plane = nullptr;
    return result;
  }
  if (result == PICERR_OK && !AttachYuvPlanes(bitmap)) result = PICERR_NO_MEMORY;
  if (result != PICERR_OK) {
    if (!own_pixels) bitmap->pixels = nullptr;
    ReleasePictureBitmap(bitmap);
    return result;
  }
  if (own_pixels) {
    std::free(bitmap->pixels);
    bitmap->pixels = &BitmapPixelPlaceholder;
  }
  return PICERR_OK;
}

struct RowTarget {
  HDC dc;
  Bitmap* bitmap;
  const ColorEntry* palette;
};

void ConvertRowIntoBitmap(void* data, MyBitmap* picture, int row) {
  const auto* t = static_cast<RowTarget*>(data);
  if (row < 0 || uint32_t(row) >= t->bitmap->height) return;
  ExpandPictureRows(t->dc, picture, picture->pixels, 1, t->bitmap->pixels + size_t(row) * t->bitmap->pitch,
                    t->bitmap->pitch, t->palette, t->bitmap->alpha_format);
}

// Loading row by row into a bitmap of the DC's format, without the YUV step.
// *made tells whether the bitmap got pixels (also when the load step then
// failed); a record refused before is left as it was.
int LoadPictureBitmap(HDC dc, Bitmap* bitmap, RWStream* stream, const char* extension, bool* made) {
  *made = false;
  if (!bitmap) return PICERR_NO_LOADER;
  MyBitmap picture{};
  PaletteBuffer palette{};
  ScanLineContext* context = InitMyBitmapSL(stream, extension, &picture, palette.data());
  if (!context) return PICERR_NO_LOADER;
  int result = CanConvertPicture(&picture) ? PrepareBitmapForPicture(dc, &picture, bitmap, palette.data(), true)
                                           : PICERR_BAD_DEPTH;
  if (result == PICERR_OK) {
    *made = true;
    RowTarget target{dc, bitmap, palette.data()};
    result = LoadMyBitmapSL(stream, context, &picture, ConvertRowIntoBitmap, &target);
  }
  CleanupMyBitmapSL(&picture, context);
  return result;
}

uint32_t DevicePixel(const PixelFormat* f, const ColorEntry& c) { return MapRGBToPixel(f, c.r, c.g, c.b); }

}  // namespace

bool PickSubstituteKeyColor(const PixelFormat* f, const MyBitmap* picture, const ColorEntry* palette,
                            ColorEntry* color) {
  if (!f || !picture || !palette || !(picture->flags & PICFLAG_TRANSPARENT)) return false;
  if (picture->depth < 2 || picture->depth > 8) return false;
  const int count = 1 << picture->depth;
  if (picture->transparent >= uint32_t(count)) return false;
  std::array<uint32_t, 256> pixels;
  for (int i = 0; i < count; ++i) pixels[size_t(i)] = DevicePixel(f, palette[i]);
  const uint32_t key = pixels[picture->transparent];
  bool shared = false;
  for (int i = 0; i < count; ++i) shared |= i != int(picture->transparent) && pixels[size_t(i)] == key;
  if (!shared) return false;
  std::minstd_rand random(uint32_t(std::time(nullptr)));
  for (int attempt = 0; attempt < 256; ++attempt) {
    const ColorEntry c{uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    const uint32_t p = DevicePixel(f, c);
    if (std::find(pixels.begin(), pixels.begin() + count, p) == pixels.begin() + count) {
      *color = c;
      return true;
    }
  }
  return false;
}

int PrepareBitmapForPicture(HDC dc, const MyBitmap* picture, Bitmap* bitmap, ColorEntry* palette, bool whole) {
  const PixelFormat* f = FormatOf(dc);
  if (!f) return PICERR_NO_DC;
  if (picture->width < 0 || picture->height < 0) return PICERR_NO_MEMORY;
  bitmap->bits_per_pixel = f->bits_per_pixel;
  bitmap->bytes_per_pixel = f->bytes_per_pixel;
  bitmap->alpha_format = nullptr;
  const uint64_t pitch = (DeviceRowBytes(f, uint32_t(picture->width)) + 3) & ~uint64_t{3};
  const uint64_t bytes = whole ? pitch * uint32_t(picture->height) : pitch;
  if (pitch > UINT32_MAX || bytes > SIZE_MAX) return PICERR_NO_MEMORY;
  // Zeroed: rows a picture whose data ends early never reaches are black,
  // not leftovers of the heap.
  bitmap->pixels = static_cast<uint8_t*>(std::calloc(std::max<size_t>(size_t(bytes), 1), 1));
  if (!bitmap->pixels) return PICERR_NO_MEMORY;
  bitmap->pitch = uint32_t(pitch);
  bitmap->width = uint32_t(picture->width);
  bitmap->height = uint32_t(picture->height);
  bitmap->type = 0;
  // The record may be fresh: no planes until the YUV step makes them.
  bitmap->y_plane = bitmap->u_plane = bitmap->v_plane = nullptr;
  bitmap->color_key = 0;
  if (HasUsableKey(picture, palette)) {
    bitmap->type |= BMF_COLOR_KEY;
    bitmap->color_key = DevicePixel(f, TransparentColor(f, picture, palette));
  }
  bitmap->alpha = 0;
  if (picture->flags & PICFLAG_CONST_ALPHA) {
    bitmap->type |= BMF_CONST_ALPHA;
    bitmap->alpha = picture->alpha;
  }
  if (!GiveAlphaFormat(f, picture, bitmap)) {
    std::free(bitmap->pixels);
    bitmap->pixels = nullptr;
    return PICERR_NO_MEMORY;
  }
  return PICERR_OK;
}

bool CanConvertPicture(const MyBitmap* picture) {
  int64_t row_bytes;
  switch (picture->depth) {
    case 1: row_bytes = (int64_t(picture->width) + 7) / 8; break;
    case 4: row_bytes = (int64_t(picture->width) + 1) / 2; break;
    case 8: row_bytes = picture->width; break;
    case 24: row_bytes = 3 * int64_t(picture->width); break;
    case 32: row_bytes = 4 * int64_t(picture->width); break;
    default: return false;
  }
  return picture->width >= 0 && picture->height >= 0 && row_bytes <= picture->pitch;
}

void ExpandPictureRows(HDC dc, const MyBitmap* picture, const uint8_t* source, int rows, uint8_t* destination,
                       uint32_t destination_pitch, const ColorEntry* palette, const PixelFormat* alpha_format) {
  const int dpitch = int(destination_pitch), spitch = picture->pitch, width = picture->width;
  const uint32_t flags = picture->flags;
  switch (picture->depth) {
    case 1: {
      const PixelFormat* f = FormatOf(dc);
      if (!f) return;
      const ColorEntry black{0, 0, 0, 0}, white{255, 255, 255, 0};
      const uint32_t background = DevicePixel(f, palette ? palette[0] : black);
      const uint32_t foreground = DevicePixel(f, palette ? palette[1] : white);
      ExpandMonoScanlines(dc, source, rows, destination, dpitch, spitch, width, flags, background, foreground);
      break;
    }
    case 4: ExpandNibbleScanlines(dc, source, rows, destination, dpitch, spitch, width, flags, palette); break;
    case 8: ExpandByteScanlines(dc, source, rows, destination, dpitch, spitch, width, flags, palette); break;
    case 24:
      ExpandRGBScanlines(dc, source, rows, destination, dpitch, spitch, width, flags & ~uint32_t(PICFLAG_RGB4),
                         alpha_format);
      break;
    case 32:
      ExpandRGBScanlines(dc, source, rows, destination, dpitch, spitch, width, flags | PICFLAG_RGB4, alpha_format);
      break;
    default: break;
  }
}

void ReleasePictureBitmap(Bitmap* bitmap) {
  DeleteBitmapAlphaPixel(bitmap);
  bitmap->alpha_format = nullptr;
  if (bitmap->pixels != &BitmapPixelPlaceholder) std::free(bitmap->pixels);
  std::free(bitmap->y_plane);
  bitmap->pixels = bitmap->y_plane = bitmap->u_plane = bitmap->v_plane = nullptr;
}

int ExpandMyBitmap(HDC dc, Bitmap* bitmap, const MyBitmap* picture, const ColorEntry* palette, int frame) {
  if (!bitmap || !picture || !picture->pixels) return PICERR_BAD_DATA;
  if (!CanConvertPicture(picture)) return PICERR_BAD_DEPTH;
  // The preparation may write a substitute key colour: into a copy.
  PaletteBuffer copy{};
  const bool with_palette = IsPalettePicture(picture, palette);
  if (with_palette) std::copy_n(palette, size_t(1) << picture->depth, copy.begin());
  ColorEntry* colors = with_palette ? copy.data() : nullptr;
  const int prepared = PrepareBitmapForPicture(dc, picture, bitmap, colors, true);
  if (prepared != PICERR_OK) return prepared;
  const uint8_t* source = picture->pixels;
  if (frame > 0 && uint32_t(frame) < picture->frames && picture->frame_size > 0)
    source += size_t(frame) * size_t(picture->frame_size);
  ExpandPictureRows(dc, picture, source, picture->height, bitmap->pixels, bitmap->pitch, colors, bitmap->alpha_format);
  // Bitmaps the toolkit makes carry their YUV copy in the YUV display modes.
  if (IsYuvBitmapMode() && !AttachYuvPlanes(bitmap)) {
    ReleasePictureBitmap(bitmap);
    return PICERR_NO_MEMORY;
  }
  return PICERR_OK;
}

int LoadBitmapEx(HDC dc, Bitmap* bitmap, RWStream* stream, const char* extension) {
  bool made;
  int result = LoadPictureBitmap(dc, bitmap, stream, extension, &made);
  if (!made || !IsYuvBitmapMode()) return result;
  // The pixels stay; the planes come beside them, as for InitBitmap, so
  // that UnloadBitmap frees both.
  if (result == PICERR_OK && !AttachYuvPlanes(bitmap)) result = PICERR_NO_MEMORY;
  if (result != PICERR_OK) ReleasePictureBitmap(bitmap);
  return result;
}

int LoadBitmapFromFile(HDC dc, Bitmap* bitmap, const char* path) {
  const char* extension = ExtensionOf(path);
  if (!extension) return PICERR_BAD_TYPE;
  OpenStream stream(GUI_RWFromFile(path, "rb"));
  if (!stream) return PICERR_CANNOT_OPEN;
  bool made;
  const int result = LoadPictureBitmap(dc, bitmap, stream.get(), extension, &made);
  return made ? FinishYuvLoad(bitmap, result, true) : result;
}

int LoadBitmapFromMem(HDC dc, Bitmap* bitmap, const void* data, size_t size, const char* extension) {
  // Loading only reads the stream, so the caller's constant bytes stay unchanged.
  OpenStream stream(GUI_RWFromMem(const_cast<void*>(data), size));
  if (!stream) return PICERR_NO_MEMORY;
  bool made;
  const int result = LoadPictureBitmap(dc, bitmap, stream.get(), extension, &made);
  return made ? FinishYuvLoad(bitmap, result, true) : result;
}

int ZoomBitmapFromMem(HDC dc, Bitmap* bitmap, const void* data, size_t size, const char* extension, int width,
                      int height, BOOL allocate, int* picture_width, int* picture_height) {
  if (width <= 0 || height <= 0) return PICERR_BAD_SIZE;
  if (!bitmap) return PICERR_NO_LOADER;
  OpenStream stream(GUI_RWFromMem(const_cast<void*>(data), size));
  if (!stream) return PICERR_NO_MEMORY;
  Bitmap loaded{};
  bool made;
  const int result = LoadPictureBitmap(dc, &loaded, stream.get(), extension, &made);
  if (result != PICERR_OK) {
    ReleasePictureBitmap(&loaded);
    return result;
  }
  if (picture_width) *picture_width = int(loaded.width);
  if (picture_height) *picture_height = int(loaded.height);
  uint8_t* callers_pixels = bitmap->pixels;
  *bitmap = loaded;  // type, depth, key, alpha and the alpha format move over
  loaded.alpha_format = nullptr;
  bitmap->width = uint32_t(width);
  bitmap->height = uint32_t(height);
  const uint32_t size_needed =
      GetBoxBufferSize(DCFromHandle(dc)->surface, bitmap->width, bitmap->height, &bitmap->pitch);
  // A size whose block does not fit 32 bits is refused like one that cannot be had.
  bitmap->pixels = !size_needed ? nullptr : allocate ? static_cast<uint8_t*>(std::malloc(size_needed)) : callers_pixels;
  if (!bitmap->pixels) {
    ReleasePictureBitmap(&loaded);
    ReleasePictureBitmap(bitmap);
    return PICERR_NO_MEMORY;
  }
  ScaleBitmap(bitmap, &loaded);
  ReleasePictureBitmap(&loaded);
  return FinishYuvLoad(bitmap, PICERR_OK, allocate);
}

int SaveBitmapToFile(HDC dc, Bitmap* bitmap, const char* path) {
  const PixelFormat* f = FormatOf(dc);
  if (!f) return PICERR_NO_DC;
  // Only real rows can be written: not the placeholder of a YUV-mode bitmap,
  // nor rows narrower than the DC's pixels make them.
  if (!bitmap || !HasPixelRows(bitmap) || bitmap->pitch < DeviceRowBytes(f, bitmap->width)) return PICERR_CANNOT_SAVE;
  MyBitmap picture{};
  picture.frames = 1;
  picture.depth = f->bits_per_pixel;
  picture.width = int32_t(bitmap->width);
  picture.height = int32_t(bitmap->height);
  picture.pitch = int32_t(bitmap->pitch);
  picture.frame_size = int32_t(uint64_t(bitmap->pitch) * bitmap->height);
  picture.pixels = bitmap->pixels;
  PaletteBuffer palette{};
  const Palette* screen = f->palette;
  if (screen && screen->colors && f->bits_per_pixel <= 8) {
    const int wanted = f->bits_per_pixel == 4 ? 16 : f->bits_per_pixel == 8 ? 256 : 0;
    std::copy_n(screen->colors, std::clamp(std::min(wanted, screen->ncolors), 0, 256), palette.begin());
  }
  return SaveMyBitmapToFile(&picture, palette.data(), path);
}
