// The caret: the screen under it is saved and the image drawn while it is
// on is precomputed (saved XOR picture, or inverted), so blinking is two
// small blits and never a repaint of the window.
#include "window/caret.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "lumgui/gdi.h"
#include "lumgui/msgnum.h"
#include "lumgui/platform.h"
#include "window/window_record.h"

namespace {

constexpr int kMinBlinkTime = 100;

// The caret belongs to its window's thread, which is the one calling here,
// so the record stays valid after the look-up.

Caret* caret_of(HWND window) {
  WindowFields* w = LiveFieldsOf(window);
  return w ? w->caret : nullptr;
}

int64_t row_pitch(int width, int bits_per_pixel, int bytes_per_pixel) {
  const int64_t w = width;
  const int64_t bytes = bits_per_pixel == 1 ? (w + 7) / 8 : bits_per_pixel == 4 ? (w + 1) / 2 : w * bytes_per_pixel;
  return (bytes + 3) & ~int64_t{3};
}

// A caret whose buffers would pass the int sizes it is kept in is refused,
// as one whose memory cannot be had.
bool allocate_buffers(Caret& c, int width, int height) {
  int bits = GetGDCapability(0, GDCAP_BITSPP);
  int bytes = GetGDCapability(0, GDCAP_BPP);
  const int64_t pitch = row_pitch(width, bits, bytes);
  if (pitch * height > std::numeric_limits<int>::max()) return false;
  Bitmap& b = c.drawing;
  b.type = 0;
  b.bits_per_pixel = static_cast<uint8_t>(bits);
  b.bytes_per_pixel = static_cast<uint8_t>(bytes);
  b.width = static_cast<uint32_t>(width);
  b.height = static_cast<uint32_t>(height);
  b.pitch = static_cast<uint32_t>(pitch);
  c.size = static_cast<int>(pitch * height);
  try {
    c.saved.assign(c.size, 0);
    c.image.assign(c.size, 0);
    if (GetOutputPixelMode() > 4) c.yuv.assign(size_t(width) * height + 2 * (size_t(width / 2) * (height / 2)), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void draw_on(HDC dc, Caret& c, std::vector<uint8_t>& pixels) {
  c.drawing.pixels = pixels.data();
  if (GetOutputPixelMode() > 4) LoadGetYUVFromBitmap(&c.drawing);
  FillBoxWithBitmapEx(dc, c.x, c.y, static_cast<int>(c.drawing.width), static_cast<int>(c.drawing.height), &c.drawing,
                      FALSE);
}

void draw(Caret& c, std::vector<uint8_t>& pixels) {
  HDC dc = GetClientDC(c.owner);
  if (!dc) return;
  draw_on(dc, c, pixels);
  ReleaseDC(dc);
}

void save_background(Caret& c) {
  int sx = c.x, sy = c.y;
  ClientToScreen(c.owner, &sx, &sy);
  c.drawing.pixels = c.saved.data();
  GetBitmapFromDC(0, sx, sy, static_cast<int>(c.drawing.width), static_cast<int>(c.drawing.height), &c.drawing);
  const uint8_t invert = c.drawing.bits_per_pixel < 8 ? 0x0F : 0xFF;
  // A picture in another format may hold fewer bytes than the caret: past
  // its end the saved pixels show unchanged.
  int64_t picture_bytes = 0;
  if (c.picture && c.picture->pixels) picture_bytes = int64_t(c.picture->pitch) * c.picture->height;
  for (int i = 0; i < c.size; ++i) {
    uint8_t with = !c.picture ? invert : i < picture_bytes ? c.picture->pixels[i] : 0;
    c.image[i] = c.saved[i] ^ with;
  }
  int mode = GetOutputPixelMode();
  if (mode == 2)
    for (int i = 1; i < c.size; i += 2) c.image[i] |= 0x80;
  if (mode == 4)
    for (int i = 3; i < c.size; i += 4) c.image[i] = 0xFF;
}

// Puts the screen back, lets change() move or resize the caret, then saves
// and draws it again: the common path of SetCaretPos and ChangeCaretSize.
template <typename Change>
void redraw_around(Caret& c, Change change) {
  if (!c.shown) {
    change();
    return;
  }
  if (c.drawn) draw(c, c.saved);
  change();
  save_background(c);
  draw(c, c.image);
  c.drawn = 1;
}

void tell_desktop(int message, HWND window) { SendMessage(desktop_window(), message, window, 0); }

}  // namespace

int CreateCaret(HWND window, const Bitmap* picture, int width, int height) {
  WindowFields* w = LiveFieldsOf(window);
  if (!w) return 0;
  if (!w->caret) {
    auto c = std::make_unique<Caret>();
    if (picture) {
      width = static_cast<int>(picture->width);
      height = static_cast<int>(picture->height);
    } else {
      height &= ~1;
    }
    if (width <= 0 || height <= 0 || !allocate_buffers(*c, width, height)) return 0;
    c->picture = picture;
    c->created_width = width;
    c->created_height = height;
    c->y = (w->window_rect.bottom - w->window_rect.top - height) / 2;
    c->owner = window;
    w->caret = c.release();
  }
  tell_desktop(MSG_DESK_CARET_ACTIVE, window);
  return 1;
}

int ActiveCaret(HWND window) {
  if (!caret_of(window)) return 0;
  tell_desktop(MSG_DESK_CARET_ACTIVE, window);
  return 1;
}

void FreeCaret(HWND window) {
  WindowFields* w = LiveFieldsOf(window);
  if (!w) return;
  std::unique_ptr<Caret> gone(w->caret);
  w->caret = nullptr;
}

int DestroyCaret(HWND window) {
  if (!caret_of(window)) return 0;
  FreeCaret(window);
  tell_desktop(MSG_DESK_CARET_REMOVED, window);
  return 1;
}

int ShowCaret(HWND window) {
  Caret* c = caret_of(window);
  if (!c || c->shown) return 0;
  c->shown = 1;
  save_background(*c);
  if (!c->drawn) {
    draw(*c, c->image);
    c->drawn = 1;
  }
  return 1;
}

int HideCaret(HWND window) {
  Caret* c = caret_of(window);
  if (!c || !c->shown) return 0;
  c->shown = 0;
  if (c->drawn) {
    draw(*c, c->saved);
    c->drawn = 0;
  }
  return 1;
}

void TakeCaretOffForPaint(HWND window) {
  WindowFields* w = LiveFieldsOf(window);
  // A transparent window is painted after its parent, whose paint has
  // already covered the caret: its saved screen would be out of date.
  if (!w || !w->caret || (w->ex_style & EXSTYLE_TRANSPARENT)) return;
  Caret& c = *w->caret;
  if (!c.shown || !c.drawn) return;
  draw(c, c.saved);
  c.drawn = 0;
}

void PutCaretBackAfterPaint(HWND window, HDC dc) {
  Caret* c = caret_of(window);
  if (!c) return;
  save_background(*c);
  if (!c->shown) return;
  SelectClipRect(dc, nullptr);
  draw_on(dc, *c, c->image);
  c->drawn = 1;
}

int FlipCaret(HWND window) {
  Caret* c = caret_of(window);
  if (!c || !c->shown) return 0;
  draw(*c, c->drawn ? c->saved : c->image);
  c->drawn = !c->drawn;
  return 1;
}

int SetCaretPos(HWND window, int x, int y) {
  Caret* c = caret_of(window);
  if (!c) return 0;
  // Even screen coordinates, as the video layer places blocks.
  int sx = x, sy = y;
  ClientToScreen(window, &sx, &sy);
  sx += sx & 1;
  sy += sy & 1;
  ScreenToClient(window, &sx, &sy);
  if (sx == c->x && sy == c->y) return 1;
  redraw_around(*c, [&] {
    c->x = sx;
    c->y = sy + 2;
  });
  return 1;
}

int GetCaretPos(HWND window, Point* position) {
  Caret* c = caret_of(window);
  if (!c) return 0;
  if (position) *position = Point{c->x, c->y};
  return 1;
}

int ChangeCaretSize(HWND window, int width, int height) {
  Caret* c = caret_of(window);
  if (!c) return 0;
  if (width == static_cast<int>(c->drawing.width) && height == static_cast<int>(c->drawing.height)) return 1;
  if (width <= 0 || height <= 0 || width > c->created_width || height > c->created_height) return 0;
  redraw_around(*c, [&] {
    c->drawing.width = static_cast<uint32_t>(width);
    c->drawing.height = static_cast<uint32_t>(height);
    c->size = static_cast<int>(c->drawing.pitch) * height;
  });
  return 1;
}

int GetCaretBlinkTime(HWND window) {
  Caret* c = caret_of(window);
  return c ? c->blink_time : 0;
}

int SetCaretBlinkTime(HWND window, int milliseconds) {
  Caret* c = caret_of(window);
  if (!c) return 0;
  c->blink_time = std::max(milliseconds, kMinBlinkTime);
  tell_desktop(MSG_DESK_CARET_ACTIVE, window);
  return 1;
}
