// Drawing bitmaps into device contexts: whole, scaled to a box, or a piece.
#include "gfx/image/bitmap_draw.h"

#include <algorithm>
#include <cstdlib>

#include "base/app_services.h"
#include "gfx/gal/surface_buffer.h"
#include "gfx/gdi/clipped_runs.h"
#include "gfx/image/bitmap_pixels.h"
#include "gfx/image/scaler.h"

namespace {

bool Drawable(const Bitmap* bitmap) {
  return bitmap && bitmap->width && bitmap->height && bitmap->pixels && !(bitmap->type & BMF_RUN_CODED);
}

// The buffer the DC will draw into holds YUV planes.
bool DrawsIntoPlanes(const DeviceContext* dc) {
  const int output = dc->dc_kind == DC_KIND_MEMORY ? MainOutput() : GetDCOutput(dc);
  YuvPlanes planes;
  return LayoutOfBuffer(ChooseSurfaceBuffer(dc->surface, output), &planes) == BufferLayout::kPlanes;
}

// Whether the draw may read the bitmap: its rows are read with the DC's
// pixel size, so another size is refused; a bitmap without pixel rows (the
// placeholder of the YUV display modes) can only be put plane by plane:
// unscaled, copying, into a planar buffer.
bool CanReadPixels(const DeviceContext* dc, const Bitmap* bitmap, bool scaled) {
  if (bitmap->bytes_per_pixel != dc->surface->format->bytes_per_pixel) return false;
  if (HasPixelRows(bitmap)) return true;
  return !scaled && dc->raster_operation == RASTER_COPY && DrawsIntoPlanes(dc);
}

// The DC for a bitmap draw: brush colour, pixel step, clip cursor and the
// bitmap's colour key; the put-line primitives skip key pixels while the
// background mode is transparent. Returns the mode to restore.
uint32_t PrepareDC(DeviceContext* dc, const Bitmap* bitmap) {
  dc->current_pixel = uint32_t(dc->attributes[DCA_BRUSH_COLOR]);
  dc->pixel_step = 1;
  dc->clip_cursor = nullptr;
  dc->color_key = bitmap->color_key;
  const uint32_t saved = uint32_t(dc->attributes[DCA_BACKGROUND_MODE]);
  if (bitmap->type & BMF_COLOR_KEY) dc->attributes[DCA_BACKGROUND_MODE] = BM_TRANSPARENT;
  return saved;
}

void RestoreBackgroundMode(DeviceContext* dc, uint32_t saved) { dc->attributes[DCA_BACKGROUND_MODE] = int32_t(saved); }

// A scaled draw builds each row into the line buffer and puts it through
// the clip rectangles. A plain copy into a row that one clip rectangle shows
// whole is built straight into the output's buffer instead; rows repeating
// it are copied from there.
struct ScaledDraw {
  DeviceContext* dc;
  const BitmapDrawState* state;
  SurfaceRect span;  // the visible columns of the box, over all its rows
  Bitmap row;        // the bitmap's record over the visible part of one scaled row
  bool build_in_place;
};

// Opaque pixels of the DC's format copied as they are: what the put does
// for a bitmap without colour key or alpha.
bool PlainCopyInto(const DeviceContext* dc, const Bitmap* bitmap) {
  if (dc->raster_operation != RASTER_COPY || !dc->buffer) return false;
  if (bitmap->type & (BMF_COLOR_KEY | BMF_CONST_ALPHA)) return false;
  if (bitmap->alpha_format && bitmap->alpha_format != dc->surface->format) return false;
  YuvPlanes planes;
  return LayoutOfBuffer(ChooseSurfaceBuffer(dc->surface, dc->output), &planes) == BufferLayout::kPixels;
}

// Where row y of the box starts in the output's buffer when one clip
// rectangle shows all of it; null otherwise.
uint8_t* WholeRowInBuffer(DeviceContext* dc, const SurfaceRect& box, int y) {
  if (y < dc->operation_rect.top || y >= dc->operation_rect.bottom) return nullptr;
  ClipRect* band = FindClipRectForRow(dc, y);
  if (!band || y < band->rect.top) return nullptr;
  for (ClipRect* c = band; c && c->rect.top == band->rect.top; c = c->next) {
    if (c->rect.left <= box.x && c->rect.right >= box.x + box.w)
      return dc->buffer + ptrdiff_t(y) * dc->buffer_pitch + ptrdiff_t(box.x) * dc->surface->format->bytes_per_pixel;
  }
  return nullptr;
}

// The part of the box inside the clip region's bounds, in 64 bits: a box
// may reach past the int range.
SurfaceRect VisiblePart(const DeviceContext* dc, const SurfaceRect& box) {
  const Rect& bounds = dc->effective_clip.bounding_box;
  const int64_t left = std::max<int64_t>(box.x, bounds.left), top = std::max<int64_t>(box.y, bounds.top);
  const int64_t right = std::min<int64_t>(int64_t(box.x) + box.w, bounds.right);
  const int64_t bottom = std::min<int64_t>(int64_t(box.y) + box.h, bounds.bottom);
  if (left >= right || top >= bottom) return {int(left), int(top), 0, 0};
  return {int(left), int(top), int(right - left), int(bottom - top)};
}

bool WithinBuffer(const DeviceContext* dc, const SurfaceRect& box) {
  const Surface* s = dc->surface;
  const bool main = dc->output == MainOutput();
  const int width = main ? s->width : s->second_width, height = main ? s->height : s->second_height;
  return box.x >= 0 && box.y >= 0 && int64_t(box.x) + box.w <= width && int64_t(box.y) + box.h <= height;
}

void* ScaledLine(void* context, int r) {
  auto* s = static_cast<ScaledDraw*>(context);
  if (s->build_in_place) {
    if (uint8_t* at = WholeRowInBuffer(s->dc, s->span, s->span.y + r)) return at;
  }
  return s->state->line_buffer;
}

// One scaled row, cut by the clip rectangles of its band.
void PutScaledLine(void* context, const void* line, int r) {
  auto* s = static_cast<ScaledDraw*>(context);
  DeviceContext* dc = s->dc;
  const SurfaceRect& box = s->span;
  const int y = box.y + r;
  if (y < dc->operation_rect.top || y >= dc->operation_rect.bottom) return;
  if (s->build_in_place && line == WholeRowInBuffer(dc, box, y)) return;  // built where it belongs
  ClipRect* band = FindClipRectForRow(dc, y);
  if (!band || y < band->rect.top) return;
  const int bpp = s->row.bytes_per_pixel;
  s->row.pixels = static_cast<uint8_t*>(const_cast<void*>(line));
  for (ClipRect* c = band; c && c->rect.top == band->rect.top; c = c->next) {
    const int left = std::max(box.x, c->rect.left), right = std::min(box.x + box.w, c->rect.right);
    if (left >= right) continue;
    if (dc->raster_operation == RASTER_COPY) {
      SurfaceRect clip{left, y, right - left, 1}, at{box.x, y, box.w, 1};
      SetSurfaceClipRect(dc->surface, &clip);
      PutBoxToSurface(dc->surface, &at, &s->row, dc->output, 0);
    } else {
      dc->move_to(dc, left, y);
      dc->put_line(dc, s->row.pixels + ptrdiff_t(left - box.x) * bpp, right - left);
    }
  }
}

// Only the visible columns and rows are scaled: a box far larger than the
// screen costs what the screen shows of it.
void DrawScaled(DeviceContext* dc, const BitmapDrawState* state, const Bitmap* bitmap) {
  const SurfaceRect& box = state->box;
  const SurfaceRect span{state->visible.x, box.y, state->visible.w, box.h};
  if (span.w <= 0 || state->visible.h <= 0) return;
  ScaledDraw s{dc, state, span, *bitmap, PlainCopyInto(dc, bitmap) && WithinBuffer(dc, state->visible)};
  s.row.width = uint32_t(span.w);
  s.row.height = 1;
  s.row.pitch = uint32_t(span.w) * bitmap->bytes_per_pixel;
  // The row has no planes of its own.
  s.row.y_plane = s.row.u_plane = s.row.v_plane = nullptr;
  const SurfaceRect part{state->visible.x - box.x, state->visible.y - box.y, state->visible.w, state->visible.h};
  BitmapDDAScalerPart(&s, bitmap, box.w, box.h, part, ScaledLine, PutScaledLine);
}

// The piece's record: the bitmap's, its pixels and planes moved to (sx, sy).
Bitmap PieceOf(const Bitmap* bitmap, int sx, int sy) {
  Bitmap piece = *bitmap;
  if (HasPixelRows(bitmap)) piece.pixels += size_t(sy) * bitmap->pitch + size_t(sx) * bitmap->bytes_per_pixel;
  if (!IsYuvBitmapMode()) return piece;
  if (piece.y_plane) piece.y_plane += size_t(sy) * bitmap->width + size_t(sx);
  // A chroma sample covers 2 x 2 pixels; interleaved, each is a U, V pair
  // and there is no V plane.
  const bool interleaved = DeviceCapabilities().pixel_mode == kInterleavedChromaMode;
  const size_t chroma = (size_t(sy / 2) * (bitmap->width / 2) + size_t(sx / 2)) * (interleaved ? 2 : 1);
  if (piece.u_plane) piece.u_plane += chroma;
  if (piece.v_plane && !interleaved) piece.v_plane += chroma;
  return piece;
}

}  // namespace

