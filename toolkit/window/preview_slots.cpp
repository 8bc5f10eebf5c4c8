// The preview window's side of the menu-alpha slots: what its invalidation
// claims, and the releases when the live view takes the whole screen back.
#include "base/app_services.h"
#include "lumgui/paint.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/invalidation.h"
#include "window/menu_alpha_slots.h"
#include "window/window_snapshot.h"

namespace {

constexpr int kSpecialMenuAlpha = 7;

int clamp(int v, int high) { return v < 0 ? 0 : v > high ? high : v; }

Rect limited_to_screen(Rect r) {
  int width = g_rcScr.right - g_rcScr.left, height = g_rcScr.bottom - g_rcScr.top;
  return Rect{clamp(r.left, width), clamp(r.top, height), clamp(r.right, width), clamp(r.bottom, height)};
}

void drop_preview_slot(MenuAlphaSlots& t, int i) {
  EmptyMenuAlphaSlot(t, i);
  t.preview_owned[i] = 0;
}

// A whole invalidation keeps only the slot that shows on the whole screen.
void keep_only_full_screen_slot(MenuAlphaSlots& t) {
  int keep = t.full_screen ? 0 : -1;
  for (int i = 0; keep < 0 && i < kMenuAlphaSlotCount; ++i)
    if (!MenuAlphaSlotFree(t, i) && LiesInside(g_rcScr, MenuAlphaSlotRect(t, i))) keep = i;
  for (int i = 0; i < kMenuAlphaSlotCount; ++i)
    if (i != keep) drop_preview_slot(t, i);
  RecomputeFullScreenFlag(t);
}

// True when a slot already shows the rectangle; slots inside it are dropped.
bool already_shown(MenuAlphaSlots& t, const Rect& r) {
  for (int i = 0; i < kMenuAlphaSlotCount; ++i) {
    Rect slot = MenuAlphaSlotRect(t, i);
    bool filled = !MenuAlphaSlotFree(t, i);
    if ((filled && LiesInside(r, slot)) || t.full_screen) return true;
    if (filled && LiesInside(slot, r)) drop_preview_slot(t, i);
  }
  return false;
}

int preview_slot_to_take(MenuAlphaSlots& t, HWND preview) {
  for (int i = 0; i < kMenuAlphaSlotCount; ++i)
    if (MenuAlphaSlotFree(t, i)) return i;
  int own = WindowMenuAlphaSlot(preview);
  for (int i = 0; i < kMenuAlphaSlotCount; ++i)
    if (t.preview_owned[i] && i != own) {
      t.preview_owned[i] = 0;
      return i;
    }
  if (own >= 0) SetWindowMenuAlphaSlot(preview, -1);
  return own;
}

// The full-screen flag follows from the filled slot: it is up exactly when
// the slot equals the screen, which the preview window covers.
void fill_for_preview(MenuAlphaSlots& t, HWND preview, const Rect& r) {
  int i = preview_slot_to_take(t, preview);
  if (i < 0 || !FillMenuAlphaSlot(t, i, r)) return;
  t.changed = 0;
  if (t.alpha[i] == kSpecialMenuAlpha && LiveVideoAreaRuleOn()) t.alpha[i] = 1;
  t.preview_owned[i] = 1;
  SetWindowMenuAlphaSlot(preview, i);
  if (preview == TheLiveVideoArea().owner) t.alpha[i] = kLiveVideoAlpha;
}

}  // namespace

int PrevInvalidateRect(HWND window, const Rect* rect, int erase) {
  WindowSnapshot s = SnapshotOf(window);
  if (!s.live || s.kind != kKindMainWindow || !(s.ex_style & EXSTYLE_PREVIEW)) return 0;
  HWND preview = window;
  if (CurrentOutput() == AuxOutput()) {
    preview = PreviewWindowOrNone(AuxOutput());
    if (!preview) return 0;
    s = SnapshotOf(preview);
  }
  Rect r{0, 0, s.window_rect.right - s.window_rect.left, s.window_rect.bottom - s.window_rect.top};
  if (rect) {
    r = *rect;
    NormalizeRect(&r);
  }
  r = limited_to_screen(r);
  int result = InvalidateWindowArea(preview, rect, erase);
  PostMessage(preview, MSG_DRAW_CLIENT, 0, 0);

  std::lock_guard guard(MenuAlphaLock());
  MenuAlphaSlots& t = CurrentMenuAlphaSlots();
  if (!rect) keep_only_full_screen_slot(t);
  if (!already_shown(t, r)) fill_for_preview(t, preview, r);
  return result;
}

void ClosePrevScrShow() {
  HWND preview = PreviewWindowOrNone(CurrentOutput());
  if (!preview) return;
  std::lock_guard guard(MenuAlphaLock());
  int own = WindowMenuAlphaSlot(preview);
  if (own < 0) return;
  MenuAlphaSlots& t = CurrentMenuAlphaSlots();
  drop_preview_slot(t, own);
  t.full_screen = 0;
  RecomputeFullScreenFlag(t);
  SetWindowMenuAlphaSlot(preview, -1);
}

void ResetPreviewRegions() {
  HWND preview = PreviewWindowOrNone(CurrentOutput());
  EnableSwitchDispDev(0);
  // Sent: from the desktop thread itself this calls its procedure directly.
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENUS, 0, 0);
  if (preview) {
    InvalidateRect(preview, nullptr, 1);
    SendMessage(desktop_window(), MSG_DESK_ACTIVATE_WINDOW, preview, 0);
  }
  EnableSwitchDispDev(1);
  ClearMenuAlphaSlots(CurrentOutput());
}
