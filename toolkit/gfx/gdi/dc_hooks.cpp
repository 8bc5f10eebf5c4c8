// The window, cursor and font tables in use and their defaults.
#include "gfx/gdi/dc_hooks.h"

#include "gfx/gal/device_outputs.h"
#include "lumgui/appservices.h"

namespace {

const DCCursorHooks kNoCursor = {
    [](const Rect*) { return false; },
    [] {},
    [](int, int, uint32_t*) { return false; },
};

const DCFontHooks kNoFonts = {
    [](int) -> LogFont* { return nullptr; },
    [](const LogFont*) -> uint32_t { return 0; },
};

const DCCursorHooks* cursor_hooks = &kNoCursor;
const DCFontHooks* font_hooks = &kNoFonts;

}  // namespace

void SetDCCursorHooks(const DCCursorHooks* hooks) { cursor_hooks = hooks ? hooks : &kNoCursor; }
void SetDCFontHooks(const DCFontHooks* hooks) { font_hooks = hooks ? hooks : &kNoFonts; }
const DCWindowOps& DCWindows() { return RecordWindowOps(); }
const DCCursorHooks& DCCursor() { return *cursor_hooks; }
const DCFontHooks& DCFonts() { return *font_hooks; }

int DCMainOutput() { return GalMainOutput(); }
int DCAuxOutput() { return aux_output; }
int DCCurrentOutput() { return current_output; }
