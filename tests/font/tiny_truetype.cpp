/*
 * Writes a small TrueType font into a string, table by table, through a big-endian byte writer.
 * The outline is encoded first, because the glyph offsets depend on its length; a directory of
 * table offsets and lengths then goes in front of the padded bodies. The contour must hold at
 * least one point, since its size less one and its smallest element are both taken.
 */
#include "font/tiny_truetype.h"

#include <algorithm>
#include <array>

namespace tinyfont {
namespace {

struct Big {
  std::string data;
  Big& u16(uint32_t v) {
    data.push_back(char(v >> 8 & 0xFF));
    data.push_back(char(v & 0xFF));
    return *this;
  }
  Big& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
  Big& zeros(size_t n) {
    data.append(n, '\0');
    return *this;
  }
};

std::string Glyph(const Points& contour) {
  int16_t x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  for (auto [x, y] : contour) {
    x_min = std::min(x_min, x), x_max = std::max(x_max, x);
    y_min = std::min(y_min, y), y_max = std::max(y_max, y);
  }
  Big g;
  g.u16(1).u16(uint16_t(x_min)).u16(uint16_t(y_min)).u16(uint16_t(x_max)).u16(uint16_t(y_max));
  g.u16(uint16_t(contour.size() - 1)).u16(0);
  for (size_t i = 0; i < contour.size(); ++i) g.data.push_back(1);  // on the curve, 16-bit deltas
  int previous = 0;
  // Each point is stored as the step from the one before; a step from -16000 to 16000 is 32000 and
  // still fits the signed 16-bit field.
  for (auto [x, y] : contour) g.u16(uint16_t(x - previous)), previous = x;
  previous = 0;
  for (auto [x, y] : contour) g.u16(uint16_t(y - previous)), previous = y;
  // The loca table stores offsets halved, so the glyph's length must be even.
  if (g.data.size() % 2) g.data.push_back(0);
  return g.data;
}

// One segment for 'A' and the closing one, as format 4 lists them.
std::string CharacterMap() {
  Big m;
  m.u16(0).u16(1).u16(3).u16(1).u32(12);
  m.u16(4).u16(32).u16(0).u16(4).u16(4).u16(1).u16(0);
  // Adding 1 - 'A' modulo 65536 takes 'A' to glyph 1; the closing 0xFFFF plus 1 wraps to glyph 0.
  m.u16('A').u16(0xFFFF).u16(0).u16('A').u16(0xFFFF).u16(uint16_t(1 - 'A')).u16(1).u16(0).u16(0);
  return m.data;
}

}  // namespace

std::string TrueTypeFile(const Points& contour, uint16_t units_per_em) {
  const std::string glyph = Glyph(contour);
  Big head, hhea, maxp, hmtx, loca;
  head.u32(0x10000).u32(0).u32(0).u32(0x5F0F3CF5).u16(0).u16(units_per_em).zeros(16);
  head.u16(0).u16(0).u16(units_per_em).u16(units_per_em).u16(0).u16(8).u16(2).u16(0).u16(0);
  hhea.u32(0x10000).u16(units_per_em).u16(0).u16(0).u16(units_per_em).u16(0).u16(0).u16(units_per_em);
  hhea.u16(1).u16(0).u16(0).zeros(8).u16(0).u16(2);
  maxp.u32(0x10000).u16(2).u16(uint16_t(contour.size())).u16(1).zeros(4).u16(2).zeros(16);
  // The left side bearing is the glyph's own left edge, so the engine leaves the outline where it lies.
  const int16_t left = std::min_element(contour.begin(), contour.end())->first;
  // Capped at 0 because the box minimum in Glyph starts there too, and the two must agree.
  hmtx.u16(units_per_em).u16(0).u16(units_per_em).u16(uint16_t(std::min<int16_t>(left, 0)));
  // Two equal offsets leave glyph 0 empty; glyph 1 takes the whole glyf table.
  loca.u16(0).u16(0).u16(uint16_t(glyph.size() / 2));
  const std::array<std::pair<const char*, std::string>, 7> tables = {{{"cmap", CharacterMap()},
                                                                      {"glyf", glyph},
                                                                      {"head", head.data},
                                                                      {"hhea", hhea.data},
                                                                      {"hmtx", hmtx.data},
                                                                      {"loca", loca.data},
                                                                      {"maxp", maxp.data}}};
  Big file;
  file.u32(0x10000).u16(uint16_t(tables.size())).u16(64).u16(2).u16(uint16_t(tables.size() * 16 - 64));
  uint32_t offset = uint32_t(12 + 16 * tables.size());
  std::string bodies;
  for (const auto& [tag, body] : tables) {
    file.data += tag;
    file.u32(0).u32(offset).u32(uint32_t(body.size()));
    bodies += body;
    // The directory keeps the unpadded length, while the next offset counts the padding: with
    // seven tables the first body starts at 124, a multiple of four.
    bodies.append((4 - body.size() % 4) % 4, '\0');
    offset = uint32_t(12 + 16 * tables.size() + bodies.size());
  }
  return file.data + bodies;
}

}  // namespace tinyfont
