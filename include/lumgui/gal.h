// The graphics layer: display devices, pixel formats and palettes, surfaces
// and the blit mappings between them. Everything here runs under the screen
// lock of the output drawn on (start-up and shut-down run on the main thread);
// nothing takes a lock of its own.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

struct Surface;
struct DisplayDevice;

// ---------------------------------------------------------------------------
// Colours, palettes, pixel formats

struct ColorEntry {
  uint8_t r, g, b, a;
};

struct Palette {
  int32_t ncolors;
  ColorEntry* colors;
};

struct PixelFormat {
  Palette* palette;  // null for packed formats
  uint8_t bits_per_pixel;
  uint8_t bytes_per_pixel;
  uint8_t red_loss, green_loss, blue_loss, alpha_loss;
  uint8_t red_shift, green_shift, blue_shift, alpha_shift;
  uint32_t red_mask, green_mask, blue_mask, alpha_mask;
  uint32_t color_key;
  uint8_t alpha;      // per-surface alpha, 255 at creation
  uint8_t cube_flag;  // the 8-bit palette holds the 3-3-2 colour cube
};

// ---------------------------------------------------------------------------
// Surfaces and blit mappings

struct SurfaceRect {
  int32_t x, y, w, h;
};

// Surface flags.
#define SURFFLAG_HW 0x00000001u
#define SURFFLAG_COLOR_KEY 0x00001000u
#define SURFFLAG_RLE_ALLOWED 0x00002000u
#define SURFFLAG_RLE_CODED 0x00004000u
#define SURFFLAG_ALPHA 0x00010000u
#define SURFFLAG_PREALLOC 0x01000000u
#define SURFFLAG_HWPALETTE 0x20000000u

// One rectangle handed to a pixel blitter; skips are bytes from the end of a
// row to the start of the next.
struct BlitParams {
  uint8_t* source_pixels;
  int32_t source_width;
  int32_t source_height;
  int32_t source_skip;
  uint8_t* destination_pixels;
  int32_t destination_width;
  int32_t destination_height;
  int32_t destination_skip;
  void* aux_data;
  PixelFormat* source_format;
  uint8_t* table;
  PixelFormat* destination_format;
  int32_t source_bit;  // sources below 8 bits: first pixel's bit, 0 = most significant
};

typedef void (*Blitter)(BlitParams* params);

struct BlitterEntry {
  Blitter routine;
  void* aux_data;  // run-length data while the source is coded
};

// Per-blit entry: rectangles are already clipped. 0 on success.
typedef int (*SoftwareBlit)(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect);

struct BlitMapping {
  Surface* destination;  // null when invalid
  int32_t identity;
  uint8_t* table;  // colour translation table (malloc'd, owned)
  SoftwareBlit software_blit;
  BlitterEntry* blitter;  // owned
  uint32_t format_version;
};

struct Surface {
  uint32_t flags;
  PixelFormat* format;    // owned
  DisplayDevice* device;  // null for memory surfaces
  int32_t width, height, pitch, y_pitch;
  int32_t second_width, second_height, second_pitch, second_y_pitch;
  void* pixels;
  void* second_pixels;
  int32_t offset;
  SurfaceRect clip_rect;
  BlitMapping* map;  // owned
  uint32_t format_version;
  int32_t refcount;
};

// ---------------------------------------------------------------------------
// Display devices

// Answer of list modes meaning "any size".
#define VIDEO_ANY_MODE ((SurfaceRect**)-1)

