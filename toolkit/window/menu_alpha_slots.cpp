// The menu-alpha slot tables: filling and emptying slots, the full-screen
// flag, and the claims and releases of main windows as they paint, hide,
// move and go.
#include "window/menu_alpha_slots.h"

#include "base/app_services.h"
#include "lumgui/desktop.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/window_snapshot.h"

// Keeps two tables of three menu-alpha slots, one for the main output and one shared by the
// others, recording which screen rectangles are shown through a slot. A claim collects what it
// needs about the window first, then under the one lock deals with a whole-screen slot, settles
// slots that already overlap the page, picks a slot and fills it; the live-video owner is told
// once the lock is dropped. The releases empty a slot, recompute the full-screen flag and set the
// holder's slot field to -1. Claims and releases use the current output's table, so a slot number
// means something only together with that table.
std::atomic<int> MenusToCloseOnSwitch{0};

namespace {

std::mutex g_lock;
MenuAlphaSlots g_main_slots{};
MenuAlphaSlots g_aux_slots{};
LiveVideoArea g_area{};

bool is_empty(const Rect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Inside or equal, as a rectangle within another.

bool same(const Rect& a, const Rect& b) { return EqualRect(&a, &b); }

// The first slot that shows on the whole screen: slot 0 while the
// full-screen flag is up, else one equal to the screen or covering it.
int full_screen_slot(const MenuAlphaSlots& t) {
  if (t.full_screen) return 0;
  for (int i = 0; i < kMenuAlphaSlotCount; ++i)
    if (!MenuAlphaSlotFree(t, i) && LiesInside(g_rcScr, MenuAlphaSlotRect(t, i))) return i;
  return -1;
}

void release_to_free(MenuAlphaSlots& t, int i) {
  EmptyMenuAlphaSlot(t, i);
  t.preview_owned[i] = 0;
  // Cleared here because RecomputeFullScreenFlag leaves a table that is not the current output's
  // untouched; ClearMenuAlphaSlots may pass such a table and would otherwise keep the old flag.
  t.full_screen = 0;
  RecomputeFullScreenFlag(t);
}

// Step 1 of a claim: a whole-screen slot either stops the claim or, when the
// preview window filled it, is taken back. True when the claim goes on.
bool clear_full_screen_slot(MenuAlphaSlots& t, DWORD ex_style, HWND preview) {
  int i = full_screen_slot(t);
  if (i < 0) return true;
  // A whole-screen slot held by a page hides whatever the claimant would show, so the claim stops.
  if (!t.preview_owned[i]) return false;
  // With the flag up, a window of this style leaves the preview its whole screen. A slot that
  // merely covers the screen without raising the flag is still taken back.
  if (t.full_screen && (ex_style & EXSTYLE_ANY_OUTPUT)) return false;
  release_to_free(t, i);
  t.changed = 1;
  // The preview's field must not go on naming a slot that another window is about to fill.
  if (preview) SetWindowMenuAlphaSlot(preview, -1);
  return true;
}

// The first free slot; else one the preview window filled, other windows'
// preview slots before its own. -1 when every slot belongs to a page.
int slot_to_take(MenuAlphaSlots& t, HWND preview) {
  // Only picks an index. A slot taken from a preview keeps its old rectangle until the caller's
  // FillMenuAlphaSlot overwrites it.
  for (int i = 0; i < kMenuAlphaSlotCount; ++i)
    if (MenuAlphaSlotFree(t, i)) return i;
  int own = preview ? WindowMenuAlphaSlot(preview) : -1;
  for (int i = 0; i < kMenuAlphaSlotCount; ++i)
    if (t.preview_owned[i] && i != own) {
      t.preview_owned[i] = 0;
      return i;
    }
  if (own < 0) return -1;
  // Dropped before the slot changes hands, so that a later release by the preview cannot empty the
  // new holder's slot.
  SetWindowMenuAlphaSlot(preview, -1);
  return own;
}

// Carries the window to notify out of the locked part, since no message may be posted under the
// lock.
struct ClaimOutcome {
  HWND overlaid = 0;  // the live-video area's owner to tell
};

// Step 3: a page inside a slot only turns it into the live-video slot; slots
// that no longer match the page or that it covers are given up. True when
// the claim ends here.
bool settle_existing_slots(MenuAlphaSlots& t, HWND window, const Rect& rect, ClaimOutcome* out) {
  int own = WindowMenuAlphaSlot(window);
  for (int j = 0; j < kMenuAlphaSlotCount; ++j) {
    Rect slot = MenuAlphaSlotRect(t, j);
    // A page at 100,100 to 300,200 within a slot at 0,0 to 400,300 is shown already and needs no
    // slot of its own. A repaint of a window that still fits its own slot ends here too.
    if (!is_empty(slot) && LiesInside(rect, slot)) {
      MenuAlphaSlots& main = MenuAlphaSlotsOf(MainOutput());
      // The test of the alpha makes this happen once: later paints find the live-video alpha in
      // place and send no further message.
      if (LiveVideoAreaRuleOn() && window == g_area.owner && main.alpha[j] != kLiveVideoAlpha) {
        main.alpha[j] = kLiveVideoAlpha;
        g_area.flag = 1;
        g_area.slot = j;
        out->overlaid = g_area.owner;
      }
      return true;
    }
    // Reached only when the page is not inside the slot, for instance after the window has grown
    // beyond the slot it holds.
    bool stale = j == own && !same(slot, rect);
    if (stale || (!is_empty(slot) && LiesInside(slot, rect))) {
      EmptyMenuAlphaSlot(t, j);
      // EmptyMenuAlphaSlot leaves the alpha alone, so a live-video value would otherwise outlast
      // the rectangle it was set for.
      t.alpha[j] = OutputMenuAlpha(CurrentOutput());
      t.full_screen = 0;
      if (j == own) SetWindowMenuAlphaSlot(window, -1);
    }
  }
  return false;
}

void claim_locked(HWND window, const WindowSnapshot& s, HWND preview, bool held, ClaimOutcome* out) {
  MenuAlphaSlots& t = CurrentMenuAlphaSlots();
  // The order matters for a held window: it still takes a whole-screen slot back from the preview,
  // but goes no further and gets no slot itself.
  if (!clear_full_screen_slot(t, s.ex_style, preview) || held) return;
  if (settle_existing_slots(t, window, s.window_rect, out)) return;
  int i = slot_to_take(t, preview);
  if (i < 0) return;
  if (!FillMenuAlphaSlot(t, i, s.window_rect)) return;
  t.changed = 1;
  bool on_main = CurrentOutput() == MainOutput();
  // Done after the fill, which has just reset the alpha to the output's own. Besides the area's
  // owner, any window that lands in the slot flagged for live video gets that alpha.
  if (on_main && ((LiveVideoAreaRuleOn() && window == g_area.owner) || (i == g_area.slot && g_area.flag))) {
    g_area.slot = i;
    t.alpha[i] = kLiveVideoAlpha;
    out->overlaid = g_area.owner;
  }
  SetWindowMenuAlphaSlot(window, i);
}

}  // namespace

std::mutex& MenuAlphaLock() { return g_lock; }

MenuAlphaSlots& MenuAlphaSlotsOf(int output) { return output == MainOutput() ? g_main_slots : g_aux_slots; }

MenuAlphaSlots& CurrentMenuAlphaSlots() { return MenuAlphaSlotsOf(CurrentOutput()); }

LiveVideoArea& TheLiveVideoArea() { return g_area; }

Rect MenuAlphaSlotRect(const MenuAlphaSlots& t, int i) {
  return Rect{t.x[i], t.y[i], t.x[i] + t.w[i], t.y[i] + t.h[i]};
}

bool MenuAlphaSlotFree(const MenuAlphaSlots& t, int i) { return t.w[i] == 0 || t.h[i] == 0; }

void EmptyMenuAlphaSlot(MenuAlphaSlots& t, int i) {
  t.enabled[i] = 0;
  t.x[i] = t.y[i] = t.w[i] = t.h[i] = 0;
}

bool FillMenuAlphaSlot(MenuAlphaSlots& t, int i, const Rect& rect) {
  int output = CurrentOutput();
  t.x[i] = rect.left;
  t.y[i] = rect.top;
  t.w[i] = rect.right - rect.left;
  t.h[i] = rect.bottom - rect.top;
  t.enabled[i] = 1;
  t.alpha[i] = OutputMenuAlpha(output);
  t.full_screen = 0;
  // The alignment works on the stored values in place, so the size is judged after it. A result of
  // 8 by 100 is refused, while 9 by 5 is kept.
  SetPixelAlign(output, &t.x[i], &t.y[i], &t.w[i], &t.h[i], 2);
  // Slivers are not worth a slot of the video layer.
  if (MenuAlphaSlotFree(t, i) || t.w[i] <= 8 || t.h[i] <= 4) {
    EmptyMenuAlphaSlot(t, i);
    return false;
  }
  RecomputeFullScreenFlag(t);
  return true;
}

void RecomputeFullScreenFlag(MenuAlphaSlots& t) {
  // The screen rectangle below is the measure for the current output only, so the other table's
  // flag is not touched.
  if (&t != &CurrentMenuAlphaSlots()) return;
  int width = g_rcScr.right - g_rcScr.left, height = g_rcScr.bottom - g_rcScr.top;
  t.full_screen = 0;
  // Only an exact match counts: with a screen of 1280 by 720 the slot must be 0, 0, 1280, 720. A
  // larger slot that covers the screen leaves the flag down, which is why full_screen_slot tests
  // for covering as well.
  for (int i = 0; i < kMenuAlphaSlotCount; ++i)
    if (t.enabled[i] && t.x[i] == 0 && t.y[i] == 0 && t.w[i] == width && t.h[i] == height) t.full_screen = 1;
}

int OutputMenuAlpha(int output) {
  // Checked before the number is used as an index; an output outside 0 to 3 gets alpha 0.
  if (output < 0 || output > 3) return 0;
  return ReadAppWord(App().device_info->outputs[output].menu_alpha);
}

bool LiveVideoAreaRuleOn() { return DeviceCapabilities().live_features & 0x8; }

int WindowMenuAlphaSlot(HWND window) {
  LiveWindow live(window);
  if (!live || live->kind != kKindMainWindow) return -1;
  return static_cast<MainWindow*>(live.get())->menu_alpha_slot;
}

void SetWindowMenuAlphaSlot(HWND window, int slot) {
  LiveWindow live(window);
  if (live && live->kind == kKindMainWindow) static_cast<MainWindow*>(live.get())->menu_alpha_slot = slot;
}

void ClaimMenuAlphaSlot(HWND window) {
  // The snapshot, the preview window and the held state are all fetched before the lock is taken,
  // as other locks may not be taken under it.
  WindowSnapshot s = SnapshotOf(window);
  if (!s.live || s.kind != kKindMainWindow || !(s.style & STYLE_VISIBLE) || (s.ex_style & EXSTYLE_PREVIEW)) return;
  int output = CurrentOutput();
  HWND preview = PreviewWindowOrNone(output);
  bool held = IsOutputHeldWindow(window) && window != App().get_output_playback_window(output);
  ClaimOutcome out;
  {
    std::lock_guard guard(g_lock);
    claim_locked(window, s, preview, held, &out);
  }
  // The guard's scope has ended here. An area without an owner holds HWND_INVALID, which must not
  // be posted to.
  if (out.overlaid && out.overlaid != HWND_INVALID) PostMessage(out.overlaid, MSG_VIDEO_AREA_OVERLAID, 0, 0);
}

void ReleaseMenuAlphaSlotOnHide(HWND window) {
  DWORD ex_style = SnapshotOf(window).ex_style;
  std::lock_guard guard(g_lock);
  MenuAlphaSlots& t = CurrentMenuAlphaSlots();
  if (t.full_screen && (ex_style & EXSTYLE_ANY_OUTPUT)) return;
  // A whole-screen slot 0 goes whichever window is hiding; the window's own slot, if it has one,
  // is released after it.
  if (t.full_screen || LiesInside(g_rcScr, MenuAlphaSlotRect(t, 0))) release_to_free(t, 0);
  int own = WindowMenuAlphaSlot(window);
  if (own < 0) return;
  EmptyMenuAlphaSlot(t, own);
  RecomputeFullScreenFlag(t);
  SetWindowMenuAlphaSlot(window, -1);
}

void ReleaseMenuAlphaSlotOnMove(HWND window) {
  std::lock_guard guard(g_lock);
  int own = WindowMenuAlphaSlot(window);
  if (own < 0) return;
  MenuAlphaSlots& t = CurrentMenuAlphaSlots();
  EmptyMenuAlphaSlot(t, own);
  RecomputeFullScreenFlag(t);
  SetWindowMenuAlphaSlot(window, -1);
}

void ReleaseMenuAlphaSlotOnDestroy(int* slot_field) {
  std::lock_guard guard(g_lock);
  if (*slot_field < 0) return;
  MenuAlphaSlots& t = CurrentMenuAlphaSlots();
  bool whole_screen = t.full_screen || same(MenuAlphaSlotRect(t, 0), g_rcScr);
  EmptyMenuAlphaSlot(t, whole_screen ? 0 : *slot_field);
  RecomputeFullScreenFlag(t);
  *slot_field = -1;
}

int TakeMenuAlphaSlotForPopup(const Rect& popup) {
  HWND preview = PreviewWindowOrNone(CurrentOutput());
  std::lock_guard guard(g_lock);
  MenuAlphaSlots& t = CurrentMenuAlphaSlots();
  // The popup shows through this slot already. The -1 also tells GiveBackPopupMenuAlphaSlot that
  // there is nothing to empty later.
  for (int j = 0; j < kMenuAlphaSlotCount; ++j)
    if (!MenuAlphaSlotFree(t, j) && LiesInside(popup, MenuAlphaSlotRect(t, j))) return -1;
  int i = slot_to_take(t, preview);
  if (i < 0) return -1;
  t.changed = 1;
  return FillMenuAlphaSlot(t, i, popup) ? i : -1;
}

void GiveBackPopupMenuAlphaSlot(int* slot_field) {
  std::lock_guard guard(g_lock);
  // The field is -1 after the first call, so a second one does nothing.
  if (*slot_field < 0) return;
  MenuAlphaSlots& t = CurrentMenuAlphaSlots();
  EmptyMenuAlphaSlot(t, *slot_field);
  RecomputeFullScreenFlag(t);
  *slot_field = -1;
}

void ClearMenuAlphaSlots(int output) {
  std::lock_guard guard(g_lock);
  MenuAlphaSlots& t = MenuAlphaSlotsOf(output);
  for (int i = 0; i < kMenuAlphaSlotCount; ++i) release_to_free(t, i);
}

void RefreshMenuAlpha(int alpha) {
  std::lock_guard guard(g_lock);
  for (MenuAlphaSlots* t : {&g_main_slots, &g_aux_slots}) {
    for (int i = 0; i < kMenuAlphaSlotCount; ++i) {
      // Only the low byte is kept: 0x1FF is stored as 255.
      t->alpha[i] = alpha & 0xFF;
      if (t->enabled[i]) RecomputeFullScreenFlag(*t);
    }
    t->changed = 1;
  }
}

void UpdateFullScreenPreviewFlag() {
  std::lock_guard guard(g_lock);
  RecomputeFullScreenFlag(CurrentMenuAlphaSlots());
}

int IsFullScreenPreview(int output) {
  std::lock_guard guard(g_lock);
  // Copied out under the lock; the state may have changed by the time the caller looks at it.
  return MenuAlphaSlotsOf(output).full_screen;
}
