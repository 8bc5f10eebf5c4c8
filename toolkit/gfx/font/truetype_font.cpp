// TrueType device fonts and their per-logical-font instances: sizes,
// rotation, metrics, the width table, glyph boxes, advances and kerning.
#include "gfx/font/truetype_font.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include "gfx/font/font_name.h"
#include "lumgui/charset.h"
#include "lumgui/startup.h"

namespace {

// Measures and renders text glyph by glyph from faces that several instances share. new_instance
// copies a device font and gives the copy its own FT_Size, matrix and metrics. A run of text needs
// begin_output first, then for each character char_box, a bitmap or pixmap call and char_advance:
// char_box chooses the current glyph, rendering uses what it left behind, and char_advance turns
// it into the previous glyph for kerning. Boxes and rendered rows of unrotated glyphs stay in the
// instance's cache. Glyph slot and active size belong to the face, so glyphs are loaded with this
// guard held.
class GlyphLoadGuard {
 public:
  GlyphLoadGuard() { pthread_mutex_lock(&GlyphLoadLock); }
  ~GlyphLoadGuard() { pthread_mutex_unlock(&GlyphLoadLock); }
  GlyphLoadGuard(const GlyphLoadGuard&) = delete;
  GlyphLoadGuard& operator=(const GlyphLoadGuard&) = delete;
};

// Only valid for a device font whose operations are TrueTypeInstanceOps; on a font as loaded, data
// is a TrueTypeFaceRecord instead.
TrueTypeInstance* instance_of(const DevFont* dev) { return static_cast<TrueTypeInstance*>(dev->data); }

// Pixels of a 26.6 value, rounding down or up.
int floor_pixels(FT_Pos v) { return int(v >> 6); }
// Adding 63 before the shift lifts any fraction to the next pixel: 200 gives 263 >> 6 = 4, while
// an exact 192 stays 3.
int ceil_pixels(FT_Pos v) { return int((v + 63) >> 6); }

// A 16.16 scale applied to font units and taken to whole pixels, rounding
// down at both steps.
int scaled_pixels(FT_Long units, FT_Fixed scale) { return int((int64_t(units) * scale >> 16) >> 6); }

bool is_rotated(const TrueTypeInstance* instance) { return instance->rotation != 0; }

// Turns a horizontal distance in 26.6 into a vector along the rotated baseline. Its y grows
// upwards, so callers subtract it from their own y.
FT_Vector rotated(const TrueTypeInstance* instance, FT_Pos x) {
  FT_Vector v = {x, 0};
  FT_Vector_Transform(&v, &instance->matrix);
  return v;
}

// Loads a glyph's scaled, hinted outline into the face's glyph slot; false
// when the glyph does not load as an outline. Under GlyphLoadLock.
bool load_outline(FT_Face face, int glyph) {
  // Embedded bitmaps are refused because everything after this, from the box to the rotation and
  // rendering, works on outline points.
  return FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_NO_BITMAP) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

// A face may scale its axes differently, so the larger one bounds the glyph limits that are given
// in ems.
int em_pixels(FT_Size size) { return std::max(size->metrics.x_ppem, size->metrics.y_ppem); }

// Box width of the glyph at the face's active size, which the caller must have set under
// GlyphLoadLock. The fallback is loaded only when the first glyph fails, so the slot holds
// whichever outline succeeded.
int glyph_width_or(FT_Face face, int glyph, int fallback_glyph) {
  if (load_outline(face, glyph) || load_outline(face, fallback_glyph))
    return TrueTypeGlyphWidth(face->glyph->outline, em_pixels(face->size));
  return 0;
}

// Takes the scales of the instance's own size, so set_size must have succeeded first.
void set_metrics(TrueTypeInstance* instance) {
  FT_Face face = instance->face->face;
  const FT_Size_Metrics& scales = instance->size->metrics;
  FT_Long max_extent = face->max_advance_width, ascender = face->ascender, descender = face->descender;
  // The hhea table's values replace the face's general ones when the table is there.
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
    max_extent = hhea->xMax_Extent;
    ascender = hhea->Ascender;
    descender = hhea->Descender;
  }
  instance->max_width = scaled_pixels(max_extent, scales.x_scale);
  // With 2048 units per em at 16 pixels the scale is 0.5, so an ascender of 1900 becomes 950 in
  // 26.6, 14 whole pixels, and 15 with the added one.
  instance->ascent = scaled_pixels(ascender, scales.y_scale) + 1;
  // At the same scale a descender of -420 becomes -210, which rounds down to -4 and ends as -3.
  // The height is then 15 - (-3) = 18.
  instance->descent = scaled_pixels(descender, scales.y_scale) + 1;
  instance->height = instance->ascent - instance->descent;
}

