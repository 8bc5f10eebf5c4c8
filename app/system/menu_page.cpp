/*
 * Turns entries of the layout text into windows: a page becomes a template for
 * CreateMainWindowIndirectParam, a dialog one that DialogBoxIndirectParam runs modally. Neither
 * function insists on the layout entry; without it the caption is empty and no size comes from the
 * layout.
 */
#include "system/menu_page.h"

#include "core/layout_text.h"
#include "core/outputs.h"
#include "core/page_visits.h"
#include "system/systemmenu.h"

namespace {
constexpr DWORD kScreenPixels = 0x20000000;
constexpr DWORD kDesignPixels = 0x20F00000;
}  // namespace

HWND open_systemmenu_page(const char* section, const char* win_key, HWND menu, WNDPROC proc) {
  const ControlLayout* item = layout_item(section, win_key);
  DialogTemplate page{};
  page.style = STYLE_VISIBLE;
  page.caption = item && item->caption ? item->caption : "";
  Rect content{};
  // Here the layout item supplies just the caption. The rectangle's edges become a size: left 200
  // and right 1000 give a width of 800.
  if (systemmenu_content_rect(&content, menu) == 0) {
    page.ex_style = kScreenPixels;
    page.x = content.left;
    page.y = content.top;
    page.w = content.right - content.left;
    page.h = content.bottom - content.top;
  } else {
    page.ex_style = kDesignPixels;
    if (item) {
      page.x = item->x;
      page.y = item->y;
      page.w = item->w;
      page.h = item->h;
    }
  }
  return CreateMainWindowIndirectParam(&page, menu, proc, 0);
}

int run_centred_dialog(const char* section, const char* win_key, HWND host, WNDPROC proc, DWORD style,
                       int visit_page) {
  DialogTemplate dialog{};
  dialog.style = style;
  dialog.ex_style = kScreenPixels;
  dialog.caption = "";
  if (const ControlLayout* item = layout_item(section, win_key)) {
    dialog.caption = item->caption ? item->caption : "";
    dialog.w = item->w;
    dialog.h = item->h;
    // Half of what the item leaves over goes on either side: 400 wide on a 1000 wide screen starts
    // at 300.
    dialog.x = (ScreenSurface->width - item->w) / 2;
    dialog.y = (ScreenSurface->height - item->h) / 2;
  }
  if (visit_page >= 0) count_page_visit(main_output, visit_page);
  return DialogBoxIndirectParam(&dialog, host, proc, 0);
}
