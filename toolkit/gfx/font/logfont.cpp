// Logical fonts: creation, destruction and the metric and glyph queries.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "gfx/font/devfont_lists.h"
#include "gfx/font/font_name.h"
#include "gfx/font/logfont_binding.h"
#include "gfx/font/text_internal.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui/charset.h"
#include "lumgui/gdi.h"

namespace {

// Copies at most 15 characters of a field that may fill all 16 bytes.
void copy_field(char field[LOGFONT_NAME_SIZE], const char* text) {
  // Null text becomes an empty field, and stopping at 15 characters leaves index 15 for the
  // terminator.
  const size_t n = text ? strnlen(text, LOGFONT_NAME_SIZE - 1) : 0;
  std::memcpy(field, text, n);
  field[n] = '\0';
}

// A device font that makes instances is copied for this logical font.
DevFont* instance_for(LogFont* font, DevFont* dev, int need_single_byte) {
  // A device font without NewInstance is used directly, so several logical fonts can hold the same
  // one.
  if (!dev || !dev->operations->NewInstance) return dev;
  return dev->operations->NewInstance(font, dev, need_single_byte);
}

// Family and charset of the font drawn with, and the height both reach.
void take_bound_names_and_size(LogFont* font) {
  DevFont* sb = font->single_byte_dev_font;
  DevFont* mb = font->multi_byte_dev_font;
  const DevFont* named = mb ? mb : sb;
  DevFontFamily(named, font->family);
  copy_field(font->charset, named->charset->name);
  int size = sb->operations->FontHeight(font, sb);
  if (mb) {
    size = std::max(size, mb->operations->FontHeight(font, mb));
    // The two fonts share a baseline, so the taller height alone may not hold both. Heights of 16
    // with descents 3 and 2 have ascents 13 and 14 and need 14 + 3 = 17 rows, which is 16 plus the
    // descent difference of 1.
    size += std::abs(sb->operations->Descent(font, sb) - mb->operations->Descent(font, mb));
  }
  font->size = size;
}

}  // namespace

LogFont* NewLogFont(const char* type, const char* family, const char* charset, int style, int size, int rotation) {
  // A bad style letter arrives here as -1, so the creating functions can pass their result on
  // unchecked.
  if (style < 0) return nullptr;
  // Binding reads system font 0, which a language switch remakes in place.
  TextOutGuard text_out;
  std::unique_ptr<LogFont> font(new (std::nothrow) LogFont{});
  if (!font) return nullptr;
  copy_field(font->type, type && *type ? type : "*");
  copy_field(font->family, family);
  copy_field(font->charset, charset);
  // An unknown charset is refused before any device font instance exists, so only the logical font
  // itself has to be freed.
  if (!FindCharset(font->charset)) return nullptr;
  font->style = uint32_t(style);
  font->size = std::clamp(size, FONT_MIN_SIZE, FONT_MAX_SIZE);
  font->rotation = rotation;
  font->single_byte_scale = font->multi_byte_scale = 1;
  try {
    // The matchers see nothing but the logical font, so its names, style and clamped size must be
    // filled in by now. A single-byte font is required, while the multi-byte one may stay null.
    font->single_byte_dev_font = instance_for(font.get(), MatchSingleByteDevFont(font.get()), 1);
    if (!font->single_byte_dev_font) return nullptr;
    font->multi_byte_dev_font = instance_for(font.get(), MatchMultiByteDevFont(font.get()), 0);
    // This overwrites the requested family, charset and size with those of the bound fonts, so it
    // must follow both matches. The caller may get a font of another height than it asked for.
    take_bound_names_and_size(font.get());
    RegisterLogFont(font.get());
  } catch (const std::bad_alloc&) {
    // Out of memory part way: the instances made so far go with the font.
    DeleteDevFontInstance(font->single_byte_dev_font);
    DeleteDevFontInstance(font->multi_byte_dev_font);
    return nullptr;
  }
  // Ownership passes to the caller, who gives the font back through DestroyLogFont.
  return font.release();
}

LogFont* CreateLogFont(const char* type, const char* family, const char* charset, char weight, char slant, char flip,
                       char other, char underline, char struckout, int size, int rotation) {
  const char letters[FONT_STYLE_LETTERS] = {weight, slant, flip, other, underline, struckout};
  return NewLogFont(type, family, charset, FontStyleFromLetters(letters), size, rotation);
}

LogFont* CreateLogFontIndirect(const LogFont* font) {
  if (!font) return nullptr;
  // A style with its top bit set does not fit a non-negative int; it becomes -1, which NewLogFont
  // refuses.
  const int style = font->style > 0x7FFFFFFF ? -1 : int(font->style);
  // The new font is matched afresh from the source's fields and gets its own instances, so either
  // font can be destroyed without the other.
  return NewLogFont(font->type, font->family, font->charset, style, font->size, font->rotation);
}

