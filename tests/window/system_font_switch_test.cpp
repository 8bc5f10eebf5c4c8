// A language switch remakes the system fonts while other threads (the soft
// keyboard's, the bubble tip's) draw and measure text with them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gfx/font/system_fonts.h"
#include "support/gui_session.h"

namespace {

constexpr int kSwitches = 200;
constexpr int kEnglish = 1, kRussian = 20;
// Slot 0, and the first extra size, which a switch remakes as well.
constexpr int kSlots[] = {0, 7};

void DrawAndMeasure(const std::atomic<bool>& switching) {
  HDC dc = CreateCompatibleDCEx(0, 320, 40);
  ASSERT_NE(dc, HDC{0});
  const char text[] = "Main Menu \xc3\xe0\xe2\xed\xee\xe5 12:34";
  for (int round = 0; switching; ++round) {
    SelectFont(dc, g_SysLogFont[kSlots[round % 2]]);
    TextOutLen(dc, 2, 2, text, -1);
    Size size{};
    GetTextExtent(dc, text, -1, &size);
    Rect box{0, 0, 120, 40};
    DrawText(dc, text, -1, &box, TEXTFMT_WORDBREAK);
  }
  DeleteMemDC(dc);
}

TEST(SystemFontSwitchRace, SwitchingTheLanguageWhileAnotherThreadDrawsText) {
  GuiSession session;
  ASSERT_TRUE(session.started());
  ASSERT_NE(g_SysLogFont[0], nullptr);
  std::atomic<bool> switching{true};
  std::thread drawer(DrawAndMeasure, std::cref(switching));
  int failed = 0;
  for (int i = 0; i < kSwitches; ++i)
    if (RecreateSystemFonts(i % 2 ? kEnglish : kRussian) != 1) ++failed;
  switching = false;
  drawer.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(RecreateSystemFonts(kEnglish), 1);
}

}  // namespace
