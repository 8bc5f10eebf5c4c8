// The application's records, output words and questions, gathered for the
// toolkit.
#include "core/live/services.h"

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/live_view_menus.h"
#include "core/live/output_switch.h"
#include "core/live/ptz_control.h"
#include "core/live/quick_toolbar.h"
#include "core/live/right_menus.h"
#include "core/pages/cancelled_choice.h"
#include "core/pages/formatting.h"
#include "core/pages/message_boxes.h"

// The vertical coordinate comes before the horizontal one in the parameters. A null rectangle
// counts as a miss. With left 0 and right 10, x = 9 is inside and x = 10 is not, so a point on a
// shared edge belongs to one rectangle only.
int point_in_rect(const Rect* rect, int y, int x) {
  if (!rect) return 0;
  return x >= rect->left && x < rect->right && y >= rect->top && y < rect->bottom ? 1 : 0;
}

// The initialisers go by position, so their order has to follow the members of AppServices. State
// is handed over as addresses, which lets a reader see current values; the static table itself is
// built on the first call and then reused.
const AppServices& application_services() {
  static const AppServices services = {
      &device_caps,
      &app_device_info,
      &main_output,
      &aux_output,
      &current_output,
      &output_view_mode,
      &output_idle_lock_enabled,
      &idle_handling_enabled,
      &output_switch_ready,
      &switch_key_pressed,
      &resolution_change_pending,
      get_device_info,
      set_device_info,
      get_output_session,
      set_output_view_mode,
      get_output_view_mode,
      get_output_playback_window,
      get_current_output_window,
      is_rtl_language,
      show_hint_box,
      ask_shutdown,
      ask_output_switch,
      point_in_rect,
      stop_playback_on_language_change,
      &video_size_flag,
      get_video_image_size_copy,
      logout_output_if_required,
      open_shutdownhint,
      get_ptz_window,
      get_ptz_status_window,
      &current_date_format,
      is_leap_year,
      follow_cancelled_choice,
  };
  return services;
}

namespace {

// Captions already on screen need a push, so the left menu of both outputs is told to read its
// texts again.
void reload_live_texts() {
  // The right-click menus are built from captions read once; the next click
  // builds them from these.
  load_right_menu_resources();
  leftmenu_reload_texts(get_leftmenu_window(main_output));
  leftmenu_reload_texts(get_leftmenu_window(aux_output));
}

}  // namespace

// Filled by position as well: a new call has to go in at the place its member has in
// LiveViewCalls.
const LiveViewCalls& live_view_calls_table() {
  static const LiveViewCalls calls = {
      reload_live_texts,      run_ptz_panel_for_settings, leftmenu_on_lbutton_down,
      leftmenu_on_lbutton_up, leftmenu_on_mouse_move,
  };
  return calls;
}
