// Painting a picture straight onto a device context while it is decoded, at
// its own size or stretched, keeping one converted row at a time.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gfx/image/bitmap_draw.h"
#include "gfx/image/image_owners.h"
#include "gfx/image/picture_bitmap.h"
#include "gfx/image/picture_types.h"

namespace {

using PaletteEntries = ColorEntry[256];

// The scan-line load and the one-row bitmap of a painting, released in
// order when the painting ends.
class RowPainting {
 public:
  // picture_ and palette_ are declared before context_, so they are zeroed before InitMyBitmapSL
  // fills them; with context_ first, their initializers would wipe what it stored. A failed start
  // leaves context_ null, which Prepare reports.
  RowPainting(RWStream* stream, const char* extension)
      : stream_(stream), context_(InitMyBitmapSL(stream, extension, &picture_, palette_)) {}
  ~RowPainting() {
    ReleasePictureBitmap(&row_);
    if (context_) CleanupMyBitmapSL(&picture_, context_);
  }
  RowPainting(const RowPainting&) = delete;
  RowPainting& operator=(const RowPainting&) = delete;

  // 0, or the code that stops the painting before anything is drawn.
  int Prepare(HDC dc, int width, int height) {
    if (!context_) return PICERR_NO_LOADER;
    if (!CanConvertPicture(&picture_)) return PICERR_BAD_DEPTH;
    const int own_width = picture_.width, own_height = picture_.height;
    // The bitmap must get the box's width, so the picture takes the box's size for this one call.
    // Its own size comes back even on failure, because the row callbacks and the stretch table
    // work from it.
    picture_.width = width;
    picture_.height = height;
    const int result = PrepareBitmapForPicture(dc, &picture_, &row_, palette_, false);
    picture_.width = own_width;
    picture_.height = own_height;
    return result;
  }
  int Load(PictureRowCallback callback, void* data) {
    return LoadMyBitmapSL(stream_, context_, &picture_, callback, data);
  }
  // Works on the row decoded last, as scan-line mode has a single row buffer. The destination
  // needs room for the picture's own width, not the box's.
  void Convert(HDC dc, uint8_t* destination) const {
    ExpandPictureRows(dc, &picture_, picture_.pixels, 1, destination, row_.pitch, palette_, row_.alpha_format);
  }

  const MyBitmap& picture() const { return picture_; }
  Bitmap& row() { return row_; }

 private:
  RWStream* stream_;
  MyBitmap picture_{};
  PaletteEntries palette_{};
  ScanLineContext* context_;
  Bitmap row_{};
};

// Puts the one-row bitmap into one row of the box. The operation rectangle
// is narrowed to that row meanwhile, so that the put visits only the clip
// rectangles the row crosses.
void PutBoxRow(DeviceContext* dc, const SurfaceRect& box, int row, const Bitmap* bitmap) {
  const Rect whole = dc->operation_rect;
  const Rect line{box.x, box.y + row, box.x + box.w, box.y + row + 1};
  if (IntersectRect(&dc->operation_rect, &whole, &line)) PutBoxInClipRects(dc, {box.x, box.y + row, box.w, 1}, bitmap);
  // Restored even when nothing was put, since the next row is cut from the full rectangle again.
  dc->operation_rect = whole;
}

struct PlainPaint {
  HDC handle;
  DeviceContext* dc;
  const BitmapDrawState* state;
  RowPainting* painting;
};

void PaintRow(void* data, MyBitmap*, int row) {
  auto* p = static_cast<PlainPaint*>(data);
  if (row < 0 || row >= p->painting->picture().height) return;
  Bitmap& bitmap = p->painting->row();
  p->painting->Convert(p->handle, bitmap.pixels);
  PutBoxRow(p->dc, p->state->box, row, &bitmap);
}

struct StretchPaint {
  HDC handle;
  DeviceContext* dc;
  const BitmapDrawState* state;
  RowPainting* painting;
  StretchRows rows;
};

// Box column j shows line pixel (j x step) >> 16.
void StretchLine(const uint8_t* line, uint32_t step, Bitmap* row) {
  const int bpp = row->bytes_per_pixel;
  uint8_t* out = row->pixels;
  // With a picture 3 wide in a box 6 wide the step is 0x8000, so columns 0 to 5 take pixels 0, 0,
  // 1, 1, 2, 2. The step was rounded down, so the last column stays inside the line.
  uint32_t position = 0;
  for (uint32_t j = 0; j < row->width; ++j, position += step, out += bpp)
    std::memcpy(out, line + size_t(position >> 16) * bpp, size_t(bpp));
}

void StretchRow(void* data, MyBitmap*, int s) {
  auto* p = static_cast<StretchPaint*>(data);
  const int* table = p->rows.table.get();
  if (s < 0 || s >= p->painting->picture().height) return;
  // Equal neighbours mean that no box row shows this source row, so shrinking saves the
  // conversion.
  if (table && s > 0 && table[s + 1] == table[s]) return;
  Bitmap& bitmap = p->painting->row();
  // The separate line exists only when the widths differ; a wider picture would overrun the
  // box-wide bitmap row.
  if (p->rows.line) {
    p->painting->Convert(p->handle, p->rows.line.get());
    StretchLine(p->rows.line.get(), p->rows.x_step, &bitmap);
  } else {
    p->painting->Convert(p->handle, bitmap.pixels);
  }
  const SurfaceRect& box = p->state->box;
  if (!table) {
    if (s < box.h) PutBoxRow(p->dc, box, s, &bitmap);
    return;
  }
  if (table[s] >= box.h) return;
  // Enlarging repeats the one converted row for each box row from table[s] up to, but not
  // including, table[s + 1].
  for (int r = table[s]; r < table[s + 1] && r < box.h; ++r) PutBoxRow(p->dc, box, r, &bitmap);
}

}  // namespace

