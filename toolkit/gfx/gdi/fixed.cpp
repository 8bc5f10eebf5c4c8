// Fixed-point conversion, division, arc tangent, square root and hypotenuse.
#include <bit>
#include <cerrno>
#include <cmath>

#include "gfx/gdi/fixed_convert.h"
#include "gfx/gdi/fixed_tables.h"

namespace {

// Works in 16.16 fixed point, where 1.0 is 65536 and a full turn is 0x1000000. Conversion and
// division go through double and saturate with errno set, the arc tangent searches a table, and
// the root and hypotenuse share one square-root table. fixatan2 builds on fixdivide and reads
// errno to notice a slope too steep to represent.
constexpr fixed kFixedMax = 0x7FFFFFFF;
constexpr fixed kQuarterTurn = 0x400000;
constexpr fixed kHalfTurn = 0x800000;

fixed saturate(bool negative) {
  errno = ERANGE;
  return negative ? -kFixedMax : kFixedMax;
}

// The significant bits of v rounded down to an even count.
int even_bit_width(uint64_t v) { return static_cast<int>(std::bit_width(v)) & ~1; }

// Square root of a 16.16 number below 2^31 from the table.
fixed table_sqrt(uint32_t x) {
  // An even shift s brings x down to an index below 128, and half of s scales the entry back up:
  // 1.0 (65536) gives s = 10 and entry 64, shifted left 5 and right 4.
  int s = x < 64 ? 0 : even_bit_width(x >> 6);
  return static_cast<fixed>((static_cast<uint32_t>(kSqrtTable[x >> s]) << (s / 2)) >> 4);
}

}  // namespace

fixed DoubleToFixed(double x) {
  if (x > 32767.0) return saturate(false);
  if (x < -32767.0) return saturate(true);
  // NaN fails both comparisons above and has to be caught before the integer cast.
  if (std::isnan(x)) {
    errno = EDOM;
    return 0;
  }
  return static_cast<fixed>(std::round(x * 65536.0));
}

fixed fixdivide(fixed a, fixed b) {
  if (b == 0) return saturate(a < 0);
  return DoubleToFixed(static_cast<double>(a) / b);
}

fixed fixatan(fixed x) {
  int lo = x >= 0 ? 0 : 128;
  int hi = x >= 0 ? 127 : 255;
  int mid;
  do {
    mid = (lo + hi) / 2;
    if (x > _tan_tbl[mid]) {
      lo = mid + 1;
    } else if (x < _tan_tbl[mid]) {
      hi = mid - 1;
    } else {
      break;
    }
  } while (hi >= lo);
  // Indices 128 to 255 hold the negative slopes: 255 becomes -1 step of 0x8000.
  return (x >= 0 ? mid : mid - 256) * (1 << 15);
}

fixed fixatan2(fixed y, fixed x) {
  if (x == 0 && y == 0) {
    errno = EDOM;
    return 0;
  }
  fixed on_axis = y >= 0 ? kQuarterTurn : -kQuarterTurn;
  if (x == 0) return on_axis;
  int saved = errno;
  // Cleared so that ERANGE can only come from this division; the caller's value is put back unless
  // the slope overflowed.
  errno = 0;
  fixed slope = fixdivide(y, x);
  bool overflow = errno == ERANGE;
  if (!overflow) errno = saved;
  if (overflow) return on_axis;
  fixed angle = fixatan(slope);
  if (x < 0) angle += y >= 0 ? kHalfTurn : -kHalfTurn;
  return angle;
}

fixed fixsqrt(fixed x) {
  if (x < 1) {
    if (x < 0) errno = EDOM;
    return 0;
  }
  return table_sqrt(static_cast<uint32_t>(x));
}

fixed fixhypot(fixed x, fixed y) {
  uint64_t sum =
      static_cast<uint64_t>(static_cast<int64_t>(x) * x) + static_cast<uint64_t>(static_cast<int64_t>(y) * y);
  auto upper = static_cast<uint32_t>(sum >> 32);
  // From 2^62 up the root no longer fits a positive fixed.
  if (upper > 0x3FFFFFFF) return saturate(false);
  if (upper) {
    int s = (static_cast<int>(std::bit_width(upper)) + 2) & ~1;
    auto index = static_cast<uint32_t>((sum >> s) >> 24) & 0xFF;
    return static_cast<fixed>(static_cast<uint32_t>(kSqrtTable[index]) << (s / 2));
  }
  return table_sqrt(static_cast<uint32_t>(sum >> 16));
}
