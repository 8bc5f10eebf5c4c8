// TrueType files of any content, loaded as the configured font: the engine
// refuses the file, or every printable Latin-1 character gets a box within
// the glyph reach of an instance at a small upright and a large turned size,
// and renders inside that box.
#include "gfx/font/truetype_font.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_scratch.h"
#include "gfx/font/devfont_lists.h"
#include "lumgui/etc.h"

namespace {

constexpr const char* kName = "ttf-fuzz-rrncnn-0-0-ISO8859-1,UTF-8";
// A small upright instance, whose glyphs are cached, and a large turned one.
constexpr struct { int size, rotation; } kInstances[] = {{12, 0}, {40, 900}};

volatile unsigned g_sink;

struct Config {
  fuzz_scratch::Directory dir{"truetype"};
  std::string font = dir.file("fuzz.ttf");
  Config() {
    const std::string path = dir.file("system.cfg");
    fuzz_scratch::WriteFile(
        path, std::string("[truetypefonts]\nfont_number=1\nname0=") + kName + "\nfontfile0=" + font + "\n");
    hSysEtc = LoadEtcFile(path.c_str());
    if (!hSysEtc) std::abort();
  }
};

struct InstanceDeleter {
  void operator()(DevFont* dev) const { dev->operations->DeleteInstance(dev); }
};

// Reads the last byte of each rendering at once: a rendering stays valid only
// until the next one.
void CheckRendered(DevFont* dev, LogFont* font, int width, int height) {
  uint16_t scale = 0;
  int pitch = 0;
  unsigned sum = 0;
  const uint8_t* mono = dev->operations->CharBitmap(font, dev, nullptr, 0, &scale);
  if (mono && width && height) sum += mono[size_t((width + 7) / 8) * size_t(height) - 1];
  const uint8_t* grey = dev->operations->CharPixmap(font, dev, nullptr, 0, &pitch, &scale);
  if (grey && width && height) {
    if (pitch < width) std::abort();
    sum += grey[size_t(pitch) * size_t(height - 1) + size_t(width - 1)];
  }
  g_sink = g_sink + sum;
}

// Every character of the single-byte charset, one after another as text is drawn.
void CheckCharacters(DevFont* dev, LogFont* font) {
  const int widest = 2 * TRUETYPE_MAX_GLYPH_REACH_EMS * std::max(font->size, 1);
  dev->operations->BeginOutput(font, dev);
  for (int code = 0x20; code <= 0xFF; ++code) {
    const uint8_t character = uint8_t(code);
    int x = 0, y = 0, width = 0, height = 0;
    dev->operations->CharBox(font, dev, &character, 1, &x, &y, &width, &height);
    if (width < 0 || height < 0 || width > widest || height > widest) std::abort();
    CheckRendered(dev, font, width, height);
    dev->operations->CharAdvance(font, dev, &x, &y);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Config config;
  fuzz_scratch::WriteFile(config.font, std::string_view(reinterpret_cast<const char*>(data), size));
  if (LoadTrueTypeFonts(0) == 1 && SingleByteDevFonts.head) {
    DevFont* dev = SingleByteDevFonts.head;
    for (const auto& kind : kInstances) {
      LogFont font{};
      font.size = kind.size;
      font.rotation = kind.rotation;
      font.style = FONTSTYLE_OTHER_KERNING;
      font.single_byte_scale = font.multi_byte_scale = 1;
      std::unique_ptr<DevFont, InstanceDeleter> instance(dev->operations->NewInstance(&font, dev, 1));
      if (instance) CheckCharacters(instance.get(), &font);
    }
  }
  UnloadTrueTypeFonts();
  EmptyDevFontLists();
  return 0;
}
