// InitGUI with the real steps, on the off-screen host and the generated
// resource tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/font/font_system.h"
#include "lumgui.h"
#include "support/startup_fakes.h"
#include "support/test_app.h"
#include "window/startup_steps.h"

namespace {

// Every entry of the table is a function pointer: viewed as words, entries
// can be counted without naming each.
constexpr size_t kEntries = sizeof(StartupSteps) / sizeof(void*);
static_assert(sizeof(StartupSteps) % sizeof(void*) == 0);

std::vector<uintptr_t> words(const StartupSteps& steps) {
  std::vector<uintptr_t> w(kEntries);
  std::memcpy(w.data(), &steps, sizeof steps);
  return w;
}

#define STEP(name) \
  { #name, reinterpret_cast < uintptr_t>(steps.name) }

// The steps that are real today. A step that gets unwired fails here; a
// step that becomes real is added here.
TEST(RealStartupTest, TheBuiltStepsAreWired) {
  const StartupSteps steps = real_startup_steps();
  const std::pair<const char*, uintptr_t> built[] = {
      STEP(InitLanguageSupport),
      STEP(ReloadCaptionsWhenPending),
      STEP(LoadLanguageNames),
      STEP(InitFixStrHeap),
      STEP(InitGraphics),
      STEP(LoadSystemEtc),
      STEP(LoadMouseSpeed),
      STEP(InitFontSystem),
      STEP(TerminateFontSystem),
      STEP(BuildCharWidthCache),
      STEP(InitDCSystem),
      STEP(LoadWindowElementColors),
      STEP(LoadExtraColors),
      STEP(LoadImeConfig),
      STEP(LoadLayout),
      STEP(LoadStockBitmaps),
      STEP(InitCursorSystem),
      STEP(StartSystemThreads),
      STEP(InitDesktopManager),
      STEP(UnloadSystemBitmapsAndIcons),
      STEP(SetupRefreshQueue),
      STEP(ShowStartCursor),
      STEP(UnloadSystemEtc),
      STEP(TerminateDCSystem),
      STEP(TerminateCursorSystem),
      STEP(QuitVideoDevice),
      STEP(FreeLayout),
      STEP(TerminateFixStrHeap),
      STEP(InstallDefaultProcs),
      STEP(TerminateDesktopManager),
      STEP(TermControlClasses),
      STEP(InitEventSystem),
      STEP(TerminateInputEngine),
      STEP(InitAcceleratorHeaps),
      STEP(TerminateAcceleratorHeaps),
      STEP(SetDefaultKeyboardLayout),
      STEP(InitMenuHeaps),
      STEP(TermMenuHeaps),
      STEP(RegisterBuiltinControls),
  };
  for (const auto& [name, entry] : built) EXPECT_NE(entry, 0u) << name;
  size_t wired = 0;
  for (uintptr_t w : words(steps)) wired += w != 0;
  EXPECT_EQ(wired, std::size(built)) << "a step became real: list it above";
}

// Every step is built: with an output or without, the layout, the caption
// reload and the language names load and the start succeeds.
TEST(RealStartupTest, StartsWithEveryStepReal) {
  startup_fakes::StartupStateGuard guard;
  test_app::caps().pixel_mode = 3;
  for (int outputs : {1, 0}) {
    test_app::caps().local_outputs = uint8_t(outputs);
    startup_steps = real_startup_steps();
    ASSERT_EQ(InitGUI(), INITGUI_OK) << outputs << " outputs";
    EXPECT_TRUE(startup_locks_created());
    EXPECT_EQ(GetControlLayout("commons", "OK", nullptr), 1) << outputs << " outputs";
    EXPECT_EQ(g_SysLogFont[0] != nullptr, outputs != 0) << outputs << " outputs";
    EXPECT_NE(LanguageNames[0], nullptr) << "the language names load last";
    TerminateGUI(0);
    EXPECT_FALSE(startup_locks_created());
    FreeLayout();
  }
}

// The lines of a generated string file.
std::vector<std::string> string_file_lines(int index) {
  std::ifstream in("../guiRes/tarsaRes/string/gui_value" + std::to_string(index) + ".cfg", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A device set to a language of the string files starts with the layout's
// captions replaced from its file, and the language names read last.
TEST(RealStartupTest, AStringFileLanguageStartsWithItsCaptions) {
  startup_fakes::StartupStateGuard guard;
  const std::vector<std::string> russian = string_file_lines(2);
  auto commons = std::find(russian.begin(), russian.end(), "[commons]");
  ASSERT_TRUE(commons != russian.end() && commons + 1 != russian.end()) << "the generated Russian file";
  const int saved_language = test_app::device_info().language;
  test_app::caps().local_outputs = 0;
  test_app::device_info().language = 20;  // Russian, index 2
  startup_steps = real_startup_steps();
  ASSERT_EQ(InitGUI(), INITGUI_OK);
  EXPECT_EQ(SystemInfo.language, 20);
  ControlLayout* ok = nullptr;
  ASSERT_EQ(GetControlLayout("commons", "OK", &ok), 1);
  ASSERT_NE(ok->caption, nullptr);
  EXPECT_EQ(ok->caption, commons[1]) << "the first control of [commons]";
  ASSERT_NE(LanguageNames[2], nullptr);
  EXPECT_EQ(LanguageNames[2], russian.front());
  TerminateGUI(0);
  test_app::device_info().language = saved_language;
}

// The real steps start the toolkit together:
// graphics, configuration, pointer speed, fonts, device contexts, colours, the page
// layout, cursors and the system threads, and shut it down again.
TEST(RealStartupTest, RealStepsStartTogether) {
  startup_fakes::StartupStateGuard guard;
  test_app::caps().local_outputs = 1;
  test_app::caps().pixel_mode = 3;
  startup_steps = startup_fakes::real_steps_over_fakes();
  ASSERT_EQ(InitGUI(), INITGUI_OK);
  ASSERT_NE(ScreenSurface, nullptr);
  EXPECT_NE(GetSystemCursor(0), nullptr);
  EXPECT_STREQ(GetSysCharset(FALSE), "ISO8859-1");
  EXPECT_EQ(MouseSpeedScale * 100 + MouseSpeedThreshold, 305) << "[mouse] of the generated file";
  EXPECT_EQ(GetControlLayout("commons", "OK", nullptr), 1);
  int color = 0;  // red in the low byte
  ASSERT_EQ(GetIntValueFromEtcFile(ETCFILEPATH, "menuinfo", "win_bkcolor", &color), 0);
  EXPECT_EQ(SystemInfo.background_pixel,
            MapRGBToPixel(ScreenSurface->format, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
  EXPECT_EQ(SystemInfo.menu_x, (ScreenSurface->width - SystemInfo.win_width) / 2);
  TerminateGUI(0);
  EXPECT_EQ(ScreenSurface, nullptr);
  EXPECT_EQ(GetControlLayout("commons", "OK", nullptr), 0) << "shut-down frees the layout";
  EXPECT_EQ(g_SysLogFont[0], nullptr) << "shut-down frees the system fonts";
}

}  // namespace
