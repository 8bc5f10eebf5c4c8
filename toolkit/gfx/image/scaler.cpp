// The row scalers of all scaled drawing: nearest-pixel sampling stepped in
// 16.16 fixed point, each distinct source row built once.
#include "gfx/image/scaler.h"

#include <cstring>

#include "gfx/image/bitmap_pixels.h"

namespace {

// Source pixels per destination pixel in 16.16 fixed point: the upper bits are whole pixels, the
// low 16 the fraction.
struct Steps {
  uint64_t x, y;
};

// Width and height must not be 0. Two source pixels over three give 131072 / 3 = 43690, so
// positions 0, 43690 and 87380 pick pixels 0, 0 and 1. Rounding down keeps the last position
// inside the source.
Steps StepsFor(const Bitmap* source, int width, int height) {
  return {(uint64_t(source->width) << 16) / uint64_t(width), (uint64_t(source->height) << 16) / uint64_t(height)};
}

template <int B>
inline void CopyPixel(uint8_t* out, const uint8_t* from) {
  if constexpr (B == 3) {
    out[0] = from[0], out[1] = from[1], out[2] = from[2];
  } else {
    std::memcpy(out, from, B);
  }
}

// Destination pixel first + j takes source pixel ((first + j) x step) >>
// 16. When every position of the row fits 32 bits, four are worked on at a
// time so that their sums do not wait on each other.
template <int B>
void BuildRow(uint8_t* out, const uint8_t* row, int count, uint64_t x_step, int64_t first) {
  int j = 0;
  const uint64_t start = uint64_t(first) * x_step;
  // The test uses the position one past the row's end, so p and, whenever the loop runs, step4 fit
  // 32 bits too. Otherwise the 64-bit loop at the bottom builds the whole row.
  if ((uint64_t(first + count) * x_step) >> 32 == 0) {
    const uint32_t step = uint32_t(x_step), step4 = 4 * step;
    auto at = [row](uint32_t p) { return row + size_t(p >> 16) * B; };
    // Stops when fewer than four pixels are left. For a count of 10 it builds 8, and j and out
    // carry on into the last loop for the other 2.
    for (uint32_t p = uint32_t(start); j < count - 3; j += 4, p += step4, out += 4 * B) {
      if constexpr (B == 4) {
        // Two pixels to a store.
        uint32_t a, b, c, d;
        std::memcpy(&a, at(p), 4);
        std::memcpy(&b, at(p + step), 4);
        std::memcpy(&c, at(p + 2 * step), 4);
        std::memcpy(&d, at(p + 3 * step), 4);
        // The earlier pixel goes in the low half, which a little-endian store writes first.
        const uint64_t ab = a | uint64_t(b) << 32, cd = c | uint64_t(d) << 32;
        std::memcpy(out, &ab, 8);
        std::memcpy(out + 8, &cd, 8);
      } else {
        CopyPixel<B>(out, at(p));
        CopyPixel<B>(out + B, at(p + step));
        CopyPixel<B>(out + 2 * B, at(p + 2 * step));
        CopyPixel<B>(out + 3 * B, at(p + 3 * step));
      }
    }
  }
  for (uint64_t p = start + uint64_t(j) * x_step; j < count; ++j, p += x_step, out += B)
    CopyPixel<B>(out, row + (p >> 16) * B);
}

using RowBuilder = void (*)(uint8_t* out, const uint8_t* row, int count, uint64_t x_step, int64_t first);

RowBuilder BuilderFor(int bytes_per_pixel) {
  switch (bytes_per_pixel) {
    case 1: return BuildRow<1>;
    case 2: return BuildRow<2>;
    case 3: return BuildRow<3>;
    case 4: return BuildRow<4>;
    default: return nullptr;
  }
}

bool CanSample(const Bitmap* source) { return source && HasPixelRows(source) && source->width && source->height; }

}  // namespace

