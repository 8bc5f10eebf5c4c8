// The software cursor: its state, drawing and erasing over the screen, show
// counting, the pointer position and the guard that drawing operations call.
#include "lumgui/cursor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "base/app_services.h"
#include "config/etc_value.h"
#include "gfx/gdi/cursor_internal.h"
#include "gfx/gdi/cursor_pointer.h"
#include "gfx/gdi/dc_internal.h"

namespace {

// Paints the pointer image into the screen surface and keeps the pixels beneath it so that it can
// be removed again. Drawing copies the covered box into save_buffer, combines it with the cursor's
// two images in draw_buffer and puts the result on screen; erasing puts save_buffer back. Drawing
// operations reach this through the hooks InitCursorSystem installs, which erase an image that
// overlaps their rectangle and draw it again. Movement is polled from the installed pointer
// source. Code that needs both locks takes ScreenLockMain before CursorLock.
constexpr int kNoSystemIndex = -1;
// FindSystemIndex searches this many slots without testing MAX_SYSTEM_CURSORS, so the array must
// be at least this long. A cursor held only in a later slot reports kNoSystemIndex.
constexpr int kIndexedSystemCursors = 20;

// Guarded by CursorLock.
struct CursorState {
  uint8_t* save_buffer = nullptr;
  uint8_t* draw_buffer = nullptr;
  uint32_t pitch = 0, size = 0;
  Cursor* current = nullptr;
  Cursor* default_cursor = nullptr;
  Cursor* system[MAX_SYSTEM_CURSORS] = {};
  int system_index = kNoSystemIndex;
  int show_count = 0;
  Point position{0, 0};
  Point taken_over{0, 0};
  // Top left corner of the image, not the hot spot. At -100 a 32-pixel box ends at -68, clear of
  // the screen.
  Point drawn{-100, -100};
  // Inclusive corners. All zeros count as unset, and the next ClipCursor then starts from the
  // whole screen.
  Rect clip{0, 0, 0, 0};
} state;

// The null operations are tested before use; get_position and get_buttons are called untested, so
// every source must supply them.
const CursorPointerSource kNoPointer = {
    [](int* x, int* y) { *x = *y = 0; }, nullptr, [] { return 0; }, nullptr, nullptr,
};
const CursorPointerSource* pointer = &kNoPointer;

bool Visible() { return state.current && state.show_count >= 0 && state.save_buffer; }

Rect DrawnBox() { return {state.drawn.x, state.drawn.y, state.drawn.x + CURSOR_SIZE, state.drawn.y + CURSOR_SIZE}; }

Bitmap BufferBitmap(uint8_t* pixels) {
  Bitmap b{};
  const PixelFormat* f = ScreenSurface->format;
  b.bits_per_pixel = f->bits_per_pixel;
  b.bytes_per_pixel = f->bytes_per_pixel;
  b.width = b.height = CURSOR_SIZE;
  b.pitch = state.pitch;
  b.pixels = pixels;
  return b;
}

// The display takes only rectangles inside the screen.
void ShowBox() {
  SurfaceRect box{state.drawn.x, state.drawn.y, CURSOR_SIZE, CURSOR_SIZE};
  SurfaceRect screen{0, 0, ScreenSurface->width, ScreenSurface->height}, inside;
  if (IntersectSurfaceRect(&box, &screen, &inside))
    FlushSurfaceRect(ScreenSurface, inside.x, inside.y, inside.w, inside.h);
}

// The screen clip rectangle is left wherever the last drawing put it.
void PutOnScreen(uint8_t* pixels) {
  Bitmap b = BufferBitmap(pixels);
  SurfaceRect at{state.drawn.x, state.drawn.y, CURSOR_SIZE, CURSOR_SIZE};
  SetSurfaceClipRect(ScreenSurface, nullptr);
  PutBoxToSurface(ScreenSurface, &at, &b, MainOutput(), 0);
}

// Caller holds the screen lock and CursorLock.
void DrawCursor() {
  const Cursor* c = state.current;
  if (!c || !state.save_buffer) {
    state.drawn = {-100, -100};
    return;
  }
  // With the pointer at (100, 50) and a hot spot of (4, 2) the box starts at (96, 48).
  state.drawn = {state.position.x - c->hot_x, state.position.y - c->hot_y};
  Bitmap save = BufferBitmap(state.save_buffer);
  SurfaceRect box{state.drawn.x, state.drawn.y, CURSOR_SIZE, CURSOR_SIZE};
  // The previous image must be off the screen by now, or its pixels would be saved as background
  // and come back at the next erase.
  GetBoxFromSurface(ScreenSurface, &box, &save);
  std::memcpy(state.draw_buffer, state.save_buffer, state.size);
  // The pitch is rounded up to 4, so the size is a multiple of 4 and the last word stays inside
  // the buffers.
  for (uint32_t i = 0; i < state.size; i += 4) {
    uint32_t draw, mask, image;
    std::memcpy(&draw, state.draw_buffer + i, 4);
    std::memcpy(&mask, c->and_mask + i, 4);
    std::memcpy(&image, c->xor_image + i, 4);
    // Mask bits of one keep the screen and zeros clear it, then the image is XORed in. Mask 0 with
    // image 0x1F gives 0x1F, an all-ones mask with image 0 leaves the screen, and all ones in both
    // inverts it.
    draw = (draw & mask) ^ image;
    std::memcpy(state.draw_buffer + i, &draw, 4);
  }
  PutOnScreen(state.draw_buffer);
  ShowBox();
}

// Works from state.drawn and the saved pixels, so it must run before either changes and before
// anything else is drawn in the box.
void EraseCursor() {
  if (!state.save_buffer) return;
  PutOnScreen(state.save_buffer);
  ShowBox();
}

// ---- The guard of drawing operations (CursorLock held by the bracket) ----

bool HideIfOver(const Rect* rect) {
  if (!Visible()) return false;
  Rect box = DrawnBox();
  if (!DoesIntersect(&box, rect)) return false;
  EraseCursor();
  return true;
}

// DrawCursor saves the background afresh, so whatever the operation drew under the box is kept by
// the next erase.
void ShowAgain() {
  if (Visible()) DrawCursor();
}

bool SavedPixel(int x, int y, uint32_t* pixel) { return CursorSavedPixel(x, y, pixel) != nullptr; }

const DCCursorHooks kGuard = {HideIfOver, ShowAgain, SavedPixel};

int FindSystemIndex(const Cursor* cursor) {
  // Empty slots are null, so a null cursor would otherwise match the first of them.
  if (!cursor) return kNoSystemIndex;
  for (int i = 0; i < kIndexedSystemCursors; ++i)
    if (state.system[i] == cursor) return i;
  return kNoSystemIndex;
}

Rect WholeScreen() {
  return {0, 0, ScreenSurface ? ScreenSurface->width - 1 : 0, ScreenSurface ? ScreenSurface->height - 1 : 0};
}

void OrderCorners(Rect* r) {
  if (r->left > r->right) std::swap(r->left, r->right);
  if (r->top > r->bottom) std::swap(r->top, r->bottom);
}

// Reads the source's position into state.position; true when it differs
// from the one last taken over.
bool ReadPointer() {
  int x = 0, y = 0;
  pointer->get_position(&x, &y);
  if (pointer->calibrate) pointer->calibrate(&x, &y);
  Rect screen = WholeScreen();
  // On a screen 640 wide, x = 700 becomes 639. The inner max keeps the upper bound from falling
  // below 0, which std::clamp requires.
  state.position = {std::clamp(x, 0, std::max(screen.right, 0)), std::clamp(y, 0, std::max(screen.bottom, 0))};
  return state.position.x != state.taken_over.x || state.position.y != state.taken_over.y;
}

// The erase uses the old box and the draw computes the new one, so their order matters. The
// position is taken over even while hidden, or the same move would be reported again.
void TakeOverPosition() {
  if (Visible()) {
    EraseCursor();
    DrawCursor();
  }
  state.taken_over = state.position;
}

// DestroyCursor reaches ForgetCursor, which takes both locks, so the caller must hold neither.
void FreeSystemCursors() {
  for (Cursor*& c : state.system) {
    DestroyCursor(c);
    c = nullptr;
  }
}

}  // namespace

