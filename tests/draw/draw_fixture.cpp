/*
 * Lists a pixel set as text, ordered by x and then y.
 */
#include "draw_fixture.h"

#include <sstream>

std::string Describe(const PixelSet& pixels) {
  std::ostringstream out;
  for (auto [x, y] : pixels) out << "(" << x << "," << y << ") ";
  return out.str();
}