// Under GlyphLoadLock with the instance's size active.
int measure_width(TrueTypeInstance* instance, int glyph) {
  const int width = glyph_width_or(instance->face->face, glyph, 0);
  // Stored plus one so that a blank glyph of width 0 is told apart from an entry not yet measured.
  // The glyph must be within 0 to 255, the size of the table.
  instance->widths[glyph].store(uint16_t(width + 1), std::memory_order_relaxed);
  return width;
}

// The average width: the mean of all glyphs for a face of fewer than 256
// glyphs (which measures them all now); a larger face has no entry for
// glyph 256, so that glyph is measured like the others.
void set_average_width(TrueTypeInstance* instance) {
  FT_Face face = instance->face->face;
  if (face->num_glyphs >= 256) {
    // A face of exactly 256 glyphs has no glyph 256 either; that load fails and glyph 0 supplies
    // the width.
    instance->average_width = glyph_width_or(face, 256, 0);
    return;
  }
  int64_t sum = 0;
  // Below 256 glyphs the last index is num_glyphs - 1, so the loop covers the whole face and
  // leaves the width table filled. A face without glyphs has last index -1 and skips the loop.
  for (int glyph = 0; glyph <= instance->face->last_glyph_index; ++glyph) sum += measure_width(instance, glyph);
  instance->average_width = face->num_glyphs > 0 ? int(sum / face->num_glyphs) : 0;
}

// False as soon as one step fails. instance->size may already be set by then, and the caller has
// to release it.
bool set_size(TrueTypeInstance* instance, int pixels) {
  FT_Face face = instance->face->face;
  // A new size is not active by itself, and FT_Set_Pixel_Sizes changes the active one. Without the
  // activation in between, it would resize another instance's size.
  return FT_New_Size(face, &instance->size) == 0 && FT_Activate_Size(instance->size) == 0 &&
         FT_Set_Pixel_Sizes(face, FT_UInt(pixels), FT_UInt(pixels)) == 0;
}

// Builds a 16.16 matrix from tenths of a degree. For 900 it is {0, -65536, 65536, 0}, which takes
// the vector (64, 0) to (0, 64): text running upwards.
void set_rotation(TrueTypeInstance* instance, int rotation) {
  const double r = rotation * std::numbers::pi / 1800.0;
  const auto fixed = [](double v) { return FT_Fixed(std::lround(v * 65536.0)); };
  instance->rotation = rotation;
  instance->matrix = {fixed(std::cos(r)), fixed(-std::sin(r)), fixed(std::sin(r)), fixed(std::cos(r))};
}

// Takes ownership of both the device font copy and its instance; the two unique_ptrs free them on
// return, after the size is gone.
void delete_instance(DevFont* dev) {
  std::unique_ptr<DevFont> copy(dev);
  std::unique_ptr<TrueTypeInstance> instance(instance_of(dev));
  if (instance->size) {
    // Releasing a size changes the face's list of sizes and possibly its active one, which other
    // instances of the face use as well.
    GlyphLoadGuard lock;
    FT_Done_Size(instance->size);
  }
}

// A single-byte instance of a multi-byte device font serves the second
// charset of the font's name.
const Charset* instance_charset(const DevFont* dev, int need_single_byte) {
  // Without a need for single bytes, or when the font's charset has them already, the charset
  // stays as it is. Otherwise null comes back when the name has no second charset or an unknown
  // one, and new_instance gives up.
  if (!need_single_byte || dev->charset->bytes_per_character <= 1) return dev->charset;
  char name[LOGFONT_NAME_SIZE];
  return ParseFontNameSecondCharset(dev->name, name, sizeof name) ? FindCharsetByName(name) : nullptr;
}

