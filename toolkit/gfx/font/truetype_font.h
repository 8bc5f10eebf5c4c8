// TrueType fonts through FreeType: one face per configured entry, one device
// font per charset of its name, and per logical font a sized and rotated
// instance that loads, measures and renders glyphs one-bit or in five grey
// levels (0, 32, 64, 128, 255), with optional kerning.
//
// Loading a glyph takes GlyphLoadLock, since the instances of one face share
// its glyph slot. Rendering writes the one shared render buffer, which the
// caller serialises (text output holds TextOutLock).
#pragma once
#include <ft2build.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>
#include FT_FREETYPE_H

#include "lumgui/font.h"

struct TrueTypeFaceRecord {
  FT_Face face;
  int last_glyph_index;  // number of glyphs - 1, at most 255
  FT_CharMap char_map;   // Unicode
  bool kerning;          // the face has usable format-0 kerning pairs
  bool loaded;
};

// The current glyph's outline in buffers of the instance, reused from glyph
// to glyph.
struct GlyphOutline {
  std::vector<FT_Vector> points;
  std::vector<std::remove_pointer_t<decltype(FT_Outline::tags)>> tags;
  std::vector<std::remove_pointer_t<decltype(FT_Outline::contours)>> contours;
  int flags;
  FT_Outline view();
};

// What an unrotated instance keeps of a glyph once loaded: its box and
// advance, and its rendered rows once asked for, so that drawing the same
// text again loads and renders nothing.
struct CachedGlyph {
  FT_Pos box_x, box_y;  // 26.6, floored to whole pixels
  int left, top;        // the box's offset from the pen and the baseline
  int width, height;
  FT_Pos advance;
  std::vector<uint8_t> mono, grey;
  int mono_pitch = 0, grey_pitch = 0;
  bool has_mono = false, has_grey = false;
};
// Glyphs kept per instance; the cache starts over when it is full.
constexpr size_t TRUETYPE_GLYPH_CACHE_SIZE = 2048;

struct TrueTypeInstance {
  TrueTypeFaceRecord* face;
  FT_Size size;
  int rotation;  // tenths of a degree
  FT_Matrix matrix;
  int max_width;
  int average_width;
  int height;
  int ascent;
  int descent;  // negative: the offset below the baseline
  // Widths of the glyphs 0 to 255 plus one, measured when first asked for
  // (0: not yet): a face has thousands of glyphs and a text uses a few.
  std::array<std::atomic<uint16_t>, 256> widths;
  GlyphOutline outline;
  bool glyph_loaded;    // the outline and box belong to current_glyph
  int current_glyph;    // -1 none
  FT_Pos box_x, box_y;  // 26.6, floored to whole pixels
  int box_width, box_height;
  FT_Pos advance;       // 26.6
  int previous_glyph;   // for kerning; -1 none
  bool outline_loaded;  // the outline of current_glyph is in `outline`
  std::unordered_map<int, CachedGlyph> glyph_cache;
  CachedGlyph* current_cached = nullptr;  // current_glyph's entry in the cache, if kept
  // Recent characters' glyph indices and cache entries, by the character's
  // low bits: a text measures and then draws each of its characters. Under
  // TextOutLock.
  struct IndexMemo {
    uint32_t code_plus_one;  // 0: empty
    int glyph;
    CachedGlyph* cached;  // null until kept
  };
  std::array<IndexMemo, 256> index_memo{};
};

// Device fonts as loaded: data is their TrueTypeFaceRecord, and only
// FitSize and NewInstance do anything.
extern const DevFontOps TrueTypeFontOps;
// The instances NewInstance makes: data is their TrueTypeInstance.
extern const DevFontOps TrueTypeInstanceOps;

// Start-up: the entries of "truetypefonts" whose language is in the mask,
// appended to the device-font lists (one device font per charset of the name
// that a charset knows). 1 on success (also with no entries), 0 when an
// allowed entry fails; nothing is then kept.
int LoadTrueTypeFonts(uint64_t language_mask);
// Frees the faces, the render buffer and the engine. Every instance must be
// deleted before; the lists must be emptied as well.
void UnloadTrueTypeFonts();
// Whether entry i is loaded with these languages available.
bool TrueTypeFontAvailable(uint64_t language_mask, int entry);
// The engine's library while fonts are loaded, else null.
FT_Library TrueTypeLibrary();

// Picks the Unicode map (platform/encoding 3/1 or 0/0) and the last glyph
// index; false without such a map.
bool SetUpTrueTypeFace(TrueTypeFaceRecord* record);
// The rounded kerning value (26.6) of the previous and the current glyph; 0
// without a previous glyph or a listed pair. Under GlyphLoadLock.
FT_Pos TrueTypeKerning(TrueTypeInstance* instance);
// A glyph box reaches at most this many ems from the pen, so that a corrupt
// outline cannot ask for a box of gigabytes; glyphs wider or taller than the
// cache limit are rendered each time they are drawn and never kept.
constexpr int TRUETYPE_MAX_GLYPH_REACH_EMS = 4;
constexpr int TRUETYPE_MAX_CACHED_GLYPH_EMS = 2;
// The outline's control box (26.6) with each edge brought within the reach
// above for an em of em_pixels.
FT_BBox TrueTypeGlyphBox(const FT_Outline& outline, int em_pixels);
// Box width of a glyph's outline in whole pixels, within that reach.
int TrueTypeGlyphWidth(const FT_Outline& outline, int em_pixels);
// Renders the instance's current glyph into the shared render buffer: one
// bit per pixel with pitch (width + 7) / 8, or grey bytes with the width
// rounded up to 4; null when no glyph is loaded or rendering fails.
const uint8_t* RenderTrueTypeGlyph(TrueTypeInstance* instance, bool grey, int* pitch);
void FreeTrueTypeRenderBuffer();
