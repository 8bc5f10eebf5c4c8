// The graphics layer: the engine table, the current display device and its
// screen surface.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/app_services.h"
#include "gfx/gal/windib.h"
#include "lumgui/gal.h"
#include "lumgui/platform.h"

// Chooses a display engine, holds the one current device and gives the program its screen surface.
// InitGraphics runs the main path: InitVideoDevice selects and starts a device and makes an empty
// screen record, then SetScreenVideoMode fits a depth, has the engine turn that record into the
// real screen and adopts the result. InitSlaveScreenMode takes a similar path for a separate
// device and leaves CurrentVideoDevice alone. The engine supplies the device's function pointers,
// while its screen, pixel format and saved palette are managed here until QuitVideoDevice or
// DestroyVideoDevice takes the device apart.
DisplayEngineEntry* const DisplayEngines[] = {&WindibEngine, nullptr};

DisplayDevice* CurrentVideoDevice = nullptr;
// After InitGraphics this is the same object as the current device's screen, so QuitVideoDevice
// clears it before that screen is freed.
Surface* ScreenSurface = nullptr;

const ColorEntry SysPixelColor[SYSCOLOR_COUNT] = {
    {255, 0, 255, 0}, {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},   {128, 0, 0, 0}, {128, 0, 128, 0},
    {128, 128, 0, 0}, {128, 128, 128, 0}, {192, 192, 192, 0}, {0, 0, 255, 0},     {0, 255, 0, 0}, {0, 255, 255, 0},
    {255, 0, 0, 0},   {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0}, {0, 0, 0, 0},
};
// Filled by InitGraphics once the screen's format is known; zeros until then.
uint32_t SysPixelIndex[SYSCOLOR_COUNT];

namespace {

const uint32_t kAnyDepth = 0x10000000;

// Depths 8, 9 to 16, 17 to 24 and 25 to 32 use rows 0 to 3. FitDepth puts the asked depth in place
// of column 0, so depth 15 tries 15, 16, 15, 32, 24, 8.
const int kDepthRows[4][6] = {
    {0, 8, 16, 15, 32, 24},
    {0, 16, 15, 32, 24, 8},
    {0, 24, 32, 16, 15, 8},
    {0, 32, 16, 15, 24, 8},
};

bool ListHoldsSize(SurfaceRect** modes, int width, int height) {
  for (; *modes; ++modes)
    if ((*modes)->w == width && (*modes)->h == height) return true;
  return false;
}

int FitDepth(DisplayDevice* device, int depth, int width, int height, uint32_t flags) {
  if (!device || depth < 8 || depth > 32 || !width || !height) return 0;
  const int* row = kDepthRows[(depth + 7) / 8 - 1];
  for (int i = 0; i < 6; ++i) {
    int candidate = i == 0 ? depth : row[i];
    PixelFormat format{};
    format.bits_per_pixel = static_cast<uint8_t>(candidate);
    format.bytes_per_pixel = static_cast<uint8_t>((candidate + 7) / 8);
    SurfaceRect** modes = device->list_modes(device, &format, flags);
    // VIDEO_ANY_MODE is a marker and not a list, so it must be compared before ListHoldsSize walks
    // the pointer.
    if (modes == VIDEO_ANY_MODE || (modes && ListHoldsSize(modes, width, height))) return candidate;
  }
  return 0;
}

void DropSavedPalette(DisplayDevice* device) {
  if (!device->saved_palette) return;
  std::free(device->saved_palette->colors);
  std::free(device->saved_palette);
  device->saved_palette = nullptr;
}

// An 8-bit screen starts with the 3-3-2 colour cube in its palette.
void LoadCubePalette(DisplayDevice* device, Surface* screen) {
  PixelFormat* format = screen->format;
  if (!format->palette || format->bits_per_pixel != 8) return;
  BuildDitherPalette(format->palette->colors);
  // Says that the palette holds the cube; SetSurfaceColors clears it when the colours change.
  format->cube_flag = 1;
  device->set_colors(device, 0, format->palette->ncolors, format->palette->colors);
}

// The made surface never claims more than its buffer holds.
void AdoptScreen(DisplayDevice* device, Surface* screen, int width, int height) {
  // With a 1024 by 768 buffer, a request for 800 by 600 is kept, while 1280 by 1024 is cut to 1024
  // by 768.
  screen->width = std::min(width, screen->width);
  screen->height = std::min(height, screen->height);
  screen->clip_rect = {0, 0, screen->width, screen->height};
  device->pixel_format = screen->format;
  screen->device = device;
  device->screen = screen;
}

}  // namespace

// With a name, the first available engine whose own name begins it, in any case, is the only one
// created, so a failed create gives null. Without one, engines are tried in table order until a
// create succeeds. The caller owns the device.
DisplayDevice* SelectVideoDriver(const char* name) {
  DisplayDevice* device = nullptr;
  const DisplayEngineEntry* chosen = nullptr;
  for (DisplayEngineEntry* const* entry = DisplayEngines; *entry && !device; ++entry) {
    const DisplayEngineEntry* e = *entry;
    if (name) {
      if (strncasecmp(e->name, name, std::strlen(e->name)) != 0 || !e->available()) continue;
      device = e->create(0);
      chosen = e;
      break;
    }
    if (e->available() && (device = e->create(0))) chosen = e;
  }
  if (!device) return nullptr;
  device->name = chosen->name;
  device->screen = nullptr;
  device->saved_palette = nullptr;
  device->pixel_format = nullptr;
  return device;
}

