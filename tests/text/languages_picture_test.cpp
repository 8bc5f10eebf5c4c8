// One line in each of the product's script families, drawn with the fonts the
// resource tree ships, against a reference picture.
#include <gtest/gtest.h>

#include <string>

#include "gfx/font/devfont_lists.h"
#include "gfx/font/raw_font.h"
#include "gfx/font/text_internal.h"
#include "gfx/font/truetype_font.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/reference_picture.h"

namespace {

constexpr const char* kScreenConfig = "../guiRes/tarsaRes/conf/1024x768.cfg";
constexpr uint64_t kAllLanguages = 0x3FFFFFFF;
constexpr int kPictureWidth = 200, kLineHeight = 20;

struct Line {
  const char* type;
  const char* family;
  const char* charset;
  const char* utf8;
};

const Line kLines[] = {
    {"ttf", "sans", "ISO8859-1", "Recording schedule"},
    {"ttf", "sans", "ISO8859-5", "Расписание записи"},
    {"*", "hei", "GB2312-0", "录像计划设置"},
    {"*", "hei", "JISX0208-1", "録画スケジュール"},
    {"*", "hei", "EUC-KR", "녹화 일정 설정"},
    {"ttf", "sans", "ISO8859-11", "ตารางการบันทึก"},
    // Hebrew strings are stored in the order they show, left to right.
    {"ttf", "sans", "ISO8859-8", "הטלקה ינמז חול"},
};

// The UTF-8 text in the logical font's own charsets, multi-byte first.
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
      if (!written && dev && dev->charset->FromUcs2) written = dev->charset->FromUcs2(code, bytes);
    out.append(reinterpret_cast<const char*>(bytes), size_t(written > 0 ? written : 0));
    at += n;
    left -= n;
  }
  return out;
}

class LanguagesPicture : public ::testing::Test {
 protected:
  LanguagesPicture() {
    hSysEtc = LoadEtcFile(kScreenConfig);
    EXPECT_NE(hSysEtc, nullptr);
    EXPECT_EQ(LoadRawBitmapFonts(kAllLanguages), 1);
    EXPECT_EQ(LoadTrueTypeFonts(kAllLanguages), 1);
    saved_font_ = GetCurFont(HDC(0));
    // Multi-byte fonts take their single-byte half from system font 0.
    system_font_ = CreateLogFont("ttf", "sans", "ISO8859-1", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0);
    EXPECT_NE(system_font_, nullptr);
    g_SysLogFont[0] = system_font_;
  }
  ~LanguagesPicture() override {
    SelectFont(HDC(0), saved_font_);
    g_SysLogFont[0] = nullptr;
    DestroyLogFont(system_font_);
    FreeRawBitmapFonts();
    UnloadTrueTypeFonts();
    EmptyDevFontLists();
    if (hSysEtc) UnloadEtcFile(hSysEtc);
    hSysEtc = nullptr;
  }

  MemoryScreen screen{32, kPictureWidth, kLineHeight* int(std::size(kLines))};
  LogFont* saved_font_ = nullptr;
  LogFont* system_font_ = nullptr;
};

TEST_F(LanguagesPicture, OneLinePerScript) {
  screen.Fill(0xF4F0E8);
  SetTextColor(HDC(0), 0x202020);
  SetBkMode(HDC(0), BM_TRANSPARENT);
  int y = 2;
  for (const Line& line : kLines) {
    LogFont* font = CreateLogFont(line.type, line.family, line.charset, 'r', 'r', 'n', 'c', 'n', 'n', 16, 0);
    ASSERT_NE(font, nullptr) << line.charset;
    SelectFont(HDC(0), font);
    const std::string text = Encode(font, line.utf8);
    EXPECT_GT(TextOutLen(HDC(0), 4, y, text.c_str(), int(text.size())), 0) << line.charset;
    SelectFont(HDC(0), saved_font_);
    DestroyLogFont(font);
    y += kLineHeight;
  }
  const Surface* s = screen.surface();
  const PixelFormat* f = s->format;
  const host::FrameFormat frame{kPictureWidth, s->height,   f->bits_per_pixel, f->bytes_per_pixel,
                                s->pitch,      f->red_mask, f->green_mask,     f->blue_mask};
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "text_languages", testsupport::frame_picture(frame, static_cast<const uint8_t*>(s->pixels))));
}

// TextOutLen gives the width GetTextExtent measures and remembers its end,
// for every script, bold (a column more per glyph), with a character extra,
// a glyph the font lacks, and with the system font's width cache built
// (which a font of the same size then measures by).
TEST_F(LanguagesPicture, TextOutReturnsTheMeasuredWidth) {
  struct Style {
    const char* name;
    char weight;
    int extra;
    bool width_cache;
  } styles[] = {
      {"regular", 'r', 0, false},
      {"bold", 'b', 0, false},
      {"character extra", 'r', 3, false},
      {"width cache", 'r', 0, true},
  };
  for (const Style& style : styles) {
    if (style.width_cache) BuildCharWidthCache();
    SetDCAttr(HDC(0), DCA_CHAR_EXTRA, style.extra);
    for (const Line& line : kLines) {
      LogFont* font = CreateLogFont(line.type, line.family, line.charset, style.weight, 'r', 'n', 'c', 'n', 'n', 16, 0);
      ASSERT_NE(font, nullptr) << line.charset;
      SelectFont(HDC(0), font);
      for (const std::string& text : {Encode(font, line.utf8), Encode(font, line.utf8) + "\x01\x7F"}) {
        Size measured{};
        GetTextExtent(HDC(0), text.c_str(), int(text.size()), &measured);
        EXPECT_EQ(TextOutLen(HDC(0), 7, 3, text.c_str(), int(text.size())), measured.cx)
            << style.name << ", " << line.charset;
        Point last{};
        GetLastTextOutPos(HDC(0), &last);
        EXPECT_EQ(last.x, 7 + measured.cx) << style.name << ", " << line.charset;
      }
      SelectFont(HDC(0), saved_font_);
      DestroyLogFont(font);
    }
    SetDCAttr(HDC(0), DCA_CHAR_EXTRA, 0);
    if (style.width_cache) ResetCharWidthCache();
  }
}

}  // namespace
