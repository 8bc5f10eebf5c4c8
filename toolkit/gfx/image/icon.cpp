// Icon records: made from an icon file, its image in memory, or mask and
// colour rows, in a device context's pixel format.
#include "lumgui/icon.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/live_set.h"
#include "gfx/gdi/dc_internal.h"
#include "gfx/image/icon_file.h"
#include "gfx/image/image_owners.h"
#include "gfx/image/scanline_expand.h"
#include "lumgui/image.h"
#include "lumgui/picture.h"

namespace {

// Turns icon images into device-format pixel blocks and tracks which icons exist. Both loaders
// wrap their source in a stream and end in CreateIconEx, which expands the mask and colour rows
// into two top-down images of equal size and pitch. A finished icon is entered in one shared set,
// and the later calls look a pointer up there before they read the record.
constexpr uint32_t kAllBits = 0xFFFFFFFF;

LiveSet<Icon>& live_icons() {
  static LiveSet<Icon> icons;
  return icons;
}

// Also takes a half-built icon: the record is zeroed when allocated, so an image never obtained is
// null and free ignores it.
void free_icon(Icon* icon) {
  std::free(icon->and_image);
  std::free(icon->xor_image);
  std::free(icon);
}

Icon* IconFromStream(HDC dc, RWStream* stream, int index) {
  if (!stream) return nullptr;
  // Closes the stream on each return below, a failed read included.
  std::unique_ptr<RWStream, StreamCloser> closer(stream);
  IconImageData image;
  if (!ReadIconImage(stream, index, &image)) return nullptr;
  return CreateIconEx(dc, image.width, image.height, image.and_rows(), image.xor_rows(), image.bits_per_pixel,
                      image.palette);
}

// At least one byte is requested, so an icon with a zero side still gets real pointers and null
// means only that memory ran out.
uint8_t* AllocImage(uint32_t bytes) { return static_cast<uint8_t*>(std::calloc(std::max<uint32_t>(bytes, 1), 1)); }

// Bottom-up colour rows into the top-down image; depths without a converter
// leave it black.
void ExpandColors(HDC dc, const Icon* icon, const uint8_t* bits, int bits_per_pixel, const ColorEntry* palette) {
  // Stored rows are padded to four bytes: 16 pixels at 1 bit take 2 bytes but advance by 4.
  const int source_pitch = int(IconXorRowBytes(icon->width, bits_per_pixel));
  switch (bits_per_pixel) {
    case 1:
      ExpandMonoScanlines(dc, bits, icon->height, icon->xor_image, icon->pitch, source_pitch, icon->width,
                          PICFLAG_FLOW_UP, 0, kAllBits);
      break;
    case 4:
      ExpandNibbleScanlines(dc, bits, icon->height, icon->xor_image, icon->pitch, source_pitch, icon->width,
                            PICFLAG_FLOW_UP, palette);
      break;
    case 8:
      ExpandByteScanlines(dc, bits, icon->height, icon->xor_image, icon->pitch, source_pitch, icon->width,
                          PICFLAG_FLOW_UP, palette);
      break;
    default: break;
  }
}

}  // namespace

Icon* LoadIconFromFile(HDC dc, const char* path, int index) {
  return path ? IconFromStream(dc, GUI_RWFromFile(path, "rb"), index) : nullptr;
}

Icon* LoadIconFromMem(HDC dc, const void* data, size_t size, int index) {
  return data ? IconFromStream(dc, GUI_RWFromMem(const_cast<void*>(data), size), index) : nullptr;
}

Icon* CreateIconEx(HDC dc, int width, int height, const uint8_t* and_bits, const uint8_t* xor_bits, int bits_per_pixel,
                   const ColorEntry* palette) {
  // Zero passes this test and gives an icon without pixels, which needs no rows.
  if (width < 0 || height < 0 || width % 16 != 0 || height % 16 != 0) return nullptr;
  if ((width > 0 && height > 0) && (!and_bits || !xor_bits)) return nullptr;
  const DeviceContext* record = DCFromHandle(dc);
  if (!record || !record->surface) return nullptr;
  uint32_t pitch = 0;
  const uint32_t bytes = GetBoxBufferSize(record->surface, uint32_t(width), uint32_t(height), &pitch);
  if (bytes == 0 && width > 0 && height > 0) return nullptr;
  auto* icon = static_cast<Icon*>(std::calloc(1, sizeof(Icon)));
  if (!icon) return nullptr;
  icon->width = width;
  icon->height = height;
  icon->pitch = int32_t(pitch);
  icon->and_image = AllocImage(bytes);
  icon->xor_image = AllocImage(bytes);
  if (!icon->and_image || !icon->xor_image) {
    free_icon(icon);
    return nullptr;
  }
  if (width > 0 && height > 0) {
    // A set mask bit becomes an all-ones pixel and a clear one zero, so the AND in drawing keeps
    // or blackens the screen: 0x5A & 0xFF stays 0x5A.
    ExpandMonoScanlines(dc, and_bits, height, icon->and_image, icon->pitch, int(IconMaskRowBytes(width)), width,
                        PICFLAG_FLOW_UP, 0, kAllBits);
    ExpandColors(dc, icon, xor_bits, bits_per_pixel, palette);
  }
  // Added last, so no failure above has to take it out again.
  live_icons().add(icon);
  return icon;
}

bool IsLiveIcon(const Icon* icon) { return icon && live_icons().contains(icon); }

BOOL DestroyIcon(Icon* icon) {
  // Removal comes before the free, so destroying the same icon twice returns FALSE instead of
  // freeing it again.
  if (!icon || !live_icons().remove(icon)) return FALSE;
  free_icon(icon);
  return TRUE;
}

BOOL GetIconSize(const Icon* icon, int* width, int* height) {
  if (!IsLiveIcon(icon)) return FALSE;
  if (width) *width = icon->width;
  if (height) *height = icon->height;
  return TRUE;
}
