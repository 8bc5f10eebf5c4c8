// Device contexts: the screen, window and memory surfaces every drawing call
// goes through, their attributes, raster operations and pixel access.
//
// A DC handle is a number that names the record, not its address: a DC gets
// a handle of its own each time it is made or taken from the pool, and once
// it is released or deleted that handle names no DC ever again, also when
// the record is handed out anew. The handle 0 is the screen DC in every
// function that takes a DC. A handle that names no live DC (a pooled DC after
// ReleaseDC, a deleted private or memory DC, any value that was never a DC)
// is refused: the call does nothing and answers 0, null or FALSE, or -1 for
// GetGDCapability and the raster-operation calls. GetDC and GetClientDC
// answer 0 when all 16 pooled records are taken, so toolkit code must test
// their result and skip drawing rather than hand 0 on. A DC is used by one
// thread at a time; the pool may be used from any GUI thread, and a window DC
// whose window another thread destroys meanwhile draws nothing from then on.
#pragma once
#include <cstdint>
#include <mutex>

#include "lumgui/bitmap.h"
#include "lumgui/gal.h"
#include "lumgui/picture.h"
#include "lumgui/region.h"
#include "lumgui/types.h"

struct LogFont;
struct WindowClipInfo;
struct DeviceContext;

#define HANDLE_KIND_DC 8
#define DC_KIND_SCREEN 0x81
#define DC_KIND_WINDOW 0x82
#define DC_KIND_MEMORY 0x83

#define DCA_BACKGROUND_COLOR 0
#define DCA_BACKGROUND_MODE 1
#define DCA_PEN_COLOR 2
#define DCA_BRUSH_COLOR 3
#define DCA_TEXT_COLOR 4
#define DCA_TAB_STOP 5
#define DCA_CHAR_EXTRA 6
#define DCA_ABOVE_LINE_EXTRA 7
#define DCA_BELOW_LINE_EXTRA 8
#define DCA_MAP_MODE 9
#define DCA_COUNT 10

#define BM_OPAQUE 0
#define BM_TRANSPARENT 1

#define RASTER_COPY 0
#define RASTER_AND 1
#define RASTER_OR 2
#define RASTER_XOR 3

// GetGDCapability items.
#define GDCAP_COLORNUM 0
#define GDCAP_HPIXEL 1
#define GDCAP_VPIXEL 2
#define GDCAP_MAXX 3
#define GDCAP_MAXY 4
#define GDCAP_DEPTH 5
#define GDCAP_BPP 6
#define GDCAP_BITSPP 7
#define GDCAP_RMASK 8
#define GDCAP_GMASK 9
#define GDCAP_BMASK 10

// The per-pixel primitives bound once per DC and raster operation. They take
// no lock: the caller is inside BeginScreenDraw / EndScreenDraw.
using SetPixelPrimitive = void (*)(DeviceContext* dc);
using HorizontalLinePrimitive = void (*)(DeviceContext* dc, int n);
using PutLinePrimitive = void (*)(DeviceContext* dc, const uint8_t* source, int n);
using MoveToPrimitive = void (*)(DeviceContext* dc, int x, int y);
using StepXPrimitive = void (*)(DeviceContext* dc, int n);

