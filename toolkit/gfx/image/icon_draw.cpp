// Drawing icons: the screen under the box is read, combined with the mask and
// the colours ((screen AND mask) XOR colours), and written back.
#include <cstdlib>
#include <memory>

#include "base/app_services.h"
#include "gfx/gdi/dc_internal.h"
#include "gfx/image/icon_file.h"
#include "gfx/image/image_owners.h"
#include "lumgui/bitmap.h"
#include "lumgui/icon.h"

namespace {

using Buffer = std::unique_ptr<uint8_t, FreeDeleter>;

Buffer AllocBuffer(uint32_t bytes) { return Buffer(static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1))); }

Bitmap BitmapOver(const DeviceContext* dc, uint32_t width, uint32_t height, uint32_t pitch, uint8_t* pixels) {
  Bitmap b{};
  b.bits_per_pixel = dc->surface->format->bits_per_pixel;
  b.bytes_per_pixel = dc->surface->format->bytes_per_pixel;
  b.width = width;
  b.height = height;
  b.pitch = pitch;
  b.pixels = pixels;
  return b;
}

// The mask and the colours at the box's size: the icon's own images, or
// copies scaled to the box.
struct BoxImages {
  const uint8_t* mask = nullptr;
  const uint8_t* colors = nullptr;
  Buffer scaled_mask, scaled_colors;
};

bool ScaleImage(const DeviceContext* dc, const Icon* icon, const uint8_t* image, const SurfaceRect& box, uint32_t pitch,
                Buffer* out) {
  *out = AllocBuffer(pitch * uint32_t(box.h));
  if (!*out) return false;
  const Bitmap source =
      BitmapOver(dc, uint32_t(icon->width), uint32_t(icon->height), uint32_t(icon->pitch), const_cast<uint8_t*>(image));
  Bitmap scaled = BitmapOver(dc, uint32_t(box.w), uint32_t(box.h), pitch, out->get());
  return ScaleBitmap(&scaled, &source);
}

bool PrepareImages(const DeviceContext* dc, const Icon* icon, const SurfaceRect& box, uint32_t pitch,
                   BoxImages* images) {
  if (box.w == icon->width && box.h == icon->height) {
    images->mask = icon->and_image;
    images->colors = icon->xor_image;
    return true;
  }
  if (!ScaleImage(dc, icon, icon->and_image, box, pitch, &images->scaled_mask) ||
      !ScaleImage(dc, icon, icon->xor_image, box, pitch, &images->scaled_colors))
    return false;
  images->mask = images->scaled_mask.get();
  images->colors = images->scaled_colors.get();
  return true;
}

void Combine(uint8_t* screen, const BoxImages& images, uint32_t bytes) {
  for (uint32_t i = 0; i < bytes; ++i) screen[i] = uint8_t((screen[i] & images.mask[i]) ^ images.colors[i]);
}

// Inside the drawing bracket: read, combine, and put back into every clip
// rectangle the operation meets, into the output the read came from.
void CombineOnSurface(DeviceContext* dc, const SurfaceRect& box, const BoxImages& images, uint32_t pitch,
                      uint8_t* buffer) {
  Bitmap screen = BitmapOver(dc, uint32_t(box.w), uint32_t(box.h), pitch, buffer);
  if (GetBoxFromSurface(dc->surface, &box, &screen) != 0) return;
  Combine(buffer, images, pitch * uint32_t(box.h));
  const int output = dc->surface->second_pixels ? CurrentOutput() : MainOutput();
  for (const ClipRect* c = dc->effective_clip.head; c; c = c->next) {
    Rect part;
    if (!IntersectRect(&part, &c->rect, &dc->operation_rect)) continue;
    SurfaceRect clip{part.left, part.top, part.right - part.left, part.bottom - part.top};
    SetSurfaceClipRect(dc->surface, &clip);
    PutBoxToSurface(dc->surface, &box, &screen, output, 0);
  }
}

void DrawIconBox(DeviceContext* dc, const SurfaceRect& box, const Icon* icon) {
  if (box.w < 1 || box.h < 1 || icon->width < 1 || icon->height < 1) return;
  uint32_t pitch = 0, icon_pitch = 0;
  const uint32_t bytes = GetBoxBufferSize(dc->surface, uint32_t(box.w), uint32_t(box.h), &pitch);
  // An icon made for another pixel size would be read past its rows.
  GetBoxBufferSize(dc->surface, uint32_t(icon->width), uint32_t(icon->height), &icon_pitch);
  if (bytes == 0 || icon_pitch != uint32_t(icon->pitch)) return;
  Buffer buffer = AllocBuffer(bytes);
  BoxImages images;
  if (!buffer || !PrepareImages(dc, icon, box, pitch, &images)) return;
  if (BeginScreenDraw(dc) != 0) return;
  CombineOnSurface(dc, box, images, pitch, buffer.get());
  EndScreenDraw(dc);
}

}  // namespace

void DrawIcon(HDC handle, int x, int y, int w, int h, const Icon* icon) {
  if (!IsLiveIcon(icon)) return;
  if (w <= 0 || h <= 0) {
    w = icon->width;
    h = icon->height;
  }
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return;
  if (dc->surface) DrawIconBox(dc, SetupBox(dc, x, y, w, h), icon);
  UnlockWindowDC(dc);
}
