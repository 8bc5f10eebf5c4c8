/*
 * Builds the paging strip of a result list and keeps it in step with the list's result_slot, which
 * holds the page and page count. The pictures must be loaded before create_result_pager, which
 * lays the strip out from their widths. A new result goes through start_result_pages;
 * step_result_page or goto_result_page then moves the page, and the two update functions bring the
 * label, buttons and focus in line with it. The preview functions are separate and share one
 * static state, whose loaded flag decides whether a bitmap is released.
 */
#include "core/pages/result_pager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/caption_format.h"
#include "core/pages/formatting.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"

namespace {

constexpr DWORD kPagerButtonStyle = 0x48004d0a;
constexpr DWORD kEntryStyle = 0x48000200;
constexpr int kEntryHeight = 25;
constexpr int kEntryLimit = 4;

struct PagerPicture {
  const char* key;
  Bitmap bitmap;
};

// The records have static storage, so a pointer from result_pager_bitmap stays valid after the
// pictures are forgotten; just the contents become empty.
std::array<PagerPicture, 13>& pager_pictures() {
  static std::array<PagerPicture, 13> all{{{"page_btn_bg", {}},
                                           {"page_btn_bg_hover", {}},
                                           {"page_fst_bmp", {}},
                                           {"page_prev_bmp", {}},
                                           {"page_next_bmp", {}},
                                           {"page_lst_bmp", {}},
                                           {"page_go_bmp", {}},
                                           {"page_fst_disable_bmp", {}},
                                           {"page_prev_disable_bmp", {}},
                                           {"page_next_disable_bmp", {}},
                                           {"page_lst_disable_bmp", {}},
                                           {"page_go_disable_bmp", {}},
                                           {"page_bkg", {}}}};
  return all;
}

// The key must be one of the table's, because the lookup result is dereferenced without a test.
Bitmap& pager_picture(const char* key) { return *result_pager_bitmap(key); }
int width_of(const char* key) { return static_cast<int>(pager_picture(key).width); }

struct StripButton {
  int id;
  const char* face;
  const char* disabled_face;
};

constexpr StripButton kPagerFirst{PAGER_FIRST_ID, "page_fst_bmp", "page_fst_disable_bmp"};
constexpr StripButton kPagerPrev{PAGER_PREV_ID, "page_prev_bmp", "page_prev_disable_bmp"};
constexpr StripButton kPagerNext{PAGER_NEXT_ID, "page_next_bmp", "page_next_disable_bmp"};
constexpr StripButton kPagerLast{PAGER_LAST_ID, "page_lst_bmp", "page_lst_disable_bmp"};
constexpr StripButton kGo{PAGER_GO_ID, "page_go_bmp", "page_go_disable_bmp"};

void create_pager_button(HWND parent, const StripButton& b, int x, int y) {
  Bitmap* face = &pager_picture(b.face);
  const HWND button = CreateWindowEx("button", "", kPagerButtonStyle, 0, b.id, x, y, width_of(b.face),
                                     PAGER_BUTTON_HEIGHT, parent, reinterpret_cast<LPARAM>(face));
  if (button == HWND_INVALID) return;
  // Skins 1 and 2 show the same face on the plain and the hover background; skin 3 puts the
  // disabled face on the plain one.
  SetWindowSkinBitmaps(button, face, &pager_picture("page_btn_bg"), 1);
  SetWindowSkinBitmaps(button, face, &pager_picture("page_btn_bg_hover"), 2);
  SetWindowSkinBitmaps(button, &pager_picture(b.disabled_face), &pager_picture("page_btn_bg"), 3);
}

void enable_pager_item(HWND dialog, int id, bool on) { SendDlgItemMessage(dialog, id, MSG_SET_ENABLED, on ? 1 : 0, 0); }

void focus_pager_item(HWND dialog, int id) {
  const HWND control = GetDlgItem(dialog, id);
  // A dialog without the control keeps its focus where it is.
  if (control != 0 && control != HWND_INVALID) SetFocusChild(control);
}

// Writers test the slot first, since result_slot_at answers a bad slot with slot 0 and the write
// would change another list's page.
bool valid_slot(int slot) { return slot >= 0 && slot < RESULT_SLOT_COUNT; }

picture_preview_state& preview() {
  static picture_preview_state state{};
  return state;
}

uint8_t* preview_pixels() {
  static std::array<uint8_t, PREVIEW_BYTES> pixels{};
  return pixels.data();
}

}  // namespace

