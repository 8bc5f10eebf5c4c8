// Bitmap drawing in megapixels per second, beside pixman on the same
// buffers: a 704 x 576 picture scaled into 1, 4, 9 and 16 tiles of the
// 1024 x 768 screen (pixman: nearest-neighbour scaling), skin and icon
// bitmaps with per-pixel alpha, and small fills and copies through the graphics layer and
// through device contexts. The screen is a memory surface whose updates go
// nowhere, so only the toolkit's own work is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#ifdef LUMGUI_HAVE_PIXMAN
#include <pixman.h>
#endif

#include "base/app_services.h"
#include "lumgui.h"
#include "memory_screen.h"

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr int kPictureW = 704, kPictureH = 576;

// Everything the benchmarks draw with, made once and shared by them all. The base class comes
// first because the bitmaps and images below are made to suit its surface. State changed by one
// benchmark, such as a clip or a transform, is still there for the next, so each sets what it
// depends on.
struct Screen : MemoryScreen {
  HDC source_dc = 0;  // a memory DC holding the copies' source
  Bitmap picture{};   // 704 x 576 in the screen's format
  Bitmap skin{};      // a skin bitmap with per-pixel alpha
  Bitmap icon{};      // a 32 x 32 icon with per-pixel alpha
#ifdef LUMGUI_HAVE_PIXMAN
  pixman_image_t* image = nullptr;
  pixman_image_t* picture_image = nullptr;
  // The skin and the icon as pixman's fast paths take them: a8r8g8b8 with
  // the colour premultiplied, the same picture as the bitmaps'.
  std::vector<uint32_t> skin_argb, icon_argb;
  // These two refer to the pixels inside skin_argb and icon_argb, so the vectors must not be
  // resized while the images are in use.
  pixman_image_t* skin_image = nullptr;
  pixman_image_t* icon_image = nullptr;
  pixman_image_t* source_image = nullptr;
#endif

  Screen() : MemoryScreen(kScreenW, kScreenH) {
    // The fixed seed gives the same pixels in every run, so results can be compared. The order of
    // the fills matters too, since they share one generator.
    std::mt19937 rng(7);
    InitBitmap(0, kPictureW, kPictureH, 0, nullptr, &picture);
    FillRandom(picture, rng, false);
    MakeAlphaBitmap(skin, 96, 32, rng);
    MakeAlphaBitmap(icon, 32, 32, rng);
    // At 64 x 64 it covers the largest copy measured, 32 x 32.
    source_dc = CreateCompatibleDCEx(0, 64, 64);
    SetBrushColor(source_dc, 0x336699);
    FillBox(source_dc, 0, 0, 64, 64);
#ifdef LUMGUI_HAVE_PIXMAN
    // Wraps the surface's own pixels instead of a second buffer, so both libraries write to the
    // same memory.
    image = pixman_image_create_bits(PIXMAN_x8r8g8b8, kScreenW, kScreenH, static_cast<uint32_t*>(surface->pixels),
                                     surface->pitch);
    picture_image = pixman_image_create_bits(PIXMAN_x8r8g8b8, kPictureW, kPictureH,
                                             reinterpret_cast<uint32_t*>(picture.pixels), int(picture.pitch));
    pixman_image_set_filter(picture_image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    skin_image = PremultipliedImage(skin, skin_argb);
    icon_image = PremultipliedImage(icon, icon_argb);
    int pitch = 0;
    // Only the address and the pitch are wanted, so the lock is given back at once. The pixman
    // image then reads the DC's own pixels and depends on source_dc staying alive.
    uint8_t* source = LockDC(source_dc, nullptr, nullptr, nullptr, &pitch);
    UnlockDC(source_dc);
    source_image = pixman_image_create_bits(PIXMAN_x8r8g8b8, 64, 64, reinterpret_cast<uint32_t*>(source), pitch);
#endif
  }

  // The type is set before InitBitmapPixelFormat, which can learn of the alpha only from the
  // bitmap itself. The pixels are filled last, once the format is settled.
  static void MakeAlphaBitmap(Bitmap& b, int w, int h, std::mt19937& rng) {
    InitBitmap(0, w, h, 0, nullptr, &b);
    b.type = BMF_PIXEL_ALPHA;
    InitBitmapPixelFormat(0, &b);
    FillRandom(b, rng, true);
  }

#ifdef LUMGUI_HAVE_PIXMAN
  // Takes each pixel apart with the masks of the bitmap's own format and puts it together again as
  // a8r8g8b8 in argb. The returned image uses that memory directly, so argb must outlive it.
  static pixman_image_t* PremultipliedImage(const Bitmap& b, std::vector<uint32_t>& argb) {
    const PixelFormat* f = b.alpha_format;
    argb.resize(size_t(b.width) * b.height);
    for (uint32_t y = 0; y < b.height; ++y)
      for (uint32_t x = 0; x < b.width; ++x) {
        uint32_t v;
        // Copied byte by byte because pixels is a byte pointer; this reads four bytes without
        // relying on alignment.
        std::memcpy(&v, b.pixels + y * b.pitch + 4 * x, 4);
        const uint32_t a = (v & f->alpha_mask) >> f->alpha_shift;
        // Adding 127 rounds to the nearest value: c = 200 with a = 128 gives (25600 + 127) / 255 =
        // 100. Alpha 255 leaves the colour as it is and alpha 0 makes it 0.
        const auto times_alpha = [a](uint32_t c) { return (c * a + 127) / 255; };
        argb[y * b.width + x] = a << 24 | times_alpha((v & f->red_mask) >> f->red_shift) << 16 |
                                times_alpha((v & f->green_mask) >> f->green_shift) << 8 |
                                times_alpha((v & f->blue_mask) >> f->blue_shift);
      }
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, int(b.width), int(b.height), argb.data(), int(b.width) * 4);
  }
#endif