int InitVideoDevice(const char* name) {
  if (CurrentVideoDevice) QuitVideoDevice();
  DisplayDevice* device = SelectVideoDriver(name);
  if (!device) return -1;
  // Made current before video_init so that QuitVideoDevice can release it on either failure below.
  CurrentVideoDevice = device;
  PixelFormat format{};
  if (device->video_init(device, &format) < 0) {
    QuitVideoDevice();
    return -1;
  }
  // A 0 by 0 surface that only carries the host's pixel format; set_mode gets it later as the
  // current surface.
  Surface* screen = CreateSurface(0, 0, 0, format.bits_per_pixel, format.red_mask, format.green_mask, format.blue_mask,
                                  format.alpha_mask);
  if (!screen) {
    QuitVideoDevice();
    return -1;
  }
  screen->device = device;
  device->screen = screen;
  device->pixel_format = screen->format;
  return 0;
}

int InitGraphics() {
  if (InitVideoDevice("windib") < 0) {
    QuitVideoDevice();
    return -13;
  }
  int width, height;
  WindibClientSize(CurrentVideoDevice, &width, &height);
  ScreenSurface = SetScreenVideoMode(GetModeColorDepth(GetOutputPixelMode()), width, height);
  if (!ScreenSurface) {
    QuitVideoDevice();
    return -20;
  }
  // Pixel values depend on the screen's format, so this has to follow the mode set.
  for (int i = 0; i < SYSCOLOR_COUNT; ++i)
    SysPixelIndex[i] = MapRGBToPixel(ScreenSurface->format, SysPixelColor[i].r, SysPixelColor[i].g, SysPixelColor[i].b);
  return 0;
}

int CheckVideoModeDepth(int depth, int width, int height, uint32_t flags) {
  return FitDepth(CurrentVideoDevice, depth, width, height, flags);
}

// Depth 0 keeps the present screen's depth. Null means no device, no depth that fits or a refusal
// by the engine; in the last case the former screen is put back.
Surface* SetScreenVideoMode(int depth, int width, int height) {
  DisplayDevice* device = CurrentVideoDevice;
  if (!device) return nullptr;
  uint32_t flags = SURFFLAG_HWPALETTE;
  if (depth == 0) {
    if (!device->screen) return nullptr;
    depth = device->screen->format->bits_per_pixel;
    flags |= kAnyDepth;
  }
  depth = CheckVideoModeDepth(depth, width, height, flags);
  if (!depth) return nullptr;
  DropSavedPalette(device);
  Surface* current = device->screen;
  device->screen = nullptr;
  Surface* screen =
      device->set_mode(device, current, width, height, depth, depth > 8 ? flags & ~SURFFLAG_HWPALETTE : flags);
  if (!screen) {
    device->screen = current;
    return nullptr;
  }
  LoadCubePalette(device, screen);
  SetSurfaceClipRect(screen, nullptr);
  // With a second output, its whole area starts out magenta. This uses the size set_mode gave, so
  // it cannot move above that call.
  if (DeviceCapabilities().local_outputs >= 2) {
    SurfaceRect aux{0, 0, screen->second_width, screen->second_height};
    FillSurfaceRect(screen, &aux, MapRGBToPixel(screen->format, 255, 0, 255), AuxOutput());
  }
  AdoptScreen(device, screen, width, height);
  return screen;
}

// Changes the logical palette, the displayed one or both. A surface without a device has no
// displayed palette, and one without SURFFLAG_HWPALETTE gets both changed whatever the caller
// asked. With 256 entries, first 250 and count 10, six entries are written and the result is 0,
// because not all of them fitted.
int SetSurfaceColors(Surface* surface, int flags, ColorEntry* colors, int first, int count) {
  if (!CurrentVideoDevice || !surface || !colors) return 0;
  DisplayDevice* device = surface->device;
  if (!device)
    flags &= ~GAL_PHYSPAL;
  else if (!(surface->flags & SURFFLAG_HWPALETTE))
    flags = GAL_LOGPAL | GAL_PHYSPAL;
  Palette* palette = surface->format->palette;
  // Entries outside the palette are never written.
  if (!palette || first < 0 || first >= palette->ncolors || count < 1) return 0;
  int n = std::min(count, palette->ncolors - first);
  int result = 1;
  if (flags & GAL_LOGPAL) {
    // The caller may pass the palette's own entries after editing them in place; memmove also
    // allows a partial overlap.
    if (colors != palette->colors + first) std::memmove(palette->colors + first, colors, n * sizeof(ColorEntry));
    ++surface->format_version;
    InvalidateBlitMapping(surface->map);
  }
  if ((flags & GAL_PHYSPAL) && device) {
    // The first change to the displayed colours alone creates a separate palette, since from then
    // on they differ from the logical ones. Later displayed changes are recorded there too.
    if (!device->saved_palette && !(flags & GAL_LOGPAL)) device->saved_palette = CreatePalette(palette);
    if (device->saved_palette) std::memmove(device->saved_palette->colors + first, colors, n * sizeof(ColorEntry));
    if (!device->set_colors || !device->set_colors(device, first, n, colors)) result = 0;
  }
  surface->format->cube_flag = 0;
  return result && palette->ncolors - first >= count;
}

