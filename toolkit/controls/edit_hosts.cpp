// Which control hosts an edit field: the window system routes the pointer and
// the soft keyboard by it.
#include <strings.h>

#include "lumgui/controls.h"
#include "lumgui/edit.h"
#include "window/control_class.h"
#include "window/window_record.h"

namespace {

// Tells from a window's parent which kind of control an edit belongs to, and reads single style
// bits of edits. Lookups go through a LiveWindow, and a window without a live record yields 0 from
// the lookup.
constexpr DWORD kComboboxHostsKind1 = 0x0004;
constexpr DWORD kEditPlain = 0x1000;

}  // namespace

int GetEditHostKind(HWND edit) {
  LiveWindow record(edit);
  const WindowRecord* host = record ? record->parent : nullptr;
  // The parent pointer is checked for being live before its kind is read, and only a control may
  // be cast to ControlWindow below.
  if (!host || !is_live_locked(host) || host->kind != kKindControl) return 0;
  const ControlClassEntry* entry = static_cast<const ControlWindow*>(host)->class_entry;
  if (!entry) return 0;
  if (strcasecmp(entry->name, "combobox") == 0)
    return host->style & kComboboxHostsKind1 ? EDIT_HOST_COMBOBOX_KIND1 : EDIT_HOST_COMBOBOX;
  if (strcasecmp(entry->name, "ipedit") == 0) return EDIT_HOST_IPEDIT;
  return EDIT_HOST_NONE;
}

int IsPlainEdit(HWND control) {
  {
    // The inner scope ends this LiveWindow before GetEditHostKind makes its own for the same
    // window.
    LiveWindow record(control);
    if (record && (record->style & kEditPlain)) return 1;
  }
  return GetEditHostKind(control) == EDIT_HOST_NONE ? 1 : 0;
}

namespace {

int HasStyle(HWND window, DWORD bits) {
  LiveWindow record(window);
  return record && (record->style & bits) ? 1 : 0;
}

}  // namespace

int IsDigitsOnlyEdit(HWND window) { return HasStyle(window, EDIT_STYLE_DIGITS); }

int IsNoPinyinEdit(HWND window) { return HasStyle(window, EDIT_STYLE_NO_PINYIN | EDIT_STYLE_NUM_KEYBOARD); }

int IsPasswordEdit(HWND window) { return HasStyle(window, EDIT_STYLE_PASSWORD); }