// The line from get_line is handed to put_line again for each repeated source row, so it must stay
// valid until the next get_line call. Not every row therefore gets a get_line call, but each gets
// a put_line.
BOOL BitmapDDAScalerPart(void* context, const Bitmap* source, int width, int height, const SurfaceRect& part,
                         ScalerGetLine get_line, ScalerPutLine put_line) {
  if (width <= 0 || height <= 0 || part.w <= 0 || part.h <= 0 || !CanSample(source)) return FALSE;
  const RowBuilder build = BuilderFor(source->bytes_per_pixel);
  if (!build) return TRUE;
  const Steps step = StepsFor(source, width, height);
  const int64_t end = int64_t(part.y) + part.h;
  // Starting from the row's number in the whole destination keeps the sampling equal to that of a
  // full scale. With a step of 32768 (one half), part.y = 2 starts at 65536, which is source row
  // 1.
  uint64_t y_position = uint64_t(part.y) * step.y;
  uint64_t built_row = 0;
  uint8_t* line = nullptr;
  for (int64_t i = part.y; i < end; ++i, y_position += step.y) {
    const uint64_t row = y_position >> 16;
    // The first row must be built whatever its number: built_row starts as 0, a real row, and line
    // is still null.
    if (i == part.y || row != built_row) {
      built_row = row;
      line = static_cast<uint8_t*>(get_line(context, int(i)));
      build(line, source->pixels + row * source->pitch, part.w, step.x, part.x);
    }
    put_line(context, line, int(i));
  }
  return TRUE;
}

BOOL BitmapDDAScaler(void* context, const Bitmap* source, int width, int height, ScalerGetLine get_line,
                     ScalerPutLine put_line) {
  return BitmapDDAScalerPart(context, source, width, height, SurfaceRect{0, 0, width, height}, get_line, put_line);
}

// Works from the bottom row up, counting source rows back from the last one. Rounding therefore
// falls the other way: two rows scaled to three give source rows 0, 1, 1 from the top, where
// BitmapDDAScaler gives 0, 0, 1. An empty destination returns TRUE here, not FALSE.
BOOL BitmapDDAScaler2(void* context, const Bitmap* source, int width, int height, ScalerGetLine get_line,
                      ScalerPutLine put_line) {
  if (width <= 0 || height <= 0) return TRUE;
  if (!CanSample(source)) return FALSE;
  const RowBuilder build = BuilderFor(source->bytes_per_pixel);
  if (!build) return TRUE;
  const Steps step = StepsFor(source, width, height);
  const uint64_t last = source->height - 1;
  uint64_t y_position = 0;
  uint64_t built_row = 0;
  uint8_t* line = nullptr;
  for (int k = 0; k < height; ++k, y_position += step.y) {
    const int i = height - 1 - k;
    const uint64_t row = last - (y_position >> 16);
    if (k == 0 || row != built_row) {
      built_row = row;
      line = static_cast<uint8_t*>(get_line(context, i));
      build(line, source->pixels + row * source->pitch, width, step.x, 0);
    }
    put_line(context, line, i);
  }
  return TRUE;
}

namespace {

// Rows are built in place; a repeated row is copied from the one built.
struct InPlaceScale {
  Bitmap* destination;
  // The destination row that get-line last handed out, and so the one holding the built pixels.
  int built_row;
};

// Gives the scaler the destination row itself as its line buffer, so a built row needs no copy
// afterwards.
void* DestinationRow(void* context, int row) {
  auto* s = static_cast<InPlaceScale*>(context);
  s->built_row = row;
  return s->destination->pixels + size_t(row) * s->destination->pitch;
}

void CopyToDestinationRow(void* context, const void* line, int row) {
  auto* s = static_cast<InPlaceScale*>(context);
  // The line is this very row, already in place; copying it would be a memcpy onto itself.
  if (row == s->built_row) return;
  // The width only: a destination may be a part of a wider picture.
  const Bitmap* d = s->destination;
  std::memcpy(d->pixels + size_t(row) * d->pitch, line, size_t(d->width) * d->bytes_per_pixel);
}

}  // namespace

BOOL ScaleBitmap(Bitmap* destination, const Bitmap* source) {
  if (!destination || !source) return FALSE;
  // Nothing to fill counts as success, even when the pixel sizes differ or the source has no size.
  if (destination->width == 0 || destination->height == 0) return TRUE;
  // The scaler copies pixel bytes without converting them, so both bitmaps must have the same
  // pixel size.
  if (destination->bytes_per_pixel != source->bytes_per_pixel || !HasPixelRows(destination)) return FALSE;
  InPlaceScale state{destination, -1};
  return BitmapDDAScaler(&state, source, int(destination->width), int(destination->height), DestinationRow,
                         CopyToDestinationRow);
}
