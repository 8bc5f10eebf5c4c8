// Drawing the keyboards: the background picture, pressed, caps and focus
// marks on keys, the stroke line and the candidate line with its arrows.
#include <cstring>

#include "ime/soft_keyboard_window.h"
#include "ime/soft_keyboards.h"
#include "lumgui/draw.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/nonclient.h"
#include "lumgui/region.h"
#include "lumgui/text.h"

namespace {

// Paints the keyboard by putting back the background picture within a clipped area and then
// drawing the current state on top. Keys, stroke line and candidate cells follow this pattern, so
// a mark is removed by clearing its flag and drawing again. The keyboard whose picture is used
// comes from the window's additional data. DrawCandidateView also remembers the flags it last drew
// with, so that it can tell when old candidates must be wiped.
SoftKeyboard* current_keyboard(HWND window) {
  auto* data = reinterpret_cast<ImeWindowData*>(GetWindowAdditionalData(window));
  return data ? data->current : nullptr;
}

// Stretches the picture over the whole client area even for a small repair, so that it stays
// aligned; the DC's clip decides what really changes. Without a loaded picture nothing is painted.
void fill_background(SoftKeyboard* kb, HWND window, HDC dc) {
  Rect client{};
  GetClientRect(window, &client);
  if (kb && kb->background && kb->background->loaded)
    FillBoxWithBitmap(dc, 0, 0, client.right - client.left, client.bottom - client.top, &kb->background->bitmap);
}

// A client DC clipped to r, or 0.
HDC clipped_dc(HWND window, const Rect& r) {
  // The caller must release a DC that is not 0.
  HDC dc = GetClientDC(window);
  if (dc) SelectClipRect(dc, &r);
  return dc;
}

void erase_area(HWND window, const Rect& r) {
  if (IsRectEmpty(&r)) return;
  HDC dc = clipped_dc(window, r);
  if (!dc) return;
  fill_background(current_keyboard(window), window, dc);
  ReleaseDC(dc);
}

void stretch(HDC dc, const Rect& r, const Bitmap* picture) {
  if (picture) FillBoxWithBitmap(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, picture);
}

void draw_text_at(HDC dc, const Rect& r, const char* text, int length, LogFont* font, uint32_t colour) {
  // Transparent mode keeps the background picture visible between the letters. A null font leaves
  // the DC's own font selected.
  SetBkMode(dc, BM_TRANSPARENT);
  SetTextColor(dc, colour);
  if (font) SelectFont(dc, font);
  TextOutLen(dc, r.left, r.top, text, length);
}

// Pictures 0 and 1 belong to the previous arrow, 2 and 3 to the next one. The second of each pair
// serves both for a pressed arrow and for one with no page behind it. With only a next page,
// unpressed, pictures 1 and 2 are shown; with neither page both arrows are just erased.
void draw_arrows(CandidateViewWindow* v, HWND window) {
  erase_area(window, v->prev_arrow);
  erase_area(window, v->next_arrow);
  const Bitmap* prev = nullptr;
  const Bitmap* next = nullptr;
  const bool has_prev = v->flags & VIEW_HAS_PREV, has_next = v->flags & VIEW_HAS_NEXT;
  if (has_prev)
    prev = &v->arrows[(v->flags & VIEW_PREV_PRESSED) ? 1 : 0].bitmap;
  else if (has_next)
    prev = &v->arrows[1].bitmap;
  if (has_next)
    next = &v->arrows[(v->flags & VIEW_NEXT_PRESSED) ? 3 : 2].bitmap;
  else if (has_prev)
    next = &v->arrows[3].bitmap;
  if (!prev && !next) return;
  HDC dc = GetClientDC(window);
  if (!dc) return;
  stretch(dc, v->prev_arrow, prev);
  stretch(dc, v->next_arrow, next);
  ReleaseDC(dc);
}

// VIEW_HIGHLIGHT belongs to the view, not to the cell, so the caller must set or clear it for this
// cell before drawing.
void draw_cell(CandidateViewWindow* v, HWND window, const CandidateCell& cell) {
  HDC dc = clipped_dc(window, cell.rect);
  if (!dc) return;
  if (v->flags & VIEW_HIGHLIGHT) {
    SetBrushColor(dc, WinElementColors[WE_bkc_control_hilite]);
    FillBox(dc, cell.rect.left, cell.rect.top, cell.rect.right - cell.rect.left, cell.rect.bottom - cell.rect.top);
    draw_text_at(dc, cell.rect, cell.text, cell.length, v->font, WinElementColors[WE_fc_control_hilite]);
  } else {
    fill_background(current_keyboard(window), window, dc);
    draw_text_at(dc, cell.rect, cell.text, cell.length, v->font, WinElementColors[WE_fc_control_normal]);
  }
  ReleaseDC(dc);
}

void draw_all_cells(CandidateViewWindow* v, HWND window) {
  // One DC clipped to the whole area serves all cells, which are drawn in normal colours whatever
  // VIEW_HIGHLIGHT says.
  HDC dc = clipped_dc(window, v->area);
  if (!dc) return;
  fill_background(current_keyboard(window), window, dc);
  for (int i = 0; i < v->cell_count; ++i)
    draw_text_at(dc, v->cells[i].rect, v->cells[i].text, v->cells[i].length, v->font,
                 WinElementColors[WE_fc_control_normal]);
  ReleaseDC(dc);
}

}  // namespace

