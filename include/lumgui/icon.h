// Icons: small pictures with a transparency mask, read from icon files or
// their images in memory, converted once to a device context's pixel format
// and drawn by combining them with what is on the screen.
//
// A null device context means the screen device context. Icons are read-only
// once made, so any GUI thread may draw them; DrawIcon takes the window lock,
// the output's screen lock and the cursor lock in that order.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lumgui/gal.h"
#include "lumgui/types.h"

// Both images are top-down, height rows of pitch bytes in the device format,
// and owned by the icon.
struct Icon {
  int32_t width;   // a multiple of 16
  int32_t height;  // a multiple of 16
  int32_t pitch;
  uint8_t* and_image;  // every bit set where the screen shows through, 0 where opaque
  uint8_t* xor_image;  // the icon's colours
};

// The icon of directory entry index (below 0 the first, at or past the count
// the last). Null when the file cannot be opened, breaks a rule of the
// format, or ends before the data it describes; nothing is printed.
Icon* LoadIconFromFile(HDC dc, const char* path, int index);
// The same from the size bytes of an icon file image at data.
Icon* LoadIconFromMem(HDC dc, const void* data, size_t size, int index);
// Builds an icon from bottom-up rows: the AND mask at 1 bit per pixel (rows
// of ((width >> 3) + 3) & ~3 bytes) and the XOR image at bits_per_pixel (1
// without a palette, 4 or 8 through the palette; rows raised to 4 bytes).
// Other depths keep the mask and leave the colours black. Null unless width
// and height are multiples of 16, or when memory runs out.
Icon* CreateIconEx(HDC dc, int width, int height, const uint8_t* and_bits, const uint8_t* xor_bits, int bits_per_pixel,
                   const ColorEntry* palette);
// Frees both images and the record; FALSE for null.
BOOL DestroyIcon(Icon* icon);
// TRUE and the size (either output may be null); FALSE for null.
BOOL GetIconSize(const Icon* icon, int* width, int* height);
// Draws the icon into the box: (screen AND mask) XOR colours. w or h of 0 or
// less take the icon's size, any other size scales it. Draws nothing when the
// window is hidden, the box is clipped away or memory runs out.
void DrawIcon(HDC dc, int x, int y, int w, int h, const Icon* icon);
