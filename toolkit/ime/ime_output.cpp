// Delivering typed text to the target window: single bytes, two-byte codes
// as they are, or UTF-8 sequences.
#include <cstring>

#include "ime/soft_keyboard_window.h"
#include "lumgui/charset.h"
#include "lumgui/font.h"
#include "lumgui/message.h"

namespace {

constexpr int kUcsCodes = 512;
constexpr int kUtf8Bytes = 1024;

// Text for a window that is unset or already destroyed is dropped silently.
void post_character(HWND target, WPARAM wParam, LPARAM lParam) {
  if (!target || !IsWindow(target)) return;
  PostMessage(target, MSG_CHARACTER, wParam, lParam);
}

// Bytes of the sequence a lead byte starts; 0 for a byte that starts none.
int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0x80 to 0xBF only continue a sequence. The caller skips such a byte alone and so picks up
  // again at the next lead byte.
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  if (lead < 0xFE) return 6;
  return 0;
}

// The font only carries the charset into the conversion calls; the caller must destroy it. Without
// a first system font the size falls back to 16.
LogFont* conversion_font(const char* charset) {
  const int size = g_SysLogFont[0] ? g_SysLogFont[0]->size : 16;
  return CreateLogFont(nullptr, "arial", charset, 'r', 'r', 'n', 'c', 'n', 'n', size, 0);
}

}  // namespace

void ImeSendUtf8Chars(HWND target, const char* text, int length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < length;) {
    const int n = sequence_length(bytes[i]);
    if (n == 0) {
      ++i;
      continue;
    }
    // A sequence cut off at the end would read past the text.
    if (i + n > length) return;
    // The first byte goes lowest: C3 A9 is posted as 0xA9C3 with a second parameter of 0. Only the
    // fifth and sixth bytes of a long sequence reach high.
    uint32_t low = 0, high = 0;
    for (int k = 0; k < n; ++k) {
      if (k < 4)
        low |= static_cast<uint32_t>(bytes[i + k]) << (8 * k);
      else
        high |= static_cast<uint32_t>(bytes[i + k]) << (8 * (k - 4));
    }
    post_character(target, low, static_cast<LPARAM>(high));
    i += n;
  }
}

void ImeSendDoubleByteCodes(HWND target, const char* text, int length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  for (int i = 0; i < length;) {
    // Typed letters (Enter on a stroke) are single bytes among the codes.
    if (bytes[i] < 0x80) {
      post_character(target, bytes[i++], 0);
      continue;
    }
    // A first byte whose partner is missing at the end is dropped, not posted by half.
    if (i + 1 >= length) return;
    // The first byte goes low, so the pair B0 A1 is posted as 0xA1B0.
    const WPARAM code = static_cast<WPARAM>(bytes[i + 1]) << 8 | bytes[i];
    post_character(target, code, 0);
    i += 2;
  }
}

// Goes through 16-bit codes in two steps, each with its own font. Any failure returns 0, which
// makes the caller send nothing. The result is limited to 1024 bytes and out must have room for
// them.
int ImeConvertToUtf8(char* out, const char* text, int length, const char* charset) {
  uint16_t codes[kUcsCodes];
  LogFont* from = conversion_font(charset);
  if (!from) return 0;
  const int count = MBS2WCS(from, codes, text, length, kUcsCodes);
  DestroyLogFont(from);
  if (count <= 0) return 0;
  LogFont* to = conversion_font("utf8");
  if (!to) return 0;
  const int bytes = WCS2MBS(to, out, codes, count, kUtf8Bytes);
  DestroyLogFont(to);
  return bytes < 0 ? 0 : bytes;
}

void ImeSendString(const char* text, const ImeWindowData* data, int length) {
  if (!text || length <= 0) return;
  const HWND target = data->target;
  if (data->input_language == IME_LANG_SINGLE_BYTE) {
    // Bytes from 0x80 up are sign-extended before the cast, so 0xE9 is passed on as -23, unlike in
    // the two-byte path, which posts unsigned values.
    for (int i = 0; i < length; ++i) post_character(target, static_cast<WPARAM>(static_cast<signed char>(text[i])), 0);
    return;
  }
  // Any other language sends nothing, and so does an output mode that is neither raw nor UTF-8.
  if (data->input_language != IME_LANG_GB2312 && data->input_language != IME_LANG_BIG5) return;
  if (data->output_mode == IME_OUTPUT_RAW) {
    ImeSendDoubleByteCodes(target, text, length);
  } else if (data->output_mode == IME_OUTPUT_UTF8) {
    char utf8[kUtf8Bytes + 1] = {};
    const int n = ImeConvertToUtf8(utf8, text, length, data->input_language == IME_LANG_GB2312 ? "gb2312" : "big5");
    ImeSendUtf8Chars(target, utf8, n);
  }
}
