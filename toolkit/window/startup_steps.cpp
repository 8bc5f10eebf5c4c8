// The real start-up and shut-down steps. A unit plugs its step in here when
// it exists; until then its entry stays null (see startup_steps.h).
#include "window/startup_steps.h"

#include "lumgui/cursor.h"
#include "lumgui/etc.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/layout.h"
#include "lumgui/metrics.h"
#include "lumgui/startup.h"
#include "window/layout_graphics_ops.h"
#include "window/system_threads.h"
#include "window/window_dc_ops.h"

StartupSteps real_startup_steps() {
  StartupSteps s{};
  s.InitFixStrHeap = [] { return InitFixStrHeap() != 0; };
  s.InitGraphics = [] { return InitGraphics() == 0; };
  s.InitDCSystem = [] {
    InstallWindowDCOps();
    return InitDCSystem() != 0;
  };
  s.LoadSystemEtc = [] { return LoadSystemEtc() != 0; };
  s.LoadMouseSpeed = [] { LoadMouseSpeed(); };
  s.LoadWindowElementColors = [] { return LoadWindowElementColors() != 0; };
  s.LoadExtraColors = [] { return LoadExtraColors() != 0; };
  s.LoadImeConfig = [] { return LoadImeConfig() != 0; };
  s.LoadLayout = [] {
    InstallLayoutGraphicsOps();
    return LoadLayout() != 0;
  };
  s.InitCursorSystem = [] { return InitCursorSystem() != 0; };
  s.StartSystemThreads = [] { return StartSystemThreads() != 0; };
  s.SetupRefreshQueue = SetupRefreshQueue;
  s.ShowStartCursor = [] {
    SetCursorEx(GetSystemCursor(0), 0);
    if (ScreenSurface) SetCursorPos(ScreenSurface->width / 2, ScreenSurface->height / 2);
  };
  s.UnloadSystemEtc = UnloadSystemEtc;
  s.TerminateDCSystem = TerminateDCSystem;
  s.TerminateCursorSystem = TerminateCursorSystem;
  s.QuitVideoDevice = QuitVideoDevice;
  s.FreeLayout = FreeLayout;
  s.TerminateFixStrHeap = TerminateFixStrHeap;
  return s;
}