struct DeviceContext {
  uint16_t handle_kind;  // HANDLE_KIND_DC
  uint16_t dc_kind;      // DC_KIND_*
  int32_t in_use;
  HWND window;
  Surface* surface;
  int32_t attributes[DCA_COUNT];
  Point pen_position;
  Point last_text_position;
  LogFont* font;
  Point view_origin, view_extent;
  Point window_origin, window_extent;
  int32_t raster_operation;
  int32_t pixel_step;        // 1, or 2 while dotted lines are drawn
  uint8_t* current_address;  // set by move_to
  uint32_t color_key;        // skipped by put_line in transparent mode
  uint32_t current_pixel;
  ClipRect* clip_cursor;
  Rect operation_rect;  // surface coordinates of what the drawing may touch
  SetPixelPrimitive set_pixel;
  HorizontalLinePrimitive horizontal_line;
  PutLinePrimitive put_line;
  MoveToPrimitive move_to;
  StepXPrimitive step_x;
  uint32_t text_alpha[17];
  uint32_t back_alpha[17];
  PixelFormat* alpha_format;  // owned; made on first need
  ClipRgn local_clip;         // window DCs: the caller's clipping, DC coordinates
  int32_t has_local_clip;     // 0: no local clipping (the whole DC); 1: local_clip
                              // limits drawing, and empty means nothing is visible
  ClipRgn effective_clip;     // surface coordinates
  int32_t client;
  Rect device_rect;
  WindowClipInfo* clip_info;
  uint32_t clip_age;
  // Whether the window shows, as read at shown_age (0: not read yet).
  uint64_t shown_age;
  int32_t shown;
  // The output drawn on, its buffer and pitch, and its screen lock: chosen
  // when a drawing starts (a memory DC always its surface's own buffer).
  int32_t output;
  uint8_t* buffer;
  int32_t buffer_pitch;
  std::mutex* screen_lock;
  int32_t cursor_erased;  // the cursor guard erased the cursor
  HDC handle;             // given on registration; never names a later record
};

extern DeviceContext ScreenDC;
// One mutex per output, held while its buffer is drawn into.
extern std::mutex ScreenLockMain;
extern std::mutex ScreenLockAux;
// The software cursor's mutex, taken after a screen lock.
extern std::mutex CursorLock;

// ---- Management --------------------------------------------------------------

// Start-up: the pool emptied, the screen DC set up on ScreenSurface. 1.
int InitDCSystem();
void TerminateDCSystem();

// A pooled DC covering the window (GetDC) or its client area; 0 when all 16
// are in use (nothing printed).
HDC GetDC(HWND window);
HDC GetClientDC(HWND window);
// Gives a pooled DC back or resets the window's private DC.
void ReleaseDC(HDC dc);
// A window DC of its own; 0 without memory.
HDC CreatePrivateDC(HWND window);
HDC CreatePrivateClientDC(HWND window);
void DeletePrivateDC(HDC dc);
HDC GetPrivateClientDC(HWND window);

// Direct access to the output's buffer at the rectangle (DC coordinates, null
// for the whole DC); null for a hidden window or a rectangle outside the DC
// or its clipping, and then no lock is held and UnlockDC must not be called.
// Otherwise the screen lock (and the cursor lock on the screen) is held until
// UnlockDC, which also shows the rectangle.
uint8_t* LockDC(HDC dc, const Rect* rect, int* width, int* height, int* pitch);
void UnlockDC(HDC dc);

// A property of the DC's surface; -1 for unknown items.
int GetGDCapability(HDC dc, int item);
int GetRasterOperation(HDC dc);
// 0 to 3 rebind the primitives; other values change nothing. Returns the
// previous (or, when ignored, the current) operation.
int SetRasterOperation(HDC dc, int rop);
// 0 for unknown indexes (and nothing is set).
uint32_t GetDCAttr(HDC dc, int index);
uint32_t SetDCAttr(HDC dc, int index, uint32_t value);
LogFont* GetCurFont(HDC dc);
LogFont* SelectFont(HDC dc, LogFont* font);

#define GetBkColor(dc) GetDCAttr(dc, DCA_BACKGROUND_COLOR)
#define SetBkColor(dc, c) SetDCAttr(dc, DCA_BACKGROUND_COLOR, c)
#define GetBkMode(dc) GetDCAttr(dc, DCA_BACKGROUND_MODE)
#define SetBkMode(dc, m) SetDCAttr(dc, DCA_BACKGROUND_MODE, m)
#define GetPenColor(dc) GetDCAttr(dc, DCA_PEN_COLOR)
#define SetPenColor(dc, c) SetDCAttr(dc, DCA_PEN_COLOR, c)
#define GetBrushColor(dc) GetDCAttr(dc, DCA_BRUSH_COLOR)
#define SetBrushColor(dc, c) SetDCAttr(dc, DCA_BRUSH_COLOR, c)
#define GetTextColor(dc) GetDCAttr(dc, DCA_TEXT_COLOR)
#define SetTextColor(dc, c) SetDCAttr(dc, DCA_TEXT_COLOR, c)

