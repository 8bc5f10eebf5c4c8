// What the stock picture tables let their tests change: the loader that fills
// an entry, and emptying both tables.
#pragma once
#include "lumgui/bitmap.h"

// Fills *bitmap for the [bitmapinfo] key; 1 on success, 0 on failure.
using StockBitmapLoader = int (*)(Bitmap* bitmap, const char* key, int x, int y);

// Null restores LoadSystemBitmapEx.
void SetStockBitmapLoader(StockBitmapLoader loader);
// Unloads and empties every entry of both tables. No GetStockBitmap may run
// meanwhile, and no picture it answered before may be used afterwards.
void UnloadStockBitmaps();