DeviceContext* BeginBitmapDraw(HDC handle, int x, int y, int w, int h, const Bitmap* bitmap, BitmapDrawState* state) {
  if (!Drawable(bitmap) || !state) return nullptr;
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return nullptr;
  if (w <= 0) w = int(bitmap->width);
  if (h <= 0) h = int(bitmap->height);
  state->box = SetupBox(dc, x, y, w, h);
  state->scaled = uint32_t(state->box.w) != bitmap->width || uint32_t(state->box.h) != bitmap->height;
  state->line_buffer = nullptr;
  state->visible = VisiblePart(dc, state->box);
  if (!CanReadPixels(dc, bitmap, state->scaled)) {
    UnlockWindowDC(dc);
    return nullptr;
  }
  if (state->scaled && state->visible.w > 0) {
    state->line_buffer =
        static_cast<uint8_t*>(std::malloc(size_t(state->visible.w) * dc->surface->format->bytes_per_pixel));
    if (!state->line_buffer) {
      UnlockWindowDC(dc);
      return nullptr;
    }
  }
  state->saved_bkmode = PrepareDC(dc, bitmap);
  if (BeginScreenDraw(dc) != 0) {
    RestoreBackgroundMode(dc, state->saved_bkmode);
    std::free(state->line_buffer);
    state->line_buffer = nullptr;
    UnlockWindowDC(dc);
    return nullptr;
  }
  return dc;
}