// Needs a nonzero bitmap width and a positive h, as both serve as divisors; StretchPaintImageEx
// returns early for an empty box.
int BuildStretchRowTable(const Bitmap* row_bitmap, StretchRows* rows, const MyBitmap* picture, int h) {
  const uint32_t w = row_bitmap->width;
  const int ph = picture->height;
  if (uint32_t(picture->width) != w) {
    rows->line.reset(new (std::nothrow)
                         uint8_t[std::max<size_t>(size_t(picture->width) * row_bitmap->bytes_per_pixel, 1)]);
    if (!rows->line) return PICERR_NO_MEMORY;
    rows->x_step = uint32_t((uint64_t(uint32_t(picture->width)) << 16) / w);
  }
  if (ph == h) return PICERR_OK;
  // The zero fill marks entries that no box row reaches.
  rows->table.reset(new (std::nothrow) int[size_t(ph) + 1]());
  int* t = rows->table.get();
  if (!t) return PICERR_NO_MEMORY;
  const uint64_t step = (uint64_t(uint32_t(ph)) << 16) / uint32_t(h);
  uint64_t position = 0;
  // Later box rows overwrite earlier ones, so an entry keeps the last box row that maps to it. For
  // 2 picture rows in 4 the step is 0x8000 and the table ends as 0, 3, 4: row 0 fills box rows 0
  // to 2 and row 1 fills box row 3.
  for (int i = 0; i < h; ++i, position += step) t[std::min<uint64_t>(position >> 16, uint64_t(ph))] = i;
  t[0] = 0;
  t[ph] = h;
  // Gaps take the entry before, which keeps the table from decreasing: 4 picture rows in 2 give 0,
  // 0, 1, 1, 2, so rows 1 and 3 are shown.
  for (int s = 1; s <= ph; ++s)
    if (t[s] == 0) t[s] = t[s - 1];
  return PICERR_OK;
}

int PaintImageEx(HDC dc, int x, int y, RWStream* stream, const char* extension) {
  RowPainting painting(stream, extension);
  const int prepared = painting.Prepare(dc, painting.picture().width, painting.picture().height);
  if (prepared != PICERR_OK) return prepared;
  BitmapDrawState state;
  DeviceContext* locked = BeginBitmapDraw(dc, x, y, 0, 0, &painting.row(), &state);
  if (!locked) return PICERR_NO_DC;
  // Lowered only after BeginBitmapDraw has been given the height set in Prepare; from here on the
  // bitmap describes the single row its pixels hold.
  painting.row().height = 1;
  PlainPaint paint{dc, locked, &state, &painting};
  const int result = painting.Load(PaintRow, &paint);
  // Runs whatever the load returned, and before the destructor of painting releases the row.
  EndBitmapDraw(&state, locked);
  return result;
}

int PaintImageFromFile(HDC dc, int x, int y, const char* path) {
  const char* extension = ExtensionOf(path);
  if (!extension) return PICERR_BAD_TYPE;
  OpenStream stream(GUI_RWFromFile(path, "rb"));
  if (!stream) return PICERR_CANNOT_OPEN;
  return PaintImageEx(dc, x, y, stream.get(), extension);
}

int PaintImageFromMem(HDC dc, int x, int y, const void* data, size_t size, const char* extension) {
  OpenStream stream(GUI_RWFromMem(const_cast<void*>(data), size));
  if (!stream) return PICERR_NO_MEMORY;
  return PaintImageEx(dc, x, y, stream.get(), extension);
}

int StretchPaintImageEx(HDC dc, int x, int y, int w, int h, RWStream* stream, const char* extension) {
  if (w <= 0 || h <= 0) return PICERR_OK;
  RowPainting painting(stream, extension);
  const int prepared = painting.Prepare(dc, w, h);
  if (prepared != PICERR_OK) return prepared;
  StretchPaint paint{dc, nullptr, nullptr, &painting, {}};
  // Built before BeginBitmapDraw, so running out of memory needs no EndBitmapDraw. The picture has
  // its own size again here, which the table compares with the box's.
  const int built = BuildStretchRowTable(&painting.row(), &paint.rows, &painting.picture(), h);
  if (built != PICERR_OK) return built;
  BitmapDrawState state;
  DeviceContext* locked = BeginBitmapDraw(dc, x, y, 0, 0, &painting.row(), &state);
  if (!locked) return PICERR_NO_DC;
  painting.row().height = 1;
  paint.dc = locked;
  paint.state = &state;
  const int result = painting.Load(StretchRow, &paint);
  EndBitmapDraw(&state, locked);
  return result;
}

// An empty box still reports a missing extension or a file that cannot be opened, because the size
// test comes later, in StretchPaintImageEx.
int StretchPaintImageFromFile(HDC dc, int x, int y, int w, int h, const char* path) {
  const char* extension = ExtensionOf(path);
  if (!extension) return PICERR_BAD_TYPE;
  OpenStream stream(GUI_RWFromFile(path, "rb"));
  if (!stream) return PICERR_CANNOT_OPEN;
  return StretchPaintImageEx(dc, x, y, w, h, stream.get(), extension);
}

int StretchPaintImageFromMem(HDC dc, int x, int y, int w, int h, const void* data, size_t size, const char* extension) {
  OpenStream stream(GUI_RWFromMem(const_cast<void*>(data), size));
  if (!stream) return PICERR_NO_MEMORY;
  return StretchPaintImageEx(dc, x, y, w, h, stream.get(), extension);
}