// Returns an instance the caller owns and frees through delete_instance, or null. Until the final
// release the unique_ptrs hold everything except the FT_Size, which needs its own clean-up on
// failure.
DevFont* new_instance(LogFont* font, const DevFont* dev, TrueTypeFaceRecord* face, int need_single_byte) {
  const Charset* charset = instance_charset(dev, need_single_byte);
  if (!charset) return nullptr;
  auto copy = std::make_unique<DevFont>(*dev);
  // Value initialisation zeroes the fields without initialisers: size starts null for the failure
  // test below, and the width table starts as not measured.
  auto instance = std::make_unique<TrueTypeInstance>();
  instance->face = face;
  instance->current_glyph = instance->previous_glyph = -1;
  set_rotation(instance.get(), font->rotation);
  {
    // Held from sizing to averaging, because the metrics and widths are only right while this
    // instance's size remains the active one.
    GlyphLoadGuard lock;
    if (!set_size(instance.get(), font->size)) {
      if (instance->size) FT_Done_Size(instance->size);
      return nullptr;
    }
    set_metrics(instance.get());
    set_average_width(instance.get());
  }
  copy->charset = charset;
  copy->operations = &TrueTypeInstanceOps;
  copy->data = instance.release();
  return copy.release();
}

// ---- Device fonts as loaded ---------------------------------------------------------

int face_no_metric(LogFont*, DevFont*) { return 0; }
int face_no_char_width(LogFont*, DevFont*, const uint8_t*, int) { return 0; }
// Outlines scale to whatever size is asked for, so the request comes back unchanged; the instances
// use this function too.
int face_fit_size(LogFont*, DevFont*, int size) { return size; }
// The scale is filled in even though there is no bitmap, so a caller reading it finds 1.
const uint8_t* face_no_bitmap(LogFont*, DevFont*, const uint8_t*, int, uint16_t* scale) {
  if (scale) *scale = 1;
  return nullptr;
}
const uint8_t* face_no_pixmap(LogFont*, DevFont*, const uint8_t*, int, int*, uint16_t* scale) {
  if (scale) *scale = 1;
  return nullptr;
}
void face_begin_output(LogFont*, DevFont*) {}
int face_no_box(LogFont*, DevFont*, const uint8_t*, int, int*, int*, int*, int*) { return 0; }
void face_no_advance(LogFont*, DevFont*, int*, int*) {}
// Here data is the face record itself; instance_new_instance reaches the same record through an
// existing instance.
DevFont* face_new_instance(LogFont* font, DevFont* dev, int need_single_byte) {
  return new_instance(font, dev, static_cast<TrueTypeFaceRecord*>(dev->data), need_single_byte);
}
// The loaded device fonts live until the engine is unloaded.
void face_keep(DevFont*) {}

// ---- Instances -------------------------------------------------------------------------

int glyph_index(const DevFont* dev, const uint8_t* character, int length) {
  // An empty character maps to glyph 0, which is also FreeType's answer for a code the face does
  // not have.
  if (!character || length < 1) return 0;
  const uint16_t code = dev->charset->ToUcs2(character, length);
  return int(FT_Get_Char_Index(instance_of(dev)->face->face, code));
}

// The character's memo entry, made when missing; under TextOutLock.
TrueTypeInstance::IndexMemo& remembered_glyph(const DevFont* dev, const uint8_t* character, int length) {
  static TrueTypeInstance::IndexMemo no_character;
  // The entry is static and shared by all instances, so it is emptied on each call; otherwise its
  // cache pointer could lead into another instance's cache.
  no_character = {};
  if (!character || length < 1) return no_character;
  const uint16_t code = dev->charset->ToUcs2(character, length);
  // The low byte picks the slot, so codes 0x0141 and 0x0241 share slot 0x41 and the later one
  // replaces the earlier.
  TrueTypeInstance::IndexMemo& memo = instance_of(dev)->index_memo[code & 0xFF];
  // The code is kept plus one so that character 0 differs from an empty slot. Replacing the entry
  // also drops its cache pointer, which belonged to the old character's glyph.
  if (memo.code_plus_one != uint32_t(code) + 1)
    memo = {uint32_t(code) + 1, int(FT_Get_Char_Index(instance_of(dev)->face->face, code)), nullptr};
  return memo;
}

int char_width(LogFont*, DevFont* dev, const uint8_t* character, int length) {
  TrueTypeInstance* instance = instance_of(dev);
  const int glyph = glyph_index(dev, character, length);
  // Glyphs from 256 up are never measured here; they all report the average width.
  if (glyph >= int(instance->widths.size())) return instance->average_width;
  if (glyph > instance->face->last_glyph_index) return 0;
  // A measured width is read without the lock. Relaxed order is enough since the number stands
  // alone; two threads that both find 0 measure one after the other and store the same value.
  if (const uint16_t known = instance->widths[glyph].load(std::memory_order_relaxed)) return known - 1;
  GlyphLoadGuard lock;
  // Another instance may have made its own size active since the last load, so this one is
  // activated before measuring.
  return FT_Activate_Size(instance->size) == 0 ? measure_width(instance, glyph) : 0;
}

