// Glyphs per second of TextOutLen for a 40-character caption, with TrueType
// and raw bitmap fonts, Latin and Chinese, on the screen DC, beside FreeType
// alone on the same font files with the same size and hinting: its own glyph
// cache with a copy of the set bits of the one-bit rows (the two pictures
// are compared first: pixels_differ counts where they disagree), and
// rendering every glyph afresh (against the toolkit drawing with a new font
// instance, whose glyphs are all new). The fonts are the resource tree's
// (run from the build tree's bin folder, as the program does) plus a
// generated 8 x 16 Latin raw font. The screen is the host's off-screen frame
// buffer when it can be opened, else a memory surface.
#include <benchmark/benchmark.h>

#include <ft2build.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_MODULE_H

#include "gfx/font/devfont_lists.h"
#include "gfx/font/raw_font.h"
#include "gfx/font/truetype_font.h"
#include "lumgui.h"
#include "memory_screen.h"

namespace {

constexpr const char* kScreenConfig = "../guiRes/tarsaRes/conf/1024x768.cfg";
constexpr uint64_t kAllLanguages = 0x3FFFFFFF;

RawFontRecord latin_raw{};
DevFont latin_raw_dev{};

void AddGeneratedLatinRawFont() {
  const char* name = "rbf-fixed-rrncnn-8-16-ISO8859-1";
  ParseRawFontName(name, &latin_raw);
  std::vector<uint8_t> bits(RawFontFileSize(latin_raw));
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t(i * 37 + (i >> 4));
  latin_raw.bits = std::move(bits);
  std::snprintf(latin_raw_dev.name, sizeof latin_raw_dev.name, "%s", name);
  latin_raw_dev.operations = &RawFontOps;
  latin_raw_dev.charset = latin_raw.charset;
  latin_raw_dev.data = &latin_raw;
  AddDevFont(&latin_raw_dev);
}

bool StartFonts() {
  static bool started = false, ok = false;
  if (started) return ok;
  started = true;
  StartOffscreenOrMemoryScreen();
  hSysEtc = LoadEtcFile(kScreenConfig);
  ok = hSysEtc && LoadRawBitmapFonts(kAllLanguages) == 1 && LoadTrueTypeFonts(kAllLanguages) == 1;
  if (!ok) {
    std::fprintf(stderr, "cannot load the fonts of %s: run from the build tree's bin folder\n", kScreenConfig);
    return false;
  }
  AddGeneratedLatinRawFont();
  g_SysLogFont[0] = CreateLogFont("ttf", "sans", "ISO8859-1", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0);
  return ok;
}

std::string Encode(const LogFont* font, const std::string& utf8) {
  const Charset* source = FindCharset("UTF-8");
  const auto* at = reinterpret_cast<const uint8_t*>(utf8.data());
  int left = int(utf8.size());
  std::string out;
  while (left > 0) {
    const int n = std::max(source->CharLength(at, left), 1);
    const uint16_t code = source->ToUcs2(at, n);
    uint8_t bytes[4] = {};
    int written = 0;
    for (const DevFont* dev : {font->multi_byte_dev_font, font->single_byte_dev_font})
      if (written <= 0 && dev && dev->charset->FromUcs2) written = dev->charset->FromUcs2(code, bytes);
    out.append(reinterpret_cast<const char*>(bytes), size_t(std::max(written, 0)));
    at += n;
    left -= n;
  }
  return out;
}

const char* const kLatinCaption = "Recording schedule for camera 01 at 2026";  // 40 characters
const char* const kChineseCaption =
    "录像计划设置通道名称日期时间报警输入输出网络设置用户管理系统信息硬盘管理云台控制";  // 40 characters

struct FontCase {
  const char* type;
  const char* family;
  const char* charset;
  const char* caption;
  const char* label;
};

const FontCase kCases[] = {
    {"ttf", "sans", "ISO8859-1", kLatinCaption, "TrueType Latin"},
    {"ttf", "hei", "UTF-8", kChineseCaption, "TrueType Chinese"},
    {"rbf", "fixed", "ISO8859-1", kLatinCaption, "raw Latin"},
    {"*", "hei", "GB2312-0", kChineseCaption, "raw Chinese"},
};

// The font case of the benchmark's first argument; null (the benchmark
// skipped) when the fonts are not there or the frame is not 32-bit where the
// benchmark copies into it itself.
const FontCase* StartCase(benchmark::State& state, bool copies_itself) {
  if (!StartFonts()) {
    state.SkipWithError("fonts not loaded");
    return nullptr;
  }
  if (copies_itself && ScreenSurface->format->bytes_per_pixel != 4) {
    state.SkipWithError("the copy is written for a 32-bit screen");
    return nullptr;
  }
  return &kCases[state.range(0)];
}

LogFont* MakeFont(const FontCase& c) {
  return CreateLogFont(c.type, c.family, c.charset, 'r', 'r', 'n', 'c', 'n', 'n', 16, 0);
}

// Arguments: the font case; 1 to draw with a new instance of the font each
// time, so that every glyph is new.
void BM_TextOut40(benchmark::State& state) {
  const FontCase* c = StartCase(state, false);
  if (!c) return;
  const bool new_font = state.range(1) != 0;
  LogFont* font = MakeFont(*c);
  if (!font) {
    state.SkipWithError("font does not bind");
    return;
  }
  LogFont* previous = SelectFont(HDC(0), font);
  const std::string text = Encode(font, c->caption);
  const int glyphs = GetTextMCharInfo(font, text.data(), int(text.size()), nullptr);
  SetTextColor(HDC(0), 0xFFFFFF);
  SetBkMode(HDC(0), BM_TRANSPARENT);
  int row = 0;
  for (auto _ : state) {
    if (new_font) {
      SelectFont(HDC(0), previous);
      DestroyLogFont(font);
      font = MakeFont(*c);
      SelectFont(HDC(0), font);
    }
    benchmark::DoNotOptimize(TextOutLen(HDC(0), 8, 8 + (row & 31) * 20, text.data(), int(text.size())));
    ++row;
  }
  state.SetItemsProcessed(state.iterations() * glyphs);
  state.SetLabel(std::string(c->label) + ", " + std::to_string(glyphs) + " glyphs" +
                 (new_font ? ", new font instance" : ""));
  SelectFont(HDC(0), previous);
  DestroyLogFont(font);
}
BENCHMARK(BM_TextOut40)->ArgsProduct({{0, 1, 2, 3}, {0}})->Args({0, 1})->Args({1, 1});

// ---- FreeType alone ----------------------------------------------------------------

// The font files of the TrueType cases, from the screen configuration.
std::string TrueTypeFile(int font_case) {
  char path[256] = {};
  GetValueFromEtc(hSysEtc, "truetypefonts", font_case == 0 ? "fontfile0" : "fontfile2", path, sizeof path);
  return path;
}

std::vector<FT_ULong> CodePoints(const char* utf8) {
  const Charset* source = FindCharset("UTF-8");
  const auto* at = reinterpret_cast<const uint8_t*>(utf8);
  int left = int(std::strlen(utf8));
  std::vector<FT_ULong> codes;
  while (left > 0) {
    const int n = std::max(source->CharLength(at, left), 1);
    codes.push_back(source->ToUcs2(at, n));
    at += n;
    left -= n;
  }
  return codes;
}

// One-bit rows onto the 32-bit screen, set bits in the text colour, walking
// only the set bits as the toolkit's own copy does: the copy a program on
// FreeType alone would do.
void CopyMonoRows(const uint8_t* bits, int pitch, int width, int rows, int x, int y) {
  auto* frame = static_cast<uint8_t*>(ScreenSurface->pixels);
  const int row_bytes = (width + 7) / 8;
  for (int r = 0; r < rows; ++r) {
    if (y + r < 0 || y + r >= ScreenSurface->height) continue;
    auto* line = reinterpret_cast<uint32_t*>(frame + size_t(y + r) * ScreenSurface->pitch);
    const uint8_t* row = bits + ptrdiff_t(r) * pitch;
    for (int b = 0; b < row_bytes; ++b)
      for (unsigned byte = row[b]; byte; byte &= byte - 1) {
        const int i = 8 * b + 7 - std::countr_zero(byte);
        if (i < width && x + i >= 0 && x + i < ScreenSurface->width) line[x + i] = 0xFFFFFF;
      }
  }
}

// The toolkit's glyphs: hinted for the normal target, rendered to one bit.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_NO_BITMAP;

FT_Error OpenFace(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face* face) {
  return FT_New_Face(library, static_cast<const char*>(id), 0, face);
}

// The cache manager of this FreeType leaves its weight count unset: on
// reused heap memory it would flush every glyph at once. Its library gets
// zeroed blocks.
void* ZeroedAlloc(FT_Memory, long size) { return std::calloc(1, size_t(size)); }
void ZeroedFree(FT_Memory, void* block) { std::free(block); }
void* ZeroedRealloc(FT_Memory, long, long size, void* block) { return std::realloc(block, size_t(size)); }
FT_MemoryRec_ ZeroedMemory{nullptr, ZeroedAlloc, ZeroedFree, ZeroedRealloc};

struct FreeTypeCache {
  FT_Library library = nullptr;
  FTC_Manager manager = nullptr;
  FTC_SBitCache sbits = nullptr;
  FTC_CMapCache cmaps = nullptr;
  FTC_ImageTypeRec type{};

