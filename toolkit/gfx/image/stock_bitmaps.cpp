// The named skin pictures of each output, loaded from that output's
// configuration on first use and kept for the whole run.
#include "gfx/image/stock_bitmaps.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "base/app_services.h"
#include "config/etc_value.h"
#include "lumgui/image.h"
#include "lumgui/sysres.h"

const char* const StockBitmapNames[STOCK_BITMAP_COUNT] = {
    "caption",
    "corners",
    "calendar_alarm",
    "calendar_plan",
    "calendar_record",
    "calendar_bk_year",
    "calendar_bk_week",
    "calendar_bk_day",
    "calendar_year",
    "calendar_week",
    "calendar_day",
    "calendar_focus",
    "button",
    "pushbutton",
    "pushbutton_hilite",
    "checkbox",
    "radiobutton",
    "onoff",
    "onoffSel",
    "button_arrow",
    "onoff3state",
    "downarrow",
    "date",
    "updownarrow",
    "leftrightarrow",
    "checkmark",
    "trackbar_hslider",
    "trackbar_hslider_dis",
    "trackbar_vbg",
    "trackbar_vslider",
    "segrate_arrow",
    "lvfold",
    "lvunfold",
    "framebutton",
    "framebutton_hilite",
    "framebutton_disable",
    "tarsa_menu",
    "editcorner",
    "editcorner_dis",
    "edit_bk",
    "edit_bk_dis",
    "winextra_caption",
    "trackbar",
    "trackbarsel",
    "trackbarsel_dis",
    "timebar_bk",
    "timebar_hour",
    "timebar_min",
    "zoom_bk_normal",
    "zoom_bk_hover",
    "zoomin_fg_normal",
    "zoomin_fg_dis",
    "zoomout_fg_normal",
    "zoomout_fg_dis",
    "listv_head",
    "ed",
    "time",
    "spin_updown_arrow",
    "propsheet_h_light",
    "propsheet_h_dark",
    "slider_h",
    "slider_v",
    "slider_h_bk",
    "slider_v_bk",
};

namespace {

// An entry is published once: its picture is written under the entry's lock
// before loaded is set, and never written again while the process runs, so a
// reader that sees loaded may use the picture without a lock.
struct StockTable {
  StockBitmapEntry entries[STOCK_BITMAP_COUNT];
  std::atomic<bool> loaded[STOCK_BITMAP_COUNT];
  std::mutex locks[STOCK_BITMAP_COUNT];

  StockTable() {
    for (int i = 0; i < STOCK_BITMAP_COUNT; ++i) entries[i] = {StockBitmapNames[i], Bitmap{}};
  }
};

StockTable g_main_table;
StockTable g_aux_table;
std::atomic<StockBitmapLoader> g_loader{LoadSystemBitmapEx};

int IndexOfName(const char* name) {
  for (int i = 0; i < STOCK_BITMAP_COUNT; ++i)
    if (std::strcmp(StockBitmapNames[i], name) == 0) return i;
  return -1;
}

StockTable& CurrentTable() { return CurrentOutput() == MainOutput() ? g_main_table : g_aux_table; }

bool IsEmpty(const Bitmap& b) { return b.width == 0 || b.height == 0; }

// Loads outside the entry; only a picture with a size is kept, so an entry
// that answered "none" or failed stays all zero and is asked again next time.
const Bitmap* LoadEntry(StockTable& table, int i, int x, int y) {
  std::lock_guard<std::mutex> guard(table.locks[i]);
  if (table.loaded[i].load(std::memory_order_relaxed)) return &table.entries[i].picture;
  Bitmap fresh{};
  if (!g_loader.load()(&fresh, table.entries[i].name, x, y)) return nullptr;
  if (IsEmpty(fresh)) {
    UnloadBitmap(&fresh);
    return &table.entries[i].picture;
  }
  table.entries[i].picture = fresh;
  table.loaded[i].store(true, std::memory_order_release);
  return &table.entries[i].picture;
}

using ConfigRead = etc::ValueRead (*)(const char* section, const char* key, char* buffer, size_t size);

// The current output's configuration: the main file, or the auxiliary one.
ConfigRead CurrentConfig() {
  return CurrentOutput() == MainOutput() ? etc::read_config_value : etc::read_aux_config_value;
}

// The colour at (x, y) becomes transparent. An opaque picture keeps only the
// key. A picture with per-pixel alpha holds its pixels in its own alpha
// format, which only an alpha draw reads: it keeps its alpha and format and
// adds the key, compared without the alpha bits as the keyed alpha draw does.
void SetKeyFromPixel(Bitmap* bitmap, int x, int y) {
  const uint32_t pixel = GetPixelInBitmap(bitmap, x, y);
  if ((bitmap->type & BMF_PIXEL_ALPHA) && bitmap->alpha_format) {
    bitmap->type |= BMF_COLOR_KEY;
    bitmap->color_key = pixel & ~bitmap->alpha_format->alpha_mask;
    return;
  }
  bitmap->type = BMF_COLOR_KEY;
  bitmap->color_key = pixel;
}

}  // namespace

const Bitmap* GetStockBitmap(const char* name, int x, int y) {
  if (!name || !*name) return nullptr;
  const int i = IndexOfName(name);
  if (i < 0) return nullptr;
  StockTable& table = CurrentTable();
  if (table.loaded[i].load(std::memory_order_acquire)) return &table.entries[i].picture;
  return LoadEntry(table, i, x, y);
}

int LoadSystemBitmapEx(Bitmap* bitmap, const char* key, int x, int y) {
  if (!bitmap || !key) return 0;
  // A cut name would name another file, so a value too long loads nothing.
  const ConfigRead read = CurrentConfig();
  char file[256], folder[1024];
  if (read("bitmapinfo", key, file, sizeof file) != etc::ValueRead::kFound) return 0;
  if (read("bitmapinfo", "bitmappath", folder, sizeof folder) != etc::ValueRead::kFound) return 0;
  if (std::strcmp(file, "none") == 0) {
    *bitmap = Bitmap{};
    return 1;
  }
  // Loaded apart, so that a failure frees what it made and leaves the
  // caller's record as it was.
  Bitmap loaded{};
  if (LoadBitmapFromFile(0, &loaded, (std::string(folder) + file).c_str()) != 0) {
    UnloadBitmap(&loaded);
    return 0;
  }
  if (x >= 0 && y >= 0 && uint32_t(x) < loaded.width && uint32_t(y) < loaded.height) SetKeyFromPixel(&loaded, x, y);
  *bitmap = loaded;
  return 1;
}

void SetStockBitmapLoader(StockBitmapLoader loader) { g_loader = loader ? loader : LoadSystemBitmapEx; }

void UnloadStockBitmaps() {
  for (StockTable* table : {&g_main_table, &g_aux_table}) {
    for (int i = 0; i < STOCK_BITMAP_COUNT; ++i) {
      std::lock_guard<std::mutex> guard(table->locks[i]);
      if (table->loaded[i].exchange(false)) UnloadBitmap(&table->entries[i].picture);
      table->entries[i].picture = Bitmap{};
    }
  }
}
