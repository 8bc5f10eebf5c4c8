// The display engine "windib": one host window whose client area is the
// screen surface, pixel for pixel.
#include "gfx/gal/windib.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "lumgui/bitmap.h"

namespace {

// Implements a display engine on top of a host back end that owns the window and its frame buffer.
// CreateWindibDevice fills the device's function table; video init then opens the back end and
// reports its pixel format, and setting a mode points the screen surface straight at the back
// end's pixels. Drawing therefore lands in the frame buffer directly, and an update call shows it.
// The back end is held in the device's private data and is null before video init and after video
// quit, so the functions that use it test for that.
const int kClientWidth = 1024;
const int kClientHeight = 768;

struct WindibData {
  std::unique_ptr<host::Backend> backend;
  int depth = 0;  // detected host depth: 8, 15, 16, 24 or 32
};

WindibBackendFactory backend_factory = nullptr;

WindibData* Data(DisplayDevice* device) { return static_cast<WindibData*>(device->private_data); }

// A 16-bit host is told apart by its red mask: 0x7C00 is five bits from bit 10, so depth 15, and
// 0xF800 five bits from bit 11, so depth 16. Any other layout gives 0, which video init refuses.
int DetectScreenDepth(const host::FrameFormat& f) {
  switch (f.bits_per_pixel) {
    case 8: return 8;
    case 16: return f.rmask == 0x7C00 ? 15 : f.rmask == 0xF800 ? 16 : 0;
    case 24: return 24;
    case 32: return 32;
    default: return 0;
  }
}

int WindibVideoInit(DisplayDevice* device, PixelFormat* out) {
  WindibData* data = Data(device);
  std::string error;
  data->backend = backend_factory ? backend_factory(error) : host::create_backend(nullptr, error);
  // A back end that fails to open is dropped, so the null test below covers both failures.
  if (data->backend && !data->backend->open(kClientWidth, kClientHeight, error)) data->backend.reset();
  if (!data->backend) {
    std::fprintf(stderr, "Couldn't create window: %s\n", error.c_str());
    return -1;
  }
  host::FrameFormat f = data->backend->format();
  data->depth = DetectScreenDepth(f);
  if (!data->depth) {
    std::fprintf(stderr, "Couldn't create window: unsupported host depth %d\n", f.bits_per_pixel);
    data->backend->close();
    data->backend.reset();
    return -1;
  }
  // Depth 15 is reported as 16 bits, its storage size, and the masks carry the difference.
  // WindibSetVideoMode later compares this number with the host's own.
  out->bits_per_pixel = static_cast<uint8_t>(data->depth == 15 ? 16 : data->depth);
  out->bytes_per_pixel = static_cast<uint8_t>(f.bytes_per_pixel);
  out->red_mask = f.rmask, out->green_mask = f.gmask, out->blue_mask = f.bmask;
  return 0;
}

SurfaceRect** WindibListModes(DisplayDevice*, PixelFormat*, uint32_t) { return VIDEO_ANY_MODE; }

void WindibUpdateRects(DisplayDevice* device, int count, const SurfaceRect* rects) {
  host::Backend* backend = Data(device)->backend.get();
  if (!backend) return;
  for (int i = 0; i < count; ++i) backend->update(rects[i].x, rects[i].y, rects[i].w, rects[i].h);
}

// Reuses the current record and returns it with the full frame size, ignoring the size asked for;
// the caller cuts it down.
Surface* WindibSetVideoMode(DisplayDevice* device, Surface* current, int, int, int depth, uint32_t) {
  host::Backend* backend = Data(device)->backend.get();
  if (!backend || !current) return nullptr;
  host::FrameFormat f = backend->format();
  if (f.bits_per_pixel != current->format->bits_per_pixel) return nullptr;
  // The frame buffer belongs to the back end; the toolkit never frees it.
  current->flags = SURFFLAG_PREALLOC;
  current->width = f.width;
  current->height = f.height;
  current->pitch = f.pitch;
  current->y_pitch = f.width;
  current->pixels = backend->pixels();
  // Set only here, so FlushSurfaceRect shows nothing until a mode has been set.
  device->update_rects = WindibUpdateRects;
  // Has to follow the plain assignment to flags above, which would wipe it out.
  if (depth <= 8) current->flags |= SURFFLAG_HWPALETTE;
  return current;
}

// colors[0] belongs to palette entry first, not to entry 0.
int WindibSetColors(DisplayDevice* device, int first, int count, ColorEntry* colors) {
  host::Backend* backend = Data(device)->backend.get();
  if (!backend) return 1;
  std::vector<host::PaletteEntry> entries(count);
  for (int i = 0; i < count; ++i) entries[i] = {colors[i].r, colors[i].g, colors[i].b, 0};
  backend->set_palette(first, count, entries.data());
  host::FrameFormat f = backend->format();
  // A changed entry can alter pixels anywhere, so the whole frame is shown again.
  backend->update(0, 0, f.width, f.height);
  return 1;
}

// The surface loses its pixel pointer before the back end that owns the buffer closes. A second
// call finds no back end and does nothing.
void WindibVideoQuit(DisplayDevice* device) {
  WindibData* data = Data(device);
  if (!data->backend) return;
  if (device->screen) device->screen->pixels = nullptr;
  data->backend->close();
  data->backend.reset();
}

int WindibAllocHWSurface(DisplayDevice*, Surface*) { return -1; }
void WindibFreeHWSurface(DisplayDevice*, Surface*) {}

// The private data came from new and the device from calloc, so each is released in its own way.
void WindibFree(DisplayDevice* device) {
  delete Data(device);
  std::free(device);
}

int WindibAvailable() { return 1; }

}  // namespace

