// The PinYin candidate line: searching, laying the candidates out as cells,
// and paging through the input method's list.
#include "ime/candidate_line.h"

#include <algorithm>
#include <cstring>

#include "ime/typing_state.h"
#include "lumgui/gdi.h"
#include "lumgui/region.h"
#include "lumgui/text.h"

namespace {

int text_width(HDC dc, const char* text, int length) {
  Size size{};
  GetTextExtent(dc, text, length, &size);
  return size.cx;
}

void clear_cells(CandidateViewWindow* v) {
  std::memset(v->cells, 0, sizeof v->cells);
  v->cell_count = 0;
}

// The text is emptied first, so with no search installed the line goes blank and next_index
// becomes -1, which the paging functions take as no further page.
void search_from(CandidateViewWindow* v, int start) {
  v->text[0] = '\0';
  Typing.next_index = Typing.search ? Typing.search(Typing.key_buffer, v->text, v->capacity, start) : -1;
}

}  // namespace

// Each word that a space ends becomes a cell: "ab cd " gives cells at positions 0 and 3, both of
// length 2, and text after the last space gets none. The old cells go first, so without a device
// context the line has no cells rather than stale ones.
void LayoutCandidates(CandidateViewWindow* v, HWND window) {
  clear_cells(v);
  if (!std::strchr(v->text, ' ')) return;
  HDC dc = GetClientDC(window);
  if (!dc) return;
  if (v->font) SelectFont(dc, v->font);
  int at = 0;
  for (const char* space; v->cell_count < CANDIDATE_CELLS && (space = std::strchr(v->text + at, ' '));) {
    const int length = static_cast<int>(space - (v->text + at));
    CandidateCell& cell = v->cells[v->cell_count++];
    // Only the stored copy is cut to CELL_TEXT_MAX; the rectangle below is measured from the full
    // length and still covers the whole word.
    const int kept = std::min(length, CELL_TEXT_MAX);
    std::memcpy(cell.text, v->text + at, static_cast<size_t>(kept));
    cell.text[kept] = '\0';
    cell.length = kept;
    cell.position = at;
    const int p = text_width(dc, v->text, at);
    const int w = text_width(dc, v->text + at, length);
    cell.rect = Rect{v->area.left + p, v->area.top, v->area.left + p + w, v->area.bottom};
    at += length + 1;
  }
  ReleaseDC(dc);
}

void ClearCandidates(CandidateViewWindow* v) {
  v->text[0] = '\0';
  clear_cells(v);
  v->flags &= ~(VIEW_HAS_PREV | VIEW_HAS_NEXT | VIEW_HIGHLIGHT);
  // Both are cell numbers, which mean nothing once the cells are gone.
  Typing.focused_cell = Typing.pressed_cell = -1;
}

int HitTestCandidate(const CandidateViewWindow* v, int x, int y) {
  for (int i = 0; i < v->cell_count; ++i) {
    const Rect& r = v->cells[i].rect;
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  return -1;
}

void RedrawCandidates(CandidateViewWindow* v, HWND window) {
  v->flags = (v->flags | VIEW_REDRAW) & ~VIEW_HIGHLIGHT;
  DrawCandidateView(v, window, nullptr);
}

void NewCandidateSearch(CandidateViewWindow* v, HWND window) {
  Typing.page_start = 0;
  Typing.history_counter = 0;
  search_from(v, 0);
  LayoutCandidates(v, window);
  v->flags &= ~VIEW_HAS_PREV;
  // The next index alone tells whether a further page starts.
  if (Typing.next_index != -1)
    v->flags |= VIEW_HAS_NEXT;
  else
    v->flags &= ~VIEW_HAS_NEXT;
}

void NextCandidatePage(CandidateViewWindow* v, HWND window) {
  if (Typing.next_index == -1) return;
  // history[k] keeps the start of page k, written when that page is left. From page 0 at 0 to a
  // page at 10, history[0] becomes 0, page_start 10 and the counter 1; going back lowers the
  // counter to 0 and reads that 0 again.
  if (Typing.history_counter < PAGE_HISTORY) Typing.history[Typing.history_counter] = Typing.page_start;
  Typing.page_start = Typing.next_index;
  search_from(v, Typing.page_start);
  LayoutCandidates(v, window);
  v->flags |= VIEW_HAS_PREV;
  if (Typing.next_index != -1) {
    v->flags |= VIEW_HAS_NEXT;
  } else {
    if (Typing.history_counter + 1 < PAGE_HISTORY) Typing.history[Typing.history_counter + 1] = Typing.page_start;
    v->flags &= ~VIEW_HAS_NEXT;
  }
  ++Typing.history_counter;
  RedrawCandidates(v, window);
}

void PreviousCandidatePage(CandidateViewWindow* v, HWND window) {
  // On the first page the counter drops to -1 and is put back to 0; no search runs, so the text
  // stays.
  if (--Typing.history_counter < 0) {
    Typing.history_counter = 0;
    v->flags &= ~VIEW_HAS_PREV;
    RedrawCandidates(v, window);
    return;
  }
  Typing.page_start = Typing.history[std::min(Typing.history_counter, PAGE_HISTORY - 1)];
  search_from(v, Typing.page_start);
  LayoutCandidates(v, window);
  // The page just left follows this one, so the flag is set without asking next_index.
  v->flags |= VIEW_HAS_NEXT;
  if (Typing.history_counter == 0) v->flags &= ~VIEW_HAS_PREV;
  RedrawCandidates(v, window);
}

bool InCandidateLine(const CandidateViewWindow* v, int x, int y) {
  for (const Rect* r : {&v->area, &v->prev_arrow, &v->next_arrow})
    if (!IsRectEmpty(r) && x >= r->left && x < r->right && y >= r->top && y < r->bottom) return true;
  return false;
}
