// The menu records' heaps and the registry of live records: a handle is read
// only while the registry holds its record, so a freed menu is simply no
// longer a menu. Also the mark picture all check, radio and arrow marks are
// painted into.
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

#include "lumgui/heap.h"
#include "window/menu_records.h"

namespace {

// Hands out menu bars, menu items and tracking records from three block heaps, and draws check,
// radio and arrow marks into one shared bitmap. Bars and items enter a set of live addresses once
// they are filled in and leave it before their memory goes back; LiveMenuKind consults that set
// before it reads through a handle. Tracking records stay outside the set. InitMenuHeaps has to
// run first, and TermMenuHeaps empties the set before it destroys the heaps.
constinit BlockDataHeap g_bar_heap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(MenuBarRecord), 64);
constinit BlockDataHeap g_item_heap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(MenuItemRecord), 512);
constinit BlockDataHeap g_track_heap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(MenuTrackRecord), 16);

std::shared_mutex g_menu_registry_lock;
// Built on the first call, so it does not depend on the order in which globals are constructed.
// Callers hold g_menu_registry_lock.
std::unordered_set<const void*>& live_menus() {
  static std::unordered_set<const void*> records;
  return records;
}

Bitmap g_mark{};

void register_menu(const void* record) {
  std::unique_lock guard(g_menu_registry_lock);
  live_menus().insert(record);
}

void unregister_menu(const void* record) {
  std::unique_lock guard(g_menu_registry_lock);
  live_menus().erase(record);
}

}  // namespace

// The mark's pixels double as the sign of an earlier start that was never ended.
int InitMenuHeaps() {
  // A start after a failed one finds the heaps of the first still up.
  if (g_mark.pixels) TermMenuHeaps();
  InitBlockDataHeap(&g_bar_heap, sizeof(MenuBarRecord), 64);
  InitBlockDataHeap(&g_item_heap, sizeof(MenuItemRecord), 512);
  InitBlockDataHeap(&g_track_heap, sizeof(MenuTrackRecord), 16);
  g_mark = Bitmap{};
  return InitBitmap(0, kMenuMarkWidth, kMenuMarkHeight, 0, nullptr, &g_mark) ? 1 : 0;
}

void TermMenuHeaps() {
  // The tracked chain points into the track heap destroyed below, so it is dropped first.
  ForgetTrackedMenus();
  {
    std::unique_lock guard(g_menu_registry_lock);
    live_menus().clear();
  }
  DestroyBlockDataHeap(&g_bar_heap);
  DestroyBlockDataHeap(&g_item_heap);
  DestroyBlockDataHeap(&g_track_heap);
  UnloadBitmap(&g_mark);
  g_mark = Bitmap{};
}

MenuBarRecord* NewMenuBar() {
  auto* bar = static_cast<MenuBarRecord*>(BlockDataAlloc(&g_bar_heap));
  if (!bar) return nullptr;
  *bar = MenuBarRecord{kMenuLive, MENU_KIND_BAR, 0, 0, nullptr, 0};
  register_menu(bar);
  return bar;
}

MenuItemRecord* NewMenuItem(WORD kind) {
  auto* item = static_cast<MenuItemRecord*>(BlockDataAlloc(&g_item_heap));
  if (!item) return nullptr;
  *item = MenuItemRecord{};
  item->type = kMenuLive;
  item->kind = kind;
  // Registered last: from here on another thread may look the record up, and it must find type and
  // kind filled in.
  register_menu(item);
  return item;
}

void FreeMenuItem(MenuItemRecord* item) {
  // Goes first: the exclusive lock waits for a LiveMenuKind that is still reading, and later
  // lookups no longer find the address.
  unregister_menu(item);
  // The item type decides who owns type_data. For separators, bitmaps and undrawn items the
  // pointer is only cleared, not freed.
  if (MenuTypeHasText(item->item_type)) FreeFixStr(static_cast<char*>(item->type_data));
  item->type_data = nullptr;
  item->type = kMenuFreed;
  BlockDataFree(&g_item_heap, item);
}

void FreeMenuBar(MenuBarRecord* bar) {
  unregister_menu(bar);
  bar->type = kMenuFreed;
  BlockDataFree(&g_bar_heap, bar);
}

void FreeMenuList(MenuItemRecord* first) {
  while (first) {
    // Read before the record is given back. A null submenu ends its recursive call at once, so the
    // depth follows the nesting of the menus.
    MenuItemRecord* next = first->next;
    FreeMenuList(first->submenu);
    FreeMenuItem(first);
    first = next;
  }
}