DisplayDevice* CreateWindibDevice(int) {
  auto* device = static_cast<DisplayDevice*>(std::calloc(1, sizeof(DisplayDevice)));
  auto* data = device ? new (std::nothrow) WindibData : nullptr;
  // Covers a failure of either allocation, since data is also null when device is.
  if (!data) {
    std::free(device);
    std::fputs("Out of memory\n", stderr);
    return nullptr;
  }
  device->private_data = data;
  device->video_init = WindibVideoInit;
  device->list_modes = WindibListModes;
  device->set_mode = WindibSetVideoMode;
  device->set_colors = WindibSetColors;
  device->video_quit = WindibVideoQuit;
  device->alloc_hw_surface = WindibAllocHWSurface;
  device->free_hw_surface = WindibFreeHWSurface;
  device->free_device = WindibFree;
  return device;
}

DisplayEngineEntry WindibEngine = {"windib", "Win95/98/NT/2000 GDI", WindibAvailable, CreateWindibDevice};

// The video_init pointer serves as a type tag: private_data is cast only when the device was made
// by this engine.
host::Backend* WindibBackend(DisplayDevice* device) {
  return device && device->video_init == WindibVideoInit ? Data(device)->backend.get() : nullptr;
}

void WindibClientSize(DisplayDevice* device, int* width, int* height) {
  host::Backend* backend = WindibBackend(device);
  host::FrameFormat f = backend ? backend->format() : host::FrameFormat{};
  *width = f.width;
  *height = f.height;
}

// Takes effect at the next video init; a running device keeps its back end.
void SetWindibBackendFactory(WindibBackendFactory factory) { backend_factory = factory; }

void SetVideoLayerBitmap(const Bitmap* bitmap, int x, int y) {
  host::Backend* backend = WindibBackend(CurrentVideoDevice);
  if (!backend) return;
  // With no pixels, or a pixel size other than the frame's, the present layer is taken away
  // instead.
  if (!bitmap || !bitmap->pixels || bitmap->bytes_per_pixel != backend->format().bytes_per_pixel) {
    backend->set_video_layer(0, 0, 0, 0, nullptr, 0);
    return;
  }
  backend->set_video_layer(x, y, int(bitmap->width), int(bitmap->height), bitmap->pixels, int(bitmap->pitch));
}