// Keeps the address alone, so the source must outlive its installation.
void SetCursorPointerSource(const CursorPointerSource* source) { pointer = source ? source : &kNoPointer; }

int InitCursorSystem() {
  if (!ScreenSurface) return 0;
  state.pitch = CursorPitch(ScreenSurface->format);
  state.size = CursorBufferSize(ScreenSurface->format);
  state.save_buffer = static_cast<uint8_t*>(std::calloc(1, state.size));
  state.draw_buffer = static_cast<uint8_t*>(std::calloc(1, state.size));
  if (!state.save_buffer || !state.draw_buffer) {
    TerminateCursorSystem();
    return 0;
  }
  state.system_index = kNoSystemIndex;
  state.drawn = {-100, -100};
  state.clip = {0, 0, 0, 0};
  SetDCCursorHooks(&kGuard);
  int number = 0;
  if (!etc::read_config_int("cursorinfo", "cursornumber", &number)) {
    TerminateCursorSystem();
    return 0;
  }
  // One cursor that fails to load undoes the whole setup; a number of zero or less loads none and
  // still succeeds.
  for (int i = 0; i < std::min(number, MAX_SYSTEM_CURSORS); ++i) {
    state.system[i] = LoadSystemCursor(i);
    if (!state.system[i]) {
      TerminateCursorSystem();
      return 0;
    }
  }
  return 1;
}

