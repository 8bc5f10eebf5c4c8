// Fills and blits in megapixels per second, each beside memset or memcpy of
// the same bytes and, where it has the operation, beside pixman, on the same
// buffers: a full 1024 x 768 screen and a 32 x 32 rectangle within it. The
// small rectangle moves over the screen from one iteration to the next: a
// box that stays put has rows that share their low address bits, and how
// those meet in the caches changes from one process to the next.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#ifdef LUMGUI_HAVE_PIXMAN
#include <pixman.h>
#endif

#include "base/app_services.h"
#include "lumgui.h"

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;

struct Layout {
  int bits;
  uint32_t r, g, b, a;
#ifdef LUMGUI_HAVE_PIXMAN
  pixman_format_code_t pixman;
#endif
};

#ifdef LUMGUI_HAVE_PIXMAN
#define PIXMAN_CODE(c) , c
#else
#define PIXMAN_CODE(c)
#endif
const Layout kXrgb{32, 0xFF0000, 0xFF00, 0xFF, 0 PIXMAN_CODE(PIXMAN_x8r8g8b8)};
const Layout kArgb{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000 PIXMAN_CODE(PIXMAN_a8r8g8b8)};
const Layout k565{16, 0xF800, 0x07E0, 0x001F, 0 PIXMAN_CODE(PIXMAN_r5g6b5)};

// A surface and, over the same pixels, a pixman image.
struct Buffer {
  Surface* surface;
#ifdef LUMGUI_HAVE_PIXMAN
  pixman_image_t* image;
#endif
  uint8_t* row(int y) const { return static_cast<uint8_t*>(surface->pixels) + y * surface->pitch; }
};

Buffer make_buffer(const Layout& l, int w, int h, uint32_t seed) {
  Buffer b{};
  b.surface = CreateSurface(0, w, h, l.bits, l.r, l.g, l.b, l.a);
  std::mt19937 rng(seed);
  const int bpp = l.bits / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = rng();
      if (l.a) {
        // Icons: mostly clear or solid, with soft edges.
        const uint32_t kind = rng() % 3;
        v = (v & 0xFFFFFF) | (kind == 0 ? 0u : kind == 1 ? 0xFF000000u : v & 0xFF000000u);
      }
      std::memcpy(b.row(y) + x * bpp, &v, bpp);
    }
#ifdef LUMGUI_HAVE_PIXMAN
  b.image = pixman_image_create_bits(l.pixman, w, h, reinterpret_cast<uint32_t*>(b.surface->pixels), b.surface->pitch);
#endif
  return b;
}

struct Buffers {
  Buffer screen32 = make_buffer(kXrgb, kScreenW, kScreenH, 1);
  Buffer screen16 = make_buffer(k565, kScreenW, kScreenH, 2);
  Buffer xrgb = make_buffer(kXrgb, kScreenW, kScreenH, 3);
  Buffer xrgb_keyed = make_buffer(kXrgb, kScreenW, kScreenH, 4);
  Buffer xrgb_alpha = make_buffer(kXrgb, kScreenW, kScreenH, 5);
  Buffer rgb565 = make_buffer(k565, kScreenW, kScreenH, 6);
  Buffer argb = make_buffer(kArgb, kScreenW, kScreenH, 7);
#ifdef LUMGUI_HAVE_PIXMAN
  // The same picture with the colour premultiplied, the meaning pixman's
  // OVER gives its source.
  Buffer argb_premultiplied = make_buffer(kArgb, kScreenW, kScreenH, 7);
  pixman_image_t* alpha_mask = nullptr;
#endif

