/*
 * Builds a small page from the layout section "coresample" and passes its commands on to the
 * channel grid. The builder reads the device info, places two captioned fields and then creates
 * the grid, whose result it returns; the command function expects a grid made that way in the same
 * window.
 */
#include "app/sample_page.h"

#include "core/device/device.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {

constexpr char kSection[] = "coresample";

void labelled_field(HWND window, const char* key, LPARAM id, const char* value) {
  const ControlLayout* item = layout_item(kSection, key);
  // A key the layout does not have leaves the field out, and the rest of the page is still built.
  if (!item) return;
  const HWND field = create_labelled_control(item->w, 0, "static", item->caption, STYLE_CHILD | STYLE_VISIBLE | 0xD, id,
                                             item->x, item->y, item->h, window, 0);
  // The caption went to the label beside the field; the value is the field's own text.
  SetWindowText(field, value);
}

}  // namespace

int build_sample_page(HWND window, int kind) {
  DeviceInfo info{};
  get_device_info(&info);
  char name[33];
  labelled_field(window, "name_label", SAMPLE_NAME_ID, device_name_text(&info, name, sizeof name));
  labelled_field(window, "number_label", SAMPLE_NUMBER_ID, "255");
  channel_grid_desc grid{
      kSection, "all_ip", window, "all_analog", "chan_area", SAMPLE_GRID_STYLE, 0, RIGHT_LOCAL_PLAYBACK, 8, kind, 0};
  return create_channel_grid(&grid);
}

void sample_page_command(HWND window, WPARAM wParam) {
  const int id = static_cast<int>(wParam & 0xFFFF);
  // The high half of wParam is the notification code. A nonzero one is no plain click and must not
  // toggle the grid. Past this line wParam equals the id, so it can be passed on whole.
  if (wParam >> 16) return;
  if (id == GRID_ALL_ANALOG_ID || id == GRID_ALL_IP_ID)
    channel_grid_set_all(static_cast<uint32_t>(wParam), window, 0);
  else
    channel_grid_on_click(0, window, id);
}
