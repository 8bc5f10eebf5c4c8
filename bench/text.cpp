// Glyphs per second of TextOutLen for a 40-character caption, with TrueType
// and raw bitmap fonts, Latin and Chinese, on the screen DC. The fonts are the
// resource tree's (run from the build tree's bin folder, as the program
// does) plus a generated 8 x 16 Latin raw font. The screen is the host's
// off-screen frame buffer when it can be opened, else a memory surface.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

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

void BM_TextOut40(benchmark::State& state) {
  if (!StartFonts()) {
    state.SkipWithError("fonts not loaded");
    return;
  }
  const FontCase& c = kCases[state.range(0)];
  LogFont* font = CreateLogFont(c.type, c.family, c.charset, 'r', 'r', 'n', 'c', 'n', 'n', 16, 0);
  if (!font) {
    state.SkipWithError("font does not bind");
    return;
  }
  LogFont* previous = SelectFont(HDC(0), font);
  const std::string text = Encode(font, c.caption);
  const int glyphs = GetTextMCharInfo(font, text.data(), int(text.size()), nullptr);
  SetTextColor(HDC(0), 0xFFFFFF);
  SetBkMode(HDC(0), BM_TRANSPARENT);
  int row = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(TextOutLen(HDC(0), 8, 8 + (row & 31) * 20, text.data(), int(text.size())));
    ++row;
  }
  state.SetItemsProcessed(state.iterations() * glyphs);
  state.SetLabel(std::string(c.label) + ", " + std::to_string(glyphs) + " glyphs");
  SelectFont(HDC(0), previous);
  DestroyLogFont(font);
}
BENCHMARK(BM_TextOut40)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
