// The real start-up and shut-down steps.
#include "window/startup_steps.h"

#include <cstdint>

#include "base/app_services.h"
#include "config/caption_reload.h"
#include "gfx/font/font_system.h"
#include "gfx/font/text_internal.h"
#include "lumgui/controls.h"
#include "lumgui/cursor.h"
#include "lumgui/etc.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/keyboard.h"
#include "lumgui/language.h"
#include "lumgui/layout.h"
#include "lumgui/menu.h"
#include "lumgui/metrics.h"
#include "lumgui/startup.h"
#include "lumgui/sysres.h"
#include "window/control_classes.h"
#include "window/default_procs.h"
#include "window/desktop.h"
#include "window/input_engine.h"
#include "window/language_switch_ops.h"
#include "window/layout_graphics_ops.h"
#include "window/system_threads.h"
#include "window/window_dc_ops.h"

namespace {

// The returned bitmaps are dropped; the calls are made only so that each name is loaded for the
// output that is current at that moment.
void LoadStockTable() {
  for (const char* name : StockBitmapNames) GetStockBitmap(name, -1, -1);
}

// Both outputs' tables, the auxiliary one with its output current for the
// while; a picture that fails here is tried again when it is next asked for.
void LoadStockBitmaps() {
  LoadStockTable();
  // A reference, so the assignments below switch the application's own current output, not a local
  // copy.
  int32_t& current = *App().current_output;
  // Past this check the current output is the main one, so setting MainOutput() at the end
  // restores exactly what was there before.
  if (DeviceCapabilities().local_outputs < 2 || current != MainOutput()) return;
  current = AuxOutput();
  LoadStockTable();
  current = MainOutput();
}

}  // namespace

// Runs while the global startup_steps is being initialised, so it only fills the table and calls
// none of the steps. Members not set here stay empty: an empty StartupStep counts as a failure, an
// empty StartupAction is skipped.
StartupSteps real_startup_steps() {
  StartupSteps s{};
  s.InitLanguageSupport = [] {
    InstallLanguageSwitchOps();
    InitLanguageSupport();
  };
  s.InitFixStrHeap = [] { return InitFixStrHeap() != 0; };
  // InitGraphics reports success with 0, the reverse of the other wrapped calls here.
  s.InitGraphics = [] { return InitGraphics() == 0; };
  // LanguageMask is read when the step runs, after InitLanguageSupport, not when the table is
  // built.
  s.InitFontSystem = [] { return InitFontSystem(LanguageMask) != 0; };
  s.BuildCharWidthCache = BuildCharWidthCache;
  s.InitDCSystem = [] {
    InstallWindowDCOps();
    return InitDCSystem() != 0;
  };
  s.LoadSystemEtc = [] { return LoadSystemEtc() != 0; };
  s.LoadMouseSpeed = [] { LoadMouseSpeed(); };
  s.LoadWindowElementColors = [] { return LoadWindowElementColors() != 0; };
  s.LoadExtraColors = [] { return LoadExtraColors() != 0; };
  s.LoadImeConfig = [] { return LoadImeConfig() != 0; };
  // Both start-up branches run this step, so the graphics operations are installed even when the
  // device has no local output.
  s.LoadLayout = [] {
    InstallLayoutGraphicsOps();
    return LoadLayout() != 0;
  };
  s.LoadStockBitmaps = LoadStockBitmaps;
  s.InitEventSystem = [] { return InitEventSystem() != 0; };
  s.TerminateInputEngine = TerminateInputEngine;
  s.InitCursorSystem = [] { return InitCursorSystem() != 0; };
  s.InstallDefaultProcs = InstallDefaultProcs;
  s.InitDesktopManager = [] { return InitDesktopManager() != 0; };
  s.TerminateDesktopManager = TerminateDesktopManager;
  s.TermControlClasses = TermControlClasses;
  s.InitMenuHeaps = [] { return InitMenuHeaps() != 0; };
  s.TermMenuHeaps = TermMenuHeaps;
  s.StartSystemThreads = [] { return StartSystemThreads() != 0; };
  s.RegisterBuiltinControls = [] { return RegisterBuiltinControls() != 0; };
  s.InitAcceleratorHeaps = [] { return InitAcceleratorHeaps() != 0; };
  s.TerminateAcceleratorHeaps = TerminateAcceleratorHeaps;
  s.SetDefaultKeyboardLayout = [] { SetKeyboardLayout("default"); };
  s.SetupRefreshQueue = SetupRefreshQueue;
  // Centres the pointer by integer division: a 1280 by 720 surface gives (640, 360). Without a
  // surface the cursor is set but not moved.
  s.ShowStartCursor = [] {
    SetCursorEx(GetSystemCursor(0), 0);
    if (ScreenSurface) SetCursorPos(ScreenSurface->width / 2, ScreenSurface->height / 2);
  };
  // Runs at the end of start-up and again in TerminateGUI.
  s.UnloadSystemEtc = UnloadSystemEtc;
  s.TerminateFontSystem = TerminateFontSystem;
  // A zero result from this or the next step makes InitGUI fail.
  s.ReloadCaptionsWhenPending = [] { return ReloadPendingCaptions() != 0; };
  s.LoadLanguageNames = [] { return LoadLanguageNames() != 0; };
  s.TerminateDCSystem = TerminateDCSystem;
  s.TerminateCursorSystem = TerminateCursorSystem;
  // Also runs when start-up without a screen fails at the layout, where InitGraphics was never
  // called.
  s.QuitVideoDevice = QuitVideoDevice;
  s.FreeLayout = FreeLayout;
  s.UnloadSystemBitmapsAndIcons = UnloadSystemBitmapsAndIcons;
  s.TerminateFixStrHeap = TerminateFixStrHeap;
  return s;
}
