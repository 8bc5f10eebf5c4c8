// Text measured on some threads while others draw it with the same fonts:
// measuring walks the same per-font glyph state that drawing does.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "support/gui_session.h"

namespace {

struct LogFontDeleter {
  void operator()(LogFont* font) const { DestroyLogFont(font); }
};
using LogFontPtr = std::unique_ptr<LogFont, LogFontDeleter>;

constexpr int kRounds = 300;
const char* const kTexts[] = {"Recording schedule", "Motion detection 12:34", "AaBbCcDdEeFfGgHh", "Wi-Fi & PPPoE"};

// Uses a memory DC of its own, so the font is the only thing it shares with the other threads. A
// failed ASSERT here leaves this function, not the test.
void Draw(LogFont* font) {
  HDC dc = CreateCompatibleDCEx(0, 320, 40);
  ASSERT_NE(dc, HDC{0});
  SelectFont(dc, font);
  for (int i = 0; i < kRounds; ++i) TextOutLen(dc, 2, 2, kTexts[i % 4], -1);
  DeleteMemDC(dc);
}

// Takes the width of kTexts[0] as a reference, then measures it again at the end of each round,
// after two measurements of other rounds' texts. At i = 1 these are kTexts[1] and, limited to 100,
// kTexts[2]. The reference may itself be taken while others draw, so this checks that widths stay
// the same, not that they are correct.
void Measure(LogFont* font, std::atomic<int>& mismatches) {
  HDC dc = CreateCompatibleDCEx(0, 8, 8);
  ASSERT_NE(dc, HDC{0});
  SelectFont(dc, font);
  Size first{};
  GetTextExtent(dc, kTexts[0], -1, &first);
  for (int i = 0; i < kRounds; ++i) {
    Size size{};
    GetTextExtent(dc, kTexts[i % 4], -1, &size);
    int fit = 0;
    GetTextExtentPoint(dc, kTexts[(i + 1) % 4], -1, 100, &fit, nullptr, nullptr, &size);
    Size again{};
    GetTextExtent(dc, kTexts[0], -1, &again);
    if (again.cx != first.cx) ++mismatches;
  }
  DeleteMemDC(dc);
}

TEST(TextStress, MeasuringWhileOthersDrawWithTheSameFontKeepsEveryWidth) {
  GuiSession session;
  ASSERT_TRUE(session.started());
  LogFontPtr font(CreateLogFont("ttf", "dejavu", "ISO8859-1", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0));
  ASSERT_TRUE(font);
  std::atomic<int> mismatches{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    // The threads borrow the raw pointer; they are joined before the owning pointer leaves scope
    // and destroys the font.
    threads.emplace_back(Draw, font.get());
    threads.emplace_back(Measure, font.get(), std::ref(mismatches));
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