void DrawKeyboardBackground(SoftKeyboard* kb, HWND window, HDC dc, const Rect* rect) {
  // A DC from the caller is used with its own clipping, and rect is then ignored.
  if (dc) {
    fill_background(kb, window, dc);
    return;
  }
  Rect client{};
  GetClientRect(window, &client);
  Rect r = client;
  if (rect) {
    // rect is in screen coordinates, so both corners are converted before clipping. A null rect
    // means the whole client area.
    r = *rect;
    ScreenToClient(window, &r.left, &r.top);
    ScreenToClient(window, &r.right, &r.bottom);
  }
  HDC own = clipped_dc(window, r);
  if (!own) return;
  fill_background(kb, window, own);
  ReleaseDC(own);
}

void DrawSoftKey(SoftKey* key, HWND window) {
  // A key without a mask picture is not drawn at all, not even its focus frame.
  if (!key->mask_picture) return;
  const Rect r{key->left, key->top, key->right, key->bottom};
  HDC dc = clipped_dc(window, r);
  if (!dc) return;
  fill_background(current_keyboard(window), window, dc);
  // The marks are layered: caps lowest, then the pressed mask, then the focus frame, so a key can
  // show all three.
  if (key->key_code == KEY_CAPS && CapsState == CAPS_ON) stretch(dc, r, key->caps_picture);
  if (key->kind_state & KEY_PRESSED) stretch(dc, r, key->mask_picture);
  if (key->kind_state & KEY_FOCUSED) {
    SetPenColor(dc, SysPixelIndex[SYSCOLOR_YELLOW]);
    Rectangle2(dc, r.left, r.top, r.right - 1, r.bottom - 1);
  }
  ReleaseDC(dc);
}

void DrawStrokeWindow(StrokeWindow* stroke, HWND window) {
  if (IsRectEmpty(&stroke->rect)) return;
  // Erasing first means that an empty text simply wipes the line, which is how clear_lines removes
  // it.
  erase_area(window, stroke->rect);
  HDC dc = clipped_dc(window, stroke->rect);
  if (!dc) return;
  draw_text_at(dc, stroke->rect, stroke->text, static_cast<int>(std::strlen(stroke->text)), stroke->font,
               WinElementColors[WE_fc_control_hilite]);
  ReleaseDC(dc);
}

void DrawCandidateView(CandidateViewWindow* v, HWND window, CandidateCell* cell) {
  if (IsRectEmpty(&v->area)) return;
  if (v->flags & VIEW_REDRAW) {
    if (cell)
      draw_cell(v, window, *cell);
    else
      draw_all_cells(v, window);
  } else if (v->drawn_flags & VIEW_REDRAW) {
    erase_area(window, v->area);
  }
  draw_arrows(v, window);
  v->drawn_flags = v->flags;
}
