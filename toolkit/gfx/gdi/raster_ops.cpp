// The per-pixel primitives: one instance per pixel size and raster operation,
// chosen once per DC so inner loops hold no switch.
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "gfx/gdi/dc_internal.h"

namespace {

// Provides the routines that write pixels, compiled once for each pixel size of 1 to 4 bytes and
// each of four ways to combine source and destination. RasterOpTable lines them up, and
// BindPrimitives copies the fitting ones into a DC's function pointers, which has to be repeated
// when its surface or raster operation changes. They share the DC's current_address: move_to sets
// it, step_x and the two line routines advance it, and set_pixel leaves it alone. Nothing here
// clips, so callers must pass runs that lie inside the buffer.
struct Copy {
  template <typename T>
  static T Apply(T, T src) {
    return src;
  }
};
struct And {
  template <typename T>
  static T Apply(T dst, T src) {
    return dst & src;
  }
};
struct Or {
  template <typename T>
  static T Apply(T dst, T src) {
    return dst | src;
  }
};
struct Xor {
  template <typename T>
  static T Apply(T dst, T src) {
    return dst ^ src;
  }
};

// The integer type as wide as a pixel. There is none for 3 bytes, which is why Store handles that
// size apart.
template <int B>
struct Unit;
template <>
struct Unit<1> {
  using T = uint8_t;
};
template <>
struct Unit<2> {
  using T = uint16_t;
};
template <>
struct Unit<4> {
  using T = uint32_t;
};

// Writes (or combines) one pixel value; a 3-byte pixel is its low 16 bits as
// a word and bits 16-23 in the byte after it.
template <int B, typename Op>
inline void Store(uint8_t* at, uint32_t pixel) {
  if constexpr (B == 3) {
    uint16_t low;
    std::memcpy(&low, at, 2);
    low = Op::Apply(low, uint16_t(pixel));
    std::memcpy(at, &low, 2);
    at[2] = Op::Apply(at[2], uint8_t(pixel >> 16));
  } else {
    using T = typename Unit<B>::T;
    // Goes through a local copy because the address may not be aligned for T.
    T value;
    std::memcpy(&value, at, B);
    value = Op::Apply(value, T(pixel));
    std::memcpy(at, &value, B);
  }
}

template <int B>
inline uint32_t Load(const uint8_t* at) {
  // Starts at zero so that the bytes above a short pixel compare equal to a masked colour key.
  uint32_t v = 0;
  std::memcpy(&v, at, B);  // little-endian host
  return v;
}

template <int B, typename Op>
void SetPixelProc(DeviceContext* dc) {
  Store<B, Op>(dc->current_address, dc->current_pixel);
}

template <int B>
void FillRun(uint8_t* at, uint32_t pixel, int n) {
  if constexpr (B == 1) {
    std::memset(at, int(pixel & 0xFF), size_t(n));
  } else if constexpr (B == 4) {
    for (int i = 0; i < n; ++i) std::memcpy(at + 4 * i, &pixel, 4);
  } else {
    // Zero has the same value in every byte, so even 2- and 3-byte pixels can be cleared as plain
    // bytes.
    if (pixel == 0) {
      std::memset(at, 0, size_t(n) * B);
      return;
    }
    for (int i = 0; i < n; ++i) Store<B, Copy>(at + B * i, pixel);
  }
}

template <int B, typename Op>
void HorizontalLineProc(DeviceContext* dc, int n) {
  const int step = dc->pixel_step;
  // Only an unbroken plain copy may become a block fill; the other operations have to read each
  // destination pixel.
  if (std::is_same_v<Op, Copy> && step == 1) {
    if (n > 0) FillRun<B>(dc->current_address, dc->current_pixel, n);
    dc->current_address += n > 0 ? size_t(n) * B : 0;
    return;
  }
  // n counts positions, not dots: n = 5 with step 2 writes pixels 0, 2 and 4 and leaves the
  // address 6 pixels further on.
  for (; n > 0; n -= step, dc->current_address += step * B) Store<B, Op>(dc->current_address, dc->current_pixel);
}

template <int B, typename Op>
void PutLineProc(DeviceContext* dc, const uint8_t* src, int n) {
  const int step = dc->pixel_step;
  const bool transparent = dc->attributes[DCA_BACKGROUND_MODE] == BM_TRANSPARENT;
  if (std::is_same_v<Op, Copy> && step == 1 && !transparent) {
    // Allows source and destination to overlap.
    if (n > 0) std::memmove(dc->current_address, src, size_t(n) * B);
    dc->current_address += n > 0 ? size_t(n) * B : 0;
    return;
  }
  // Load returns just 8 * B bits, so the key is cut to match: at 2 bytes 0xFF001234 becomes
  // 0x1234. Four bytes are kept apart because a 32-bit shift would be undefined.
  const uint32_t key = B == 4 ? dc->color_key : dc->color_key & ((1u << (8 * B)) - 1);
  for (; n > 0; n -= step, src += step * B, dc->current_address += step * B) {
    uint32_t pixel = Load<B>(src);
    // A skipped pixel still passes through the loop's increments, so source and destination stay
    // in step.
    if (transparent && pixel == key) continue;
    Store<B, Op>(dc->current_address, pixel);
  }
}

template <int B>
void MoveToProc(DeviceContext* dc, int x, int y) {
  dc->current_address = dc->buffer + ptrdiff_t(y) * dc->buffer_pitch + ptrdiff_t(x) * B;
}

template <int B>
void StepXProc(DeviceContext* dc, int n) {
  // n may be negative to step left, hence the signed product.
  dc->current_address += ptrdiff_t(n) * B;
}

template <typename F>
RasterOpProc Erase(F f) {
  // Gives all the routines one pointer type for the table. BindPrimitives must cast each back to
  // its real type before it is called.
  return reinterpret_cast<RasterOpProc>(f);
}

#define LUMGUI_FOUR_SIZES(TEMPLATE, OP) \
  Erase(TEMPLATE<1, OP>), Erase(TEMPLATE<2, OP>), Erase(TEMPLATE<3, OP>), Erase(TEMPLATE<4, OP>)
// The order Copy, And, Or, Xor matches raster_operation 0 to 3 in BindPrimitives, and sizes run
// fastest, so neither may be rearranged alone.
#define LUMGUI_FOUR_OPS(TEMPLATE)                                                                       \
  LUMGUI_FOUR_SIZES(TEMPLATE, Copy), LUMGUI_FOUR_SIZES(TEMPLATE, And), LUMGUI_FOUR_SIZES(TEMPLATE, Or), \
      LUMGUI_FOUR_SIZES(TEMPLATE, Xor)

}  // namespace

