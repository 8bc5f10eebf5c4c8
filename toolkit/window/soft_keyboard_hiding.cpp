// Hiding the soft keyboard from other threads (message boxes open over it).
#include <atomic>

#include "lumgui/ime.h"
#include "lumgui/message.h"
#include "window/desktop.h"
#include "window/soft_keyboard_hand_off.h"

void HideImeWindow() {
  // The keyboard hides itself, so that its shown flag and its target's key
  // handling follow.
  if (SoftKeyboardVisible()) SendNotifyMessage(RegisteredSoftKeyboard(), MSG_SOFT_KEYBOARD_HIDE, 0, 0);
  for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
}

void HideImeWindowEx() {
  HideImeWindow();
  std::atomic_ref<int32_t>(SoftKeyboardState[0]).store(1);
  std::atomic_ref<int32_t>(SoftKeyboardShowPending).store(0);
}
