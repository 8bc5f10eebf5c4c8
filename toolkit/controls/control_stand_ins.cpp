// The control classes whose own procedures come later: each registers under
// its real name, cursor and background, with the pictures it needs fetched
// first, and leaves every message to the default control procedure, so that
// pages can already create them.
#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "lumgui/bitmap.h"
#include "lumgui/metrics.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"

namespace {

constexpr int kArrowCursor = 0;

LRESULT StandInProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  return DefaultControlProc(control, message, wParam, lParam);
}

DWORD element(int index) { return WinElementColors[index]; }
DWORD extra(int index) { return szExtraColors[index]; }

int register_stand_in(const char* name, int cursor, DWORD background) {
  return RegisterControlClass(name, cursor, background, StandInProc);
}

// Null for a missing picture and for one configured as none.
Bitmap* fetch(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  return picture && picture->width && picture->height ? const_cast<Bitmap*>(picture) : nullptr;
}

}  // namespace

int RegisterListboxClass() {
  if (!fetch("checkmark")) return 0;
  return register_stand_in("listbox", kArrowCursor, extra(EC_listbox_bkgnd_fill));
}

int RegisterNewtoolbarClass() { return register_stand_in("newtoolbar", kArrowCursor, element(WE_bkc_control_normal)); }

int RegisterComboboxClass() { return register_stand_in("combobox", kArrowCursor, element(WE_bkc_control_normal)); }

int RegisterCombineClass() { return register_stand_in("combine", kArrowCursor, element(WE_bkc_control_disabled)); }

int RegisterScrollviewClass() { return register_stand_in("scrollview", kArrowCursor, element(WE_bkc_control_normal)); }

int RegisterContainerClasses() {
  const DWORD background = element(WE_bkc_defcontrol_normal);
  return register_stand_in("container", kArrowCursor, background) &&
         register_stand_in("scrollwnd", kArrowCursor, background);
}

int RegisterSpintimeClass() { return register_stand_in("spintime", kArrowCursor, extra(EC_listbox_bkgnd_fill)); }

int RegisterMonthcalendarClass() {
  return register_stand_in("monthcalendar", kArrowCursor, element(WE_bkc_control_normal));
}

// The fold pictures are fetched for the row layout; without them it still
// registers.
int RegisterListViewClass() {
  fetch("lvfold");
  fetch("lvunfold");
  return register_stand_in("ListView", kArrowCursor, extra(EC_bkc_control_normal_lv));
}
