/*
 * Implements the fake picture type as the five functions that Register hands to the library.
 * Encode writes a Header, the palette and the rows; Init reads the first two and leaves the stream
 * at the rows, Load reads those, and Cleanup frees the state Init made. Save and the counters
 * record into the single Seen object that seen() returns.
 */
#include "image/fake_picture.h"

#include <cstring>
#include <memory>

#include "gfx/image/picture_bits.h"

namespace fakepic {

namespace {

// Encode writes this struct to the stream as raw memory, padding included, and Init reads it back
// the same way, so it must stay free of pointers and other owning members.
struct Header {
  char magic[2];
  uint8_t depth, alpha;
  uint32_t flags, transparent;
  int32_t width, height, fail_after_rows;
  uint16_t colors;
};

struct State {
  int fail_after_rows;
};

void* Init(RWStream* stream, MyBitmap* picture, ColorEntry* palette) {
  // Counts failed attempts too, while live_states rises only on success. It returns to 0 when each
  // successful Init has had its Cleanup.
  ++seen().inits;
  Header h;
  if (stream->read(stream, &h, sizeof h, 1) != 1 || std::memcmp(h.magic, "FP", 2) != 0) return nullptr;
  std::vector<ColorEntry> colors(h.colors);
  if (h.colors && stream->read(stream, colors.data(), 4, h.colors) != h.colors) return nullptr;
  // The palette holds at most 256 colours. Larger tables are still read in full above, so that the
  // stream stands at the first row.
  if (palette) std::copy(colors.begin(), colors.begin() + std::min<size_t>(colors.size(), 256), palette);
  picture->depth = h.depth;
  picture->alpha = h.alpha;
  picture->flags |= h.flags;
  picture->transparent = h.transparent;
  picture->width = h.width;
  picture->height = h.height;
  GetBitmapPitch(h.width, h.depth, &picture->pitch);
  ++seen().live_states;
  return new State{h.fail_after_rows};
}

int Load(RWStream* stream, void* state, MyBitmap* picture, PictureRowCallback callback, void* data) {
  const int fail_after = static_cast<State*>(state)->fail_after_rows;
  for (int row = 0; row < picture->height; ++row) {
    // A value of 2 delivers rows 0 and 1 and then fails. The default -1 matches no row, so the
    // load runs to the end.
    if (row == fail_after) return PICERR_BAD_DATA;
    // With a callback the same single-row buffer is refilled for each row; without one the rows go
    // to their places in the whole picture.
    uint8_t* to = callback ? picture->pixels : picture->pixels + row * picture->pitch;
    if (stream->read(stream, to, picture->pitch, 1) != 1) return PICERR_BAD_DATA;
    if (callback) callback(data, picture, row);
  }
  return PICERR_OK;
}

void Cleanup(void* state) {
  std::unique_ptr<State> owned(static_cast<State*>(state));
  --seen().live_states;
}

int Save(RWStream*, MyBitmap* picture, ColorEntry* palette) {
  seen().saved = *picture;
  // The rows are copied because the pixels pointer in the saved struct belongs to the caller.
  seen().saved_rows.assign(picture->pixels, picture->pixels + size_t(picture->pitch) * picture->height);
  seen().saved_palette.assign(palette, palette + 256);
  return PICERR_OK;
}

BOOL Check(RWStream* stream) { return GUI_RWgetc(stream) == 'F' && GUI_RWgetc(stream) == 'P'; }

}  // namespace

Seen& seen() {
  static Seen s;
  return s;
}

int PitchOf(const Picture& picture) {
  int pitch = 0;
  GetBitmapPitch(picture.width, picture.depth, &pitch);
  return pitch;
}

void SetRows(Picture& picture, const std::vector<std::vector<uint8_t>>& rows) {
  picture.height = int(rows.size());
  // The pitch depends on width and depth, so both must be set before SetRows is called.
  const size_t pitch = size_t(PitchOf(picture));
  picture.rows.clear();
  // Taken by value so that it can be resized: short rows gain zeros, and longer ones are cut to
  // the pitch.
  for (std::vector<uint8_t> row : rows) {
    row.resize(pitch, 0);
    picture.rows.insert(picture.rows.end(), row.begin(), row.end());
  }
}

std::string Encode(const Picture& p) {
  Header h{{'F', 'P'},        uint8_t(p.depth),          p.alpha, p.flags, p.transparent, p.width, p.height,
           p.fail_after_rows, uint16_t(p.palette.size())};
  std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
  bytes.append(reinterpret_cast<const char*>(p.palette.data()), p.palette.size() * sizeof(ColorEntry));
  bytes.append(reinterpret_cast<const char*>(p.rows.data()), p.rows.size());
  return bytes;
}

void Register(const char* extension) { RegisterBitmapFileType(extension, Init, Load, Cleanup, Save, Check); }

}  // namespace fakepic
