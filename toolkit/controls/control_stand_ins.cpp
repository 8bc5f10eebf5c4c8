// The control class whose own procedure comes later: it registers under its
// real name, cursor and background and leaves every message to the default
// control procedure, so that pages can already create it.
#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "lumgui/metrics.h"

namespace {

constexpr int kArrowCursor = 0;

LRESULT StandInProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  return DefaultControlProc(control, message, wParam, lParam);
}

DWORD element(int index) { return WinElementColors[index]; }

int register_stand_in(const char* name, int cursor, DWORD background) {
  return RegisterControlClass(name, cursor, background, StandInProc);
}

}  // namespace

int RegisterNewtoolbarClass() { return register_stand_in("newtoolbar", kArrowCursor, element(WE_bkc_control_normal)); }