void load_result_pager_bitmaps() {
  for (PagerPicture& p : pager_pictures()) GetLayoutBitmap("searchresult", p.key, &p.bitmap);
}

void forget_result_pager_bitmaps() {
  for (PagerPicture& p : pager_pictures()) p.bitmap = Bitmap{};
}

Bitmap* result_pager_bitmap(const char* key) {
  for (PagerPicture& p : pager_pictures())
    if (std::strcmp(p.key, key) == 0) return &p.bitmap;
  return nullptr;
}

void create_result_pager(HWND parent, int x, int y, int h, int w) {
  const int sum = width_of(kPagerFirst.face) + width_of(kPagerPrev.face) + width_of(kPagerNext.face) +
                  width_of(kPagerLast.face) + width_of(kGo.face);
  // The 74 is the full entry width of 60 plus 14 for gaps and margin. With sum 200, a width of 600
  // keeps 60, while 250 leaves 250 - 200 - 14 = 36 and the buttons start right at x.
  const int entry = sum + 74 <= w ? 60 : w - sum - 14;
  const int bx = x + w - sum - entry - 14;
  const int ys = y + h;
  if (const ControlLayout* label = layout_item("searchresult", "result")) {
    // The label takes the space left of the buttons, with 6 pixels free at both ends: for x 0 and
    // bx 326 it starts at 6 and is 314 wide.
    CreateWindowEx("static", label->caption ? label->caption : "", 0x48000000, 0x20, PAGER_LABEL_ID, x + 6, ys + 2,
                   bx - (x + 6) - 6, label->h, parent, 0);
  }
  // Centres the buttons in the height of the strip's background picture: heights of 40 and 30 move
  // them down by 5.
  const int by = ys + static_cast<int>((pager_picture("page_bkg").height - pager_picture(kPagerFirst.face).height) / 2);
  int bx_at = bx;
  for (const StripButton* b : {&kPagerFirst, &kPagerPrev, &kPagerNext, &kPagerLast}) {
    create_pager_button(parent, *b, bx_at, by);
    bx_at += width_of(b->face);
  }
  const HWND edit =
      CreateWindowEx("sledit", "", kEntryStyle, 0, PAGER_ENTRY_ID, bx_at + 6, by, entry, kEntryHeight, parent, 0);
  // Four characters allow page numbers up to 9999.
  if (edit != HWND_INVALID) SendMessage(edit, MSG_EDIT_SET_LIMIT, kEntryLimit, 0);
  // The entry starts 6 after the last button, so 8 leaves a gap of 2 before the go button and 6
  // free at the right edge.
  create_pager_button(parent, kGo, bx_at + entry + 8, by);
}

