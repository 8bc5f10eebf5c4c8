// Shared behaviour of the built-in control classes.
#include "controls/control_conventions.h"

#include <algorithm>
#include <cstring>

#include "lumgui/bubble_tip.h"
#include "lumgui/cursor.h"
#include "lumgui/gdi.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/window.h"
#include "lumgui/window_class.h"

// Gives the control classes one way to register, pick a font, switch the disabled style, answer a
// tip question and hand on a message. The functions keep no state between calls: they work from
// their arguments, the window's style bits and the global table of default procedures.
// Registration starts from a zeroed WindowClassInfo, so fields it does not set stay 0, and turns
// AddNewControlClass's 0 into 1.
int RegisterControlClass(const char* name, int cursor_index, DWORD background_pixel, WNDPROC proc) {
  WindowClassInfo info{};
  info.name = name;
  info.cursor = reinterpret_cast<HCURSOR>(GetSystemCursor(cursor_index));
  info.background_pixel = background_pixel;
  info.proc = proc;
  return AddNewControlClass(&info) == 0 ? 1 : 0;
}

void SelectControlFont(HWND control, HDC dc) {
  SelectControlFontByExStyle(control);
  SelectFont(dc, GetWindowFont(control));
}

bool CanTakeFocusBack(HWND control, HWND parent) {
  return control && control != HWND_INVALID && IsWindow(control) && GetParent(control) == parent &&
         IsWindowVisible(control) && !(GetWindowStyle(control) & STYLE_DISABLED);
}

LRESULT SetControlEnabled(HWND control, WPARAM enable) {
  bool was_enabled = !(GetWindowStyle(control) & STYLE_DISABLED);
  // The comparison with 0 folds a nonzero enable to true, so repeating the current state leaves
  // before the style change and the erasing repaint.
  if (was_enabled == (enable != 0)) return 0;
  if (enable)
    ExcludeWindowStyle(control, STYLE_DISABLED);
  else
    IncludeWindowStyle(control, STYLE_DISABLED);
  InvalidateRect(control, nullptr, 1);
  return 0;
}

LRESULT AnswerTipText(const char* caption, LPARAM tip_record, int placement) {
  auto* record = reinterpret_cast<TipRecord*>(tip_record);
  if (!record || !caption || !*caption || record->buffer_size <= 0) return 0;
  size_t room = std::min<size_t>(size_t(record->buffer_size), sizeof record->text);
  std::memset(record->text, 0, room);
  // buffer_size is positive here, so room is at least 1 and room - 1 cannot wrap. With room 8 and
  // a caption of 10 bytes, 7 are copied and the cleared eighth byte ends the text.
  size_t copied = std::min(std::strlen(caption), room - 1);
  std::memcpy(record->text, caption, copied);
  record->placement = placement;
  return LRESULT(copied);
}

int TipPlacement(LPARAM tip_record) {
  auto* record = reinterpret_cast<const TipRecord*>(tip_record);
  return record ? record->placement : 0;
}

LRESULT DefaultControlProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  WNDPROC control_default = __gui_def_proc[2];
  return control_default ? control_default(control, message, wParam, lParam)
                         : DefaultWindowProc(control, message, wParam, lParam);
}