void TerminateCursorSystem() {
  if (!state.save_buffer && !state.draw_buffer) return;
  SetDCCursorHooks(nullptr);
  std::free(state.save_buffer);
  std::free(state.draw_buffer);
  state.save_buffer = state.draw_buffer = nullptr;
  state.current = nullptr;
  state.default_cursor = nullptr;
  state.show_count = 0;
  state.system_index = kNoSystemIndex;
  // Comes after the buffers are cleared, so ForgetCursor finds nothing visible and does not draw.
  FreeSystemCursors();
}

Cursor* GetSystemCursor(int index) { return index >= 0 && index < MAX_SYSTEM_CURSORS ? state.system[index] : nullptr; }

Cursor* GetDefaultCursor() { return state.default_cursor; }

Cursor* GetCurrentCursor() {
  std::lock_guard<std::mutex> guard(CursorLock);
  return state.current;
}

int GetSystemCursorIndex() { return state.system_index; }

void ForgetCursor(const Cursor* cursor) {
  std::lock_guard<std::mutex> screen(ScreenLockMain);
  std::lock_guard<std::mutex> guard(CursorLock);
  if (state.current == cursor) {
    // Must precede clearing current, which Visible tests.
    if (Visible()) EraseCursor();
    state.current = nullptr;
    state.system_index = kNoSystemIndex;
  }
  if (state.default_cursor == cursor) state.default_cursor = nullptr;
  for (Cursor*& slot : state.system)
    if (slot == cursor) slot = nullptr;
}

Cursor* SetCursorEx(Cursor* cursor, int make_default) {
  if (cursor && !IsLiveCursor(cursor)) return nullptr;
  Cursor* result;
  {
    std::lock_guard<std::mutex> guard(CursorLock);
    result = state.current;
    if (make_default) {
      result = state.default_cursor;
      state.default_cursor = cursor;
    }
    if (cursor == state.current) return result;
  }
  // CursorLock was released above because the screen lock has to be taken first; both are now held
  // for the redraw.
  std::lock_guard<std::mutex> screen(ScreenLockMain);
  std::lock_guard<std::mutex> guard(CursorLock);
  if (Visible()) EraseCursor();
  state.current = cursor;
  state.system_index = FindSystemIndex(cursor);
  if (Visible()) DrawCursor();
  return result;
}

// Draws only on the step from -1 to 0 and erases only on the step from 0 to -1. After two hides
// from 0 the count is -2, so the first show changes nothing on screen and the second draws.
int ShowCursor(int show) {
  std::lock_guard<std::mutex> screen(ScreenLockMain);
  std::lock_guard<std::mutex> guard(CursorLock);
  if (show) {
    if (++state.show_count == 0 && state.current) DrawCursor();
  } else {
    if (--state.show_count == -1 && state.current) EraseCursor();
  }
  return state.show_count;
}

