// Per-window overrides of window metrics and element colours. A window's list
// is made on its first stored value. The registry of live records is held
// while a list is read or changed, so a stale handle answers "no window";
// the lists' own lock orders readers on other threads (the desktop reads
// metrics) against a store or the free at destruction.
#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <vector>

#include "window/control_classes.h"
#include "window/window_record.h"

struct WindowElementData {
  struct Node {
    WORD kind;
    WORD index;
    DWORD value;
  };
  std::vector<Node> nodes;  // in order of first store

  Node* find(int kind, int index) {
    auto it = std::find_if(nodes.begin(), nodes.end(),
                           [&](const Node& n) { return n.kind == WORD(kind) && n.index == WORD(index); });
    return it == nodes.end() ? nullptr : &*it;
  }
};

namespace {

constexpr int kNoWindow = -1;
constexpr int kNoList = -2;
constexpr int kNoNode = -3;
constexpr int kElementNoMemory = -4;
constexpr int kReplaced = 0;
constexpr int kAdded = 1;
constexpr int kUnchanged = 2;

// Taken inside the registry's lock, never around it.
std::shared_mutex g_lists_lock;

// Main windows and controls have element data; the desktop does not.
template <class Use>
int with_window(HWND window, Use use) {
  LiveWindow live(window);
  if (!live || (live->kind != kKindMainWindow && live->kind != kKindControl)) return kNoWindow;
  return use(*static_cast<WindowFields*>(live.get()));
}

// A failed allocation leaves the list as it was.
int append(WindowElementData& data, int kind, int index, DWORD value) {
  try {
    data.nodes.push_back({WORD(kind), WORD(index), value});
  } catch (const std::bad_alloc&) {
    return kElementNoMemory;
  }
  return kAdded;
}

}  // namespace

int FindWindowElementData(HWND window, int index, int kind, DWORD* value) {
  return with_window(window, [&](WindowFields& w) {
    std::shared_lock lock(g_lists_lock);
    if (!w.element_data) return kNoList;
    const WindowElementData::Node* node = w.element_data->find(kind, index);
    if (!node) return kNoNode;
    if (value) *value = node->value;
    return 0;
  });
}

int StoreWindowElementData(HWND window, DWORD value, int kind, int index, DWORD* old_value) {
  return with_window(window, [&](WindowFields& w) {
    std::unique_lock lock(g_lists_lock);
    if (!w.element_data) w.element_data = new (std::nothrow) WindowElementData{};
    if (!w.element_data) return kElementNoMemory;
    WindowElementData::Node* node = w.element_data->find(kind, index);
    if (!node) return append(*w.element_data, kind, index, value);
    if (node->value == value) return kUnchanged;
    if (old_value) *old_value = node->value;
    node->value = value;
    return kReplaced;
  });
}

int FreeWindowElementData(HWND window) {
  std::unique_ptr<WindowElementData> gone;
  return with_window(window, [&](WindowFields& w) {
    std::unique_lock lock(g_lists_lock);
    gone.reset(w.element_data);
    w.element_data = nullptr;
    return 0;
  });
}
