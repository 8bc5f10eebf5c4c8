// The strip of pager controls under every result list (label, first,
// previous, next, last, page entry, go), its pictures, the paging rule the
// lists share, the time-span text of result rows and the one picture
// preview box of the result dialogs. GUI thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/pages/result_slots.h"
#include "lumgui.h"

constexpr int PAGER_LABEL_ID = 4624;
constexpr int PAGER_FIRST_ID = 4625;
constexpr int PAGER_PREV_ID = 4626;
constexpr int PAGER_NEXT_ID = 4627;
constexpr int PAGER_LAST_ID = 4628;
constexpr int PAGER_ENTRY_ID = 4629;
constexpr int PAGER_GO_ID = 4630;
constexpr int PAGER_BUTTON_HEIGHT = 30;
constexpr int PREVIEW_WIDTH = 240;
constexpr int PREVIEW_HEIGHT = 176;
constexpr int PREVIEW_BYTES = PREVIEW_WIDTH * PREVIEW_HEIGHT * 4;

// The thirteen pictures of the strip from section 'searchresult'; a missing
// one keeps its record. Called once when the live view starts.
void load_result_pager_bitmaps();
// Empties the thirteen records again. The layout owns their pixels and frees
// them when the toolkit ends, so the live view forgets them as it closes.
void forget_result_pager_bitmaps();
// A strip picture by key ("page_bkg", "page_fst_bmp", ...); null for a key
// that is not one of them.
Bitmap* result_pager_bitmap(const char* key);

// The seven controls in a strip under the list at x, y (top) of w x h.
void create_result_pager(HWND parent, int x, int y, int h, int w);
// The label ('searchresult', "result") with the count (a negative count
// reads 0), the page and the page count; mirrored in right-to-left languages.
void update_result_page_label(int slot, int item_count, HWND dialog);
// Enables the strip by the page and moves the focus to the next useful
// button, or to control 2 when there is nothing to page.
void update_result_pager_buttons(int slot, HWND dialog);

// A list's page fill: (output, dialog, command word, extra).
using result_page_fill = void (*)(int output, HWND dialog, WPARAM command, LPARAM extra);
// The go button: the entered page is shown through fill, a page outside
// 1..page count is refused with a hint and the focus goes back to the entry.
void goto_result_page(WPARAM command, int slot, HWND dialog, int output, LPARAM extra, result_page_fill fill);

// A new result: page 1 of max(1, (count + 99) / 100), selected item 0.
void start_result_pages(int slot, int result_count);
// First, previous, next or last (control id): true when the list must be
// filled again (previous on page 1 and next on the last page are not).
bool step_result_page(int slot, int control_id);
// The rows the slot's page shows of result_count: min(100, count - first).
int result_page_rows(int slot, int result_count);

int result_slot_for_type(int search_kind);

// "<date> hh:mm:ss--hh:mm:ss" of the span in UTC, the date by the date
// format (empty for an unknown format), into 128 bytes.
void format_time_span(char* out, int64_t start, int64_t end);

// The preview's picture is cleared and its box invalidated; the device
// would put the picture in, the simulated one leaves it empty.
void reset_picture_preview(HWND window, const char* section, const char* key);
// The 240 x 176 box centred in the layout item: the picture when present,
// else the control colour. Nothing without the item.
void draw_picture_preview(HDC dc, const char* section, const char* key);
// Unloads the preview picture when loaded and clears the loaded flag.
void unload_picture_preview();
// Clears the loaded flag without unloading (a dialog's start).
void forget_picture_preview();

struct picture_preview_state {
  Bitmap bitmap;
  int32_t present;
  int32_t loaded;
  int32_t size;
};
const picture_preview_state& picture_preview();