// ---- Pixels ------------------------------------------------------------------

// Sets one pixel through the raster operation when the point is in the DC's
// clipping; nothing otherwise.
void SetPixel(HDC dc, int x, int y, uint32_t pixel);
uint32_t SetPixelRGB(HDC dc, int x, int y, uint8_t r, uint8_t g, uint8_t b);
uint32_t SetPixelRGBA(HDC dc, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// The pixel at the point (the one beneath the cursor where it shows); 0
// outside the device rectangle.
uint32_t GetPixel(HDC dc, int x, int y);
uint32_t GetPixelRGB(HDC dc, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b);
uint32_t GetPixelRGBA(HDC dc, int x, int y, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);
uint32_t RGB2Pixel(HDC dc, uint8_t r, uint8_t g, uint8_t b);
uint32_t RGBA2Pixel(HDC dc, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void Pixel2RGB(HDC dc, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b);
void Pixel2RGBA(HDC dc, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);

// Fills the box (DC coordinates) with the brush colour; nothing for w or h
// below 1.
void FillBox(HDC dc, int x, int y, int w, int h);

// ---- Clipping ------------------------------------------------------------------
// For the DC's user thread. Rectangles are DC coordinates, normalised on a
// copy; a null or empty rectangle changes nothing. A window DC keeps its
// clipping in DC coordinates and lays it over the window's visible region
// again whenever that region changes.

void ExcludeClipRect(HDC dc, const Rect* rect);
void ClipRectIntersect(HDC dc, const Rect* rect);
// A window DC without clipping of its own is limited to the rectangle.
void IncludeClipRect(HDC dc, const Rect* rect);
// Null selects the whole DC.
void SelectClipRect(HDC dc, const Rect* rect);
// An empty region leaves nothing visible; null changes nothing.
void SelectClipRegion(HDC dc, const ClipRgn* region);
// Window DCs: the bounds of their own clipping, (0, 0, 0, 0) without one;
// screen and memory DCs: the bounds of what drawing reaches.
void GetBoundsRect(HDC dc, Rect* rect);
BOOL PtVisible(HDC dc, int x, int y);
// FALSE for a null rectangle.
BOOL RectVisible(HDC dc, const Rect* rect);

// ---- Memory DCs and second screens ---------------------------------------------
// Every creator answers 0 when memory fails (what it made first is freed).

// A memory DC in the DC's format; a size below 1 takes the DC's device size.
HDC CreateCompatibleDCEx(HDC dc, int width, int height);
#define CreateCompatibleDC(dc) CreateCompatibleDCEx(dc, 0, 0)
HDC CreateMemDC(int width, int height, int depth, uint32_t flags, uint32_t rmask, uint32_t gmask, uint32_t bmask,
                uint32_t amask);
// A memory DC drawing straight into the bitmap's pixels; 0 for depths it
// cannot describe.
HDC CreateMemDCFromBitmap(HDC dc, const Bitmap* bitmap);
// A memory DC drawing straight into a loaded picture's pixels, colours in the
// picture's own colour order; palette (256 entries) for 8 bits. 0 for
// bottom-up pictures and depths other than 8, 24 and 32.
HDC CreateMemDCFromMyBitmap(const MyBitmap* picture, ColorEntry* palette);
// Converts the memory DC's surface to the reference DC's format; 1, or 0 and
// the DC unchanged.
BOOL ConvertMemDC(HDC mem_dc, HDC ref_dc, uint32_t flags);
BOOL SetMemDCAlpha(HDC mem_dc, uint32_t flags, uint8_t alpha);
BOOL SetMemDCColorKey(HDC mem_dc, uint32_t flags, uint32_t color_key);
// Frees the surface (never a bitmap's pixels), the regions and the record.
void DeleteMemDC(HDC mem_dc);
// A screen DC for a second video device opened by engine name and mode text
// "WxH-D"; 0 on failure.
HDC InitSlaveScreen(const char* engine, const char* mode);
void TerminateSlaveScreen(HDC dc);
