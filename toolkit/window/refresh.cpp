// The tick thread's refresh handler: drains refresh notifications and
// carries out a requested move of the menus to the other output.
#include "window/message_internal.h"
#include "window/window_access.h"

std::atomic<MessageQueue*> RefreshQueue{nullptr};
std::atomic<int> OutputSwitchRequested{0};
std::atomic<int> OutputSwitchDeferred{0};
std::atomic<HWND> LastRefreshedMainWindow{0};

namespace {

void switch_output(std::atomic<int>& cause) {
  window_output_queries.switch_output();
  cause.store(0);
}

void switch_if_requested() {
  if (OutputSwitchRequested.load()) switch_output(OutputSwitchRequested);
}

// Takes the leading MSG_REFRESH_AREA nodes off the list; true when the list
// has become empty.
bool drain_refresh_nodes(MessageQueue* queue) {
  pthread_mutex_lock(&queue->lock);
  while (NotifyNode* node = queue->notify_head) {
    if (node->message != MSG_REFRESH_AREA) break;
    if (window_is_live_main(node->window)) LastRefreshedMainWindow.store(node->window);
    queue->notify_head = node->next;
    if (!queue->notify_head) queue->notify_tail = nullptr;
    BlockDataFree(&MessageNodeHeap, node);
  }
  bool empty = queue->notify_head == nullptr;
  pthread_mutex_unlock(&queue->lock);
  return empty;
}

// The remembered main window, when its switch is pending (flag cleared).
bool take_pending_window() {
  HWND window = LastRefreshedMainWindow.load();
  if (!window || !take_window_switch_pending(window)) return false;
  LastRefreshedMainWindow.store(0);
  return true;
}

}  // namespace

int HandleRefreshMsgs() {
  MessageQueue* queue = RefreshQueue.load();
  if (!queue) {
    switch_if_requested();
    return 0;
  }
  pthread_mutex_lock(&queue->lock);
  bool notify = queue->state & QS_NOTIFYMSG;
  bool has_nodes = queue->notify_head != nullptr;
  pthread_mutex_unlock(&queue->lock);

  if (notify && has_nodes) {
    if (drain_refresh_nodes(queue)) return 1;
    // Another message heads the list: switch as with a clear bit, but only
    // for a window that is not shown on every output.
    bool any_output = window_has_any_output_style(LastRefreshedMainWindow.load());
    take_pending_window();
    if (!any_output) switch_if_requested();
    return 0;
  }
  if (notify) {
    HWND remembered = LastRefreshedMainWindow.load();
    bool any_output = window_has_any_output_style(remembered);
    if (take_pending_window()) {
      if (OutputSwitchRequested.load() && !any_output) {
        OutputSwitchRequested.store(0);
        OutputSwitchDeferred.store(1);
      } else if (OutputSwitchDeferred.load()) {
        switch_output(OutputSwitchDeferred);
      }
    } else if (OutputSwitchRequested.load()) {
      OutputSwitchRequested.store(0);
      OutputSwitchDeferred.store(1);
    } else if (OutputSwitchDeferred.load()) {
      switch_output(OutputSwitchDeferred);
    }
    return 0;
  }
  take_pending_window();
  switch_if_requested();
  return 0;
}
