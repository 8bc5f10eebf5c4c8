// The exported questions about the system fonts' metrics.
#include "gfx/font/text_internal.h"
#include "lumgui/charset.h"
#include "lumgui/font.h"

namespace {

// Answers metric questions from the system font slots, with null or 0 when the slot or its device
// font is absent. Queries that follow a device-font pointer hold the text lock, because a language
// switch replaces those pointers in place.
LogFont* slot_font(int slot) { return slot >= 0 && slot < SYSLOGFONT_COUNT ? g_SysLogFont[slot] : nullptr; }

DevFont* single_byte_of(int slot) {
  LogFont* font = slot_font(slot);
  return font ? font->single_byte_dev_font : nullptr;
}

int average_width_of(LogFont* font, DevFont* dev) { return font && dev ? dev->operations->AverageWidth(font, dev) : 0; }

}  // namespace

// A language switch remakes the slots' records in place under the text lock.
const char* GetSysCharset(BOOL multi_byte) {
  TextOutGuard text_out;
  if (!multi_byte) {
    const DevFont* dev = single_byte_of(0);
    return dev ? dev->charset->name : nullptr;
  }
  const LogFont* font = slot_font(1);
  return font && font->multi_byte_dev_font ? font->multi_byte_dev_font->charset->name : nullptr;
}

int GetSysCharWidth() {
  TextOutGuard text_out;
  return average_width_of(slot_font(0), single_byte_of(0));
}

int GetSysCCharWidth() {
  TextOutGuard text_out;
  LogFont* font = slot_font(1);
  if (font && font->multi_byte_dev_font) return average_width_of(font, font->multi_byte_dev_font);
  // Without a multi-byte font, a wide character counts as two single-byte ones: 8 gives 16.
  // GetSysCharWidth takes the text lock again, so the guard has to allow nesting.
  return 2 * GetSysCharWidth();
}

int GetSysCharHeight() { return GetSysFontHeight(0); }

int GetSysFontMaxWidth(int slot) {
  TextOutGuard text_out;
  DevFont* dev = single_byte_of(slot);
  return dev ? dev->operations->MaxWidth(slot_font(slot), dev) : 0;
}

int GetSysFontAveWidth(int slot) {
  TextOutGuard text_out;
  return average_width_of(slot_font(slot), single_byte_of(slot));
}

// Reports the logical font's size, not the device font's height: a raw font magnified to 36 for
// size 30 still gives 30. No lock is taken, which relies on a switch leaving the size unchanged.
int GetSysFontHeight(int slot) {
  const LogFont* font = slot_font(slot);
  return font ? font->size : 0;
}