int LiveMenuKind(HMENU menu) {
  if (!menu) return 0;
  std::shared_lock guard(g_menu_registry_lock);
  auto* record = reinterpret_cast<const MenuItemRecord*>(menu);
  // The set is asked by address alone, and type is read only on a hit, under the shared lock. Bars
  // are read through the item type too, so both records must begin with type and kind.
  if (!live_menus().count(record) || record->type != kMenuLive) return 0;
  return record->kind;
}

bool MenuTypeHasText(DWORD type) {
  if (type & (MENU_TYPE_SEPARATOR | MENU_TYPE_BITMAP | MENU_TYPE_NODRAW)) return false;
  return true;
}

bool MenuItemDisabled(const MenuItemRecord* item) { return item->state & MENU_STATE_DISABLED; }

MenuTrackRecord* NewTrackRecord() {
  auto* record = static_cast<MenuTrackRecord*>(BlockDataAlloc(&g_track_heap));
  if (!record) return nullptr;
  *record = MenuTrackRecord{};
  record->bar_index = -1;
  record->alpha_slot = -1;
  return record;
}

void FreeTrackRecord(MenuTrackRecord* record) { BlockDataFree(&g_track_heap, record); }

// ---- Marks ----------------------------------------------------------------------

namespace {

struct Span {
  signed char from, to;
};
// Per row the covered columns (up to two runs); -1 ends a row.
using MarkRows = Span[kMenuMarkHeight][2];

constexpr MarkRows kCheck = {
    {{-1, -1}, {-1, -1}}, {{12, 13}, {-1, -1}}, {{11, 13}, {-1, -1}}, {{10, 12}, {-1, -1}},
    {{9, 11}, {-1, -1}},  {{2, 3}, {8, 10}},    {{2, 4}, {7, 9}},     {{3, 8}, {-1, -1}},
    {{4, 7}, {-1, -1}},   {{5, 6}, {-1, -1}},   {{-1, -1}, {-1, -1}}, {{-1, -1}, {-1, -1}},
};
constexpr MarkRows kRadio = {
    {{-1, -1}, {-1, -1}}, {{-1, -1}, {-1, -1}}, {{6, 9}, {-1, -1}},   {{5, 10}, {-1, -1}},
    {{4, 11}, {-1, -1}},  {{4, 11}, {-1, -1}},  {{4, 11}, {-1, -1}},  {{4, 11}, {-1, -1}},
    {{5, 10}, {-1, -1}},  {{6, 9}, {-1, -1}},   {{-1, -1}, {-1, -1}}, {{-1, -1}, {-1, -1}},
};
constexpr MarkRows kArrow = {
    {{5, 5}, {-1, -1}}, {{5, 6}, {-1, -1}},  {{5, 7}, {-1, -1}},  {{5, 8}, {-1, -1}},
    {{5, 9}, {-1, -1}}, {{5, 10}, {-1, -1}}, {{5, 10}, {-1, -1}}, {{5, 9}, {-1, -1}},
    {{5, 8}, {-1, -1}}, {{5, 7}, {-1, -1}},  {{5, 6}, {-1, -1}},  {{5, 5}, {-1, -1}},
};

const MarkRows& rows_of(MenuMark mark) {
  switch (mark) {
    case MenuMark::Check: return kCheck;
    case MenuMark::Radio: return kRadio;
    default: return kArrow;
  }
}

}  // namespace

const Bitmap* PaintMenuMark(MenuMark mark, uint32_t foreground, uint32_t background) {
  if (!g_mark.pixels) return nullptr;
  const MarkRows& rows = rows_of(mark);
  for (int y = 0; y < kMenuMarkHeight; ++y)
    for (int x = 0; x < kMenuMarkWidth; ++x) {
      bool on = false;
      // Both ends of a run count: row 5 of kCheck, {2, 3} and {8, 10}, sets columns 2, 3, 8, 9 and
      // 10. A from of -1 covers nothing.
      for (const Span& s : rows[y]) on = on || (s.from >= 0 && x >= s.from && x <= s.to);
      SetPixelInBitmap(&g_mark, x, y, on ? foreground : background);
    }
  g_mark.type = BMF_COLOR_KEY;
  g_mark.color_key = background;
  // The YUV display modes draw from the planes: they follow every painting.
  LoadGetYUVFromBitmap(&g_mark);
  // The next call overwrites this same picture, so a caller has to draw it before asking for
  // another mark.
  return &g_mark;
}
