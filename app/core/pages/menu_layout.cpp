/*
 * Turns layout entries into dialog templates, backgrounds and page rectangles for menus split by a
 * divider. The background and the content rectangle each scale the divider's x from a 1024 wide
 * design to the screen, so a page starts just right of the painted line. Opening a page asks the
 * menu's callback for that rectangle first and falls back to the page's own layout entry. The
 * shared message handler paints, passes the focus to the page and closes the page before its menu.
 */
#include "core/pages/menu_layout.h"

#include "core/device/outputs.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/page_visits.h"

const ControlLayout* menu_entry(const char* section, const char* key) {
  ControlLayout* record = nullptr;
  return GetControlLayout(section, key, &record) ? record : nullptr;
}

DialogTemplate dialog_template_at(const ControlLayout* item, DWORD style, DWORD ex_style) {
  DialogTemplate dialog{};
  dialog.style = style;
  dialog.ex_style = ex_style;
  dialog.caption = "";
  // A null item leaves the zeroed rectangle and the empty caption in place, so callers can pass a
  // failed menu_entry() result straight in.
  if (item) {
    dialog.caption = item->caption ? item->caption : "";
    dialog.x = item->x;
    dialog.y = item->y;
    dialog.w = item->w;
    dialog.h = item->h;
  }
  return dialog;
}

Bitmap menu_picture(const char* section, const char* key) {
  Bitmap picture{};
  // Blanked again on failure, so that nothing the look-up may have written reaches the caller.
  if (!GetLayoutBitmap(section, key, &picture)) picture = Bitmap{};
  return picture;
}

MenuEraseDC::MenuEraseDC(HWND menu, WPARAM given_dc, LPARAM screen_rect)
    : dc_(static_cast<HDC>(given_dc)), owned_(given_dc == 0) {
  if (owned_) dc_ = GetClientDC(menu);
  const auto* given = reinterpret_cast<const Rect*>(screen_rect);
  // Without a rectangle no clip is set and the whole client area is drawn.
  if (!dc_ || !given) return;
  const Rect clip = update_rect_in_client(menu, *given);
  IncludeClipRect(dc_, &clip);
}

MenuEraseDC::~MenuEraseDC() {
  // Only a DC fetched by the constructor is released; one that came with the message belongs to
  // its sender.
  if (owned_ && dc_) ReleaseDC(dc_);
}

uint32_t screen_pixel(uint8_t r, uint8_t g, uint8_t b) {
  return ScreenSurface ? MapRGBToPixel(ScreenSurface->format, r, g, b) : 0;
}

namespace {

constexpr int kMenuContentGap = 4;

}  // namespace

void draw_divided_menu_background(const char* section, HWND menu, WPARAM given_dc, LPARAM screen_rect) {
  MenuEraseDC dc(menu, given_dc, screen_rect);
  Rect client{};
  if (!dc || !GetClientRect(menu, &client)) return;
  SetBrushColor(dc.get(), screen_pixel(34, 34, 34));
  FillBox(dc.get(), client.left, client.top, client.right - client.left, client.bottom - client.top);
  const ControlLayout* divider = menu_entry(section, "divline");
  // The grey fill is already done here, so a section without a divider still gets a plain
  // background.
  if (!divider || !ScreenSurface) return;
  const int width = ScreenSurface->width, height = ScreenSurface->height;
  // Adding 0.5 before the cast rounds to the nearest pixel: a divider at 200 on a 1280 wide screen
  // gives 200 * 1.25 + 0.5 = 250.5, so x is 250. The divider's own width is not scaled.
  const int x = static_cast<int>(divider->x * (width > 0 ? width / 1024.0 : 0.0) + 0.5);
  const int h = static_cast<int>(divider->h * (height > 0 ? height / 768.0 : 0.0) + 0.5);
  SetBrushColor(dc.get(), screen_pixel(14, 14, 14));
  FillBox(dc.get(), x, 0, divider->w, h);
  SetPenColor(dc.get(), screen_pixel(56, 56, 56));
  // The lighter line stands in the first column right of the dark strip, which kMenuContentGap
  // keeps clear of the page.
  MoveTo(dc.get(), x + divider->w, 0);
  LineTo(dc.get(), x + divider->w, h);
}

int divided_menu_content_rect(const char* section, HWND menu, Rect* rect) {
  const ControlLayout* divider = menu_entry(section, "divline");
  Rect client{};
  if (menu == HWND_INVALID || !rect || !divider || !GetClientRect(menu, &client)) return -1;
  const int width = ScreenSurface ? ScreenSurface->width : 0;
  const float factor = width > 0 ? static_cast<float>(width) / 1024.0f : 0.0f;
  const int x = static_cast<int>(static_cast<float>(divider->x) * factor + 0.5f);
  // Must use the same x and unscaled width as the painted divider. With x 250 and a width of 2 the
  // page begins at 250 + 2 + 4 = 256. The gap applies to the left and top only; right and bottom
  // reach the client edge.
  Rect out{x + divider->w + kMenuContentGap, client.top + kMenuContentGap, client.right, client.bottom};
  ClientToScreen(menu, &out.left, &out.top);
  ClientToScreen(menu, &out.right, &out.bottom);
  *rect = out;
  return 0;
}

DialogTemplate divided_menu_template(const char* section, const char* rect_key) {
  return dialog_template_at(menu_entry(section, rect_key), 0x28400000, 0x24F00000);
}

HWND open_divided_menu_page(HWND menu, int (*content_rect)(HWND, Rect*), const char* section, const char* window_key,
                            int visit_id, WNDPROC proc) {
  Rect content{};
  // Any answer but 0 means there is no usable content rectangle; the page then keeps its layout
  // place and gets the other extended style.
  const bool in_menu = content_rect(menu, &content) == 0;
  DialogTemplate page =
      dialog_template_at(menu_entry(section, window_key), 0x08000000, in_menu ? 0x20000000 : 0x20F00000);
  if (in_menu) {
    page.x = content.left;
    page.y = content.top;
    page.w = content.right - content.left;
    page.h = content.bottom - content.top;
  }
  // Counted before the window is created, so a failed creation counts as a visit too.
  count_page_visit(main_output, visit_id);
  return CreateMainWindowIndirectParam(&page, menu, proc, 0);
}

namespace {

// A slot can hold 0, HWND_INVALID or a window already destroyed, so the three cases are checked
// before a message is sent.
bool open_page(HWND page) { return page != 0 && page != HWND_INVALID && IsWindow(page); }

}  // namespace

bool submenu_common_message(HWND menu, int message, WPARAM wParam, LPARAM lParam, const char* section,
                            HWND* window_slot, HWND* page_slot, LRESULT* result) {
  *result = 0;
  switch (message) {
    case MSG_KEY_PRESSED:
      // The left key is swallowed, the right key moves on to the open page, and other keys are
      // left to the caller.
      if (wParam == KEY_CODE_LEFT) return true;
      if (wParam != KEY_CODE_RIGHT) return false;
      if (open_page(*page_slot)) SetActiveWindow(*page_slot);
      return true;
    case MSG_ERASE_BACKGROUND: draw_divided_menu_background(section, menu, wParam, lParam); return true;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(menu); return true;
    case MSG_CLOSE_REQUEST:
      // SendMessage returns only after the page has handled its close, so the page goes while its
      // menu still exists. The page slot itself is not written here.
      if (open_page(*page_slot)) SendMessage(*page_slot, MSG_CLOSE_REQUEST, 0, 0);
      *window_slot = HWND_INVALID;
      EndDialog(menu, 0);
      return true;
    default: return false;
  }
}