void GetCursorPos(Point* point) {
  std::lock_guard<std::mutex> guard(CursorLock);
  if (point) *point = state.position;
}

int UpdateCursorPosition(int* x, int* y, int* buttons) {
  std::lock_guard<std::mutex> screen(ScreenLockMain);
  std::lock_guard<std::mutex> guard(CursorLock);
  bool moved = ReadPointer();
  // The outputs are filled even when nothing moved and 0 is returned.
  if (x) *x = state.position.x;
  if (y) *y = state.position.y;
  if (buttons) *buttons = pointer->get_buttons();
  if (!moved) return 0;
  TakeOverPosition();
  return 1;
}

void SetCursorPos(int x, int y) {
  std::lock_guard<std::mutex> screen(ScreenLockMain);
  std::lock_guard<std::mutex> guard(CursorLock);
  if (pointer->set_position) pointer->set_position(x, y);
  // The position is read back from the source rather than taken from x and y, so calibration and
  // clamping apply here too.
  if (ReadPointer()) TakeOverPosition();
}

void ClipCursor(const Rect* rect) {
  std::lock_guard<std::mutex> guard(CursorLock);
  const Rect screen = WholeScreen();
  const bool empty = state.clip.left == 0 && state.clip.top == 0 && state.clip.right == 0 && state.clip.bottom == 0;
  if (empty) state.clip = screen;
  if (!rect) {
    if (pointer->set_range) pointer->set_range(screen.left, screen.top, screen.right, screen.bottom);
    state.clip = screen;
    return;
  }
  Rect wanted = *rect;
  OrderCorners(&wanted);
  // Inclusive corners: widen by one for the half-open intersection.
  Rect a{state.clip.left, state.clip.top, state.clip.right + 1, state.clip.bottom + 1};
  // Calls with a rectangle can only narrow a clip that is set; null widens it to the screen. From
  // {0, 0, 639, 479}, asking for {600, 400, 700, 500} intersects up to 640 and 480 and gives {600,
  // 400, 639, 479}.
  Rect b{wanted.left, wanted.top, wanted.right + 1, wanted.bottom + 1};
  Rect both;
  if (IntersectRect(&both, &a, &b))
    state.clip = {both.left, both.top, both.right - 1, both.bottom - 1};
  else
    state.clip = {0, 0, 0, 0};
  OrderCorners(&state.clip);
  if (pointer->set_range) pointer->set_range(state.clip.left, state.clip.top, state.clip.right, state.clip.bottom);
}

void GetClipCursor(Rect* rect) {
  std::lock_guard<std::mutex> guard(CursorLock);
  if (rect) *rect = state.clip;
}

const uint8_t* CursorSavedPixel(int x, int y, uint32_t* pixel) {
  if (!Visible()) return nullptr;
  const Rect box = DrawnBox();
  if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return nullptr;
  const int bytes = ScreenSurface->format->bytes_per_pixel;
  const uint8_t* at = state.save_buffer + (y - box.top) * state.pitch + (x - box.left) * bytes;
  uint32_t v = 0;
  // Low byte first, matching StorePixel: bytes 34 12 give 0x1234.
  for (int i = 0; i < bytes; ++i) v |= uint32_t(at[i]) << (8 * i);
  if (pixel) *pixel = v;
  return at;
}

void ScreenPointToDC(DeviceContext* dc, int* x, int* y) {
  if (!dc || !IsRegisteredDC(dc) || dc->dc_kind == DC_KIND_SCREEN) return;
  *x -= dc->device_rect.left;
  *y -= dc->device_rect.top;
  if (dc->attributes[DCA_MAP_MODE] == 0) return;
  // Multiplying before dividing keeps precision: x = 50 with origin 0, window extent 100, view
  // extent 200 and window origin 10 gives 50 * 100 / 200 + 10 = 35. A zero view extent would
  // divide by zero, so that axis stays unscaled.
  if (dc->view_extent.x) *x = (*x - dc->view_origin.x) * dc->window_extent.x / dc->view_extent.x + dc->window_origin.x;
  if (dc->view_extent.y) *y = (*y - dc->view_origin.y) * dc->window_extent.y / dc->view_extent.y + dc->window_origin.y;
}
