// Look-ups in the generated conversion tables, by bisection.
#include "gfx/font/code_tables.h"

#include <algorithm>

// Both look-ups bisect sorted runs of consecutive entries and give 0 for whatever falls outside
// them; DecodeCode goes from glyph index to code, EncodePair from code to byte pair.
uint16_t DecodeCode(const DecodeTable& table, int index) {
  if (index < 0 || uint32_t(index) >= table.size) return 0;
  const CodeSegment* end = table.segments + table.segment_count;
  const CodeSegment* after =
      std::upper_bound(table.segments, end, index, [](int i, const CodeSegment& s) { return i < s.first_index; });
  if (after == table.segments) return 0;
  // The search stops at the first segment starting past index, so only the one before it can hold
  // the index.
  const CodeSegment& segment = after[-1];
  const int offset = index - segment.first_index;
  if (offset >= segment.count) return 0;
  if (segment.literal < 0) return uint16_t(segment.first_code + offset);
  return table.literals[segment.literal + offset];
}

uint16_t EncodePair(const EncodeTable& table, uint16_t code) {
  const EncodeRange* end = table.ranges + table.range_count;
  const EncodeRange* range =
      std::lower_bound(table.ranges, end, code, [](const EncodeRange& r, uint16_t c) { return r.last_code < c; });
  // A code in the gap before a range also lands on that range.
  if (range == end || code < range->first_code) return 0;
  return table.pairs[range->first_pair + (code - range->first_code)];
}
