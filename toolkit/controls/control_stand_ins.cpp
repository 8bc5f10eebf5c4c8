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

constexpr int kArrowCursor = 0, kTextCursor = 1;

LRESULT StandInProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  return DefaultControlProc(control, message, wParam, lParam);
}

DWORD element(int index) { return WinElementColors[index]; }

int register_stand_in(const char* name, int cursor, DWORD background) {
  return RegisterControlClass(name, cursor, background, StandInProc);
}

// Null for a missing picture and for one configured as none.
Bitmap* fetch(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  return picture && picture->width && picture->height ? const_cast<Bitmap*>(picture) : nullptr;
}

// The edit skin the background painters read; what is missing stays null.
void load_edit_skin() {
  skin_pictures.edit_corner = fetch("editcorner");
  skin_pictures.edit_corner_disabled = fetch("editcorner_dis");
  skin_pictures.edit_background = fetch("edit_bk");
  skin_pictures.edit_background_disabled = fetch("edit_bk_dis");
}

}  // namespace

int RegisterEditClass() { return register_stand_in("edit", kTextCursor, element(WE_bkc_control_normal)); }

int RegisterSleditClass() {
  load_edit_skin();
  return register_stand_in("sledit", kTextCursor, element(WE_bkc_control_normal));
}

int RegisterToolbarClass() { return register_stand_in("toolbar", kArrowCursor, element(WE_bkc_control_normal)); }

int RegisterNewtoolbarClass() { return register_stand_in("newtoolbar", kArrowCursor, element(WE_bkc_control_normal)); }

int RegisterMenubuttonClass() {
  if (!fetch("downarrow")) return 0;
  return register_stand_in("menubutton", kArrowCursor, element(WE_bkc_control_selected));
}

int RegisterIpeditClass() { return register_stand_in("ipedit", kTextCursor, element(WE_bkc_control_normal)); }

