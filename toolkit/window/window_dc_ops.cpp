// Window records as device contexts read them. Every field is read under the
// registry, so a stale handle reads as "no window"; the desktop's record is
// read directly because it lives for the whole run.
#include "window/window_dc_ops.h"

#include <cstdint>

#include "gfx/gdi/dc_hooks.h"
#include "window/window_record.h"

namespace {

template <class T, class Read>
T read_live(HWND window, T none, Read read) {
  LiveWindow live(window);
  if (!live) return none;
  return read(*static_cast<const WindowFields*>(live.get()));
}

bool is_desktop(HWND window) { return window != 0 && window == desktop_window(); }

bool has_kind(HWND window, WORD kind) {
  return read_live(window, false, [kind](const WindowFields& w) { return w.kind == kind; });
}

Rect window_rect(HWND window) {
  return read_live(window, Rect{0, 0, 0, 0}, [](const WindowFields& w) { return w.window_rect; });
}

Rect client_rect(HWND window) {
  return read_live(window, Rect{0, 0, 0, 0}, [](const WindowFields& w) { return w.client_rect; });
}

// Held under the registry, while the window is sure to hold it too.
WindowClipInfo* clip_info(HWND window) {
  if (is_desktop(window)) {
    HoldClipInfo(desktop_clip_info());
    return desktop_clip_info();
  }
  return read_live(window, static_cast<WindowClipInfo*>(nullptr), [](const WindowFields& w) {
    if (w.clip_info) HoldClipInfo(w.clip_info);
    return w.clip_info;
  });
}

bool shown(HWND window) {
  LiveWindow live(window);
  return is_shown_locked(live.get());
}

bool place(HWND window, DCWindowPlace* out) {
  LiveWindow live(window);
  if (!live) return false;
  const auto& w = *static_cast<const WindowFields*>(live.get());
  // Each ancestor's client area in screen coordinates is its client
  // rectangle moved by the client origins of the ancestors above it. The
  // chain stops at an ancestor that is gone, and then nothing is left.
  const WindowFields* chain[64];
  int depth = 0;
  bool ancestor_gone = false;
  for (const WindowRecord* p = w.parent; p && depth < 64; p = p->parent) {
    if (!is_live_locked(p)) {
      ancestor_gone = true;
      break;
    }
    chain[depth++] = static_cast<const WindowFields*>(p);
  }
  Point origin{0, 0};
  Rect clip = ancestor_gone ? Rect{0, 0, 0, 0} : Rect{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
  for (int i = depth - 1; i >= 0; --i) {
    const Rect& c = chain[i]->client_rect;
    const Rect in_screen{c.left + origin.x, c.top + origin.y, c.right + origin.x, c.bottom + origin.y};
    IntersectRect(&clip, &clip, &in_screen);
    origin.x += c.left;
    origin.y += c.top;
  }
  auto moved = [&origin](const Rect& r) {
    return Rect{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
  };
  const bool floating = w.ex_style & EXSTYLE_FLOATING;
  *out = DCWindowPlace{moved(w.window_rect), moved(w.client_rect), w.kind == kKindControl && !floating, clip};
  return true;
}

const DCWindowOps kRecordWindowOps = {
    [](HWND window) { return read_live(window, false, [](const WindowFields&) { return true; }); },
    is_desktop,
    [](HWND window) { return has_kind(window, kKindControl); },
    [](HWND window) { return read_live(window, HWND(0), [](const WindowFields& w) { return handle_of(w.parent); }); },
    [](HWND window) { return read_live(window, uint32_t(0), [](const WindowFields& w) { return uint32_t(w.style); }); },
    [](HWND window) {
      return read_live(window, uint32_t(0), [](const WindowFields& w) { return uint32_t(w.ex_style); });
    },
    window_rect,
    client_rect,
    clip_info,
    DropClipInfo,
    [](WindowClipInfo* info) { pthread_mutex_lock(&info->lock); },
    [](WindowClipInfo* info) { pthread_mutex_unlock(&info->lock); },
    [](WindowClipInfo* info) -> const ClipRgn* { return &info->rgn; },
    [](WindowClipInfo* info) { return uint32_t(info->age); },
    [](HWND window) { return read_live(window, HDC(0), [](const WindowFields& w) { return w.private_dc; }); },
    [] { return ScreenDC.device_rect; },
    window_output,
    replace_window_font,
    shown,
    place,
    shown_age,
};

}  // namespace

void InstallWindowDCOps() { SetDCWindowOps(&kRecordWindowOps); }
