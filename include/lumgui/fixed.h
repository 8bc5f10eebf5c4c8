// 16.16 fixed-point numbers and binary angles (256 units to the full turn,
// 16.16 as well: a quarter turn is 0x400000). Overflow saturates at
// 0x7FFFFFFF or -0x7FFFFFFF and sets errno to ERANGE. Every function is
// re-entrant; errno is the calling thread's.
#pragma once
#include <cstdint>

typedef int32_t fixed;

// The angle whose tangent is x, between -0x400000 and 0x400000.
fixed fixatan(fixed x);
// The angle of the point (x, y), between -0x800000 and 0x800000; 0 with EDOM
// for (0, 0).
fixed fixatan2(fixed y, fixed x);
// 0 for x < 1, with EDOM when x is negative.
fixed fixsqrt(fixed x);
// The length of (x, y); 0x7FFFFFFF with ERANGE when far too long.
fixed fixhypot(fixed x, fixed y);

// Read-only tables. _cos_tbl[i] = cos(2 pi i / 512); _tan_tbl[i] = tan(pi i /
// 256) with -0x7FFFFFFF at the pole; _acos_tbl[i] = acos((i - 256) / 256) as
// a binary angle. All in 16.16.
extern const fixed _cos_tbl[512];
extern const fixed _tan_tbl[256];
extern const fixed _acos_tbl[513];
