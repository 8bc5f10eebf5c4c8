// InitGUI with the real steps of this build, on the off-screen host and the
// generated resource tree: it runs up to the first step whose unit is not
// built yet and reports that step's code, or starts completely.
#include <gtest/gtest.h>

#include "lumgui.h"
#include "support/startup_fakes.h"
#include "window/startup_steps.h"
#include "support/test_app.h"

namespace {

struct CodedEntry {
  StartupStep StartupSteps::*step;
  int code;
};

// The steps with a failure code, in start-up order.
const CodedEntry kCodedSteps[] = {
    {&StartupSteps::InitFixStrHeap, INITGUI_STRING_HEAP},
    {&StartupSteps::InitGraphics, INITGUI_GRAPHICS},
    {&StartupSteps::LoadSystemEtc, INITGUI_CONFIGURATION},
    {&StartupSteps::InitFontSystem, INITGUI_FONTS},
    {&StartupSteps::InitDCSystem, INITGUI_DEVICE_CONTEXTS},
    {&StartupSteps::LoadWindowElementColors, INITGUI_ELEMENT_COLORS},
    {&StartupSteps::LoadExtraColors, INITGUI_EXTRA_COLORS},
    {&StartupSteps::LoadImeConfig, INITGUI_IME_CONFIG},
    {&StartupSteps::LoadLayout, INITGUI_LAYOUT},
    {&StartupSteps::InitEventSystem, INITGUI_EVENT_SYSTEM},
    {&StartupSteps::InitCursorSystem, INITGUI_CURSOR},
    {&StartupSteps::InitMenuHeaps, INITGUI_MENU_HEAPS},
    {&StartupSteps::RegisterBuiltinControls, INITGUI_CONTROLS},
    {&StartupSteps::InitAcceleratorHeaps, INITGUI_ACCELERATORS},
    {&StartupSteps::InitDesktopManager, INITGUI_SYSTEM_THREADS},
    {&StartupSteps::SetupRefreshQueue, INITGUI_LATE_STEP},
    {&StartupSteps::ReloadCaptionsWhenPending, INITGUI_LATE_STEP},
    {&StartupSteps::LoadLanguageNames, INITGUI_LATE_STEP},
};

int first_missing_code(const StartupSteps& steps) {
  for (const CodedEntry& e : kCodedSteps)
    if (!(steps.*e.step)) return e.code;
  return INITGUI_OK;
}

TEST(RealStartupTest, RunsUpToTheFirstStepNotBuiltYet) {
  startup_fakes::StartupStateGuard guard;
  test_app::caps().local_outputs = 1;
  test_app::caps().pixel_mode = 3;
  startup_steps = real_startup_steps();
  int expected = first_missing_code(startup_steps);
  ASSERT_NE(expected, INITGUI_GRAPHICS) << "the graphics layer is built";
  EXPECT_EQ(InitGUI(), expected);
  if (expected == INITGUI_OK) TerminateGUI(0);
}

}  // namespace