LogFont* CreateLogFontByName(const char* name) {
  char type[LOGFONT_NAME_SIZE];
  char family[LOGFONT_NAME_SIZE];
  char charset[LOGFONT_NAME_SIZE];
  if (!ParseFontNameType(name, type, sizeof type) || !ParseFontNameFamily(name, family, sizeof family) ||
      !ParseFontNameCharset(name, charset, sizeof charset))
    return nullptr;
  // The width field is not consulted. For "ttf-times-rrncnn-8-16-ISO8859-1" the height is 16 and
  // the charset "ISO8859-1", its own '-' included.
  const int style = ParseFontNameStyle(name);
  const int height = fontGetHeightFromName(name);
  if (style < 0 || height < 0) return nullptr;
  return NewLogFont(type, family, charset, style, height, 0);
}

void DestroyLogFont(LogFont* font) {
  // No text is drawn with the font while the DCs and windows let go of it.
  TextOutGuard text_out;
  // Retiring comes before any deletion, and when it answers false the font and its instances are
  // left alone.
  if (!RetireLogFont(font)) return;
  DeleteDevFontInstance(font->single_byte_dev_font);
  DeleteDevFontInstance(font->multi_byte_dev_font);
  delete font;
}

void GetLogFontInfo(HDC dc, LogFont* font) {
  if (!font) return;
  TextOutGuard text_out;
  // The copy carries the original's device font pointers without owning them, so it must not be
  // destroyed as a font of its own. Without a current font the caller's struct stays unchanged.
  if (const LogFont* current = GetCurFont(dc)) *font = *current;
}

void GetFontMetrics(LogFont* font, FontMetrics* metrics) {
  if (!font || !metrics) return;
  TextOutGuard text_out;
  DevFont* sb = font->single_byte_dev_font;
  DevFont* mb = font->multi_byte_dev_font;
  int ascent = sb->operations->Ascent(font, sb);
  int max_width = sb->operations->MaxWidth(font, sb);
  if (mb) {
    ascent = std::max(ascent, mb->operations->Ascent(font, mb));
    max_width = std::max(max_width, mb->operations->MaxWidth(font, mb));
  }
  metrics->size = font->size;
  metrics->ascent = ascent;
  // Derived from the size, so ascent and descent add up to it even with two fonts: size 17 and
  // ascent 14 give 3.
  metrics->descent = font->size - ascent;
  metrics->max_width = max_width;
  DevFont* average = mb ? mb : sb;
  metrics->average_width = average->operations->AverageWidth(font, average);
}

void GetGlyphBitmap(LogFont* font, const char* text, int length, GlyphBitmap* glyph) {
  if (!font || !text || !glyph) return;
  if (length < 0) length = int(std::strlen(text));
  TextOutGuard text_out;  // steps the font's glyph state, as drawing does
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  DevFont* mb = font->multi_byte_dev_font;
  // The multi-byte font is chosen only when one of its characters starts at the very first byte;
  // otherwise the single-byte font supplies the glyph.
  DevFont* dev = mb && mb->charset->FirstCharPos(bytes, length) == 0 ? mb : font->single_byte_dev_font;
  const DevFontOps& ops = *dev->operations;
  // One glyph on its own: no kerning against a glyph of earlier output.
  if (ops.BeginOutput) ops.BeginOutput(font, dev);
  if (ops.CharBox) {
    glyph->box_x = glyph->box_y = glyph->box_width = glyph->box_height = 0;
    ops.CharBox(font, dev, bytes, length, &glyph->box_x, &glyph->box_y, &glyph->box_width, &glyph->box_height);
  } else {
    glyph->box_x = 0;
    glyph->box_y = ops.Descent(font, dev);
    glyph->box_width = ops.CharWidth(font, dev, bytes, length);
    glyph->box_height = ops.FontHeight(font, dev);
  }
  if (ops.CharAdvance) {
    ops.CharAdvance(font, dev, &glyph->advance_x, &glyph->advance_y);
  } else {
    glyph->advance_x = glyph->box_width;
    glyph->advance_y = 0;
  }
  const int scale = DevFontScale(font, dev);
  // Box and advance come in drawn pixels while the bitmap rows are unscaled, so they are divided
  // before pitch and size are worked out. Integer division drops the remainder: a width of 33 at
  // scale 2 becomes 16.
  if (scale > 1) {
    for (int32_t* value :
         {&glyph->box_x, &glyph->box_y, &glyph->box_width, &glyph->box_height, &glyph->advance_x, &glyph->advance_y})
      *value /= scale;
  }
  // One bit per pixel with rows rounded up to whole bytes: a 12 x 16 box has a pitch of 2 and a
  // size of 32 bytes.
  glyph->pitch = (glyph->box_width + 7) / 8;
  glyph->size = glyph->pitch * glyph->box_height;
  uint16_t bits_scale;
  glyph->bits = ops.CharBitmap(font, dev, bytes, length, &bits_scale);
}
