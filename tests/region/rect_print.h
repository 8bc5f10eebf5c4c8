// Rectangles compared and printed by the region tests' expectations.
#pragma once
#include <ostream>

#include "lumgui.h"

inline bool operator==(const Rect& a, const Rect& b) { return EqualRect(&a, &b); }
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
