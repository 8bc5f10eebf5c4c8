// A typed text read from a field into limit + 1 zeroed bytes, so a text
// that fills its field is still terminated; wiped when it goes, since
// account names and passwords pass through it.
#pragma once
#include <sodium.h>

#include <cstddef>
#include <cstring>

#include "lumgui.h"

template <size_t Limit>
struct FieldBuffer {
  char text[Limit + 1] = {};
  FieldBuffer() = default;
  FieldBuffer(HWND window, int id) { read(window, id); }
  FieldBuffer(const FieldBuffer&) = delete;
  FieldBuffer& operator=(const FieldBuffer&) = delete;
  ~FieldBuffer() { sodium_memzero(text, sizeof text); }

  void read(HWND window, int id) {
    sodium_memzero(text, sizeof text);
    if (GetDlgItem(window, id)) SendDlgItemMessage(window, id, MSG_QUERY_TEXT, Limit, reinterpret_cast<LPARAM>(text));
    text[Limit] = '\0';
  }
  bool empty() const { return text[0] == '\0'; }
  // Whether the text equals a record field of Limit bytes (not always
  // terminated).
  bool equals(const char* field) const { return std::strncmp(text, field, Limit) == 0; }
  // Into a record field of Limit bytes, zero-padded (the buffer is zeroed
  // before every read).
  void copy_to(char* field) const { std::memcpy(field, text, Limit); }
};

// A record field of N bytes that need not end in a zero, shown as the
// field's text.
template <size_t N>
void show_record_field(HWND window, int id, const char (&field)[N]) {
  FieldBuffer<N> text;
  std::memcpy(text.text, field, N);
  SendDlgItemMessage(window, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text.text));
}