struct DisplayDevice {
  const char* name;
  int (*video_init)(DisplayDevice* device, PixelFormat* out);
  // Sizes available for a format, null-terminated; VIDEO_ANY_MODE for any.
  SurfaceRect** (*list_modes)(DisplayDevice* device, PixelFormat* format, uint32_t flags);
  Surface* (*set_mode)(DisplayDevice* device, Surface* current, int width, int height, int bpp, uint32_t flags);
  void* unused_slot_1;
  void* unused_slot_2;
  int (*set_colors)(DisplayDevice* device, int first, int count, ColorEntry* colors);  // 0: failed
  void (*update_rects)(DisplayDevice* device, int count, const SurfaceRect* rects);
  void (*video_quit)(DisplayDevice* device);
  PixelFormat* pixel_format;                                         // the screen surface's
  int (*alloc_hw_surface)(DisplayDevice* device, Surface* surface);  // -1: not supported
  void (*free_hw_surface)(DisplayDevice* device, Surface* surface);
  Surface* screen;
  Palette* saved_palette;  // copy of the physical palette
  void* private_data;
  void (*free_device)(DisplayDevice* device);
};

struct DisplayEngineEntry {
  const char* name;
  const char* description;
  int (*available)();
  DisplayDevice* (*create)(int index);
};

// Null-terminated table of the display engines.
extern DisplayEngineEntry* const DisplayEngines[];

extern DisplayDevice* CurrentVideoDevice;
extern Surface* ScreenSurface;

// The system colours; SysPixelIndex holds them as screen pixels.
enum {
  SYSCOLOR_TRANSPARENT,
  SYSCOLOR_DARKBLUE,
  SYSCOLOR_DARKGREEN,
  SYSCOLOR_DARKCYAN,
  SYSCOLOR_DARKRED,
  SYSCOLOR_DARKMAGENTA,
  SYSCOLOR_DARKYELLOW,
  SYSCOLOR_DARKGRAY,
  SYSCOLOR_LIGHTGRAY,
  SYSCOLOR_BLUE,
  SYSCOLOR_GREEN,
  SYSCOLOR_CYAN,
  SYSCOLOR_RED,
  SYSCOLOR_MAGENTA,
  SYSCOLOR_YELLOW,
  SYSCOLOR_LIGHTWHITE,
  SYSCOLOR_BLACK,
  SYSCOLOR_COUNT
};
extern const ColorEntry SysPixelColor[SYSCOLOR_COUNT];
extern uint32_t SysPixelIndex[SYSCOLOR_COUNT];

// Palette targets of SetSurfaceColors.
#define GAL_LOGPAL 1
#define GAL_PHYSPAL 2

// Starts the display: 0, -13 when no engine could be opened (the reason is
// printed on standard error), -20 when no mode could be set.
int InitGraphics();
// The first available engine whose name is a case-insensitive prefix of name
// (any engine for null); null when none matches or creation fails.
DisplayDevice* SelectVideoDriver(const char* name);
// Opens the named engine as the current device; 0, or -1 after closing it.
int InitVideoDevice(const char* name);
// The depth to use for a mode, or 0 when no depth of the preference row fits.
int CheckVideoModeDepth(int depth, int width, int height, uint32_t flags);
// Makes the screen surface of the current device; null on failure (the old
// screen stays).
Surface* SetScreenVideoMode(int depth, int width, int height);
// Loads palette entries (flags GAL_LOGPAL / GAL_PHYSPAL). 1 when all count
// entries fitted and the display took them; 0 otherwise. A first entry
// outside the palette or a count below 1 writes nothing and answers 0.
int SetSurfaceColors(Surface* surface, int flags, ColorEntry* colors, int first, int count);
// Shows one rectangle of a device surface; 0 width or height means the
// surface's. Ignored for memory surfaces and rectangles not inside.
void FlushSurfaceRect(Surface* surface, int x, int y, int width, int height);
void QuitVideoDevice();
void FreeVideoSurface(Surface* surface);
void DestroyVideoDevice(DisplayDevice* device);
// A second device opened by engine name and mode text "WxH-D"; null on
// failure (the device is destroyed again).
Surface* InitSlaveScreenMode(const char* engine, const char* mode);

// The engine "windib" over the host layer.
DisplayDevice* CreateWindibDevice(int index);

// ---------------------------------------------------------------------------
// Pixel formats and colour mapping

