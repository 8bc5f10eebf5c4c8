// One-bit glyphs at every pixel size: the set bits in the text colour, the
// cell in the background colour when opaque, every other pixel untouched,
// and all of it cut by a clip region of several rectangles.
#include <algorithm>
#include <string>
#include <vector>

#include "text/text_fixture.h"

namespace {

class GlyphDepthTest : public TextTest, public ::testing::WithParamInterface<int> {
 protected:
  GlyphDepthTest() : TextTest(GetParam()) {}
  ~GlyphDepthTest() override { SelectClipRect(kScreen, nullptr); }
};

// Pixels every depth can hold.
constexpr uint32_t kInkPixel = 0x0E, kPaperPixel = 0x03;

struct GlyphCase {
  const char* name;
  char weight, slant;
  bool opaque;
  bool paper_is_ink;  // background and text colour the same
};

const GlyphCase kGlyphCases[] = {
    {"plain", 'r', 'r', false, false},
    {"bold", 'b', 'r', false, false},
    {"opaque", 'r', 'r', true, false},
    {"italic, opaque", 'r', 'i', true, false},
    {"text in the background colour, transparent", 'r', 'r', false, true},
    {"text in the background colour, opaque", 'b', 'r', true, true},
};

// The frame as drawn glyph after glyph: each cell filled first when opaque,
// then the glyph's bits.
std::vector<uint32_t> ExpectedFrame(const GlyphCase& c, const std::string& text, int x, int y, int advance,
                                    const Rect& hole, int width, int height) {
  const GlyphPlacement placement{c.weight == 'b' ? 1 : 0, c.slant == 'i' ? (kGlyphHeight - 1) / 2 : 0};
  std::vector<uint32_t> frame(size_t(width) * height, 0);
  auto put = [&](int px, int py, uint32_t pixel) {
    if (px >= 0 && py >= 0 && px < width && py < height &&
        !(px >= hole.left && px < hole.right && py >= hole.top && py < hole.bottom))
      frame[size_t(py) * width + px] = pixel;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const int pen = x + int(i) * advance;
    if (c.opaque) {
      const int right = std::max(pen + advance, pen + kGlyphWidth + placement.bold + placement.slant);
      for (int py = y; py < y + kGlyphHeight; ++py)
        for (int px = pen; px < right; ++px) put(px, py, c.paper_is_ink ? kInkPixel : kPaperPixel);
    }
    for (const auto& [px, py] : ExpectedText(text.substr(i, 1), pen, y, advance, placement)) put(px, py, kInkPixel);
  }
  return frame;
}

TEST_P(GlyphDepthTest, GlyphsDrawTheirBitsInsideTheClip) {
  const Rect hole{13, 6, 21, 30};  // through the first two glyphs, so each meets several clip rectangles
  const std::string text = "AgQ";
  for (const GlyphCase& c : kGlyphCases) {
    screen.Fill(kGround);
    Use(Font(c.weight, c.slant));
    SetTextColor(kScreen, kInkPixel);
    SetBkColor(kScreen, c.paper_is_ink ? kInkPixel : kPaperPixel);
    SetBkMode(kScreen, c.opaque ? BM_OPAQUE : BM_TRANSPARENT);
    SelectClipRect(kScreen, nullptr);
    ExcludeClipRect(kScreen, &hole);
    const int x = 5, y = 3;
    const int advance = TextOutLen(kScreen, x, y, text.data(), int(text.size())) / int(text.size());
    const std::vector<uint32_t> expected = ExpectedFrame(c, text, x, y, advance, hole, kWidth, kHeight);
    int wrong = 0;
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px)
        if (screen.Pixel(px, py) != expected[size_t(py) * kWidth + px] && wrong++ < 3)
          ADD_FAILURE() << c.name << ", " << GetParam() << "-bit: pixel " << px << "," << py << " is "
                        << screen.Pixel(px, py) << ", not " << expected[size_t(py) * kWidth + px];
    EXPECT_EQ(wrong, 0) << c.name << ", " << GetParam() << "-bit";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryPixelSize, GlyphDepthTest, ::testing::Values(8, 16, 24, 32));

}  // namespace
