// Loading pictures through their file type: whole pictures, the scan-line
// protocol that hands over one decoded row at a time, and saving.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/app_services.h"
#include "gfx/gdi/dc_internal.h"
#include "gfx/image/image_owners.h"
#include "gfx/image/picture_types.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/image.h"

namespace {

// Records and pixels cross the interface as plain C memory freed with free.

// Null for a negative size; at least one byte, so an empty row or picture
// still has a buffer to hand over. Zeroed: rows a load does not reach, in a
// picture whose data ends early, are black rather than leftovers.
uint8_t* AllocBytes(int64_t bytes) {
  if (bytes < 0 || uint64_t(bytes) > SIZE_MAX) return nullptr;
  return static_cast<uint8_t*>(std::calloc(std::max<size_t>(size_t(bytes), 1), 1));
}

// The screen's depth goes to the type's init as a hint, and a palette screen
// lends its colours; without a screen surface the hint is 0.
void TakeScreenHint(MyBitmap* picture, ColorEntry* palette) {
  picture->depth = 0;
  std::mutex& lock = GetDCOutput(&ScreenDC) == MainOutput() ? ScreenLockMain : ScreenLockAux;
  std::lock_guard<std::mutex> guard(lock);
  const Surface* screen = ScreenDC.surface;
  const PixelFormat* f = screen ? screen->format : nullptr;
  if (!f) return;
  int depth = f->bits_per_pixel;
  if (depth == 16 && f->red_mask == 0x7C00 && f->green_mask == 0x03E0) depth = 15;
  picture->depth = uint8_t(depth);
  if (depth <= 8 && palette && f->palette && f->palette->colors)
    std::copy_n(f->palette->colors, std::clamp(f->palette->ncolors, 0, 256), palette);
}

void StartPicture(MyBitmap* picture, uint32_t flags, ColorEntry* palette) {
  picture->flags = flags;
  picture->pixels = nullptr;
  picture->frames = 1;
  TakeScreenHint(picture, palette);
}

// The text after the path's last '.', or null.

}  // namespace

ScanLineContext* InitMyBitmapSL(RWStream* stream, const char* extension, MyBitmap* picture, ColorEntry* palette) {
  if (!stream || !picture) return nullptr;
  std::unique_ptr<ScanLineContext, FreeDeleter> context(
      static_cast<ScanLineContext*>(std::calloc(1, sizeof(ScanLineContext))));
  if (!context) return nullptr;
  context->type = FindBitmapFileType(extension);
  if (!context->type) return nullptr;
  StartPicture(picture, PICFLAG_SCANLINE, palette);
  context->state = context->type->init(stream, picture, palette);
  if (!context->state) return nullptr;
  uint8_t* row = AllocBytes(picture->pitch);
  if (!row) {
    context->type->cleanup(context->state);
    return nullptr;
  }
  picture->pixels = row;
  return context.release();
}

int LoadMyBitmapSL(RWStream* stream, ScanLineContext* context, MyBitmap* picture, PictureRowCallback callback,
                   void* data) {
  if (!context || !context->type || !stream || !picture) return PICERR_NO_LOADER;
  return context->type->load(stream, context->state, picture, callback, data);
}

int CleanupMyBitmapSL(MyBitmap* picture, ScanLineContext* context) {
  // A context without a type was not made here, so it is left alone.
  if (!context || !context->type) return PICERR_NO_LOADER;
  std::unique_ptr<ScanLineContext, FreeDeleter> owned(context);
  owned->type->cleanup(owned->state);
  if (!picture) return PICERR_NO_LOADER;
  std::free(picture->pixels);
  picture->pixels = nullptr;
  return PICERR_OK;
}

int LoadMyBitmapEx(MyBitmap* picture, ColorEntry* palette, RWStream* stream, const char* extension) {
  if (!picture) return PICERR_INIT;
  if (!stream) return PICERR_CANNOT_OPEN;
  const BitmapFileType* type = FindBitmapFileType(extension);
  if (!type) return PICERR_BAD_TYPE;
  StartPicture(picture, 0, palette);
  void* state = type->init(stream, picture, palette);
  if (!state) return PICERR_INIT;
  const int64_t bytes = picture->pitch < 0 || picture->height < 0 ? -1 : int64_t(picture->pitch) * picture->height;
  picture->pixels = AllocBytes(bytes);
  if (!picture->pixels) {
    type->cleanup(state);
    return PICERR_NO_MEMORY;
  }
  const int result = type->load(stream, state, picture, nullptr, nullptr);
  type->cleanup(state);
  return result;
}

int LoadMyBitmapFromFile(MyBitmap* picture, ColorEntry* palette, const char* path) {
  const char* extension = ExtensionOf(path);
  if (!extension) return PICERR_BAD_TYPE;
  OpenStream stream(GUI_RWFromFile(path, "rb"));
  if (!stream) return PICERR_CANNOT_OPEN;
  return LoadMyBitmapEx(picture, palette, stream.get(), extension);
}

int LoadMyBitmapFromMem(MyBitmap* picture, ColorEntry* palette, const void* data, size_t size, const char* extension) {
  // Loading only reads the stream, so the caller's constant bytes stay unchanged.
  OpenStream stream(GUI_RWFromMem(const_cast<void*>(data), size));
  if (!stream) return PICERR_NO_MEMORY;
  return LoadMyBitmapEx(picture, palette, stream.get(), extension);
}

void UnloadMyBitmap(MyBitmap* picture) {
  if (!picture) return;
  std::free(picture->pixels);
  picture->pixels = nullptr;
}

int SaveMyBitmapToFile(MyBitmap* picture, ColorEntry* palette, const char* path) {
  const BitmapFileType* type = FindBitmapFileType(ExtensionOf(path));
  if (!type) return PICERR_BAD_TYPE;
  if (!type->save || !picture) return PICERR_CANNOT_SAVE;
  RWStream* stream = GUI_RWFromFile(path, "wb+");
  if (!stream) return PICERR_CANNOT_OPEN;
  const int result = type->save(stream, picture, palette);
  // The close writes the last buffered bytes; their failure fails the save.
  const int closed = stream->close(stream);
  return result == PICERR_OK && closed != 0 ? PICERR_CANNOT_WRITE : result;
}
