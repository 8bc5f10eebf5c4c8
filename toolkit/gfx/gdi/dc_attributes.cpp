// DC attributes, raster operation, font, surface capabilities and the
// anti-alias colour tables.
#include <mutex>
#include <unordered_set>

#include "gfx/font/text_internal.h"
#include "gfx/gdi/dc_internal.h"

namespace {

// Reads and changes the settings of a device context and keeps its colour tables for smoothed text
// in step with the text colour and font. SetDCAttr and SelectFont store the new value first and
// then rebuild both tables, which read it back from the context. A caller's font must be
// registered to be selected, and RetireLogFont withdraws it and hands ReplaceSelectedFont a live
// system font or null. SelectFont takes the text-out guard before g_fonts_lock.
constexpr uint32_t kFontStyleHeavy = 0x4;   // weight letters k and d
constexpr uint32_t kFontStyleLight = 0x10;  // weight letter l

// Selections and retirements of fonts take it, so a font is never selected
// after it is retired.
std::mutex g_fonts_lock;
std::unordered_set<const LogFont*>& LiveFonts() {
  static std::unordered_set<const LogFont*> fonts;
  return fonts;
}

// The caller holds g_fonts_lock, which is not recursive; IsLiveLogFont is the form that takes it.
bool IsLiveFontLocked(const LogFont* font) { return font && LiveFonts().count(font); }

uint32_t Attr(const DeviceContext* dc, int index) { return uint32_t(dc->attributes[index]); }

// Needs alpha_format to exist. Entries 0 to 15 get alpha 0 to 240 in steps of 16; entry 16 is set
// apart because 16 * 16 = 256 does not fit a byte.
void FillWithTextAlpha(DeviceContext* dc, uint32_t* table) {
  uint8_t r, g, b;
  FormatPixelToRGB(dc->surface->format, Attr(dc, DCA_TEXT_COLOR), &r, &g, &b);
  for (int i = 0; i < 16; ++i) table[i] = MapRGBAToPixel(dc->alpha_format, r, g, b, uint8_t(16 * i));
  table[16] = MapRGBAToPixel(dc->alpha_format, r, g, b, 255);
}

}  // namespace

int GetGDCapability(HDC handle, int item) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc || !dc->surface) return -1;
  SelectDCBuffer(dc);
  std::lock_guard<std::mutex> guard(*dc->screen_lock);
  const Surface* s = dc->surface;
  const PixelFormat* f = s->format;
  switch (item) {
    // A 16-bit format gives 65536. At 32 bits the count does not fit an int, so -1 is returned,
    // the same value as for failure.
    case GDCAP_COLORNUM: return f->bits_per_pixel >= 32 ? -1 : 1 << f->bits_per_pixel;
    case GDCAP_HPIXEL: return s->width;
    case GDCAP_VPIXEL: return s->height;
    case GDCAP_MAXX: return dc->device_rect.right - dc->device_rect.left - 1;
    case GDCAP_MAXY: return dc->device_rect.bottom - dc->device_rect.top - 1;
    case GDCAP_DEPTH:
      // These masks leave five bits each for red and green, so the depth is 15, while GDCAP_BITSPP
      // still answers 16.
      return f->bits_per_pixel == 16 && f->red_mask == 0x7C00 && f->green_mask == 0x03E0 ? 15 : f->bits_per_pixel;
    case GDCAP_BPP: return f->bytes_per_pixel;
    case GDCAP_BITSPP: return f->bits_per_pixel;
    case GDCAP_RMASK: return int(f->red_mask);
    case GDCAP_GMASK: return int(f->green_mask);
    case GDCAP_BMASK: return int(f->blue_mask);
    default: return -1;
  }
}

int GetRasterOperation(HDC handle) {
  const DeviceContext* dc = DCFromHandle(handle);
  return dc ? dc->raster_operation : -1;
}

int SetRasterOperation(HDC handle, int rop) {
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc) return -1;
  int old = dc->raster_operation;
  // A refused value returns the present operation just as a successful call does; -1 means there
  // is no context.
  if (rop < RASTER_COPY || rop > RASTER_XOR) return old;
  dc->raster_operation = rop;
  BindPrimitives(dc);
  return old;
}

uint32_t GetDCAttr(HDC handle, int index) {
  if (index < 0 || index >= DCA_COUNT) return 0;
  const DeviceContext* dc = DCFromHandle(handle);
  // A zero result can be a stored zero as well as a bad handle or index.
  return dc ? Attr(dc, index) : 0;
}

uint32_t SetDCAttr(HDC handle, int index, uint32_t value) {
  if (index < 0 || index >= DCA_COUNT) return 0;
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc) return 0;
  uint32_t old = Attr(dc, index);
  dc->attributes[index] = int32_t(value);
  // Both tables can hold the text colour as ready-made pixels, so they would go on showing the old
  // one.
  if (index == DCA_TEXT_COLOR) {
    BuildTextAlphaTable(dc);
    BuildBackAlphaTable(dc);
  }
  return old;
}

LogFont* GetCurFont(HDC handle) {
  const DeviceContext* dc = DCFromHandle(handle);
  TextOutGuard text_out;
  return dc ? dc->font : nullptr;
}