int average_width(LogFont*, DevFont* dev) { return instance_of(dev)->average_width; }
int max_width(LogFont*, DevFont* dev) { return instance_of(dev)->max_width; }
int font_height(LogFont*, DevFont* dev) { return instance_of(dev)->height; }
int ascent(LogFont*, DevFont* dev) { return instance_of(dev)->ascent; }
// Stored negative but reported as a positive distance below the baseline: -3 becomes 3.
int descent(LogFont*, DevFont* dev) { return -instance_of(dev)->descent; }

void begin_output(LogFont*, DevFont* dev) {
  TrueTypeInstance* instance = instance_of(dev);
  // Clearing the previous glyph keeps the first character of a run from being kerned against the
  // last one of an earlier run.
  instance->previous_glyph = instance->current_glyph = -1;
  instance->current_cached = nullptr;
}

// Loads the glyph at the instance's size and keeps its outline and advance;
// with kerning asked for, the pair value with the previous glyph goes to *kern.
bool load_glyph(LogFont* font, TrueTypeInstance* instance, FT_Pos* kern) {
  FT_Face face = instance->face->face;
  GlyphLoadGuard lock;
  if (FT_Activate_Size(instance->size) != 0 || !load_outline(face, instance->current_glyph)) return false;
  const FT_GlyphSlot slot = face->glyph;
  instance->advance = slot->advance.x;
  const FT_Outline& source = slot->outline;
  GlyphOutline& outline = instance->outline;
  // Copied out of the slot because the next load on this face, perhaps for another instance,
  // overwrites it once the lock is released. assign reuses the vectors' memory from glyph to
  // glyph.
  outline.points.assign(source.points, source.points + source.n_points);
  outline.tags.assign(source.tags, source.tags + source.n_points);
  outline.contours.assign(source.contours, source.contours + source.n_contours);
  outline.flags = source.flags;
  *kern = font->style & FONTSTYLE_OTHER_KERNING && instance->face->kerning ? TrueTypeKerning(instance) : 0;
  return true;
}

// The glyph's box from the cache; false when it is not kept there.
bool cached_box(TrueTypeInstance* instance, TrueTypeInstance::IndexMemo& memo, int* left, int* top) {
  // Rotated glyphs are never kept, so there is nothing to look up.
  if (is_rotated(instance)) return false;
  if (!memo.cached) {
    // The memo can lack a pointer although the glyph is kept, for instance when two characters
    // share one glyph or the slot was taken over in between.
    const auto found = instance->glyph_cache.find(instance->current_glyph);
    if (found == instance->glyph_cache.end()) return false;
    memo.cached = &found->second;
  }
  const CachedGlyph& glyph = *memo.cached;
  instance->current_cached = memo.cached;
  instance->box_x = glyph.box_x;
  instance->box_y = glyph.box_y;
  instance->box_width = glyph.width;
  instance->box_height = glyph.height;
  // char_advance reads the instance's advance, so a hit has to restore it as a load would. The
  // outline is not restored, and rendered_glyph loads it if it needs it.
  instance->advance = glyph.advance;
  *left = glyph.left;
  *top = glyph.top;
  return true;
}

void keep_box(TrueTypeInstance* instance, TrueTypeInstance::IndexMemo& memo, int left, int top) {
  // At 16 pixels per em, glyphs up to 32 pixels wide and high are kept. The floor of 1 avoids a
  // zero limit.
  const int limit = TRUETYPE_MAX_CACHED_GLYPH_EMS * std::max(em_pixels(instance->size), 1);
  if (is_rotated(instance) || instance->box_width > limit || instance->box_height > limit) return;
  if (instance->glyph_cache.size() >= TRUETYPE_GLYPH_CACHE_SIZE) {
    // Clearing destroys the entries the memo points to, so all its pointers are reset with it.
    // Mere growth of the map does not move its entries, which is why the pointers may be held at
    // all.
    instance->glyph_cache.clear();
    for (TrueTypeInstance::IndexMemo& entry : instance->index_memo) entry.cached = nullptr;
  }
  CachedGlyph& glyph = instance->glyph_cache[instance->current_glyph];
  instance->current_cached = memo.cached = &glyph;
  glyph.box_x = instance->box_x;
  glyph.box_y = instance->box_y;
  glyph.width = instance->box_width;
  glyph.height = instance->box_height;
  glyph.advance = instance->advance;
  glyph.left = left;
  glyph.top = top;
}

