// The message that a held scroll arrow repeats on every input time-out.
//
// Any GUI thread may set, repeat or forget it. Its four words change
// together, so one small mutex keeps them whole; it is held only to copy
// them, never while a message is sent.
#include "window/auto_repeat.h"

#include <mutex>

#include "lumgui/message.h"
#include "lumgui/nonclient.h"

namespace {

struct RepeatedMessage {
  HWND window = 0;  // 0: none
  int message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

std::mutex g_repeat_lock;
RepeatedMessage g_repeated;

RepeatedMessage current() {
  std::lock_guard guard(g_repeat_lock);
  return g_repeated;
}

}  // namespace

void SetAutoRepeatMessage(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (window == HWND_INVALID || (window && !IsWindow(window))) return;
  std::lock_guard guard(g_repeat_lock);
  g_repeated = window ? RepeatedMessage{window, message, wParam, lParam} : RepeatedMessage{};
}

void RepeatAutoRepeatMessage(HWND main_window) {
  RepeatedMessage repeated = current();
  if (!repeated.window || !IsWindow(repeated.window)) return;
  if (GetMainWindowHandle(repeated.window) != main_window) return;
  SendNotifyMessage(repeated.window, repeated.message, repeated.wParam, repeated.lParam);
}

void ForgetAutoRepeatWindow(HWND window) {
  std::lock_guard guard(g_repeat_lock);
  if (window && g_repeated.window == window) g_repeated.window = 0;
}

int IsAutoRepeatMessageSet() { return current().window ? 1 : 0; }