void RegisterLogFont(const LogFont* font) {
  std::lock_guard guard(g_fonts_lock);
  LiveFonts().insert(font);
}

bool IsLiveLogFont(const LogFont* font) {
  std::lock_guard guard(g_fonts_lock);
  return IsLiveFontLocked(font);
}

bool RetireLogFont(const LogFont* font) {
  std::lock_guard guard(g_fonts_lock);
  // Erasing before the replacement is chosen keeps a system font from being picked to replace
  // itself. A second retirement finds nothing and returns false.
  if (!font || !LiveFonts().erase(font)) return false;
  LogFont* replacement = DCFonts().system_font(1);
  if (!IsLiveFontLocked(replacement)) replacement = DCFonts().system_font(0);
  if (!IsLiveFontLocked(replacement)) replacement = nullptr;
  // Still under g_fonts_lock, so SelectFont cannot run between the removal and the replacement.
  ReplaceSelectedFont(font, replacement);
  return true;
}

LogFont* SelectFont(HDC handle, LogFont* font) {
  // Text reads a DC's font under TextOutLock alone.
  TextOutGuard text_out;
  std::lock_guard guard(g_fonts_lock);
  DeviceContext* dc = DCFromHandle(handle);
  if (!dc || (font && !IsLiveFontLocked(font))) return nullptr;
  LogFont* old = dc->font;
  // A null font asks for system font 1, or font 0 when that is missing.
  if (!font) font = DCFonts().system_font(1);
  if (!font) font = DCFonts().system_font(0);
  dc->font = font;
  BuildTextAlphaTable(dc);
  BuildBackAlphaTable(dc);
  return old;
}

BOOL EnsureDCAlphaFormat(DeviceContext* dc) {
  // Made once and kept until FreeDCAlphaFormat, which clears the pointer so that the next call
  // makes it anew.
  if (dc->alpha_format) return TRUE;
  switch (dc->surface->format->bits_per_pixel) {
    // The four channels share the pixel equally: 4 bits each at 16, 6 at 24 and 8 at 32. Other
    // depths return FALSE, and callers must then do without alpha.
    case 16: dc->alpha_format = AllocPixelFormat(16, 0xF000, 0x0F00, 0x00F0, 0x000F); break;
    case 24: dc->alpha_format = AllocPixelFormat(24, 0xFC0000, 0x03F000, 0x000FC0, 0x00003F); break;
    case 32: dc->alpha_format = AllocPixelFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF); break;
    default: return FALSE;
  }
  return dc->alpha_format != nullptr;
}

void FreeDCAlphaFormat(DeviceContext* dc) {
  FreePixelFormat(dc->alpha_format);
  dc->alpha_format = nullptr;
}

void BuildTextAlphaTable(DeviceContext* dc) {
  // If no alpha format can be made, transparent text falls through to the tables mixed with the
  // background colour.
  if (Attr(dc, DCA_BACKGROUND_MODE) == BM_TRANSPARENT && EnsureDCAlphaFormat(dc)) {
    FillWithTextAlpha(dc, dc->text_alpha);
    return;
  }
  const PixelFormat* f = dc->surface->format;
  const uint32_t back = Attr(dc, DCA_BACKGROUND_COLOR), text = Attr(dc, DCA_TEXT_COLOR);
  if (f->bits_per_pixel <= 8) {
    // No shades are mixed at these depths: only full coverage shows the text colour.
    for (int i = 0; i < 16; ++i) dc->text_alpha[i] = back;
    dc->text_alpha[16] = text;
    return;
  }
  uint8_t br, bg, bb, tr, tg, tb;
  FormatPixelToRGB(f, back, &br, &bg, &bb);
  FormatPixelToRGB(f, text, &tr, &tg, &tb);
  // From background 0 to text 255 the step is 255 / 16 = 15, so entry 15 is 225. The division
  // drops the remainder, which is why entry 16 takes the exact text colour. Darker text gives
  // negative steps.
  const int sr = (tr - br) / 16, sg = (tg - bg) / 16, sb = (tb - bb) / 16;
  dc->text_alpha[0] = back;
  for (int i = 1; i < 16; ++i)
    dc->text_alpha[i] = MapRGBToPixel(f, uint8_t(br + i * sr), uint8_t(bg + i * sg), uint8_t(bb + i * sb));
  dc->text_alpha[16] = text;
}

// Fonts with neither style bit leave the table as it was.
void BuildBackAlphaTable(DeviceContext* dc) {
  const uint32_t style = DCFonts().style(dc->font);
  if (style & kFontStyleHeavy) {
    if (EnsureDCAlphaFormat(dc)) FillWithTextAlpha(dc, dc->back_alpha);
    return;
  }
  if (style & kFontStyleLight) {
    const uint32_t back = Attr(dc, DCA_BACKGROUND_COLOR), text = Attr(dc, DCA_TEXT_COLOR);
    // The first entry must differ from both other colours. With back 6 and text 7, 6 ^ 1 equals
    // the text, so 6 ^ 3 = 5 is used.
    uint32_t contrast = back ^ 1;
    if (contrast == text) contrast = back ^ 3;
    dc->back_alpha[0] = contrast;
    dc->back_alpha[1] = back;
    dc->back_alpha[2] = text;
  }
}
