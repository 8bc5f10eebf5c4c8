// The generated system cursors, loaded by the toolkit's own start-up step from
// the generated configuration and drawn on a screen in memory: each shows
// exactly the picture of its source grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gfx/gdi/cursor_pointer.h"
#include "lumgui.h"
#include "support/dc_screen.h"

namespace {

// A grid is 32 by 32 and the pointer sits at (40, 33), so for a hot spot from 0 to 31 the cursor's
// left edge lies between 9 and 40 and its right edge ends by 72, short of 96. Vertically it starts
// between 2 and 33 and ends by 65, short of 80. No cursor is therefore clipped, and there is
// ground around it to check.
constexpr int kWidth = 96, kHeight = 80;
constexpr int kPointerX = 40, kPointerY = 33;

struct Rgb {
  uint8_t r, g, b;
};

// Looked up with the exact spelling: a colour name that is not here, or is written in capitals,
// makes ReadSource fail.
const std::map<std::string, Rgb> kStandardColours = {
    {"black", {0, 0, 0}},      {"maroon", {128, 0, 0}},    {"green", {0, 128, 0}},  {"olive", {128, 128, 0}},
    {"navy", {0, 0, 128}},     {"purple", {128, 0, 128}},  {"teal", {0, 128, 128}}, {"silver", {192, 192, 192}},
    {"grey", {128, 128, 128}}, {"red", {255, 0, 0}},       {"lime", {0, 255, 0}},   {"yellow", {255, 255, 0}},
    {"blue", {0, 0, 255}},     {"fuchsia", {255, 0, 255}}, {"aqua", {0, 255, 255}}, {"white", {255, 255, 255}},
};

// A cursor source of guiRes/cursors: its hot spot, colour keys and grid.
struct CursorSource {
  int hot_x = -1, hot_y = -1;
  // 'X' and 'o' work without a key line. A key line for the same letter replaces the default, and
  // '.' has no entry because it stands for the untouched screen.
  std::map<char, Rgb> colours{{'X', {0, 0, 0}}, {'o', {255, 255, 255}}};
  std::vector<std::string> rows;
};

// Returns an empty string for blank input, so the caller can test empty() before it looks at the
// first character.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The repository holds the test data folder as tests/data, beside guiRes/.
bool ReadSource(const std::string& cursor_file, CursorSource* out) {
  const char* data = std::getenv("LUMGUI_TEST_DATA");
  if (!data) return false;
  // Two steps up from <top>/tests/data give <top>. A trailing slash in the variable would use up
  // one of the steps and end in tests/ instead.
  const std::filesystem::path top = std::filesystem::path(data).parent_path().parent_path();
  const std::string stem = std::filesystem::path(cursor_file).stem().string();
  // A file that cannot be opened is not reported here: the loop reads nothing, and the row count
  // below turns that into false.
  std::ifstream in(top / "guiRes" / "cursors" / (stem + ".cursor"));
  for (std::string line; std::getline(in, line);) {
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#' || text[0] == ';') continue;
    const auto eq = text.find('=');
    // A line without '=' is a grid row, so '=' cannot serve as a grid letter.
    if (eq == std::string::npos) {
      out->rows.push_back(text);
      continue;
    }
    const std::string key = Trim(text.substr(0, eq)), value = Trim(text.substr(eq + 1));
    if (key == "hotspot") {
      // The blanks in the format match any amount of white space, none included, so "3,4" and "3 ,
      // 4" both read as two numbers.
      if (std::sscanf(value.c_str(), "%d , %d", &out->hot_x, &out->hot_y) != 2) return false;
    } else if (key.rfind("colour", 0) == 0) {
      auto colour = kStandardColours.find(value);
      if (colour == kStandardColours.end()) return false;
      // What follows "colour" in the key, once trimmed, starts with the grid letter: "colour r =
      // red" gives 'r'.
      out->colours[Trim(key.substr(6))[0]] = colour->second;
    }
  }
  const bool rows_whole =
      std::all_of(out->rows.begin(), out->rows.end(), [](const std::string& r) { return r.size() == 32; });
  // The initial hot spot of -1, -1 makes a source without a hotspot line fail here. The full 32 by
  // 32 check is what lets the drawing test index the rows without a bounds check.
  return out->rows.size() == 32 && rows_whole && out->hot_x >= 0 && out->hot_y >= 0;
}

struct FixedPointer {
  static void Get(int* x, int* y) { *x = kPointerX, *y = kPointerY; }
  static int Buttons() { return 0; }
};
// Needs static lifetime, since its address stays installed from SetUp to TearDown. The pointer
// never moves and no button is down, so the drawn position depends on the hot spot alone.
const CursorPointerSource kFixedPointer{FixedPointer::Get, nullptr, FixedPointer::Buttons, nullptr, nullptr};

// A failed load in SetUp skips the test body, yet TearDown still runs. InitCursorSystem is left to
// the tests, while its counterpart is called here.
class GeneratedCursors : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadSystemEtc(), 1) << "the generated configuration (working directory must be build/bin)";
    SetCursorPointerSource(&kFixedPointer);
  }
  void TearDown() override {
    TerminateCursorSystem();
    SetCursorPointerSource(nullptr);
    UnloadSystemEtc();
    ETCFILEPATH[0] = '\0';
  }
  // Colours are compared as pixel values of the screen's own format, so the expectation goes
  // through the same conversion for ground and grid alike.
  uint32_t Map(Rgb c) const { return MapRGBToPixel(screen_.surface()->format, c.r, c.g, c.b); }

  MemoryScreen screen_{32, kWidth, kHeight};
};