  static void FillRandom(Bitmap& b, std::mt19937& rng, bool alpha) {
    for (uint32_t y = 0; y < b.height; ++y)
      for (uint32_t x = 0; x < b.width; ++x) {
        uint32_t v = rng();
        if (alpha) {
          // Skins: mostly clear or solid, soft at the edges.
          const uint32_t kind = rng() % 3;
          // A second random number picks the kind, so about a third of the pixels get a low byte
          // of 0, a third get 0xFF and a third keep their random one. For v = 0x12345678 that is
          // 0x12345600, 0x123456FF or v unchanged.
          v = (v & 0xFFFFFF00u) | (kind == 0 ? 0u : kind == 1 ? 0xFFu : v & 0xFFu);
        } else {
          v &= 0xFFFFFF;
        }
        SetPixelInBitmap(&b, int(x), int(y), v);
      }
  }
};

Screen& screen() {
  // Built at the first call, not at program start. Each benchmark calls screen() before its timed
  // loop, so the set-up is not measured.
  static Screen s;
  return s;
}

// The machine is shared: with --benchmark_repetitions the fastest run is
// the one least disturbed by others.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Takes the pixels of one iteration; the flag multiplies them by the iteration count and divides
// by the time. A 16 x 16 box is 256 pixels, so a million iterations in one second show as 256
// MP/s.
void CountPixels(benchmark::State& state, int64_t pixels) {
  state.counters["MP/s"] = benchmark::Counter(double(pixels) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

// ---- A 704 x 576 picture scaled into k x k tiles of the screen -------------------

void BM_ScaleTiles(benchmark::State& state) {
  Screen& s = screen();
  // The division rounds down: for k = 3 a tile is 341 x 256, and the last of the 1024 columns
  // stays unpainted. The pixel count uses the same w and h, so it matches what is drawn.
  const int k = int(state.range(0)), w = kScreenW / k, h = kScreenH / k;
  for (auto _ : state) {
    for (int j = 0; j < k; ++j)
      for (int i = 0; i < k; ++i) FillBoxWithBitmap(0, i * w, j * h, w, h, &s.picture);
    // Makes the compiler treat the written pixels as used, so the drawing can't be dropped.
    benchmark::ClobberMemory();
  }
  CountPixels(state, int64_t(k) * k * w * h);
  state.SetLabel("lumgui FillBoxWithBitmap");
}
BENCHMARK(BM_ScaleTiles)->ArgName("tiles_per_side")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->ComputeStatistics("min", Fastest);

#ifdef LUMGUI_HAVE_PIXMAN
void BM_ScaleTilesPixman(benchmark::State& state) {
  Screen& s = screen();
  const int k = int(state.range(0)), w = kScreenW / k, h = kScreenH / k;
  pixman_transform_t t;
  // The transform leads from a screen pixel back to the picture, so the scale is picture size over
  // tile size in 16.16 fixed point. Four tiles per side give 704 / 256 = 2.75 across, stored as
  // 180224.
  pixman_transform_init_scale(&t, pixman_fixed_t((int64_t(kPictureW) << 16) / w),
                              pixman_fixed_t((int64_t(kPictureH) << 16) / h));
  pixman_image_set_transform(s.picture_image, &t);
  for (auto _ : state) {
    for (int j = 0; j < k; ++j)
      for (int i = 0; i < k; ++i)
        pixman_image_composite32(PIXMAN_OP_SRC, s.picture_image, nullptr, s.image, 0, 0, 0, 0, i * w, j * h, w, h);
    benchmark::ClobberMemory();
  }
  // The image is shared, so the scale is taken off again for whoever uses it next.
  pixman_image_set_transform(s.picture_image, nullptr);
  CountPixels(state, int64_t(k) * k * w * h);
  state.SetLabel("pixman nearest SRC");
}
BENCHMARK(BM_ScaleTilesPixman)
    ->ArgName("tiles_per_side")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->ComputeStatistics("min", Fastest);
#endif

// ---- Skin bitmaps with per-pixel alpha ----------------------------------------------

// Argument 0: the 96 x 32 skin; 1: the 32 x 32 icon.
const Bitmap& AlphaBitmap(Screen& s, int which) { return which ? s.icon : s.skin; }

void BM_SkinAlphaPut(benchmark::State& state) {
  Screen& s = screen();
  const Bitmap& b = AlphaBitmap(s, int(state.range(0)));
  const BOOL keyed = state.range(1) != 0;
  int i = 0;
  for (auto _ : state) {
    // The x position runs from 100 to 163 and starts over, so the bitmap doesn't land on the same
    // columns each time.
    FillBoxWithBitmapEx(0, 100 + (i & 63), 100, 0, 0, &b, keyed);
    ++i;
  }
  CountPixels(state, int64_t(b.width) * b.height);
  state.SetLabel(keyed ? "lumgui keyed (alpha on/off)" : "lumgui blended");
}
BENCHMARK(BM_SkinAlphaPut)
    ->ArgNames({"icon", "keyed"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->ComputeStatistics("min", Fastest);

#ifdef LUMGUI_HAVE_PIXMAN
void BM_SkinAlphaPixman(benchmark::State& state) {
  Screen& s = screen();
  const Bitmap& b = AlphaBitmap(s, int(state.range(0)));
  pixman_image_t* image = state.range(0) ? s.icon_image : s.skin_image;
  int i = 0;
  for (auto _ : state) {
    // Uses the same positions as BM_SkinAlphaPut. OVER expects colours already multiplied by
    // alpha, which is why PremultipliedImage prepared them.
    pixman_image_composite32(PIXMAN_OP_OVER, image, nullptr, s.image, 0, 0, 0, 0, 100 + (i & 63), 100, int(b.width),
                             int(b.height));
    ++i;
  }
  CountPixels(state, int64_t(b.width) * b.height);
  state.SetLabel("pixman OVER a8r8g8b8, premultiplied");
}
BENCHMARK(BM_SkinAlphaPixman)->ArgName("icon")->Arg(0)->Arg(1)->ComputeStatistics("min", Fastest);
#endif

// ---- Small fills and copies -------------------------------------------------------------
// Boxes of n x n move over a 64 x 64 area so the same rows are not reused
// from the first level cache every time.

int BoxX(int i) { return 200 + (i & 31); }
// Moves down a row after 32 steps across: i = 33 gives x = 201 and y = 301, and the pattern
// repeats after 1024 steps. A 32 pixel box reaches at most 31 + 32 = 63 pixels from the corner,
// within the 64 x 64 area.
int BoxY(int i) { return 300 + ((i >> 5) & 31); }

void BM_FillGal(benchmark::State& state) {
  Screen& s = screen();
  const int n = int(state.range(0));
  // Sets the clip here because other benchmarks draw on the same surface and may have left another
  // one.
  SetSurfaceClipRect(s.surface, nullptr);
  int i = 0;
  for (auto _ : state) {
    SurfaceRect r{BoxX(i), BoxY(i), n, n};
    FillSurfaceRect(s.surface, &r, 0x336699, MainOutput());
    ++i;
  }
  CountPixels(state, int64_t(n) * n);
  state.SetLabel("lumgui FillSurfaceRect");
}
BENCHMARK(BM_FillGal)->ArgName("size")->Arg(16)->Arg(32)->ComputeStatistics("min", Fastest);

void BM_FillDC(benchmark::State& state) {
  // Called for its effect alone: the screen has to exist before DC 0 is drawn to.
  screen();
  const int n = int(state.range(0));
  // Set once before the loop, so only the fill is timed.
  SetBrushColor(0, 0x336699);
  int i = 0;
  for (auto _ : state) {
    FillBox(0, BoxX(i), BoxY(i), n, n);
    ++i;
  }
  CountPixels(state, int64_t(n) * n);
  state.SetLabel("lumgui FillBox, screen DC");
}
BENCHMARK(BM_FillDC)->ArgName("size")->Arg(16)->Arg(32)->ComputeStatistics("min", Fastest);

void BM_CopyGal(benchmark::State& state) {
  Screen& s = screen();
  const int n = int(state.range(0));
  SetSurfaceClipRect(s.surface, nullptr);
  // Made without an alpha mask, so the blit has no alpha to blend with.
  Surface* source = CreateSurface(0, 64, 64, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  int i = 0;
  for (auto _ : state) {
    // The size to copy stands in from; to gives only the position.
    SurfaceRect from{0, 0, n, n}, to{BoxX(i), BoxY(i), 0, 0};
    BlitSurfaceClipped(source, &from, s.surface, &to);
    ++i;
  }
  FreeSurface(source);
  CountPixels(state, int64_t(n) * n);
  state.SetLabel("lumgui BlitSurfaceClipped");
}
BENCHMARK(BM_CopyGal)->ArgName("size")->Arg(16)->Arg(32)->ComputeStatistics("min", Fastest);

void BM_CopyDC(benchmark::State& state) {
  Screen& s = screen();
  const int n = int(state.range(0));
  int i = 0;
  for (auto _ : state) {
    BitBlt(s.source_dc, 0, 0, n, n, 0, BoxX(i), BoxY(i), 0);
    ++i;
  }
  CountPixels(state, int64_t(n) * n);
  state.SetLabel("lumgui BitBlt, memory DC to screen DC");
}
BENCHMARK(BM_CopyDC)->ArgName("size")->Arg(16)->Arg(32)->ComputeStatistics("min", Fastest);

#ifdef LUMGUI_HAVE_PIXMAN
void BM_FillPixman(benchmark::State& state) {
  Screen& s = screen();
  const int n = int(state.range(0));
  int i = 0;
  for (auto _ : state) {
    // pixman_fill counts its stride in 32-bit words while the surface's pitch is in bytes, hence
    // the division by 4. The colour is the one the other two fills use.
    pixman_fill(static_cast<uint32_t*>(s.surface->pixels), s.surface->pitch / 4, 32, BoxX(i), BoxY(i), n, n, 0x336699);
    ++i;
  }
  CountPixels(state, int64_t(n) * n);
  state.SetLabel("pixman_fill");
}
BENCHMARK(BM_FillPixman)->ArgName("size")->Arg(16)->Arg(32)->ComputeStatistics("min", Fastest);

void BM_CopyPixman(benchmark::State& state) {
  Screen& s = screen();
  const int n = int(state.range(0));
  int i = 0;
  for (auto _ : state) {
    // Reads the same memory as BM_CopyDC, since source_image was laid over the pixels of
    // source_dc.
    pixman_image_composite32(PIXMAN_OP_SRC, s.source_image, nullptr, s.image, 0, 0, 0, 0, BoxX(i), BoxY(i), n, n);
    ++i;
  }
  CountPixels(state, int64_t(n) * n);
  state.SetLabel("pixman SRC composite");
}
BENCHMARK(BM_CopyPixman)->ArgName("size")->Arg(16)->Arg(32)->ComputeStatistics("min", Fastest);
#endif

}  // namespace

// Nothing is set up ahead of the benchmarks, so any one of them can be run alone with a filter:
// its own call of screen() builds what it needs.
BENCHMARK_MAIN();