  Buffers() {
    // A quarter of the keyed picture is the key, in runs.
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x)
        if ((x / 16 + y / 8) % 4 == 0) std::memset(xrgb_keyed.row(y) + 4 * x, 0, 4);
    SetSurfaceColorKey(xrgb_keyed.surface, SURFFLAG_COLOR_KEY, 0);
    SetSurfaceAlpha(xrgb_alpha.surface, SURFFLAG_ALPHA, 100);
#ifdef LUMGUI_HAVE_PIXMAN
    const pixman_color_t grey{0, 0, 0, static_cast<uint16_t>(100 * 257)};
    alpha_mask = pixman_image_create_solid_fill(&grey);
    for (int y = 0; y < kScreenH; ++y)
      for (int x = 0; x < kScreenW; ++x) {
        uint32_t v;
        std::memcpy(&v, argb_premultiplied.row(y) + 4 * x, 4);
        const uint32_t a = v >> 24;
        uint32_t out = a << 24;
        for (int shift : {0, 8, 16}) out |= (((v >> shift & 0xFF) * a + 127) / 255) << shift;
        std::memcpy(argb_premultiplied.row(y) + 4 * x, &out, 4);
      }
#endif
  }
};

Buffers& buffers() {
  static Buffers b;
  return b;
}

struct Size {
  const char* name;
  int w, h;
};
constexpr Size kSizes[] = {{"1024x768", kScreenW, kScreenH}, {"32x32", 32, 32}};

// Where the box of an iteration lies: the whole screen at 0, 0; a small box
// at one of a set of places spread over the screen, at every pixel offset
// within a 16-byte line.
struct Place {
  int x, y;
};
constexpr int kPlaces = 61;
Place place_of(const Size& s, int iteration) {
  if (s.w == kScreenW) return {0, 0};
  const int k = iteration % kPlaces;
  return {k * 97 % (kScreenW - s.w), k * 53 % (kScreenH - s.h)};
}

