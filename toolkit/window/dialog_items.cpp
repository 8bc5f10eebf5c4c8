// Talking to a dialog's items by id: messages, texts, numbers and check
// states. A dialog or id that names no item sends nothing.
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/message.h"
#include "window/dialog_internal.h"

namespace {

// Leaves out the closing NUL: both number buffers are one byte longer, so index 100 is still
// inside them.
constexpr int kNumberTextSize = 100;

// The text as the device's 32-bit conversions read it, base prefixes
// honoured and values out of range held at the nearest end; false when no
// digit could be read.
bool read_number(const char* text, bool as_unsigned, unsigned* value) {
  // Base 0 lets the text choose its base: "0x10" reads as 16 and "010" as 8.
  char* end = nullptr;
  // A successful conversion leaves errno alone, so an old ERANGE would turn a plain "5" into
  // UINT32_MAX below.
  errno = 0;
  if (as_unsigned) {
    const char* sign = text;
    while (std::isspace(static_cast<unsigned char>(*sign))) ++sign;
    bool negative = *sign == '-';
    unsigned long long n = std::strtoull(text, &end, 0);
    // strtoull accepts a minus and wraps the result in 64 bits, so the range test needs the
    // magnitude back. "-5" gives magnitude 5 and is stored as 4294967291; "-4294967296" is too
    // large and becomes UINT32_MAX.
    unsigned long long magnitude = negative ? 0 - n : n;
    if (errno == ERANGE || magnitude > UINT32_MAX)
      *value = UINT32_MAX;
    else
      *value = negative ? 0u - static_cast<unsigned>(magnitude) : static_cast<unsigned>(magnitude);
  } else {
    // strtoll stops at the 64-bit ends itself, so the two clamps also cover longer numbers:
    // "3000000000" becomes 2147483647.
    long long n = std::strtoll(text, &end, 0);
    if (n > INT32_MAX) n = INT32_MAX;
    if (n < INT32_MIN) n = INT32_MIN;
    *value = static_cast<unsigned>(static_cast<int32_t>(n));
  }
  // Text after the digits is ignored: "12px" succeeds with 12.
  return end != text;
}

}  // namespace

LRESULT SendDlgItemMessage(HWND dialog, LPARAM id, int message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : -1;
}

unsigned GetDlgItemInt(HWND dialog, LPARAM id, BOOL* ok, BOOL as_unsigned) {
  // Cleared before any early return, so a caller can tell a failed read from a real 0.
  if (ok) *ok = 0;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  char text[kNumberTextSize + 1] = {};
  SendMessage(item, MSG_QUERY_TEXT, kNumberTextSize, reinterpret_cast<LPARAM>(text));
  text[kNumberTextSize] = '\0';
  unsigned value = 0;
  if (!text[0] || !read_number(text, as_unsigned != 0, &value)) return 0;
  if (ok) *ok = 1;
  return value;
}

int SetDlgItemInt(HWND dialog, LPARAM id, unsigned value, BOOL as_signed) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  char text[kNumberTextSize + 1];
  // The same bits give "-1" when signed and "4294967295" when not.
  if (as_signed)
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(static_cast<int32_t>(value)));
  else
    std::snprintf(text, sizeof text, "%u", value);
  return SendMessage(item, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text)) == 0 ? 1 : 0;
}

int GetDlgItemText(HWND dialog, LPARAM id, char* buffer, int size) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<int>(SendMessage(item, MSG_QUERY_TEXT, size, reinterpret_cast<LPARAM>(buffer))) : 0;
}

// The caller owns the result and releases it with free(). Null stands for an empty text as well as
// for a missing item or failed allocation, with the length 0 each time.
char* GetDlgItemText2(HWND dialog, LPARAM id, int* length) {
  if (length) *length = 0;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return nullptr;
  LRESULT text_length = SendMessage(item, MSG_QUERY_TEXT_LENGTH, 0, 0);
  // The upper bound keeps the length within the int reported to the caller.
  if (text_length <= 0 || text_length >= INT_MAX) return nullptr;
  auto* text = static_cast<char*>(std::malloc(static_cast<size_t>(text_length) + 1));
  if (!text) return nullptr;
  // The size counts the closing NUL, so the whole text fits.
  SendMessage(item, MSG_QUERY_TEXT, static_cast<WPARAM>(text_length) + 1, reinterpret_cast<LPARAM>(text));
  text[text_length] = '\0';
  if (length) *length = static_cast<int>(text_length);
  return text;
}

int SetDlgItemText(HWND dialog, LPARAM id, const char* text) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  return SendMessage(item, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text)) == 0 ? 1 : 0;
}

void CheckDlgButton(HWND dialog, LPARAM id, int state) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return;
  DWORD handling = DialogKeyHandling(item);
  // A radio button gets only 0 or 1, so state 2 becomes 1; a check box gets the state unchanged,
  // and other controls get no message.
  if (handling & KEY_HANDLING_RADIO)
    state = state ? 1 : 0;
  else if (!(handling & KEY_HANDLING_CHECK_BOX))
    return;
  SendMessage(item, MSG_BTN_SET_CHECK, static_cast<WPARAM>(state), 0);
}

void CheckRadioButton(HWND dialog, LPARAM, LPARAM, LPARAM checked_id) {
  if (HWND item = GetDlgItem(dialog, checked_id)) SendMessage(item, MSG_BTN_SET_CHECK, 1, 0);
}

// -1 means no such item, so testing the result merely for non-zero would take a missing button as
// checked.
int IsDlgButtonChecked(HWND dialog, LPARAM id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<int>(SendMessage(item, MSG_BTN_GET_CHECK, 0, 0)) : -1;
}
