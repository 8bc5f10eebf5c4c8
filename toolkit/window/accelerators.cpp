// Accelerator tables: per window, a list of key presses or characters that
// become command messages. Tables are known by a registry so that a stale
// or foreign handle is refused instead of followed.
#include <mutex>
#include <unordered_set>

#include "lumgui/heap.h"
#include "lumgui/keyboard.h"
#include "lumgui/msgnum.h"

namespace {

constexpr int kNotATable = -3;
constexpr int kNoMemory = -7;
constexpr int kDuplicate = -12;
constexpr int kNoMatch = -13;
constexpr int kOtherWindow = -14;
constexpr int kKeyPressBase = 0x100;

struct AccelEntry {
  int key;
  int modifiers;
  int id;
  LPARAM data;
  AccelEntry* next;
};

struct AccelTable {
  HWND window;
  AccelEntry* first;
};

BlockDataHeap table_heap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(AccelTable), 64);
BlockDataHeap entry_heap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(AccelEntry), 512);

std::mutex registry_lock;
std::unordered_set<HACCEL> live_tables;

AccelTable* table_of(HACCEL handle) {
  std::lock_guard guard(registry_lock);
  return live_tables.count(handle) ? reinterpret_cast<AccelTable*>(handle) : nullptr;
}

// Each pair of modifier bits (Shift, Alt, Ctrl): both bits in the entry
// accept either key, otherwise the pair must be equal.
bool modifiers_match(int entry, DWORD status) {
  for (int pair : {0x3, 0xC, 0x30}) {
    if ((entry & pair) == pair ? !(status & pair) : (entry & pair) != static_cast<int>(status & pair)) return false;
  }
  return true;
}

AccelEntry** find_entry(AccelTable* table, int key, DWORD status) {
  for (AccelEntry** link = &table->first; *link; link = &(*link)->next)
    if ((*link)->key == key && modifiers_match((*link)->modifiers, status)) return link;
  return nullptr;
}

int accelerator_key(const Message* msg) {
  switch (msg->message) {
    case MSG_KEY_PRESSED:
    case MSG_ALT_KEY_PRESSED: return static_cast<int>(msg->wParam) + kKeyPressBase;
    case MSG_CHARACTER:
    case MSG_ALT_CHARACTER: return static_cast<int>(msg->wParam & 0xFF);
    default: return -1;
  }
}

}  // namespace

int InitAcceleratorHeaps() {
  InitBlockDataHeap(&table_heap, sizeof(AccelTable), 64);
  InitBlockDataHeap(&entry_heap, sizeof(AccelEntry), 512);
  return 1;
}

void TerminateAcceleratorHeaps() {
  {
    std::lock_guard guard(registry_lock);
    live_tables.clear();
  }
  DestroyBlockDataHeap(&table_heap);
  DestroyBlockDataHeap(&entry_heap);
}

HACCEL CreateAcceleratorTable(HWND window) {
  auto* table = static_cast<AccelTable*>(BlockDataAlloc(&table_heap));
  if (!table) return 0;
  *table = AccelTable{window, nullptr};
  HACCEL handle = reinterpret_cast<HACCEL>(table);
  std::lock_guard guard(registry_lock);
  live_tables.insert(handle);
  return handle;
}

int DestroyAcceleratorTable(HACCEL handle) {
  AccelTable* table = table_of(handle);
  if (!table) return kNotATable;
  {
    std::lock_guard guard(registry_lock);
    live_tables.erase(handle);
  }
  for (AccelEntry* e = table->first; e;) {
    AccelEntry* next = e->next;
    BlockDataFree(&entry_heap, e);
    e = next;
  }
  BlockDataFree(&table_heap, table);
  return 0;
}

int AddAccelerators(HACCEL handle, int key, int modifiers, int id, LPARAM data) {
  AccelTable* table = table_of(handle);
  if (!table) return kNotATable;
  if (find_entry(table, key, static_cast<DWORD>(modifiers))) return kDuplicate;
  auto* entry = static_cast<AccelEntry*>(BlockDataAlloc(&entry_heap));
  if (!entry) return kNoMemory;
  *entry = AccelEntry{key, modifiers, id, data, table->first};
  table->first = entry;
  return 0;
}

int DeleteAccelerators(HACCEL handle, int key, int modifiers) {
  AccelTable* table = table_of(handle);
  if (!table) return kNotATable;
  AccelEntry** link = find_entry(table, key, static_cast<DWORD>(modifiers));
  if (!link) return kNoMatch;
  AccelEntry* gone = *link;
  *link = gone->next;
  BlockDataFree(&entry_heap, gone);
  return 0;
}

// The copy takes the entries as they are, in list order, each put at the
// front: its list runs in the order the entries were added. Entries that
// overlap under the either-key rule stay, as they do in the original.
HACCEL CopyAcceleratorTable(HACCEL handle) {
  AccelTable* table = table_of(handle);
  if (!table) return 0;
  HACCEL copy = CreateAcceleratorTable(table->window);
  if (!copy) return 0;
  auto* target = reinterpret_cast<AccelTable*>(copy);
  for (AccelEntry* e = table->first; e; e = e->next) {
    auto* entry = static_cast<AccelEntry*>(BlockDataAlloc(&entry_heap));
    if (!entry) {
      DestroyAcceleratorTable(copy);
      return 0;
    }
    *entry = AccelEntry{e->key, e->modifiers, e->id, e->data, target->first};
    target->first = entry;
  }
  return copy;
}

int TranslateAccelerator(HACCEL handle, const Message* msg) {
  AccelTable* table = table_of(handle);
  if (!table) return kNotATable;
  if (!msg || msg->window != table->window) return kOtherWindow;
  int key = accelerator_key(msg);
  if (key < 0) return kNoMatch;
  AccelEntry** link = find_entry(table, key, static_cast<DWORD>(msg->lParam));
  if (!link) return kNoMatch;
  bool alt = msg->message == MSG_ALT_KEY_PRESSED || msg->message == MSG_ALT_CHARACTER;
  return SendNotifyMessage(table->window, alt ? MSG_FRAME_COMMAND : MSG_ITEM_COMMAND, (*link)->id, (*link)->data);
}
