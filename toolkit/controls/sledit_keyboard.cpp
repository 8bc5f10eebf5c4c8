// Enter in a single-line edit: opens the soft keyboard for the field, on
// its numeric keyboard for digits, passwords and numeric fields.
#include <atomic>

#include "controls/sledit_data.h"
#include "lumgui/caret.h"
#include "lumgui/controls.h"
#include "lumgui/ime.h"
#include "lumgui/message.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/window.h"

namespace {

// Puts the edit into soft-keyboard mode, shows the keyboard window if it exists but is hidden, and
// leaves an empty selection with the caret at the text's end. Combo box and read-only fields leave
// before any of that except the mode change. SoftKeyboardState is shared through atomic words, so
// the order of its writes matters.
constexpr int kSetKeyboardKind = 7;
constexpr int kKeyboardEnglish = 0, kKeyboardNumeric = 1;
constexpr DWORD kNumericStyles = EDIT_STYLE_DIGITS | EDIT_STYLE_PASSWORD | EDIT_STYLE_NUM_KEYBOARD;

void ClearKeyboardState() {
  for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
}

void OpenKeyboard(HWND edit, HWND keyboard, DWORD style, int host) {
  SendNotifyMessage(keyboard, MSG_SOFT_KEYBOARD_SET, kSetKeyboardKind,
                    (style & kNumericStyles) ? kKeyboardNumeric : kKeyboardEnglish);
  ClearKeyboardState();
  SendNotifyMessage(edit, MSG_SHOW_SOFT_KEYBOARD, host == EDIT_HOST_IPEDIT ? GetParent(edit) : edit, 1);
}

}  // namespace

int32_t RangeErrorShown = 0;

// Answers 0 both for an unset handle and for one whose window is gone, so callers need a single
// test.
HWND SoftKeyboardIfAny() {
  HWND keyboard = SoftKeyboardWindow;
  return keyboard != HWND_INVALID && IsWindow(keyboard) ? keyboard : 0;
}

// The answer 1 means Enter goes on to the ordinary key handling.
LRESULT SleditEnter(HWND edit, SleditData& d) {
  SleditKeyHandling = EDIT_KEYS_SOFT_KEYBOARD;
  const int host = GetEditHostKind(edit);
  if (host == EDIT_HOST_COMBOBOX_KIND1 || host == EDIT_HOST_COMBOBOX) return 1;
  const DWORD style = GetWindowStyle(edit);
  if (style & EDIT_STYLE_READONLY) return 0;
  HWND keyboard = SoftKeyboardIfAny();
  if (keyboard && !IsWindowVisible(keyboard)) OpenKeyboard(edit, keyboard, style, host);
  // Must follow OpenKeyboard, which zeroes the whole state and would wipe this 1.
  std::atomic_ref<int32_t>(SoftKeyboardState[0]).store(1);
  d.caret = d.selection_start = d.selection_end = d.text_length;
  // Reads the new caret offset and scrolls to it, so the line above has to come first.
  SleditBringIntoView(edit, d, d.caret, true);
  ActiveCaret(edit);
  ShowCaret(edit);
  InvalidateRect(edit, nullptr, 1);
  return 0;
}