// A zero width or height stands for the surface's full one, so it goes with an x or y of 0. The
// sums below are taken in 64 bits so that a large x plus width cannot wrap and pass the test.
void FlushSurfaceRect(Surface* surface, int x, int y, int width, int height) {
  if (!surface || !surface->device || !surface->device->update_rects) return;
  if (width == 0) width = surface->width;
  if (height == 0) height = surface->height;
  // Only a rectangle wholly inside the surface is shown.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || int64_t(x) + width > surface->width ||
      int64_t(y) + height > surface->height)
    return;
  SurfaceRect rect{x, y, width, height};
  surface->device->update_rects(surface->device, 1, &rect);
}

// video_quit runs while the screen still exists, so the engine can detach its frame buffer from it
// before the surface is freed. free_device comes last because it ends the device itself.
void QuitVideoDevice() {
  DisplayDevice* device = CurrentVideoDevice;
  if (!device) return;
  device->video_quit(device);
  if (ScreenSurface == device->screen) ScreenSurface = nullptr;
  FreeVideoSurface(device->screen);
  device->screen = nullptr;
  DropSavedPalette(device);
  device->free_device(device);
  CurrentVideoDevice = nullptr;
}

// For a device that is not the current one, as it leaves CurrentVideoDevice and ScreenSurface
// unchanged. The screen goes first here, so an engine's video_quit has to accept a null screen.
void DestroyVideoDevice(DisplayDevice* device) {
  if (!device) return;
  FreeVideoSurface(device->screen);
  device->screen = nullptr;
  device->video_quit(device);
  DropSavedPalette(device);
  device->free_device(device);
}

namespace {

// Reads "800x600-16" as width 800, height 600 and depth 16. atoi gives 0 for text without digits,
// and the caller and FitDepth refuse zeros. The outputs are set only when it returns true.
bool ParseMode(const char* mode, int* width, int* height, int* depth) {
  const char* x = std::strchr(mode, 'x');
  const char* dash = std::strrchr(mode, '-');
  if (!x || !dash) return false;
  *width = std::atoi(mode);
  *height = std::atoi(x + 1);
  *depth = std::atoi(dash + 1);
  return true;
}

Surface* SlaveScreenRecord(DisplayDevice* device, const PixelFormat& f) {
  auto* surface = static_cast<Surface*>(std::calloc(1, sizeof(Surface)));
  if (surface) {
    surface->flags = SURFFLAG_HW;
    surface->format = AllocPixelFormat(f.bits_per_pixel, f.red_mask, f.green_mask, f.blue_mask, f.alpha_mask);
    surface->map = surface->format ? CreateBlitMapping() : nullptr;
  }
  // The map is made only when the format was, so this one test covers all three allocations.
  if (!surface || !surface->map) {
    if (surface) FreePixelFormat(surface->format);
    std::free(surface);
    std::fputs("Out of memory\n", stderr);
    return nullptr;
  }
  surface->pitch = ComputeSurfacePitch(surface);
  surface->refcount = 1;
  device->screen = surface;
  device->pixel_format = surface->format;
  return surface;
}

}  // namespace

// The new device is reached through the returned screen's device field. On failure everything made
// so far is destroyed.
Surface* InitSlaveScreenMode(const char* engine, const char* mode) {
  DisplayDevice* device = SelectVideoDriver(engine);
  if (!device) return nullptr;
  PixelFormat format{};
  int width, height, depth;
  Surface* screen = nullptr;
  // The order counts: video_init fills the format the record is made from, and width, height and
  // depth have values only once ParseMode succeeds.
  if (device->video_init(device, &format) >= 0 && SlaveScreenRecord(device, format) && mode &&
      ParseMode(mode, &width, &height, &depth) && depth) {
    depth = FitDepth(device, depth, width, height, 0);
    DropSavedPalette(device);
    if (depth) {
      Surface* current = device->screen;
      screen = device->set_mode(device, current, width, height, depth, depth <= 8 ? SURFFLAG_HWPALETTE : 0);
      // Unlike SetScreenVideoMode, which accepts a smaller screen, a slave screen must have at
      // least the size asked for.
      if (screen && (screen->width < width || screen->height < height)) screen = nullptr;
      // Put back so that DestroyVideoDevice finds the record and frees it.
      if (!screen) device->screen = current;
    }
  }
  if (!screen) {
    DestroyVideoDevice(device);
    return nullptr;
  }
  LoadCubePalette(device, screen);
  SetSurfaceClipRect(screen, nullptr);
  AdoptScreen(device, screen, width, height);
  return screen;
}
