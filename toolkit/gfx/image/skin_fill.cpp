// The three-part skin fill of control and page backgrounds: a bitmap seen as
// first, middle and last thirds along the fill direction, the middle
// repeated to the length of the box.
#include "lumgui/bitmap.h"

namespace {

// Positions along and across the fill; the vertical fill swaps x and y.
class SkinFill {
 public:
  SkinFill(HDC dc, int x, int y, int thickness, const Bitmap* bitmap, bool vertical, BOOL keyed)
      : dc_(dc), x_(x), y_(y), bitmap_(bitmap), vertical_(vertical), keyed_(keyed) {
    across_ = vertical ? bitmap->width : bitmap->height;
    along_ = vertical ? bitmap->height : bitmap->width;
    const unsigned box = thickness > 0 ? unsigned(thickness) : across_;
    // A thicker bitmap is cropped to its middle; a thinner one is centred.
    if (across_ >= box) {
      crop_ = (across_ - box) / 2;
      offset_ = 0;
    } else {
      crop_ = 0;
      offset_ = int((box - across_) / 2);
    }
  }

  unsigned along() const { return along_; }
  bool cropped() const { return crop_ != 0; }

  // The part of length `length` from `source` along, at `at` along the box.
  void Piece(unsigned at, unsigned length, unsigned source) const {
    if (length == 0) return;
    const int thickness = int(across_ - 2 * crop_);
    if (vertical_)
      FillBoxWithBitmapPiece(dc_, x_ + offset_, y_ + int(at), thickness, int(length), int(crop_), int(source), keyed_,
                             bitmap_);
    else
      FillBoxWithBitmapPiece(dc_, x_ + int(at), y_ + offset_, int(length), thickness, int(source), int(crop_), keyed_,
                             bitmap_);
  }
  // The whole bitmap at its own size at `at`, at the box's own edge across.
  void Whole(unsigned at) const {
    if (vertical_)
      FillBoxWithBitmapEx(dc_, x_, y_ + int(at), 0, 0, bitmap_, keyed_);
    else
      FillBoxWithBitmapEx(dc_, x_ + int(at), y_, 0, 0, bitmap_, keyed_);
  }

 private:
  HDC dc_;
  int x_, y_;
  const Bitmap* bitmap_;
  bool vertical_;
  BOOL keyed_;
  unsigned across_ = 0, along_ = 0;
  unsigned crop_ = 0;  // rows (columns) left out on each side across
  int offset_ = 0;     // where a thinner bitmap starts across the box
};

// A bitmap that cannot be cut in thirds is repeated whole.
void Tile(const SkinFill& fill, unsigned length) {
  const unsigned size = fill.along(), n = length / size;
  for (unsigned i = 0; i < n; ++i) {
    if (fill.cropped())
      fill.Piece(i * size, size, 0);
    else
      fill.Whole(i * size);
  }
  fill.Piece(n * size, length % size, 0);
}

// Middle parts over `length` from `at` on, the last one cut short.
void Middles(const SkinFill& fill, unsigned at, unsigned length, unsigned third) {
  const unsigned n = length / third;
  for (unsigned i = 0; i < n; ++i) fill.Piece(at + i * third, third, third);
  fill.Piece(at + n * third, length % third, third);
}

}  // namespace

BOOL FillBoxWithBitampCombineEx(HDC dc, int x, int y, int w, int h, const Bitmap* bitmap, BOOL draw_first,
                                BOOL draw_last, BOOL vertical, BOOL keyed) {
  const int length = vertical ? h : w;
  if (length <= 0) return FALSE;
  // A bitmap without size (a stock picture that failed to load) has no parts.
  if (!bitmap || !bitmap->width || !bitmap->height || !bitmap->pixels) return FALSE;
  const SkinFill fill(dc, x, y, vertical ? w : h, bitmap, vertical, keyed);
  const unsigned size = fill.along(), third = size / 3, total = unsigned(length);
  if (size % 3 != 0 || size < 3) {
    Tile(fill, total);
  } else if (total < 2 * third || (!draw_first && !draw_last)) {
    Middles(fill, 0, total, third);
  } else if (!draw_last) {
    fill.Piece(0, third, 0);
    Middles(fill, third, total - third, third);
  } else if (!draw_first) {
    Middles(fill, 0, total - third, third);
    fill.Piece(total - third, third, 2 * third);
  } else {
    fill.Piece(0, third, 0);
    Middles(fill, third, total - 2 * third, third);
    fill.Piece(total - third, third, 2 * third);
  }
  return TRUE;
}