  bool Start(std::string& file) {
    if (FT_New_Library(&ZeroedMemory, &library)) return false;
    FT_Add_Default_Modules(library);
    type = {static_cast<FTC_FaceID>(file.data()), 16, 16, kLoadFlags};
    return !FTC_Manager_New(library, 0, 0, 0, OpenFace, nullptr, &manager) && !FTC_SBitCache_New(manager, &sbits) &&
           !FTC_CMapCache_New(manager, &cmaps);
  }
  ~FreeTypeCache() {
    if (manager) FTC_Manager_Done(manager);
    if (library) FT_Done_Library(library);
  }

  void Draw(const std::vector<FT_ULong>& codes, int pen, int baseline) {
    for (FT_ULong code : codes) {
      FTC_SBit sbit = nullptr;
      const FT_UInt glyph = FTC_CMapCache_Lookup(cmaps, type.face_id, -1, code);
      if (FTC_SBitCache_Lookup(sbits, &type, glyph, &sbit, nullptr) || !sbit) continue;
      CopyMonoRows(sbit->buffer, sbit->pitch, sbit->width, sbit->height, pen + sbit->left, baseline - sbit->top);
      pen += sbit->xadvance;
    }
  }
};

// The text pixels of the caption's line at the top left of the screen,
// which is cleared first.
std::vector<bool> TextPixels(const std::function<void()>& draw) {
  auto* frame = static_cast<uint8_t*>(ScreenSurface->pixels);
  for (int y = 0; y < 40; ++y) std::memset(frame + size_t(y) * ScreenSurface->pitch, 0, size_t(ScreenSurface->pitch));
  draw();
  std::vector<bool> set;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < ScreenSurface->width; ++x) {
      uint32_t v;
      std::memcpy(&v, frame + size_t(y) * ScreenSurface->pitch + 4 * size_t(x), 4);
      set.push_back((v & 0xFFFFFF) == 0xFFFFFF);
    }
  return set;
}