// Null and "Out of memory" on standard error when memory fails.
PixelFormat* AllocPixelFormat(int bits, uint32_t rmask, uint32_t gmask, uint32_t bmask, uint32_t amask);
void FreePixelFormat(PixelFormat* format);
// Row bytes rounded up to 4; 0 when the row does not fit a surface pitch.
uint16_t ComputeSurfacePitch(Surface* surface);
uint32_t MapRGBToPixel(const PixelFormat* format, uint8_t r, uint8_t g, uint8_t b);
uint32_t MapRGBAToPixel(const PixelFormat* format, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Palette indices past the entries give black.
void FormatPixelToRGB(const PixelFormat* format, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b);
void FormatPixelToRGBA(const PixelFormat* format, uint32_t pixel, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);
// Lowest index of the nearest entry; 0 for an empty palette.
uint8_t NearestPaletteIndex(const Palette* palette, uint8_t r, uint8_t g, uint8_t b);
void BuildDitherPalette(ColorEntry* colors /* 256 entries */);
void RGBToYUV(uint8_t r, uint8_t g, uint8_t b, uint8_t* y, uint8_t* u, uint8_t* v);
void PixelToYUV(uint32_t pixel, const PixelFormat* format, uint8_t* y, uint8_t* u, uint8_t* v);
// 2, 3 or 4 bytes little-endian; -1 for null, 0 for other sizes.
uint32_t ReadPixelValue(const uint8_t* bytes, int bytes_per_pixel);
// Tables are malloc'd; null (and "Out of memory") when memory fails, or when
// *identical was set to 1 (no table needed).
uint8_t* PaletteIndexTable(int* identical, const Palette* source, const Palette* destination);
uint8_t* PalettePixelTable(const PixelFormat* destination, const Palette* source);
uint8_t* CubeIndexTable(const Palette* destination, int* identical);
BlitMapping* CreateBlitMapping();
void FreeBlitMapping(BlitMapping* map);
// Destination null, version -1, table freed.
void InvalidateBlitMapping(BlitMapping* map);
// The result of ChooseBlitFunction, or -1 when a table cannot be built.
int PrepareBlitMapping(Surface* source, Surface* destination);

// Palettes of device contexts (0 = the screen).
int GetPalette(HDC dc, int start, int count, ColorEntry* out);
int SetPalette(HDC dc, int start, int count, ColorEntry* colors);
int SetColorfulPalette(HDC dc);
Palette* CreatePalette(const Palette* palette);
Palette* GetDefaultPalette();

// ---------------------------------------------------------------------------
// Surfaces

// Null (and "Out of memory") on failure, also for rows too wide to address.
Surface* CreateSurface(uint32_t flags, int width, int height, int depth, uint32_t rmask, uint32_t gmask, uint32_t bmask,
                       uint32_t amask);
Surface* CreateSurfaceFrom(void* pixels, int width, int height, int depth, int pitch, uint32_t rmask, uint32_t gmask,
                           uint32_t bmask, uint32_t amask);
void FreeSurface(Surface* surface);
int SetSurfaceColorKey(Surface* surface, uint32_t flags, uint32_t key);
int SetSurfaceAlpha(Surface* surface, uint32_t flags, uint8_t alpha);
// out = overlap of a and b (always written); 1 when it is not empty.
int IntersectSurfaceRect(const SurfaceRect* a, const SurfaceRect* b, SurfaceRect* out);
int SetSurfaceClipRect(Surface* surface, const SurfaceRect* rect);
// Clips against both surfaces and copies; the copied size is written back to
// dstrect. 0, or -1 for a null surface or a mapping that cannot be built.
int BlitSurfaceClipped(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect);
int BlitSurfaceUnclipped(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect);
// Fills within the clip rectangle of the buffer chosen by the output id.
int FillSurfaceRect(Surface* surface, const SurfaceRect* rect, uint32_t pixel, int output);
// Row pitch and byte size of a box buffer; 0 (and a pitch of 0) for a box
// whose pitch or size does not fit 32 bits.
uint32_t GetBoxBufferSize(const Surface* surface, uint32_t width, uint32_t height, uint32_t* pitch);
Surface* ConvertSurface(Surface* source, const PixelFormat* format, uint32_t flags);
