#include "support/startup_fakes.h"
#include "support/test_app.h"


namespace startup_fakes {
namespace {

std::string g_failing;

bool record_step(const char* name) {
  calls().push_back(name);
  return g_failing != name;
}

void record_action(const char* name) { calls().push_back(name); }

}  // namespace

std::vector<std::string>& calls() {
  static std::vector<std::string> list;
  return list;
}

#define LUMGUI_FAKE_STEP(entry) \
  if (missing != #entry) s.entry = [] { return record_step(#entry); };
#define LUMGUI_FAKE_ACTION(entry) \
  if (missing != #entry) s.entry = [] { record_action(#entry); };

StartupSteps recording_steps(const std::string& failing, bool keep_threads, const std::string& missing) {
  g_failing = failing;
  calls().clear();
  StartupSteps s{};
  LUMGUI_FAKE_ACTION(InitLanguageSupport)
  LUMGUI_FAKE_STEP(InitFixStrHeap)
  LUMGUI_FAKE_STEP(InitGraphics)
  LUMGUI_FAKE_ACTION(InstallDefaultProcs)
  LUMGUI_FAKE_STEP(LoadSystemEtc)
  LUMGUI_FAKE_ACTION(LoadMouseSpeed)
  LUMGUI_FAKE_STEP(InitFontSystem)
  LUMGUI_FAKE_STEP(InitDCSystem)
  LUMGUI_FAKE_STEP(LoadWindowElementColors)
  LUMGUI_FAKE_STEP(LoadExtraColors)
  LUMGUI_FAKE_STEP(LoadImeConfig)
  LUMGUI_FAKE_STEP(LoadLayout)
  LUMGUI_FAKE_ACTION(LoadStockBitmaps)
  LUMGUI_FAKE_STEP(InitEventSystem)
  LUMGUI_FAKE_ACTION(CreateCursorLock)
  LUMGUI_FAKE_STEP(InitCursorSystem)
  LUMGUI_FAKE_STEP(InitMenuHeaps)
  LUMGUI_FAKE_STEP(RegisterBuiltinControls)
  LUMGUI_FAKE_STEP(InitAcceleratorHeaps)
  LUMGUI_FAKE_STEP(StartSystemThreads)
  LUMGUI_FAKE_STEP(InitDesktopManager)
  LUMGUI_FAKE_ACTION(BuildCharWidthCache)
  LUMGUI_FAKE_STEP(SetupRefreshQueue)
  LUMGUI_FAKE_ACTION(SetDefaultKeyboardLayout)
  LUMGUI_FAKE_ACTION(ShowStartCursor)
  LUMGUI_FAKE_ACTION(UnloadSystemEtc)
  LUMGUI_FAKE_STEP(ReloadCaptionsWhenPending)
  LUMGUI_FAKE_STEP(LoadLanguageNames)
  LUMGUI_FAKE_ACTION(TerminateFontSystem)
  LUMGUI_FAKE_ACTION(TerminateDCSystem)
  LUMGUI_FAKE_ACTION(TerminateCursorSystem)
  LUMGUI_FAKE_ACTION(TerminateInputEngine)
  LUMGUI_FAKE_ACTION(QuitVideoDevice)
  LUMGUI_FAKE_ACTION(FreeLayout)
  LUMGUI_FAKE_ACTION(UnloadSystemBitmapsAndIcons)
  LUMGUI_FAKE_ACTION(TerminateDesktopManager)
  LUMGUI_FAKE_ACTION(TerminateAcceleratorHeaps)
  LUMGUI_FAKE_ACTION(TermControlClasses)
  LUMGUI_FAKE_ACTION(TermMenuHeaps)
  LUMGUI_FAKE_ACTION(TerminateFixStrHeap)
  if (keep_threads) {
    StartupSteps real = real_startup_steps();
    s.StartSystemThreads = real.StartSystemThreads;
    if (real.SetupRefreshQueue) s.SetupRefreshQueue = real.SetupRefreshQueue;
  }
  return s;
}

StartupStateGuard::StartupStateGuard()
    : steps_(startup_steps), caps_(test_app::caps()), outputs_{test_app::main_output(), test_app::aux_output(), test_app::current_output()} {}

StartupStateGuard::~StartupStateGuard() {
  startup_steps = steps_;
  test_app::caps() = caps_;
  test_app::main_output() = outputs_[0];
  test_app::aux_output() = outputs_[1];
  test_app::current_output() = outputs_[2];
}

}  // namespace startup_fakes
