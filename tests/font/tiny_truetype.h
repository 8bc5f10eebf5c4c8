// A TrueType file of the fewest tables the engine loads, written in memory:
// glyph 1 is the letter 'A', one contour through the given on-curve points.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tinyfont {

using Points = std::vector<std::pair<int16_t, int16_t>>;

std::string TrueTypeFile(const Points& contour, uint16_t units_per_em);

}  // namespace tinyfont
