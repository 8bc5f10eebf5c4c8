// Device-context operations shared inside the graphics layer: the drawing
// bracket, coordinate mapping, clip-region upkeep and the primitive table.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

#include "gfx/gdi/dc_hooks.h"
#include "lumgui/gdi.h"

// ---- Live records ----------------------------------------------------------------
// A handle names a DC only while its record is registered: a pooled DC from
// hand-out to release, a private, memory or second-screen DC from creation
// to deletion. The screen DC (0 or kScreenDCHandle) is always live. Any other
// value, a released or deleted DC, a window or -1, names none and is never
// read through.
// Lock rule: the registry lock is a leaf, held only to search or change the set; nothing is locked under it.
void RegisterDC(DeviceContext* dc);
// The record the handle names; null when it names none.
DeviceContext* DCFromHandle(HDC dc);
// Whether the address is that of a live record, read or not.
bool IsRegisteredDC(const DeviceContext* dc);
// The record of a handle, the screen DC for 0.
inline DeviceContext* DCOrScreen(HDC handle) { return handle ? DCFromHandle(handle) : &ScreenDC; }
// Takes the record out of the registry when the handle names one that
// accept takes; null otherwise. Of two racing releases or deletions of one
// handle only one gets the record. accept runs under the registry lock: it
// reads the record and takes no lock.
DeviceContext* RetireDC(HDC dc, bool (*accept)(const DeviceContext* dc));
// The screen DC's handle; every other DC gets a new one on registration.
inline constexpr HDC kScreenDCHandle = HDC(1) << 32;
inline HDC HandleOf(const DeviceContext* dc) { return dc == &ScreenDC ? kScreenDCHandle : dc->handle; }

// ---- Logical fonts in use ---------------------------------------------------------
// The fonts made and not yet destroyed. Lock order: TextOutLock, then the
// fonts' lock, then the DC and window registries.
void RegisterLogFont(const LogFont* font);
bool IsLiveLogFont(const LogFont* font);
// Takes the font out; every DC and window that has it selected takes
// system font 1 (else 0, else none) instead. False when it was not in.
bool RetireLogFont(const LogFont* font);
// Caller holds the fonts' lock.
void ReplaceSelectedFont(const LogFont* gone, LogFont* replacement);

// IntersectRect inline, for the per-operation paths where the call and the
// rectangle's trip through memory cost more than the cut itself.
[[gnu::always_inline]] inline bool OverlapRects(const Rect& a, const Rect& b, Rect* out) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  *out = r;
  return r.left < r.right && r.top < r.bottom;
}