TEST_F(GeneratedCursors, StartUpLoadsAll21SystemCursors) {
  int number = 0;
  ASSERT_EQ(GetIntValueFromSysConfig("cursorinfo", "cursornumber", &number), 0);
  EXPECT_EQ(number, MAX_SYSTEM_CURSORS);
  ASSERT_EQ(InitCursorSystem(), 1);
  for (int i = 0; i < MAX_SYSTEM_CURSORS; ++i) EXPECT_NE(GetSystemCursor(i), nullptr) << "system cursor " << i;
}

// Over a dark and a light screen every cursor shows its grid with its hot
// spot on the pointer: black and white (and the colour keys) as drawn, the
// screen itself where the grid has '.', and nothing changed outside.
TEST_F(GeneratedCursors, EachCursorDrawsExactlyItsSourceGrid) {
  ASSERT_EQ(InitCursorSystem(), 1);
  SetCursorPos(kPointerX, kPointerY);
  const std::array<Rgb, 2> grounds{{{0x1E, 0x22, 0x28}, {0xE6, 0xE9, 0xEE}}};
  for (int index = 0; index < MAX_SYSTEM_CURSORS; ++index) {
    char file[256] = {};
    ASSERT_EQ(GetValueFromSysConfig("cursorinfo", ("cursor" + std::to_string(index)).c_str(), file, sizeof file), 0);
    CursorSource source;
    ASSERT_TRUE(ReadSource(file, &source)) << "the source of " << file;
    Cursor* cursor = GetSystemCursor(index);
    ASSERT_NE(cursor, nullptr) << file;
    EXPECT_EQ(cursor->hot_x, source.hot_x) << file;
    EXPECT_EQ(cursor->hot_y, source.hot_y) << file;
    const int left = kPointerX - source.hot_x, top = kPointerY - source.hot_y;
    for (const Rgb& ground : grounds) {
      // The cursor is taken off before the fill and set again after it, so that it is drawn over
      // the new ground and not over the previous one.
      SetCursor(nullptr);
      screen_.Fill(Map(ground));
      SetCursor(cursor);
      int wrong = 0;
      // Both loops stop at five wrong pixels, which keeps a misplaced cursor from printing up to
      // 7680 failures for each ground.
      for (int y = 0; y < kHeight && wrong < 5; ++y) {
        for (int x = 0; x < kWidth && wrong < 5; ++x) {
          const bool inside = x >= left && x < left + 32 && y >= top && y < top + 32;
          const char c = inside ? source.rows[size_t(y - top)][size_t(x - left)] : '.';
          // The '.' is settled first because it has no colour; at() throws for a letter that the
          // source never declared, which fails the test.
          const uint32_t expected = c == '.' ? Map(ground) : Map(source.colours.at(c));
          if (screen_.Pixel(x, y) != expected) {
            ++wrong;
            ADD_FAILURE() << file << " over ground " << int(ground.r) << ": pixel (" << x << ", " << y << ") is 0x"
                          << std::hex << screen_.Pixel(x, y) << ", its grid says '" << c << "' (0x" << expected << ")";
          }
        }
      }
    }
  }
}

}  // namespace