FT_Pos pair_kerning(LogFont* font, TrueTypeInstance* instance) {
  if (!(font->style & FONTSTYLE_OTHER_KERNING) || !instance->face->kerning) return 0;
  GlyphLoadGuard lock;
  return TrueTypeKerning(instance);
}

// Picks the current glyph and moves the caller's pen position to the box's top left corner. When
// loading fails it returns 0, leaves the outputs untouched and leaves glyph_loaded false, so
// rendering yields null.
int char_box(LogFont* font, DevFont* dev, const uint8_t* character, int length, int* x, int* y, int* width,
             int* height) {
  TrueTypeInstance* instance = instance_of(dev);
  int px = x ? *x : 0;
  int py = y ? *y : 0;
  // Both flags drop first so that a failed load cannot leave the former glyph's outline standing
  // for this one.
  instance->glyph_loaded = instance->outline_loaded = false;
  TrueTypeInstance::IndexMemo& memo = remembered_glyph(dev, character, length);
  instance->current_glyph = memo.glyph;
  instance->current_cached = nullptr;
  int left = 0, top = 0;
  if (cached_box(instance, memo, &left, &top)) {
    px += int(pair_kerning(font, instance) / 64);
  } else {
    FT_Pos kern = 0;
    if (!load_glyph(font, instance, &kern)) return 0;
    instance->outline_loaded = true;
    FT_Outline outline = instance->outline.view();
    if (is_rotated(instance)) {
      // The kept outline itself is turned: rendering takes it as it stands.
      FT_Outline_Transform(&outline, &instance->matrix);
      const FT_Vector shift = rotated(instance, kern);
      px += int(shift.x / 64);
      py -= int(shift.y / 64);
    } else {
      px += int(kern / 64);
    }
    const FT_BBox box = TrueTypeGlyphBox(outline, em_pixels(instance->size));
    // The mask rounds down for negative values too: an xMin of -70 becomes -128. With an xMax of
    // 200 the box runs from pixel -2 to 4 and is 6 wide.
    instance->box_x = box.xMin & ~FT_Pos(63);
    instance->box_y = box.yMin & ~FT_Pos(63);
    instance->box_width = ceil_pixels(box.xMax) - floor_pixels(box.xMin);
    instance->box_height = ceil_pixels(box.yMax) - floor_pixels(box.yMin);
    left = floor_pixels(box.xMin);
    top = ceil_pixels(box.yMax);
    keep_box(instance, memo, left, top);
  }
  instance->glyph_loaded = true;
  if (x) *x = px + left;
  // Font y grows upwards and the caller's downwards: with the baseline at 100 and a top of 11, the
  // box starts at 89.
  if (y) *y = py - top;
  if (width) *width = instance->box_width;
  if (height) *height = instance->box_height;
  return instance->box_width;
}

void char_advance(LogFont*, DevFont* dev, int* x, int* y) {
  TrueTypeInstance* instance = instance_of(dev);
  // The advance is kept unrotated and turned only here, while the outline was turned in char_box.
  if (is_rotated(instance)) {
    const FT_Vector v = rotated(instance, instance->advance);
    if (x) *x += int(v.x / 64);
    if (y) *y -= int(v.y / 64);
  } else if (x) {
    *x += int(instance->advance / 64);
  }
  instance->previous_glyph = instance->current_glyph;
}

