/*
 * Each guard undoes in its destructor only what its constructor did: a caller's DC is not
 * released, a hidden caret not shown.
 */
#include "controls/painter_dc.h"

#include "lumgui/caret.h"
#include "lumgui/gdi.h"

PainterDC::PainterDC(HWND window, HDC given)
    : dc_(given ? given : GetClientDC(window)), fetched_(given == 0), usable_(dc_ != 0) {}

PainterDC::~PainterDC() {
  if (fetched_ && dc_) ReleaseDC(dc_);
}

CaretHidden::CaretHidden(HWND window) : window_(window), was_shown_(HideCaret(window) == 1) {}

CaretHidden::~CaretHidden() {
  if (was_shown_) ShowCaret(window_);
}