// Whether (x, y) is one of the pixels of r (its right and bottom edges are outside).
inline bool InRect(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// ---- The drawing bracket -------------------------------------------------------
// LockWindowDC; map the coordinates; set the operation rectangle, current pixel
// and pixel step; BeginScreenDraw (skip on -1); draw through the primitives
// inside the effective region; EndScreenDraw; UnlockWindowDC.

// Null for null. A window DC takes its window's clip-info lock and brings its
// region up to date; null (no lock held) when the window or an ancestor is
// hidden.
DeviceContext* LockWindowDC(DeviceContext* dc);
void UnlockWindowDC(DeviceContext* dc);
// Cuts the operation rectangle to the clip bounds; -1 (nothing locked) when
// empty. Otherwise takes the output's screen lock and, off memory DCs, the
// cursor guard; 0.
int BeginScreenDraw(DeviceContext* dc);
// The same for the rectangle wanted, which becomes the operation rectangle;
// *operation is that rectangle cut, for callers that keep it in registers.
int BeginScreenDraw(DeviceContext* dc, const Rect& wanted, Rect* operation);
// Redraws the cursor, shows the operation rectangle on the host, releases.
void EndScreenDraw(DeviceContext* dc);
// One bracket held over many small operations on one DC (the glyphs of a
// string): the output's screen lock and the cursor guard are taken at the
// first part, the cursor is erased when a part meets it, and everything drawn
// is shown on the host once, at Release (or the end of the hold).
class HeldScreenDraw {
 public:
  explicit HeldScreenDraw(DeviceContext* dc) : dc_(dc) {}
  ~HeldScreenDraw() { Release(); }
  HeldScreenDraw(const HeldScreenDraw&) = delete;
  HeldScreenDraw& operator=(const HeldScreenDraw&) = delete;
  // As BeginScreenDraw for the operation rectangle: false (nothing to draw)
  // when the clip leaves none of it.
  bool Part();
  // Shows what was drawn and lets go; the operation rectangle is kept.
  void Release();

 private:
  DeviceContext* dc_;
  Rect drawn_{};
  bool held_ = false;
};
// The cursor around a drawing on the screen surface: end 0 takes CursorLock
// and erases the cursor where it meets the operation rectangle; end 1 draws
// it again, shows the rectangle on the host and releases. Other surfaces only
// show the rectangle at the end.
void CursorDrawGuard(DeviceContext* dc, int end);

// Computed in 64 bits and held to the int range: a point past it stays at
// its edge instead of wrapping around.
void LogicalToScreen(const DeviceContext* dc, int* x, int* y);

// A sum or difference held to the int range.
inline int ClampToInt(int64_t v) {
  return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// Points farther out than this lie off every surface by far: a box corner
// or a text origin cut to it shows the same, and the box's size or a
// margin of a pixel around it stays inside the int range.
constexpr int kFarCoordinate = (1 << 30) - 1;
inline int ClampFar(int64_t v) { return int(std::clamp<int64_t>(v, -kFarCoordinate, kFarCoordinate)); }
// The box set-up of the box operations: maps the corners (cut to
// kFarCoordinate), sets the operation rectangle and returns the mapped box.
SurfaceRect SetupBox(DeviceContext* dc, int x, int y, int w, int h);
// Inside the bracket: fill with the current pixel / put the bitmap, over every
// clip rectangle met by the operation rectangle.
void FillBoxInClipRects(DeviceContext* dc, const SurfaceRect& box);
// The same inside a given operation rectangle.
void FillBoxInClipRects(DeviceContext* dc, const SurfaceRect& box, const Rect& operation);
void PutBoxInClipRects(DeviceContext* dc, const SurfaceRect& box, const Bitmap* bitmap);
void PutKeyedBoxInClipRects(DeviceContext* dc, const SurfaceRect& box, const Bitmap* bitmap);
// SetPixel's inner part: one pixel at surface coordinates with the current pixel.
void SetPixelIfVisible(DeviceContext* dc, int x, int y);

// ---- Records ---------------------------------------------------------------------

int GetDCOutput(const DeviceContext* dc);
// Read again only after a window was shown, hidden, made or destroyed.
BOOL IsDCWindowVisible(DeviceContext* dc);
void GetWindowRectInScreen(Rect* rect, HWND window);
void GetClientRectInScreen(Rect* rect, HWND window);
// Caller holds the window's clip-info lock. FALSE when the window is hidden.
BOOL RegenerateDCClipRegion(DeviceContext* dc, bool force);
void SetupWindowDC(DeviceContext* dc, HWND window, bool client);
void SetupScreenDC(DeviceContext* dc, Surface* surface);
void ResetDCPool();
// Whether the handle names a record of the DC pool that is out in use.
bool IsPooledDC(HDC handle);
void BuildTextAlphaTable(DeviceContext* dc);
void BuildBackAlphaTable(DeviceContext* dc);
BOOL EnsureDCAlphaFormat(DeviceContext* dc);
void FreeDCAlphaFormat(DeviceContext* dc);
// Chooses buffer, pitch and screen lock for the output drawn on.
void SelectDCBuffer(DeviceContext* dc);

// ---- Primitives ------------------------------------------------------------------

using RasterOpProc = void (*)();
// Entry 0 unused; 1-16 set pixel (R*4+B), 17-32 horizontal line, 33-48 put
// line, 49-52 move to (48+B), 53-56 step x (52+B).
extern const RasterOpProc RasterOpTable[57];
// Binds all five primitives for the surface's pixel size and the DC's
// raster operation.
void BindPrimitives(DeviceContext* dc);