// The current glyph rendered, from the cache when it was rendered before.
const uint8_t* rendered_glyph(LogFont* font, TrueTypeInstance* instance, bool grey, int* pitch) {
  // Requires a successful char_box for the current glyph.
  if (!instance->glyph_loaded) return nullptr;
  // Stays null for glyphs over the size limit, which are then rendered anew on every call.
  CachedGlyph* kept = is_rotated(instance) ? nullptr : instance->current_cached;
  if (kept && (grey ? kept->has_grey : kept->has_mono)) {
    *pitch = grey ? kept->grey_pitch : kept->mono_pitch;
    return grey ? kept->grey.data() : kept->mono.data();
  }
  // A box taken from the cache came without an outline. The kerning of this load is dropped
  // because char_box has already applied it to the position.
  if (!instance->outline_loaded) {
    FT_Pos kern = 0;
    if (!load_glyph(font, instance, &kern)) return nullptr;
    instance->outline_loaded = true;
  }
  const uint8_t* bits = RenderTrueTypeGlyph(instance, grey, pitch);
  // Without a cache entry the result lies in the shared render buffer and lasts only until the
  // next rendering.
  if (!bits || !kept) return bits;
  std::vector<uint8_t>& rows = grey ? kept->grey : kept->mono;
  // The rows are copied because the shared buffer is about to be reused; a 10 pixel wide grey
  // glyph has a pitch of 12, so 12 bytes per row.
  rows.assign(bits, bits + size_t(*pitch) * size_t(kept->height));
  rows.push_back(0);  // an empty glyph still has bits
  (grey ? kept->grey_pitch : kept->mono_pitch) = *pitch;
  (grey ? kept->has_grey : kept->has_mono) = true;
  return rows.data();
}

// The character arguments go unread: the glyph is the one char_box last made current. The pitch is
// not passed on; for one-bit rows it is (width + 7) / 8.
const uint8_t* char_bitmap(LogFont* font, DevFont* dev, const uint8_t*, int, uint16_t* scale) {
  if (scale) *scale = 1;
  int pitch;
  return rendered_glyph(font, instance_of(dev), false, &pitch);
}

const uint8_t* char_pixmap(LogFont* font, DevFont* dev, const uint8_t*, int, int* pitch, uint16_t* scale) {
  if (scale) *scale = 1;
  int grey_pitch;
  const uint8_t* bits = rendered_glyph(font, instance_of(dev), true, &grey_pitch);
  if (pitch) *pitch = grey_pitch;
  return bits;
}

// A logical font falling back on a system font's instance makes its own
// instance of the same face.
DevFont* instance_new_instance(LogFont* font, DevFont* dev, int need_single_byte) {
  return new_instance(font, dev, instance_of(dev)->face, need_single_byte);
}

}  // namespace

// The result owns nothing and points into the vectors, so transforming it changes the kept points,
// and it is valid only until they are refilled.
FT_Outline GlyphOutline::view() {
  FT_Outline outline{};
  outline.n_points = decltype(outline.n_points)(points.size());
  outline.n_contours = decltype(outline.n_contours)(contours.size());
  outline.points = points.data();
  outline.tags = tags.data();
  outline.contours = contours.data();
  outline.flags = flags;
  return outline;
}

const DevFontOps TrueTypeFontOps = {
    face_no_char_width, face_no_metric,  face_no_metric,    face_no_metric, face_fit_size,
    face_no_metric,     face_no_metric,  face_no_bitmap,    face_no_pixmap, face_begin_output,
    face_no_box,        face_no_advance, face_new_instance, face_keep,
};

// The entries are positional, and the metric functions share one signature, so swapping two of
// them would still compile.
const DevFontOps TrueTypeInstanceOps = {
    char_width,  average_width, max_width, font_height,  face_fit_size,         ascent,          descent, char_bitmap,
    char_pixmap, begin_output,  char_box,  char_advance, instance_new_instance, delete_instance,
};

FT_Pos TrueTypeKerning(TrueTypeInstance* instance) {
  if (instance->previous_glyph < 0) return 0;
  FT_Vector kern;
  if (FT_Get_Kerning(instance->face->face, FT_UInt(instance->previous_glyph), FT_UInt(instance->current_glyph),
                     FT_KERNING_UNFITTED, &kern) != 0)
    return 0;
  // Rounds to the nearest whole pixel: -40 becomes -64, while 20 and -20 both become 0.
  return (kern.x + 32) & ~FT_Pos(63);
}

FT_BBox TrueTypeGlyphBox(const FT_Outline& outline, int em) {
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  // At 16 pixels per em the reach is 4 * 16 * 64 = 4096, or 64 pixels to each side, so no box
  // exceeds 128 pixels in either direction.
  const FT_Pos reach = FT_Pos{TRUETYPE_MAX_GLYPH_REACH_EMS} * std::max(em, 1) * 64;
  for (FT_Pos* edge : {&box.xMin, &box.yMin, &box.xMax, &box.yMax}) *edge = std::clamp(*edge, -reach, reach);
  return box;
}

int TrueTypeGlyphWidth(const FT_Outline& outline, int em) {
  const FT_BBox box = TrueTypeGlyphBox(outline, em);
  return ceil_pixels(box.xMax) - floor_pixels(box.xMin);
}