void update_result_page_label(int slot, int item_count, HWND dialog) {
  const char* format = layout_caption("searchresult", "result");
  if (!format) return;
  const result_slot& s = result_slot_at(slot);
  const int count = std::max(item_count, 0);
  char text[256] = "";
  // The caption is the same in both directions; the numbers are passed in reverse. For 250 items
  // on page 2 of 3 the order is 250, 2, 3, or 3, 2, 250 when mirrored.
  if (is_rtl_language())
    format_caption(text, sizeof text, format, "ddd", s.page_count, s.page, count);
  else
    format_caption(text, sizeof text, format, "ddd", count, s.page, s.page_count);
  SendDlgItemMessage(dialog, PAGER_LABEL_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

void update_result_pager_buttons(int slot, HWND dialog) {
  const result_slot& s = result_slot_at(slot);
  // With a single page there is nothing to step to, so the whole strip is disabled and the focus
  // leaves it.
  if (s.page_count <= 1) {
    for (int id : {PAGER_ENTRY_ID, PAGER_GO_ID, PAGER_FIRST_ID, PAGER_PREV_ID, PAGER_LAST_ID, PAGER_NEXT_ID})
      enable_pager_item(dialog, id, false);
    focus_pager_item(dialog, 2);
    return;
  }
  enable_pager_item(dialog, PAGER_ENTRY_ID, true);
  enable_pager_item(dialog, PAGER_GO_ID, true);
  const bool back = s.page > 1, forward = s.page < s.page_count;
  enable_pager_item(dialog, PAGER_FIRST_ID, back);
  enable_pager_item(dialog, PAGER_PREV_ID, back);
  enable_pager_item(dialog, PAGER_LAST_ID, forward);
  enable_pager_item(dialog, PAGER_NEXT_ID, forward);
  // The focus must not stay on a button that was just disabled. Of three pages, page 1 focuses
  // next, page 3 focuses previous and page 2 leaves the focus alone.
  if (back && !forward) focus_pager_item(dialog, PAGER_PREV_ID);
  if (!back) focus_pager_item(dialog, forward ? PAGER_NEXT_ID : 2);
}

void goto_result_page(WPARAM command, int slot, HWND dialog, int output, LPARAM extra, result_page_fill fill) {
  // The high word carries the notification code; a value other than 0 is ignored.
  if ((command >> 16) != 0) return;
  char text[16] = "";
  SendDlgItemMessage(dialog, PAGER_ENTRY_ID, MSG_QUERY_TEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  // An empty or non-numeric entry reads as 0, which is out of range and ends in the hint below.
  const int value = std::atoi(text);
  result_slot& s = result_slot_at(slot);
  if (value == s.page) return;
  if (value >= 1 && value <= s.page_count) {
    // The page is stored before fill runs, so a fill that reads the slot works out its rows from
    // the new page.
    if (valid_slot(slot)) s.page = value;
    if (fill) fill(output, dialog, command, extra);
    return;
  }
  // When the dialog is the output's playback sidebar page, the playback window owns the hint box
  // instead.
  const HWND owner = dialog == get_playback_sidebar_page(output) ? get_output_playback_window(output) : dialog;
  show_hint_box("searchresult", "searchresult_err_page", owner, BOX_INFORMATION);
  focus_pager_item(dialog, PAGER_ENTRY_ID);
}

void start_result_pages(int slot, int result_count) {
  if (!valid_slot(slot)) return;
  result_slot& s = result_slot_at(slot);
  // The old page could lie beyond the new result's page count, so both position fields start
  // again.
  s.selected = 0;
  s.page = 1;
  // Rounds up: 100 results give 1 page, 101 give 2, and 0 results still give 1.
  s.page_count = std::max(1, (result_count + RESULT_ROWS_PER_PAGE - 1) / RESULT_ROWS_PER_PAGE);
}

// Changes just the page; refilling the list is left to the caller. First and last return true even
// if that page is already shown.
bool step_result_page(int slot, int control_id) {
  if (!valid_slot(slot)) return false;
  result_slot& s = result_slot_at(slot);
  switch (control_id) {
    case PAGER_FIRST_ID: s.page = 1; return true;
    case PAGER_PREV_ID:
      if (s.page <= 1) return false;
      --s.page;
      return true;
    case PAGER_NEXT_ID:
      if (s.page >= s.page_count) return false;
      ++s.page;
      return true;
    case PAGER_LAST_ID: s.page = std::max(1, s.page_count); return true;
    default: return false;
  }
}

int result_page_rows(int slot, int result_count) {
  // For 250 results, page 1 gives 100 rows and page 3 gives 250 - 200 = 50. If the list shrank to
  // 150 while on page 3, the -50 becomes 0.
  return std::clamp(result_count - result_page_first_index(slot), 0, RESULT_ROWS_PER_PAGE);
}

// Kinds 3 and 7 share slot 3, so a new result of one also resets the other's page. Unlisted kinds,
// 4 among them, use slot 0.
int result_slot_for_type(int search_kind) {
  switch (search_kind) {
    case 1: return 5;
    case 2: return 6;
    case 3:
    case 7: return 3;
    case 5: return 1;
    case 6: return 2;
    case 8: return 8;
    case 9: return 10;
    case 10: return 11;
    default: return 0;
  }
}

// The date is that of the start alone: a span across midnight reads 23:50:00--00:10:00 with no
// sign of the second day.
void format_time_span(char* out, int64_t start, int64_t end) {
  const time_t s = static_cast<time_t>(start), e = static_cast<time_t>(end);
  tm from{}, to{};
  gmtime_r(&s, &from);
  gmtime_r(&e, &to);
  // The date text holds at most 15 characters; a year beyond four digits is cut.
  char wide[48] = "";
  const int year = from.tm_year + 1900, month = from.tm_mon + 1, day = from.tm_mday;
  switch (current_date_format) {
    case 0: std::snprintf(wide, sizeof wide, "%4d-%02d-%02d", year, month, day); break;
    case 1: std::snprintf(wide, sizeof wide, "%02d-%02d-%4d", month, day, year); break;
    case 2: std::snprintf(wide, sizeof wide, "%02d-%02d-%4d", day, month, year); break;
    default: break;
  }
  char date[16] = "";
  std::snprintf(date, sizeof date, "%.15s", wide);
  // At most 15 + 1 + 8 + 2 + 8 = 34 characters, well within the 128 bytes.
  std::snprintf(out, 128, "%s %02d:%02d:%02d--%02d:%02d:%02d", date, from.tm_hour, from.tm_min, from.tm_sec, to.tm_hour,
                to.tm_min, to.tm_sec);
}

void reset_picture_preview(HWND window, const char* section, const char* key) {
  // Must come first, while the record still refers to the old bitmap; emptying it earlier would
  // lose the pixels without releasing them.
  unload_picture_preview();
  picture_preview_state& p = preview();
  std::memset(preview_pixels(), 0, PREVIEW_BYTES);
  p.bitmap = Bitmap{};
  p.size = PREVIEW_BYTES;
  p.loaded = 1;
  p.present = 1;
  Rect box{};
  if (const ControlLayout* item = layout_item(section, key))
    box = Rect{item->x, item->y, item->x + item->w, item->y + item->h};
  InvalidateRect(window, &box, 1);
}

void draw_picture_preview(HDC dc, const char* section, const char* key) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return;
  // An item 300 wide puts the box 30 in from its left edge; one narrower than 240 lets it stick
  // out evenly on both sides.
  const int left = item->x + (item->w - PREVIEW_WIDTH) / 2;
  const int top = item->y + (item->h - PREVIEW_HEIGHT) / 2;
  // Until the first reset, present is 0 and the box is filled with the plain control colour.
  if (preview().present) {
    FillBoxWithBitmapEx(dc, left, top, PREVIEW_WIDTH, PREVIEW_HEIGHT, &preview().bitmap, FALSE);
    return;
  }
  SetBrushColor(dc, WinElementColors[WE_bkc_control_normal]);
  FillBox(dc, left, top, PREVIEW_WIDTH, PREVIEW_HEIGHT);
}

void unload_picture_preview() {
  picture_preview_state& p = preview();
  // Makes a second call harmless: the bitmap is released once per load.
  if (!p.loaded) return;
  UnloadBitmap(&p.bitmap);
  p.bitmap = Bitmap{};
  p.loaded = 0;
}

// The bitmap record stays as it is, so the next unload or reset skips UnloadBitmap.
void forget_picture_preview() { preview().loaded = 0; }

const picture_preview_state& picture_preview() { return preview(); }