void count_pixels(benchmark::State& state, const Size& s) {
  state.counters["MP/s"] = benchmark::Counter(s.w * s.h * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

using Body = std::function<void(const Size&, const Place&)>;

void add(const std::string& name, const Size& s, Body body) {
  benchmark::RegisterBenchmark((name + "/" + s.name).c_str(), [s, body](benchmark::State& state) {
    int iteration = 0;
    for (auto _ : state) {
      body(s, place_of(s, iteration++));
      benchmark::ClobberMemory();
    }
    count_pixels(state, s);
  });
}

void blit(Buffer& src, Buffer& dst, const Size& s, const Place& at) {
  SurfaceRect from{0, 0, s.w, s.h}, to{at.x, at.y, 0, 0};
  BlitSurfaceClipped(src.surface, &from, dst.surface, &to);
}

// memcpy of the rows the blit reads and writes (one call for the whole screen).
void copy_bytes(Buffer& src, Buffer& dst, const Size& s, const Place& at, int bpp) {
  if (s.w == kScreenW) {
    std::memcpy(dst.row(0), src.row(0), size_t(kScreenW) * kScreenH * bpp);
    return;
  }
  for (int y = 0; y < s.h; ++y) std::memcpy(dst.row(at.y + y) + at.x * bpp, src.row(y), size_t(s.w) * bpp);
}

void set_bytes(Buffer& dst, const Size& s, const Place& at, int bpp, int value = 0x5A) {
  if (s.w == kScreenW) {
    std::memset(dst.row(0), value, size_t(kScreenW) * kScreenH * bpp);
    return;
  }
  for (int y = 0; y < s.h; ++y) std::memset(dst.row(at.y + y) + at.x * bpp, value, size_t(s.w) * bpp);
}

#ifdef LUMGUI_HAVE_PIXMAN
void pixman_blit(pixman_op_t op, Buffer& src, pixman_image_t* mask, Buffer& dst, const Size& s, const Place& at) {
  pixman_image_composite32(op, src.image, mask, dst.image, 0, 0, 0, 0, at.x, at.y, s.w, s.h);
}
#endif

void register_all() {
  Buffers& b = buffers();
  for (const Size& s : kSizes) {
    add("fill/lumgui", s, [&b](auto& s, auto& at) {
      SurfaceRect r{at.x, at.y, s.w, s.h};
      FillSurfaceRect(b.screen32.surface, &r, 0x336699, MainOutput());
    });
    add("fill/memset", s, [&b](auto& s, auto& at) { set_bytes(b.screen32, s, at, 4); });
#ifdef LUMGUI_HAVE_PIXMAN
    add("fill/pixman", s, [&b](auto& s, auto& at) {
      pixman_fill(reinterpret_cast<uint32_t*>(b.screen32.surface->pixels), b.screen32.surface->pitch / 4, 32, at.x,
                  at.y, s.w, s.h, 0x336699);
    });
#endif

    // Black: every byte of the pixel the same.
    add("fill_black/lumgui", s, [&b](auto& s, auto& at) {
      SurfaceRect r{at.x, at.y, s.w, s.h};
      FillSurfaceRect(b.screen32.surface, &r, 0, MainOutput());
    });
    add("fill_black/memset", s, [&b](auto& s, auto& at) { set_bytes(b.screen32, s, at, 4, 0); });

    add("copy_8888/lumgui", s, [&b](auto& s, auto& at) { blit(b.xrgb, b.screen32, s, at); });
    add("copy_8888/memcpy", s, [&b](auto& s, auto& at) { copy_bytes(b.xrgb, b.screen32, s, at, 4); });
#ifdef LUMGUI_HAVE_PIXMAN
    add("copy_8888/pixman", s,
        [&b](auto& s, auto& at) { pixman_blit(PIXMAN_OP_SRC, b.xrgb, nullptr, b.screen32, s, at); });
#endif

    add("565_to_8888/lumgui", s, [&b](auto& s, auto& at) { blit(b.rgb565, b.screen32, s, at); });
    add("565_to_8888/memcpy", s, [&b](auto& s, auto& at) { copy_bytes(b.xrgb, b.screen32, s, at, 4); });
#ifdef LUMGUI_HAVE_PIXMAN
    add("565_to_8888/pixman", s,
        [&b](auto& s, auto& at) { pixman_blit(PIXMAN_OP_SRC, b.rgb565, nullptr, b.screen32, s, at); });
#endif

    add("8888_to_565/lumgui", s, [&b](auto& s, auto& at) { blit(b.xrgb, b.screen16, s, at); });
    add("8888_to_565/memcpy", s, [&b](auto& s, auto& at) { copy_bytes(b.rgb565, b.screen16, s, at, 2); });
#ifdef LUMGUI_HAVE_PIXMAN
    add("8888_to_565/pixman", s,
        [&b](auto& s, auto& at) { pixman_blit(PIXMAN_OP_SRC, b.xrgb, nullptr, b.screen16, s, at); });
#endif

    add("keyed_8888/lumgui", s, [&b](auto& s, auto& at) { blit(b.xrgb_keyed, b.screen32, s, at); });
    add("keyed_8888/memcpy", s, [&b](auto& s, auto& at) { copy_bytes(b.xrgb_keyed, b.screen32, s, at, 4); });

    add("surface_alpha_8888/lumgui", s, [&b](auto& s, auto& at) { blit(b.xrgb_alpha, b.screen32, s, at); });
    add("surface_alpha_8888/memcpy", s, [&b](auto& s, auto& at) { copy_bytes(b.xrgb_alpha, b.screen32, s, at, 4); });
#ifdef LUMGUI_HAVE_PIXMAN
    add("surface_alpha_8888/pixman", s,
        [&b](auto& s, auto& at) { pixman_blit(PIXMAN_OP_OVER, b.xrgb_alpha, b.alpha_mask, b.screen32, s, at); });
#endif

    add("pixel_alpha_8888/lumgui", s, [&b](auto& s, auto& at) { blit(b.argb, b.screen32, s, at); });
    add("pixel_alpha_8888/memcpy", s, [&b](auto& s, auto& at) { copy_bytes(b.argb, b.screen32, s, at, 4); });
#ifdef LUMGUI_HAVE_PIXMAN
    add("pixel_alpha_8888/pixman", s,
        [&b](auto& s, auto& at) { pixman_blit(PIXMAN_OP_OVER, b.argb_premultiplied, nullptr, b.screen32, s, at); });
#endif
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
