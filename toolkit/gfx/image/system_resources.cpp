// The numbered system bitmaps and the system icons that the desktop loads at
// its start and shut-down frees.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/app_services.h"
#include "config/etc_value.h"
#include "lumgui/image.h"
#include "lumgui/sysres.h"

Bitmap SystemBitmap[SYSTEM_BITMAP_COUNT];
Bitmap SystemAuxBitmap[SYSTEM_BITMAP_COUNT];
Icon* LargeSystemIcon[SYSTEM_ICON_COUNT];
Icon* SmallSystemIcon[SYSTEM_ICON_COUNT];

namespace {

// A count of at most 9 characters, read as a decimal number.
bool ReadCount(const char* section, const char* key, int* count) {
  char text[10];
  if (etc::read_config_value(section, key, text, sizeof text) != etc::ValueRead::kFound) return false;
  *count = int(std::clamp(std::strtol(text, nullptr, 10), long(INT_MIN), long(INT_MAX)));
  return true;
}

bool LoadSystemBitmaps() {
  int count = 0;
  if (!ReadCount("bitmapinfo", "bitmapnumber", &count) || count <= 0) return false;
  Bitmap* bitmaps = CurrentOutput() == MainOutput() ? SystemBitmap : SystemAuxBitmap;
  for (int i = 0; i < std::min(count, SYSTEM_BITMAP_COUNT); ++i) {
    if (!LoadSystemBitmapEx(&bitmaps[i], ("bitmap" + std::to_string(i)).c_str(), -1, -1)) return false;
  }
  return true;
}

bool LoadSystemIcons() {
  int count = 0;
  if (!ReadCount("iconinfo", "iconnumber", &count) || count < 0) return false;
  for (int i = 0; i < std::min(count, SYSTEM_ICON_COUNT); ++i) {
    const std::string key = "icon" + std::to_string(i);
    SmallSystemIcon[i] = LoadSystemIcon(key.c_str(), 1);
    LargeSystemIcon[i] = LoadSystemIcon(key.c_str(), 0);
    if (!SmallSystemIcon[i] || !LargeSystemIcon[i]) return false;
  }
  return true;
}

void UnloadBitmaps(Bitmap* bitmaps) {
  for (int i = 0; i < SYSTEM_BITMAP_COUNT; ++i) {
    UnloadBitmap(&bitmaps[i]);
    bitmaps[i] = Bitmap{};
  }
}

void FreeIcons(Icon** icons) {
  for (int i = 0; i < SYSTEM_ICON_COUNT; ++i) {
    DestroyIcon(icons[i]);
    icons[i] = nullptr;
  }
}

}  // namespace

Icon* LoadSystemIcon(const char* key, int which) {
  if (!key) return nullptr;
  // A cut name would name another file, so a value too long loads nothing.
  char folder[1024], file[256];
  if (etc::read_config_value("iconinfo", "iconpath", folder, sizeof folder) != etc::ValueRead::kFound) return nullptr;
  if (etc::read_config_value("iconinfo", key, file, sizeof file) != etc::ValueRead::kFound) return nullptr;
  return LoadIconFromFile(0, (std::string(folder) + file).c_str(), which);
}

// A failed load keeps nothing: a start that fails here leaves no pictures
// behind for a later start to overwrite.
int LoadSystemBitmapsAndIcons() {
  if (LoadSystemBitmaps() && LoadSystemIcons()) return 1;
  UnloadSystemBitmapsAndIcons();
  return 0;
}

// The auxiliary bitmaps are only ever loaded when the desktop starts with the
// auxiliary output current; they are freed the same way.
void UnloadSystemBitmapsAndIcons() {
  UnloadBitmaps(SystemBitmap);
  UnloadBitmaps(SystemAuxBitmap);
  FreeIcons(SmallSystemIcon);
  FreeIcons(LargeSystemIcon);
}