// Both sides draw the same caption at the same place: counts the text pixels
// and the pixels where they differ (0 when the pictures are the same).
void ComparePictures(benchmark::State& state, const FontCase& c, FreeTypeCache& cache,
                     const std::vector<FT_ULong>& codes) {
  LogFont* font = MakeFont(c);
  if (!font) return;
  FontMetrics metrics{};
  GetFontMetrics(font, &metrics);
  LogFont* previous = SelectFont(HDC(0), font);
  SetTextColor(HDC(0), 0xFFFFFF);
  SetBkMode(HDC(0), BM_TRANSPARENT);
  const std::string text = Encode(font, c.caption);
  const auto ours = TextPixels([&] { TextOutLen(HDC(0), 8, 8, text.data(), int(text.size())); });
  const auto anchor = TextPixels([&] { cache.Draw(codes, 8, 8 + metrics.ascent); });
  SelectFont(HDC(0), previous);
  DestroyLogFont(font);
  int differ = 0, pixels = 0;
  for (size_t i = 0; i < ours.size(); ++i) differ += ours[i] != anchor[i], pixels += anchor[i];
  state.counters["text_pixels"] = pixels;
  state.counters["pixels_differ"] = differ;
}

void BM_FreeTypeCached40(benchmark::State& state) {
  const FontCase* found = StartCase(state, true);
  if (!found) return;
  const FontCase& c = *found;
  std::string file = TrueTypeFile(int(state.range(0)));
  const std::vector<FT_ULong> codes = CodePoints(c.caption);
  FreeTypeCache cache;
  if (!cache.Start(file)) {
    state.SkipWithError("FreeType cache not made");
    return;
  }
  ComparePictures(state, c, cache, codes);
  int row = 0;
  for (auto _ : state) {
    cache.Draw(codes, 8, 8 + (row & 31) * 20 + 13);
    ++row;
  }
  state.SetItemsProcessed(state.iterations() * int64_t(codes.size()));
  state.SetLabel(std::string(c.label) + ", FreeType glyph cache and a set-bit copy");
}
BENCHMARK(BM_FreeTypeCached40)->DenseRange(0, 1);

void BM_FreeTypeDirect40(benchmark::State& state) {
  const FontCase* found = StartCase(state, true);
  if (!found) return;
  const FontCase& c = *found;
  const std::vector<FT_ULong> codes = CodePoints(c.caption);
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, TrueTypeFile(int(state.range(0))).c_str(), 0, &face) ||
      FT_Set_Pixel_Sizes(face, 16, 16)) {
    state.SkipWithError("FreeType face not opened");
    return;
  }
  int row = 0;
  for (auto _ : state) {
    int pen = 8;
    const int baseline = 8 + (row & 31) * 20 + 13;
    for (FT_ULong code : codes) {
      if (FT_Load_Char(face, code, kLoadFlags)) continue;
      const FT_GlyphSlot slot = face->glyph;
      CopyMonoRows(slot->bitmap.buffer, slot->bitmap.pitch, int(slot->bitmap.width), int(slot->bitmap.rows),
                   pen + slot->bitmap_left, baseline - slot->bitmap_top);
      pen += int(slot->advance.x >> 6);
    }
    ++row;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  state.SetItemsProcessed(state.iterations() * int64_t(codes.size()));
  state.SetLabel(std::string(c.label) + ", FreeType rendering every glyph and a set-bit copy");
}
BENCHMARK(BM_FreeTypeDirect40)->DenseRange(0, 1);

}  // namespace

BENCHMARK_MAIN();
