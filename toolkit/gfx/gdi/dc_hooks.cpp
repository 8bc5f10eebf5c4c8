// The window, cursor and font tables in use and their defaults.
#include "gfx/gdi/dc_hooks.h"

#include "base/app_services.h"
#include "gfx/gdi/dc_internal.h"

namespace {

// Holds the three tables that device contexts call through, each reached by a pointer that is
// never null, so callers can use an entry without testing the table. The initialisers are
// positional and must keep the member order of DCWindowOps. The closing shown_age of 0 makes
// IsDCWindowVisible ask again each time instead of trusting its stored answer.
const DCWindowOps kNoWindows = {
    [](HWND) { return false; },
    [](HWND) { return false; },
    [](HWND) { return false; },
    [](HWND) -> HWND { return 0; },
    [](HWND) -> uint32_t { return 0; },
    [](HWND) -> uint32_t { return 0; },
    [](HWND) {
      return Rect{0, 0, 0, 0};
    },
    [](HWND) {
      return Rect{0, 0, 0, 0};
    },
    [](HWND) -> WindowClipInfo* { return nullptr; },
    [](WindowClipInfo*) {},
    [](WindowClipInfo*) {},
    [](WindowClipInfo*) {},
    [](WindowClipInfo*) -> const ClipRgn* { return nullptr; },
    [](WindowClipInfo*) -> uint32_t { return 0; },
    [](HWND) -> HDC { return 0; },
    [] { return ScreenDC.device_rect; },
    [](HWND) { return CurrentOutput(); },
    [](const LogFont*, LogFont*) {},
    [](HWND) { return false; },
    [](HWND, DCWindowPlace*) { return false; },
    []() -> uint64_t { return 0; },
};

// Since hide_if_over answers false, cursor_erased stays 0 and the guard never calls show.
const DCCursorHooks kNoCursor = {
    [](const Rect*) { return false; },
    [] {},
    [](int, int, uint32_t*) { return false; },
};

const DCFontHooks kNoFonts = {
    [](int) -> LogFont* { return nullptr; },
    [](const LogFont*) -> uint32_t { return 0; },
};

const DCWindowOps* window_ops = &kNoWindows;
const DCCursorHooks* cursor_hooks = &kNoCursor;
const DCFontHooks* font_hooks = &kNoFonts;

}  // namespace

// Only the address is kept, so the table must outlive its use here, until another or null is set.
void SetDCWindowOps(const DCWindowOps* ops) { window_ops = ops ? ops : &kNoWindows; }
void SetDCCursorHooks(const DCCursorHooks* hooks) { cursor_hooks = hooks ? hooks : &kNoCursor; }
void SetDCFontHooks(const DCFontHooks* hooks) { font_hooks = hooks ? hooks : &kNoFonts; }
const DCWindowOps& DCWindows() { return *window_ops; }
const DCCursorHooks& DCCursor() { return *cursor_hooks; }
const DCFontHooks& DCFonts() { return *font_hooks; }