void EndBitmapDraw(BitmapDrawState* state, DeviceContext* dc) {
  RestoreBackgroundMode(dc, state->saved_bkmode);
  EndScreenDraw(dc);
  std::free(state->line_buffer);
  state->line_buffer = nullptr;
  UnlockWindowDC(dc);
}

BOOL FillBoxWithBitmapEx(HDC handle, int x, int y, int w, int h, const Bitmap* bitmap, BOOL keyed) {
  BitmapDrawState state;
  DeviceContext* dc = BeginBitmapDraw(handle, x, y, w, h, bitmap, &state);
  if (!dc) return FALSE;
  // Scaled rows are pixels; a buffer of planes takes only a bitmap's planes.
  const bool into_planes = state.scaled && DrawsIntoPlanes(dc);
  if (state.scaled) {
    if (!into_planes) DrawScaled(dc, &state, bitmap);
  } else if (keyed) {
    PutKeyedBoxInClipRects(dc, state.box, bitmap);
  } else {
    PutBoxInClipRects(dc, state.box, bitmap);
  }
  EndBitmapDraw(&state, dc);
  return into_planes ? FALSE : TRUE;
}

BOOL FillBoxWithBitmapPiece(HDC handle, int x, int y, int w, int h, int sx, int sy, BOOL keyed, const Bitmap* bitmap) {
  if (!Drawable(bitmap)) return FALSE;
  DeviceContext* dc = LockWindowDC(DCFromHandle(handle));
  if (!dc) return TRUE;
  const SurfaceRect box = SetupBox(dc, x, y, w, h);
  const bool inside = sx >= 0 && sy >= 0 && int64_t(box.w) + sx <= int64_t(bitmap->width) &&
                      int64_t(box.h) + sy <= int64_t(bitmap->height);
  if (!inside || !CanReadPixels(dc, bitmap, false)) {
    UnlockWindowDC(dc);
    return FALSE;
  }
  const uint32_t saved = PrepareDC(dc, bitmap);
  if (BeginScreenDraw(dc) == 0) {
    const Bitmap piece = PieceOf(bitmap, sx, sy);
    if (keyed)
      PutKeyedBoxInClipRects(dc, box, &piece);
    else
      PutBoxInClipRects(dc, box, &piece);
    EndScreenDraw(dc);
  }
  RestoreBackgroundMode(dc, saved);
  UnlockWindowDC(dc);
  return TRUE;
}
