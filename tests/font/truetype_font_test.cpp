// TrueType fonts: loading faces per charset of their names, instances and
// their metrics, glyph boxes, one-bit and grey rendering, rotation and
// kerning, measured against FreeType's own rendering of the same glyphs.
#include "gfx/font/truetype_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "font/font_fixture.h"
#include "font/tiny_truetype.h"
#include "gfx/font/devfont_lists.h"
#include "gfx/font/font_name.h"
#include "lumgui/charset.h"
#include "lumgui/etc.h"

#include FT_OUTLINE_H

namespace {

constexpr const char* kLatinName = "ttf-dejavu-rrncnn-0-0-ISO8859-1";

// The count is written apart from the entries, so a test can state a number of fonts and supply
// the matching name and fontfile lines itself, numbered from 0.
std::string tt_config(int count, const std::string& entries) {
  return "[truetypefonts]\nfont_number=" + std::to_string(count) + "\n" + entries;
}

std::string tt_entry(int i, const std::string& name, const std::string& path) {
  return "name" + std::to_string(i) + "=" + name + "\nfontfile" + std::to_string(i) + "=" + path + "\n";
}

// A copy of the font whose character maps all claim the Macintosh platform.
std::string without_unicode_map(std::string font) {
  // The bytes go through uint8_t first, since a plain char of 0x80 or more may be negative and
  // would spoil the upper bits of the sum.
  auto u16 = [&](size_t at) { return unsigned(uint8_t(font[at])) << 8 | uint8_t(font[at + 1]); };
  auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  for (unsigned t = 0, tables = u16(4); t < tables; ++t) {
    // Table records follow a 12-byte header and take 16 bytes each; the tag comes first and the
    // table's offset stands 8 bytes in.
    const size_t record = 12 + 16 * t;
    if (font.compare(record, 4, "cmap") != 0) continue;
    const size_t cmap = u32(record + 8);
    for (unsigned m = 0, maps = u16(cmap + 2); m < maps; ++m) {
      // The map's own header is 4 bytes and each entry 8, beginning with platform and encoding.
      // Only those two fields change, so the character data behind them stays as it was.
      const size_t entry = cmap + 4 + 8 * m;
      font[entry] = 0, font[entry + 1] = 1;      // platform 1
      font[entry + 2] = 0, font[entry + 3] = 0;  // encoding 0
    }
  }
  return font;
}

// Hands an instance back through its own operations table, so a test that leaves early on a failed
// assertion still releases it. An instance has to go before its face is unloaded.
struct InstanceDeleter {
  void operator()(DevFont* dev) const {
    if (dev) dev->operations->DeleteInstance(dev);
  }
};
using Instance = std::unique_ptr<DevFont, InstanceDeleter>;

// FreeType at the instance's size, for the expected glyphs.
class Reference {
 public:
  // Opens a library and a face of its own, so setting a size here cannot change the size of the
  // face under test.
  explicit Reference(int pixels) {
    EXPECT_EQ(FT_Init_FreeType(&library_), 0);
    EXPECT_EQ(FT_New_Face(library_, kDejaVuSans, 0, &face_), 0);
    EXPECT_EQ(FT_Set_Pixel_Sizes(face_, pixels, pixels), 0);
  }
  ~Reference() {
    // The face goes first, because closing the library would take its faces with it and leave this
    // handle dangling.
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  FT_Face face() const { return face_; }
  // Pixel (x, y up) -> value of FreeType's rendering of the glyph.
  std::map<std::pair<int, int>, int> Render(unsigned code, FT_Render_Mode mode) {
    EXPECT_EQ(FT_Load_Glyph(face_, FT_Get_Char_Index(face_, code), FT_LOAD_NO_BITMAP), 0);
    EXPECT_EQ(FT_Render_Glyph(face_->glyph, mode), 0);
    const FT_Bitmap& b = face_->glyph->bitmap;
    std::map<std::pair<int, int>, int> pixels;
    for (unsigned row = 0; row < b.rows; ++row)
      for (unsigned col = 0; col < b.width; ++col) {
        const uint8_t* line = b.buffer + row * b.pitch;
        // One-bit rows hold eight pixels to a byte with the leftmost in the top bit: column 10 is
        // bit 5 of byte 1. Grey rows hold one byte a pixel.
        const int v = mode == FT_RENDER_MODE_MONO ? line[col / 8] >> (7 - col % 8) & 1 : line[col];
        // Zero pixels are left out, so two renderings compare equal whatever empty margin their
        // bitmaps carry. The top row of a glyph with bitmap_top 13 gets y = 12.
        if (v) pixels[{face_->glyph->bitmap_left + int(col), face_->glyph->bitmap_top - 1 - int(row)}] = v;
      }
    return pixels;
  }
  // Takes a glyph index, not a character code. The width comes from the same TrueTypeGlyphWidth
  // the tested header offers, so a comparison checks which glyph was measured and at what size,
  // not the measuring rule itself.
  int GlyphWidth(unsigned glyph) {
    EXPECT_EQ(FT_Load_Glyph(face_, glyph, FT_LOAD_NO_BITMAP), 0);
    return TrueTypeGlyphWidth(face_->glyph->outline,
                              std::max(face_->size->metrics.x_ppem, face_->size->metrics.y_ppem));
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// The five grey levels FreeType's 256 levels of coverage come down to.
int five_levels(int coverage) {
  static const int kLevels[] = {0, 32, 64, 128, 255};
  // Rounds to the nearest quarter of full coverage: 31 gives 251 / 255 = 0 and level 0, 32 gives
  // 255 / 255 = 1 and level 32, and 255 gives 1147 / 255 = 4 and level 255.
  return kLevels[(coverage * 4 + 127) / 255];
}

class TrueTypeTest : public FontTest {
 protected:
  // Loads DejaVu Sans with the charsets of the name and answers its first device font.
  DevFont* LoadDejaVu(const std::string& name = kLatinName) {
    UseConfig(tt_config(1, tt_entry(0, name, kDejaVuSans)));
    EXPECT_EQ(LoadTrueTypeFonts(0), 1);
    return SingleByteDevFonts.head ? SingleByteDevFonts.head : MultiByteDevFonts.head;
  }
  // Overwrites the shared font_, so after two calls it describes the later instance, while the
  // earlier one must go on working at the size it was made with.
  Instance MakeInstance(DevFont* dev, int size, int rotation = 0, uint32_t style = 0) {
    font_.size = size;
    font_.rotation = rotation;
    font_.style = style;
    font_.single_byte_scale = font_.multi_byte_scale = 1;
    return Instance(dev->operations->NewInstance(&font_, dev, 1));
  }
  // Box of the character drawn at pen (x, 0).
  struct Box {
    int x, y, width, height;
  };
  Box CharBox(DevFont* dev, const char* character, int x = 0) {
    // The pen goes in through x and y and comes back as the box's top left corner, with y growing
    // downwards. The -1 sizes tell a box that was never filled from the 0 by 0 box of an empty
    // glyph.
    Box box{x, 0, -1, -1};
    dev->operations->CharBox(&font_, dev, reinterpret_cast<const uint8_t*>(character), int(strlen(character)), &box.x,
                             &box.y, &box.width, &box.height);
    return box;
  }
  // The rendered glyph of the last CharBox, keyed as Reference::Render keys it.
  std::map<std::pair<int, int>, int> Rendered(DevFont* dev, const Box& box, bool grey) {
    // No character is passed: the operations render the glyph the preceding CharBox loaded, so box
    // must be that call's result for the same device font.
    uint16_t scale = 0;
    // CharBitmap reports no pitch, so the one-bit case relies on this value; CharPixmap replaces
    // it with its own.
    int pitch = (box.width + 7) / 8;
    const uint8_t* bits = grey ? dev->operations->CharPixmap(&font_, dev, nullptr, 0, &pitch, &scale)
                               : dev->operations->CharBitmap(&font_, dev, nullptr, 0, &scale);
    EXPECT_NE(bits, nullptr);
    EXPECT_EQ(scale, 1);
    // Grey rows are padded to four bytes and one-bit rows to whole bytes: a box 13 wide has a
    // pitch of 16 or 2.
    EXPECT_EQ(pitch, grey ? (box.width + 3) / 4 * 4 : (box.width + 7) / 8);
    std::map<std::pair<int, int>, int> pixels;
    for (int row = 0; bits && row < box.height; ++row)
      for (int col = 0; col < box.width; ++col) {
        const uint8_t* line = bits + row * pitch;
        const int v = grey ? line[col] : line[col / 8] >> (7 - col % 8) & 1;
        // Turns the downward screen row into FreeType's upward y: with box.y = -13, row 0 becomes
        // y = 12, the key Render gives it. The x values match only when the box was taken with the
        // pen at 0.
        if (v) pixels[{box.x + col, -box.y - 1 - row}] = v;
      }
    return pixels;
  }
  // Draws two characters as one string and answers where the second one's box begins. BeginOutput
  // comes first so that nothing drawn earlier counts as the glyph before; the style stays set in
  // font_ afterwards.
  int PenAfter(DevFont* dev, uint32_t style, const char* first, const char* second) {
    font_.style = style;
    dev->operations->BeginOutput(&font_, dev);
    CharBox(dev, first);
    int x = 0, y = 0;
    dev->operations->CharAdvance(&font_, dev, &x, &y);
    return CharBox(dev, second, x).x;
  }

  // The logical font handed to the operations. MakeInstance sets its size, rotation, style and
  // scales; PenAfter sets its style again.
  LogFont font_{};
};

// One face serves every charset of its name that a charset knows.
TEST_F(TrueTypeTest, ANameListingTwoCharsetsAndABogusOneMakesTwoDeviceFonts) {
  const std::string name = "ttf-dejavu-rrncnn-0-0-ISO8859-1,NO-SUCH-CHARSET,ISO8859-5";
  LoadDejaVu(name);
  EXPECT_EQ(SingleByteNames(), (std::vector<std::string>{name + "@ISO8859-1", name + "@ISO8859-5"}));
  EXPECT_EQ(MultiByteDevFonts.count, 0);
  LoadDejaVu("ttf-dejavu-rrncnn-0-0-ISO8859-7,UTF-8");
  // Nothing was unloaded in between, so the second face adds to the lists: two single-byte fonts
  // from the first name and one from the second.
  EXPECT_EQ(SingleByteDevFonts.count, 3);
  EXPECT_EQ(MultiByteNames(), std::vector<std::string>{"ttf-dejavu-rrncnn-0-0-ISO8859-7,UTF-8@UTF-8"});
}

// Loading is all or nothing, and only entries of available languages count.
TEST_F(TrueTypeTest, AFaceWithoutUnicodeMapFailsEveryTrueTypeFont) {
  auto dejavu = testsupport::read_file(kDejaVuSans);
  ASSERT_TRUE(dejavu);
  const std::string no_unicode = WriteFile("nounicode.ttf", without_unicode_map(*dejavu));
  const std::string broken = WriteFile("broken.ttf", "not a font");
  const std::string entries = tt_entry(0, kLatinName, kDejaVuSans) + tt_entry(1, kLatinName, no_unicode) +
                              tt_entry(2, kLatinName, broken) + tt_entry(3, kLatinName, broken);
  // The mask decides which entries are tried. Entry 0 is good and always among them, yet one bad
  // entry beside it brings the count down to 0, not 1.
  const struct {
    uint64_t languages;
    int result, fonts;
  } cases[] = {
      {0, 1, 1},           // entry 0 only
      {1ull << 24, 0, 0},  // Thai: entry 1, no Unicode map
      {1ull << 26, 0, 0},  // entry 2, not a font
      {kAllLanguages, 0, 0},
  };
  for (const auto& c : cases) {
    UseConfig(tt_config(4, entries));
    EXPECT_EQ(LoadTrueTypeFonts(c.languages), c.result) << c.languages;
    EXPECT_EQ(SingleByteDevFonts.count, c.fonts) << c.languages;
    // Each case needs empty lists, since fonts left from the one before would add to its count.
    UnloadTrueTypeFonts();
    EmptyDevFontLists();
  }
  UseConfig(tt_config(1, tt_entry(0, kLatinName, no_unicode)));
  EXPECT_EQ(LoadTrueTypeFonts(0), 0);
  // An unknown charset beside a known one is passed over, but a name with no known charset at all
  // is a failure.
  UseConfig(tt_config(1, tt_entry(0, "ttf-dejavu-rrncnn-0-0-NOTHING", kDejaVuSans)));
  EXPECT_EQ(LoadTrueTypeFonts(0), 0);
  UseConfig(tt_config(0, ""));
  EXPECT_EQ(LoadTrueTypeFonts(0), 1);
  EXPECT_EQ(TrueTypeLibrary(), nullptr) << "no engine without entries";
}

TEST_F(TrueTypeTest, InstanceMetricsAndWidths) {
  DevFont* dev = LoadDejaVu();
  ASSERT_NE(dev, nullptr);
  // An outline face scales freely, so it answers the size it was asked for; the instance made at
  // 32 does the same for 17 below.
  EXPECT_EQ(dev->operations->FitSize(&font_, dev, 23), 23);
  Instance instance = MakeInstance(dev, 32);
  ASSERT_TRUE(instance);
  DevFont* i = instance.get();
  const DevFontOps& ops = *i->operations;
  EXPECT_NE(i, dev);
  EXPECT_EQ(i->charset, dev->charset);
  EXPECT_GT(ops.Ascent(&font_, i), 0);
  EXPECT_GT(ops.Descent(&font_, i), 0);
  // Descent is a positive distance below the baseline, so the two are added to give the height.
  EXPECT_EQ(ops.FontHeight(&font_, i), ops.Ascent(&font_, i) + ops.Descent(&font_, i));
  EXPECT_EQ(ops.FitSize(&font_, i, 17), 17);

  // The face has more than 256 glyphs: the average is the width of glyph
  // 256, measured as the table's widths are.
  Reference reference(32);
  ASSERT_GT(reference.face()->num_glyphs, 256);
  EXPECT_EQ(ops.AverageWidth(&font_, i), reference.GlyphWidth(256));
  EXPECT_GT(ops.MaxWidth(&font_, i), ops.AverageWidth(&font_, i));
  const struct {
    const char* character;
    unsigned code;
  } cases[] = {{"W", 'W'}, {"i", 'i'}, {"\xe9", 0xE9}, {" ", ' '}};
  for (const auto& c : cases) {
    const unsigned glyph = FT_Get_Char_Index(reference.face(), c.code);
    // Widths are kept for glyphs 0 to 255; one beyond them would answer the average and this
    // comparison would mean nothing.
    ASSERT_LT(glyph, 256u) << c.character;
    EXPECT_EQ(ops.CharWidth(&font_, i, reinterpret_cast<const uint8_t*>(c.character), 1), reference.GlyphWidth(glyph))
        << c.character;
  }
}

// Widths are measured when first asked for: two instances of one face made
// before either measures, asked in turn, each answer at its own size.
TEST_F(TrueTypeTest, WidthsAskedLaterAreMeasuredAtTheirInstancesSize) {
  DevFont* dev = LoadDejaVu();
  ASSERT_NE(dev, nullptr);
  // Both instances share one face, and font_ is left at size 12, so the large one has to find 32
  // in its own data.
  Instance large = MakeInstance(dev, 32), small = MakeInstance(dev, 12);
  ASSERT_TRUE(large);
  ASSERT_TRUE(small);
  Reference large_reference(32), small_reference(12);
  // W comes round twice, the second time after both instances have measured other letters, so a
  // width already asked for must not have changed.
  for (const char* character : {"W", "i", "m", "W"}) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(character);
    const unsigned glyph = FT_Get_Char_Index(large_reference.face(), uint8_t(*character));
    EXPECT_EQ(large->operations->CharWidth(&font_, large.get(), bytes, 1), large_reference.GlyphWidth(glyph))
        << character;
    EXPECT_EQ(small->operations->CharWidth(&font_, small.get(), bytes, 1), small_reference.GlyphWidth(glyph))
        << character;
  }
}

// The tree's Thai face at the system height: every glyph of its charset,
// marks above and below included, stands inside the line the font gives
// rows and captions, and the line is no taller than the glyphs need.
TEST_F(TrueTypeTest, TheTreesThaiFaceTakesTheLineItsGlyphsNeed) {
  constexpr char kTreeConfig[] = "../guiRes/tarsaRes/conf/1024x768.cfg";  // as the program finds it
  char name[128] = {}, file[256] = {};
  ASSERT_EQ(GetValueFromEtcFile(kTreeConfig, "truetypefonts", "name1", name, sizeof name), 0);
  ASSERT_EQ(GetValueFromEtcFile(kTreeConfig, "truetypefonts", "fontfile1", file, sizeof file), 0);
  // Makes sure entry 1 of the tree's configuration is still the Thai one; the loop below depends
  // on that charset.
  ASSERT_TRUE(std::string(name).ends_with("ISO8859-11")) << name;
  // The entry is written again as number 0, so it loads without the Thai language in the mask.
  UseConfig(tt_config(1, tt_entry(0, name, file)));
  ASSERT_EQ(LoadTrueTypeFonts(0), 1);
  DevFont* dev = SingleByteDevFonts.head;
  ASSERT_NE(dev, nullptr);
  Instance instance = MakeInstance(dev, fontGetHeightFromName(name));
  ASSERT_TRUE(instance);
  DevFont* i = instance.get();
  const int ascent = i->operations->Ascent(&font_, i), descent = i->operations->Descent(&font_, i);
  int top = 0, bottom = 0;
  for (int byte = 0x21; byte <= 0xFB; ++byte) {
    // Leaves out delete, the control range and the no-break space, which have nothing to draw.
    if (byte >= 0x7F && byte <= 0xA0) continue;
    const char character[] = {static_cast<char>(byte), '\0'};
    const Box box = CharBox(i, character);
    if (box.width <= 0 || box.height <= 0) continue;
    // Box coordinates grow downwards from the baseline, so the line runs from -ascent to descent.
    EXPECT_GE(box.y, -ascent) << "byte " << byte << " reaches above the line";
    EXPECT_LE(box.y + box.height, descent) << "byte " << byte << " reaches below the line";
    top = std::min(top, box.y), bottom = std::max(bottom, box.y + box.height);
  }
  // Two pixels of slack at most: a line of 15 + 5 passes for glyphs from -14 to 4, since 20 - 18 =
  // 2. Had no glyph been drawn, the span would be 0 and the check would fail instead of passing
  // unnoticed.
  EXPECT_LE(ascent + descent - (bottom - top), 2)
      << "a line of " << ascent << " + " << descent << " for glyphs from " << top << " to " << bottom;
}

TEST_F(TrueTypeTest, GlyphsBeyondTheWidthTableMeasureAsTheAverage) {
  LoadDejaVu("ttf-dejavu-rrncnn-0-0-ISO8859-5");
  Instance instance = MakeInstance(SingleByteDevFonts.head, 20);
  ASSERT_TRUE(instance);
  Reference reference(20);
  // ISO8859-5 lays its Cyrillic letters out in Unicode order, with 0x416 at 0xA0 + 0x16 = 0xB6.
  // The assertion makes sure that glyph really lies outside the 256 kept widths.
  ASSERT_GE(FT_Get_Char_Index(reference.face(), 0x416), 256u);  // Cyrillic Zhe, byte 0xB6
  const uint8_t zhe = 0xB6;
  EXPECT_EQ(instance->operations->CharWidth(&font_, instance.get(), &zhe, 1),
            instance->operations->AverageWidth(&font_, instance.get()));
}

TEST_F(TrueTypeTest, OneBitAndGreyRenderingsCoverTheGlyph) {
  DevFont* latin = LoadDejaVu("ttf-dejavu-rrncnn-0-0-ISO8859-1,UTF-8");
  DevFont* utf8 = MultiByteDevFonts.head;
  ASSERT_NE(utf8, nullptr);
  Reference reference(24);
  const struct {
    DevFont* dev;
    const char* character;
    unsigned code;
  } cases[] = {{latin, "o", 'o'}, {latin, "l", 'l'}, {latin, "&", '&'}, {utf8, "\xe2\x96\x88", 0x2588}};
  for (const auto& c : cases) {
    Instance instance = MakeInstance(c.dev, 24);
    ASSERT_TRUE(instance);
    const Box box = CharBox(instance.get(), c.character);
    ASSERT_GT(box.width, 0) << c.character;
    SCOPED_TRACE(c.character);
    EXPECT_EQ(Rendered(instance.get(), box, false), reference.Render(c.code, FT_RENDER_MODE_MONO));
    auto grey = reference.Render(c.code, FT_RENDER_MODE_NORMAL);
    for (auto it = grey.begin(); it != grey.end();) {
      // Brings the reference down to the five levels the instance renders. Pixels that fall to 0
      // are erased, because Rendered leaves zeros out and the maps would otherwise differ.
      it->second = five_levels(it->second);
      it = it->second ? std::next(it) : grey.erase(it);
    }
    EXPECT_EQ(Rendered(instance.get(), box, true), grey);
  }

  // The full block covers its box: the inner pixels whole, the edges at
  // least in part (a corner may come out below the first grey level).
  Instance block = MakeInstance(utf8, 24);
  const Box box = CharBox(block.get(), "\xe2\x96\x88");
  ASSERT_GT(box.width, 2);
  ASSERT_GT(box.height, 2);
  const auto pixels = Rendered(block.get(), box, true);
  for (int row = 0; row < box.height; ++row)
    for (int col = 0; col < box.width; ++col) {
      const bool edge_col = col == 0 || col + 1 == box.width, edge_row = row == 0 || row + 1 == box.height;
      if (edge_col && edge_row) continue;
      auto at = pixels.find({box.x + col, -box.y - 1 - row});
      const int value = at == pixels.end() ? 0 : at->second;
      if (edge_col || edge_row)
        EXPECT_GT(value, 0) << col << "," << row;
      else
        EXPECT_EQ(value, 255) << col << "," << row;
    }
}

TEST_F(TrueTypeTest, AGlyphThatIsNotLoadedRendersNothing) {
  Instance instance = MakeInstance(LoadDejaVu(), 16);
  uint16_t scale;
  // No CharBox has been called on this new instance, so there is no glyph to render and the answer
  // is null, unlike the loaded but empty space below.
  EXPECT_EQ(instance->operations->CharBitmap(&font_, instance.get(), nullptr, 0, &scale), nullptr);
  const Box space = CharBox(instance.get(), " ");
  EXPECT_EQ(space.width, 0);
  EXPECT_EQ(space.height, 0);
  EXPECT_NE(instance->operations->CharBitmap(&font_, instance.get(), nullptr, 0, &scale), nullptr)
      << "an empty glyph is a glyph";
}

// A glyph whose outline spans a thousand ems gets a box reaching a few ems
// from the pen, is rendered whole inside it, and is not kept in the cache;
// a glyph of ordinary size is kept.
TEST_F(TrueTypeTest, GlyphBoxesReachAFewEmsAndOnlyOrdinaryGlyphsAreCached) {
  const struct {
    const char* name;
    tinyfont::Points contour;
    int width;
    bool cached;
  } cases[] = {
      {"ordinary", {{0, 0}, {64, 0}, {64, 64}, {0, 64}}, 16, true},
      {"a thousand ems",
       {{-16000, -16000}, {16000, -16000}, {16000, 16000}, {-16000, 16000}},
       2 * TRUETYPE_MAX_GLYPH_REACH_EMS * 16,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFile("tiny.ttf", tinyfont::TrueTypeFile(c.contour, 64));
    UseConfig(tt_config(1, tt_entry(0, kLatinName, path)));
    ASSERT_EQ(LoadTrueTypeFonts(0), 1);
    Instance instance = MakeInstance(SingleByteDevFonts.head, 16);
    ASSERT_TRUE(instance);
    const Box box = CharBox(instance.get(), "A");
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.width);
    for (bool grey : {false, true}) {
      const auto pixels = Rendered(instance.get(), box, grey);
      EXPECT_EQ(pixels.size(), size_t(box.width) * size_t(box.height)) << "the square covers its box";
    }
    // Looks straight into the instance's cache after one box and two renderings: the ordinary
    // glyph is there once, the large one not at all.
    EXPECT_EQ(static_cast<TrueTypeInstance*>(instance->data)->glyph_cache.size(), c.cached ? 1u : 0u);
    // The instance is released before its face is unloaded; the lists are then emptied so that
    // head is the new font in the next case.
    instance.reset();
    UnloadTrueTypeFonts();
    EmptyDevFontLists();
  }
}

TEST_F(TrueTypeTest, RotationTurnsTheBoxAndThePenAdvance) {
  DevFont* dev = LoadDejaVu();
  Instance upright = MakeInstance(dev, 30);
  const Box l = CharBox(upright.get(), "l");
  int ux = 0, uy = 0;
  upright->operations->CharAdvance(&font_, upright.get(), &ux, &uy);
  // Rotation is in tenths of a degree, so 900 is a quarter turn. The upright glyph is measured
  // before this call, while font_ still has rotation 0.
  Instance turned = MakeInstance(dev, 30, 900);
  ASSERT_TRUE(turned);
  const Box t = CharBox(turned.get(), "l");
  EXPECT_EQ(t.width, l.height);
  EXPECT_EQ(t.height, l.width);
  int tx = 0, ty = 0;
  turned->operations->CharAdvance(&font_, turned.get(), &tx, &ty);
  EXPECT_GT(ux, 0);
  EXPECT_EQ(uy, 0);
  EXPECT_EQ(tx, 0);
  EXPECT_EQ(ty, -ux) << "the pen goes up the screen";
}

TEST_F(TrueTypeTest, KerningPairsMoveTheSecondGlyph) {
  DevFont* dev = LoadDejaVu();
  Reference reference(48);
  auto kern_pixels = [&](char a, char b) {
    FT_Vector v;
    EXPECT_EQ(FT_Get_Kerning(reference.face(), FT_Get_Char_Index(reference.face(), a),
                             FT_Get_Char_Index(reference.face(), b), FT_KERNING_UNFITTED, &v),
              0);
    // Rounds 26.6 fixed point to the nearest pixel. The mask rounds down for negative values too:
    // -150 + 32 = -118 becomes -128 and then -2, where a plain division would give -1.
    return int(((v.x + 32) & ~63) / 64);
  };
  // Confirms that the face has a pair that moves and one that does not, so the loop below covers
  // both.
  ASSERT_LT(kern_pixels('A', 'V'), 0);
  ASSERT_EQ(kern_pixels('l', 'l'), 0);
  Instance instance = MakeInstance(dev, 48);
  const struct { const char *first, *second; } pairs[] = {{"A", "V"}, {"T", "o"}, {"l", "l"}};
  for (const auto& p : pairs) {
    // The same pair without the style is the base line, so the difference is the kerning alone,
    // free of advance and side bearing.
    const int plain = PenAfter(instance.get(), 0, p.first, p.second);
    EXPECT_EQ(PenAfter(instance.get(), FONTSTYLE_OTHER_KERNING, p.first, p.second) - plain,
              kern_pixels(p.first[0], p.second[0]))
        << p.first << p.second;
  }
  // A new string forgets the glyph before it.
  const int alone = CharBox(instance.get(), "V").x;
  CharBox(instance.get(), "A");
  instance->operations->CharAdvance(&font_, instance.get(), nullptr, nullptr);
  // font_ still has the kerning style from the last PenAfter, so without this call V would be
  // drawn against the A before it.
  instance->operations->BeginOutput(&font_, instance.get());
  EXPECT_EQ(CharBox(instance.get(), "V").x, alone);

  // A glyph asked for on its own is never kerned against earlier output.
  LogFontPtr kerned(CreateLogFont("ttf", "dejavu", "ISO8859-1", 'r', 'r', 'n', 'K', 'n', 'n', 48, 0));
  ASSERT_TRUE(kerned);
  GlyphBitmap v{};
  GetGlyphBitmap(kerned.get(), "V", 1, &v);
  DevFont* dev48 = kerned->single_byte_dev_font;
  // Drawing A straight through the operations leaves it as the glyph before in the very instance
  // kerned uses; asking for V again must give the same box and advance as the first time.
  dev48->operations->CharBox(kerned.get(), dev48, reinterpret_cast<const uint8_t*>("A"), 1, nullptr, nullptr, nullptr,
                             nullptr);
  int x = 0, y = 0;
  dev48->operations->CharAdvance(kerned.get(), dev48, &x, &y);
  GlyphBitmap after_a{};
  GetGlyphBitmap(kerned.get(), "V", 1, &after_a);
  EXPECT_EQ(after_a.box_x, v.box_x);
  EXPECT_EQ(after_a.advance_x, v.advance_x);
}

// A logical font that falls back on a TrueType system font 0 makes its own
// instance of that face.
TEST_F(TrueTypeTest, FallbackOnATrueTypeSystemFontMakesItsOwnInstance) {
  LoadDejaVu();
  LogFontPtr system(CreateLogFont("ttf", "dejavu", "ISO8859-1", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0));
  ASSERT_TRUE(system);
  EXPECT_EQ(system->single_byte_dev_font->operations, &TrueTypeInstanceOps);
  // The global slot only borrows the record that system owns, so it is cleared at the end of the
  // test before that record is destroyed.
  g_SysLogFont[0] = system.get();
  // Asks for 20 while the system font is at 16, so sharing its instance would give glyphs of the
  // wrong size.
  LogFontPtr fallback(CreateLogFont("*", "dejavu", "latin1", 'r', 'r', 'n', 'c', 'n', 'n', 20, 0));
  ASSERT_TRUE(fallback);
  EXPECT_NE(fallback->single_byte_dev_font, system->single_byte_dev_font);
  EXPECT_EQ(fallback->single_byte_dev_font->data != nullptr, true);
  GlyphBitmap glyph{};
  GetGlyphBitmap(fallback.get(), "H", 1, &glyph);
  EXPECT_GT(glyph.box_width, 0);
  EXPECT_GT(glyph.advance_x, glyph.box_width);
  EXPECT_NE(glyph.bits, nullptr);
  g_SysLogFont[0] = nullptr;
}

}  // namespace
