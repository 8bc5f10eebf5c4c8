// System resources: the named skin pictures of each output (stock bitmaps),
// the numbered system bitmaps and the system icons, all named by the
// configuration's [bitmapinfo] and [iconinfo]. The main output reads the main
// configuration, the auxiliary output its own file, so the two can carry
// different skins under the same names; icons come from the main file only.
// System cursors ([cursorinfo]) are loaded by the cursor (lumgui/cursor.h).
#pragma once

#include "lumgui/bitmap.h"
#include "lumgui/icon.h"
#include "lumgui/types.h"

#define STOCK_BITMAP_COUNT 64
#define SYSTEM_BITMAP_COUNT 8
#define SYSTEM_ICON_COUNT 5

// One skin picture of an output's table: empty (all zero) until loaded.
struct StockBitmapEntry {
  const char* name;  // also its key in [bitmapinfo]
  Bitmap picture;
};

// The stock names in table order (the same for both outputs).
extern const char* const StockBitmapNames[STOCK_BITMAP_COUNT];

// The system bitmaps of each output ([bitmapinfo] "bitmap%d"); loaded for the
// output that is current when the desktop starts.
extern Bitmap SystemBitmap[SYSTEM_BITMAP_COUNT];
extern Bitmap SystemAuxBitmap[SYSTEM_BITMAP_COUNT];
// The system icons ([iconinfo] "icon%d"): image 0 of each file, and image 1.
extern Icon* LargeSystemIcon[SYSTEM_ICON_COUNT];
extern Icon* SmallSystemIcon[SYSTEM_ICON_COUNT];

// The current output's stock picture of that name (compared exactly, case
// included), loaded on first use with LoadSystemBitmapEx (name, x, y) and
// owned by the table. Null for a null or unknown name or a failed load, which
// the next call tries again; a picture named "none" comes back empty (width
// 0) and is looked up again on every call. Any thread: concurrent first
// calls for one name load it once.
const Bitmap* GetStockBitmap(const char* name, int x, int y);

// Loads the picture that [bitmapinfo] key names (joined to bitmappath) from
// the current output's configuration into *bitmap, overwriting it without
// unloading what it held. "none" zeroes it. When (x, y) lies inside the
// picture its colour there becomes the colour key (a picture with per-pixel
// alpha keeps its alpha as well); -1, -1 adds no key.
// 1 on success, 0 when a key is missing or the file does not load.
int LoadSystemBitmapEx(Bitmap* bitmap, const char* key, int x, int y);

// [iconinfo] key joined to iconpath from the main configuration, image which
// of that file, for the screen; null when a key is missing or it does not load.
Icon* LoadSystemIcon(const char* key, int which);

// The desktop's start: the system bitmaps of the current output
// (bitmapnumber of them, at most 8) and the icons (iconnumber, at most 5).
// 1, or 0 at the first failure: bitmapnumber missing or below 1, iconnumber
// missing or negative, a picture or icon that does not load.
int LoadSystemBitmapsAndIcons();
// Shut-down: unloads the main output's system bitmaps and frees every icon.
void UnloadSystemBitmapsAndIcons();
