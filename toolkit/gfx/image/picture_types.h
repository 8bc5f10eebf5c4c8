// The picture file type table inside the toolkit: lookup by extension and
// the entries themselves.
#pragma once
#include <cstring>

#include "lumgui/image.h"

// The type registered for the extension (any case), or null.
const BitmapFileType* FindBitmapFileType(const char* extension);
// Entry index of the table (0 to BITMAP_TYPE_COUNT - 1), or null.
const BitmapFileType* BitmapFileTypeAt(int index);
// Puts the table back as it starts; for tests, which register types of
// their own in this process-wide table.
void ResetBitmapFileTypes();

// The text after a path's last dot; null when it has none.
inline const char* ExtensionOf(const char* path) {
  const char* dot = path ? std::strrchr(path, '.') : nullptr;
  return dot ? dot + 1 : nullptr;
}