// Slot 0 is a filler because sizes count from 1. Slots 1-16 set pixels, 17-32 fill runs, 33-48
// copy runs, 49-52 move and 53-56 step.
const RasterOpProc RasterOpTable[57] = {
    nullptr,
    LUMGUI_FOUR_OPS(SetPixelProc),
    LUMGUI_FOUR_OPS(HorizontalLineProc),
    LUMGUI_FOUR_OPS(PutLineProc),
    Erase(MoveToProc<1>),
    Erase(MoveToProc<2>),
    Erase(MoveToProc<3>),
    Erase(MoveToProc<4>),
    Erase(StepXProc<1>),
    Erase(StepXProc<2>),
    Erase(StepXProc<3>),
    Erase(StepXProc<4>),
};

#undef LUMGUI_FOUR_OPS
#undef LUMGUI_FOUR_SIZES

void BindPrimitives(DeviceContext* dc) {
  int b = dc->surface ? dc->surface->format->bytes_per_pixel : 0;
  // A DC without a surface gets the 4-byte routines, so the pointers are never null.
  if (b < 1 || b > 4) b = 4;
  int r = dc->raster_operation & 3;
  // For Xor (3) at 2 bytes per pixel the five slots are 14, 30, 46, 50 and 54.
  dc->set_pixel = reinterpret_cast<SetPixelPrimitive>(RasterOpTable[r * 4 + b]);
  dc->horizontal_line = reinterpret_cast<HorizontalLinePrimitive>(RasterOpTable[16 + r * 4 + b]);
  dc->put_line = reinterpret_cast<PutLinePrimitive>(RasterOpTable[32 + r * 4 + b]);
  dc->move_to = reinterpret_cast<MoveToPrimitive>(RasterOpTable[48 + b]);
  dc->step_x = reinterpret_cast<StepXPrimitive>(RasterOpTable[52 + b]);
}
