// Per-window overrides of window metrics and element colours. A window's list
// is made on its first stored value. The registry of live records guards the
// lists: held for reading while one is read, for writing while one changes,
// so a stale handle answers "no window" and readers on other threads (the
// desktop reads metrics) never meet a half-made change.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "window/control_classes.h"
#include "window/frame_geometry.h"
#include "window/window_record.h"

struct WindowElementData {
  struct Node {
    WORD kind;
    WORD index;
    DWORD value;
  };
  std::vector<Node> nodes;     // in order of first store
  FrameMetricOverrides frame;  // the frame metrics among the nodes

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

bool has_element_data(const WindowRecord* record) {
  return record && (record->kind == kKindMainWindow || record->kind == kKindControl);
}

// Main windows and controls have element data; the desktop does not.
template <class Use>
int read_window(HWND window, Use use) {
  LiveWindow live(window);
  if (!has_element_data(live.get())) return kNoWindow;
  return use(*static_cast<const WindowFields*>(live.get()));
}

template <class Use>
int change_window(HWND window, Use use) {
  WindowsWriteLock guard;
  WindowRecord* record = live_locked(window);
  if (!has_element_data(record)) return kNoWindow;
  return use(*static_cast<WindowFields*>(record));
}

void note_frame_metric(WindowElementData& data, int kind, int index, DWORD value) {
  if (kind != kElementMetric) return;
  const auto* at = std::find(std::begin(kFrameMetricIndexes), std::end(kFrameMetricIndexes), index);
  if (at == std::end(kFrameMetricIndexes)) return;
  const auto i = at - std::begin(kFrameMetricIndexes);
  data.frame.set |= 1u << i;
  data.frame.value[i] = static_cast<int>(value);
}

// A failed allocation leaves the list as it was.
int append(WindowElementData& data, int kind, int index, DWORD value) {
  try {
    data.nodes.push_back({WORD(kind), WORD(index), value});
  } catch (const std::bad_alloc&) {
    return kElementNoMemory;
  }
  note_frame_metric(data, kind, index, value);
  return kAdded;
}

}  // namespace

const FrameMetricOverrides* frame_metric_overrides_locked(const WindowFields& window) {
  return window.element_data && window.element_data->frame.set ? &window.element_data->frame : nullptr;
}

void element_colors_locked(const WindowFields& window, DWORD (&colors)[WINDOWELEMENTCOLORS_COUNT]) {
  std::copy(std::begin(WinElementColors), std::end(WinElementColors), colors);
  if (!window.element_data) return;
  for (const WindowElementData::Node& node : window.element_data->nodes)
    if (node.kind == kElementColor && node.index < WINDOWELEMENTCOLORS_COUNT) colors[node.index] = node.value;
}

int FindWindowElementData(HWND window, int index, int kind, DWORD* value) {
  return read_window(window, [&](const WindowFields& w) {
    if (!w.element_data) return kNoList;
    const WindowElementData::Node* node = w.element_data->find(kind, index);
    if (!node) return kNoNode;
    if (value) *value = node->value;
    return 0;
  });
}

int StoreWindowElementData(HWND window, DWORD value, int kind, int index, DWORD* old_value) {
  return change_window(window, [&](WindowFields& w) {
    if (!w.element_data) w.element_data = new (std::nothrow) WindowElementData{};
    if (!w.element_data) return kElementNoMemory;
    WindowElementData::Node* node = w.element_data->find(kind, index);
    if (!node) return append(*w.element_data, kind, index, value);
    if (node->value == value) return kUnchanged;
    if (old_value) *old_value = node->value;
    node->value = value;
    note_frame_metric(*w.element_data, kind, index, value);
    return kReplaced;
  });
}

int FreeWindowElementData(HWND window) {
  std::unique_ptr<WindowElementData> gone;
  return change_window(window, [&](WindowFields& w) {
    gone.reset(w.element_data);
    w.element_data = nullptr;
    return 0;
  });
}
