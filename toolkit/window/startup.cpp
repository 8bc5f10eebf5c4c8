// Toolkit start-up and shut-down: every step in its fixed order, with the
// failure code and the clean-up of each.
#include "lumgui/startup.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "base/app_services.h"
#include "lumgui/etc.h"
#include "lumgui/gal.h"
#include "window/startup_steps.h"
#include "window/system_threads.h"
#include "window/window_access.h"

pthread_mutex_t OutputSwitchLock;
pthread_mutex_t SwitchRequestLock;
pthread_mutex_t GlyphLoadLock;

StartupSteps startup_steps = real_startup_steps();

namespace {

pthread_mutex_t* const kStartupLocks[] = {&OutputSwitchLock, &SwitchRequestLock, &GlyphLoadLock};
bool g_locks_created = false;

void create_locks() {
  if (g_locks_created) return;
  for (pthread_mutex_t* lock : kStartupLocks) pthread_mutex_init(lock, nullptr);
  g_locks_created = true;
}

void destroy_locks() {
  if (!g_locks_created) return;
  for (pthread_mutex_t* lock : kStartupLocks) pthread_mutex_destroy(lock);
  g_locks_created = false;
}

// A missing step cannot succeed.
bool run(StartupStep step) { return step && step(); }

void run(StartupAction action) {
  if (action) action();
}

// After the graphics are up: the video device stops and the locks go.
int fail_after_graphics(int code) {
  run(startup_steps.QuitVideoDevice);
  destroy_locks();
  return code;
}

// After the input engine is up: it stops first, then the video device and
// the locks.
int fail_after_input(int code) {
  run(startup_steps.TerminateInputEngine);
  return fail_after_graphics(code);
}

// What both branches do once the layout is loaded: the configuration object
// is released, captions are reloaded when they come from the string files,
// and the language names are read.
bool finish_configuration() {
  run(startup_steps.UnloadSystemEtc);
  return run(startup_steps.ReloadCaptionsWhenPending) && run(startup_steps.LoadLanguageNames);
}

// The device shows no screen: only what the application's start-up reads.
int init_without_output() {
  if (!run(startup_steps.InitFixStrHeap)) return INITGUI_STRING_HEAP;
  if (!run(startup_steps.LoadSystemEtc)) return INITGUI_GRAPHICS;
  if (!run(startup_steps.LoadLayout)) return fail_after_graphics(INITGUI_HEADLESS_LAYOUT);
  if (!finish_configuration()) return fail_after_graphics(INITGUI_HEADLESS_LAYOUT);
  return INITGUI_OK;
}

struct CodedStep {
  StartupStep StartupSteps::*step;
  int code;
};

// A failure here stops the video device and takes the locks down.
constexpr CodedStep kLoadSteps[] = {
    {&StartupSteps::InitFontSystem, INITGUI_FONTS},
    {&StartupSteps::InitDCSystem, INITGUI_DEVICE_CONTEXTS},
    {&StartupSteps::LoadWindowElementColors, INITGUI_ELEMENT_COLORS},
    {&StartupSteps::LoadExtraColors, INITGUI_EXTRA_COLORS},
    {&StartupSteps::LoadImeConfig, INITGUI_IME_CONFIG},
    {&StartupSteps::LoadLayout, INITGUI_LAYOUT},
};

// A failure here also stops the input engine first.
constexpr CodedStep kInputSteps[] = {
    {&StartupSteps::InitCursorSystem, INITGUI_CURSOR},
    {&StartupSteps::InitMenuHeaps, INITGUI_MENU_HEAPS},
    {&StartupSteps::RegisterBuiltinControls, INITGUI_CONTROLS},
    {&StartupSteps::InitAcceleratorHeaps, INITGUI_ACCELERATORS},
    {&StartupSteps::StartSystemThreads, INITGUI_SYSTEM_THREADS},
};

int init_with_output() {
  App().get_output_session(CurrentOutput());
  App().get_device_info(App().device_info);
  if (!run(startup_steps.InitFixStrHeap)) return INITGUI_STRING_HEAP;
  if (!run(startup_steps.InitGraphics)) return INITGUI_GRAPHICS;
  std::setlocale(LC_ALL, "C");
  run(startup_steps.InstallDefaultProcs);
  if (!run(startup_steps.LoadSystemEtc)) return INITGUI_CONFIGURATION;
  run(startup_steps.LoadMouseSpeed);
  for (const CodedStep& s : kLoadSteps)
    if (!run(startup_steps.*s.step)) return fail_after_graphics(s.code);
  run(startup_steps.LoadStockBitmaps);
  if (!run(startup_steps.InitEventSystem)) return fail_after_graphics(INITGUI_EVENT_SYSTEM);
  run(startup_steps.CreateCursorLock);
  for (const CodedStep& s : kInputSteps)
    if (!run(startup_steps.*s.step)) return fail_after_input(s.code);
  run(startup_steps.BuildCharWidthCache);
  if (!run(startup_steps.SetupRefreshQueue)) return fail_after_input(INITGUI_LATE_STEP);
  run(startup_steps.SetDefaultKeyboardLayout);
  run(startup_steps.ShowStartCursor);
  if (!finish_configuration()) return fail_after_input(INITGUI_LATE_STEP);
  return INITGUI_OK;
}

}  // namespace

bool startup_locks_created() { return g_locks_created; }

int InitGUI() {
  create_locks();
  run(startup_steps.InitLanguageSupport);
  if (DeviceCapabilities().local_outputs == 0) return init_without_output();
  return init_with_output();
}

void TerminateGUI(int code) {
  stop_producer_threads();
  end_desktop_thread(code >= 0);
  run(startup_steps.TerminateFontSystem);
  run(startup_steps.TerminateDCSystem);
  run(startup_steps.TerminateCursorSystem);
  run(startup_steps.TerminateInputEngine);
  run(startup_steps.QuitVideoDevice);
  run(startup_steps.FreeLayout);
  release_message_tables();
  run(startup_steps.UnloadSystemBitmapsAndIcons);
  run(startup_steps.TerminateDesktopManager);
  run(startup_steps.TerminateAcceleratorHeaps);
  run(startup_steps.TermControlClasses);
  run(startup_steps.TermMenuHeaps);
  run(startup_steps.UnloadSystemEtc);
  run(startup_steps.TerminateFixStrHeap);
  // Last: the font and device-context shut-downs above still take them.
  destroy_locks();
}

void ExitGUISafely(int code) {
  int status = code < 0 ? -code : code;
  stop_producer_threads();
  end_desktop_thread(code == 0);
  std::fflush(nullptr);
  _exit(status & 0xFF);
}

int ReinitDesktopEx(int reset_texts) {
  return SendMessage(desktop_window(), MSG_DESK_RESTART_SESSION, static_cast<WPARAM>(reset_texts), 0) == 0 ? 1 : 0;
}

int GetMouseState() { return 1; }

int EventHintShown[4] = {};

void GetEventHintRect(int output, Rect* rect) {
  if (!rect) return;
  *rect = Rect{0, 0, 0, 0};
  if (output < 0 || output > 3 || !EventHintShown[output]) return;
  int height = ScreenSurface ? ScreenSurface->height : 0;
  *rect = Rect{84, height - 84, 148, height - 20};
}

int GetLayoutIntValue(const char* section, const char* key, int* out) {
  return GetIntValueFromSysConfig(section, key, out);
}
