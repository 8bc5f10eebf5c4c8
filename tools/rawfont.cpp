// Renders the glyphs of a raw bitmap font from a TrueType face.
//
//   rawfont <font file> <face index> <cell width> <cell height> <baseline row> <pixel size>
//
// Standard input holds one line per glyph in the font's glyph order: the
// character's Unicode code point in hexadecimal, or "-" for a position the
// charset leaves empty. Standard output receives the glyphs one after another,
// each cell-height rows of (cell width + 7) / 8 bytes, the leftmost pixel in
// the most significant bit. A glyph is centred in its cell on its advance and
// stands on the baseline row; what falls outside the cell is cut. Characters
// the face lacks give an empty cell, so the glyph order stays intact.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Cell {
  int width;
  int height;
  int baseline;
  int pitch() const { return (width + 7) / 8; }
  size_t bytes() const { return static_cast<size_t>(pitch()) * height; }
};

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

bool parse_int(std::string_view text, int low, int high, int* out) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  *out = value;
  return true;
}

bool parse_code(std::string_view line, unsigned long* code) {
  if (line == "-") {
    *code = 0;
    return true;
  }
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), *code, 16);
  return error == std::errc() && end == line.data() + line.size() && *code > 0 && *code <= 0x10FFFF;
}

// The column of the glyph's left edge: centred on its advance, then moved
// back inside the cell when it would stick out and fits.
int left_column(const FT_GlyphSlot slot, const Cell& cell) {
  int advance = static_cast<int>(slot->advance.x >> 6);
  int left = (cell.width - advance) / 2 + slot->bitmap_left;
  int width = static_cast<int>(slot->bitmap.width);
  if (left + width > cell.width) left = cell.width - width;
  return std::max(left, 0);
}

bool pixel_set(const FT_Bitmap& bitmap, int x, int y) {
  const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return row[x / 8] >> (7 - x % 8) & 1;
  return row[x] >= 128;  // grey renderings are cut at half coverage
}

void draw_glyph(FT_GlyphSlot slot, const Cell& cell, unsigned char* out) {
  const FT_Bitmap& bitmap = slot->bitmap;
  int left = left_column(slot, cell);
  int top = cell.baseline - slot->bitmap_top;
  for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
    int row = top + y;
    if (row < 0 || row >= cell.height) continue;
    for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
      int column = left + x;
      if (column >= cell.width || !pixel_set(bitmap, x, y)) continue;
      out[row * cell.pitch() + column / 8] |= static_cast<unsigned char>(0x80 >> column % 8);
    }
  }
}

bool render(FT_Face face, unsigned long code, const Cell& cell, unsigned char* out) {
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0) return true;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
  draw_glyph(face->glyph, cell, out);
  return true;
}

int fail(const std::string& message) {
  std::cerr << "rawfont: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    return fail("usage: rawfont <font file> <face index> <cell width> <cell height> <baseline row> <pixel size>");
  }
  int face_index = 0, pixel_size = 0;
  Cell cell{};
  if (!parse_int(argv[2], 0, 255, &face_index) || !parse_int(argv[3], 1, 256, &cell.width) ||
      !parse_int(argv[4], 1, 256, &cell.height) || !parse_int(argv[5], 0, cell.height, &cell.baseline) ||
      !parse_int(argv[6], 1, 512, &pixel_size)) {
    return fail("face index, cell size, baseline or pixel size out of range");
  }
  FT_Library raw_library = nullptr;
  if (FT_Init_FreeType(&raw_library) != 0) return fail("FreeType does not start");
  Library library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(library.get(), argv[1], face_index, &raw_face) != 0) {
    return fail(std::string(argv[1]) + ": not a font");
  }
  Face face(raw_face);
  if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0) return fail(std::string(argv[1]) + ": no Unicode map");
  if (FT_Set_Pixel_Sizes(face.get(), 0, pixel_size) != 0) return fail("the face does not take that size");

  std::vector<unsigned char> glyphs;
  std::string line;
  for (int number = 1; std::getline(std::cin, line); ++number) {
    unsigned long code = 0;
    if (!parse_code(line, &code)) return fail("line " + std::to_string(number) + ": '" + line + "' is no code point");
    size_t at = glyphs.size();
    glyphs.resize(at + cell.bytes());
    if (code != 0 && !render(face.get(), code, cell, glyphs.data() + at)) {
      return fail("line " + std::to_string(number) + ": the glyph does not render");
    }
  }
  if (std::fwrite(glyphs.data(), 1, glyphs.size(), stdout) != glyphs.size() || std::fflush(stdout) != 0) {
    return fail("cannot write the glyphs");
  }
  return 0;
}
