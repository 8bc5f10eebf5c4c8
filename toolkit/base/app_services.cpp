// The application's service table and the defaults the toolkit runs on
// until one is installed.
#include "base/app_services.h"

#include <cstddef>
#include <cstring>

namespace {

// What a table left empty stands for: a device that reports nothing, the
// usual output ids, and a user who closes every question.
struct DefaultApp {
  DeviceCaps caps{};
  DeviceInfo info{};
  int32_t main_output = 3;
  int32_t aux_output = 1;
  int32_t current_output = 3;
  OutputPair view_mode{0, 0};
  OutputPair idle_lock_enabled{1, 1};
  int32_t idle_handling_enabled = 1;
  int32_t output_switch_ready = 0;
  int32_t switch_key_pressed = 0;
  int32_t resolution_change_pending = 0;
  int32_t video_size_flag = 0;
  int32_t date_format = 0;
  // One session for each output id from 0 to 3; default_session keeps its index in that range.
  OutputSession sessions[4]{};
};
// The default table holds addresses into this object, so values written through those pointers
// stay here. Going back to the defaults restores the pointers, not the starting values.
DefaultApp g_default;

// Never returns null: an id outside 0 to 3 falls back to the current output. The mask keeps that
// word in range as well, so a current output of 5 would pick session 1.
OutputSession* default_session(int output) {
  if (output < 0 || output > 3) output = g_default.current_output & 3;
  return &g_default.sessions[output];
}

// The desktop thread reads the outputs' menu alpha and idle-lock time while
// another thread replaces the record: those words go through atomic views.
void store_device_info(DeviceInfo& to, const DeviceInfo& from) {
  // The record is copied in three parts: the bytes before the outputs, the outputs field by field,
  // and everything from pad_172 on. This relies on pad_172 coming right after the outputs, since
  // bytes between the two would not be copied.
  constexpr size_t kOutputsAt = offsetof(DeviceInfo, outputs), kOutputsEnd = offsetof(DeviceInfo, pad_172);
  auto* bytes = reinterpret_cast<unsigned char*>(&to);
  const auto* source = reinterpret_cast<const unsigned char*>(&from);
  std::memcpy(bytes, source, kOutputsAt);
  std::memcpy(bytes + kOutputsEnd, source + kOutputsEnd, sizeof(DeviceInfo) - kOutputsEnd);
  for (int i = 0; i < 4; ++i) {
    // A field added to DeviceOutputBlock needs its own line here, or it keeps its old value when a
    // record is stored.
    DeviceOutputBlock& block = to.outputs[i];
    const DeviceOutputBlock& given = from.outputs[i];
    block.video_standard = given.video_standard;
    // Relaxed stores keep each word whole but set no order between them, so a reader may see the
    // new alpha together with the old idle-lock time.
    WriteAppWord(block.menu_alpha, given.menu_alpha);
    WriteAppWord(block.idle_lock_time, given.idle_lock_time);
    std::memcpy(block.settings_4, given.settings_4, sizeof block.settings_4);
    block.display_mode = given.display_mode;
    std::memcpy(block.settings_11, given.settings_11, sizeof block.settings_11);
  }
}

// Entries are matched to the members of AppServices by position, so their order must follow its
// declaration. The lambdas capture nothing, which lets them convert to plain function pointers.
const AppServices kDefaults = {
    &g_default.caps,
    &g_default.info,
    &g_default.main_output,
    &g_default.aux_output,
    &g_default.current_output,
    &g_default.view_mode,
    &g_default.idle_lock_enabled,
    &g_default.idle_handling_enabled,
    &g_default.output_switch_ready,
    &g_default.switch_key_pressed,
    &g_default.resolution_change_pending,
    [](DeviceInfo* out) {
      if (out) *out = g_default.info;
    },
    [](const DeviceInfo* in) {
      // Goes through store_device_info instead of a plain assignment, so that the words read by
      // the desktop thread are written atomically.
      if (in) store_device_info(g_default.info, *in);
    },
    default_session,
    [](int output, int) { return output; },
    [](int) { return 0; },
    [](int) { return HWND_INVALID; },
    [] { return HWND_INVALID; },
    [] { return false; },
    [](const char*, const char*, HWND, int) { return 0; },
    [](HWND) { return 0; },
    [](HWND) { return 0; },
    [](const Rect* rect, int y, int x) {
      // The parameters come as y, then x. Left and top edges count as inside, right and bottom do
      // not: with left 10 and right 20, x 10 hits and x 20 misses.
      if (!rect) return 0;
      return x >= rect->left && x < rect->right && y >= rect->top && y < rect->bottom ? 1 : 0;
    },
    [](int) {},
    &g_default.video_size_flag,
    [](int* width, int* height) {
      *width = 704;
      *height = 576;
    },
    [](int) {},
    [](HWND, int) {},
    [](int) { return HWND_INVALID; },
    [](int) { return HWND_INVALID; },
    &g_default.date_format,
    [](int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0; },
    [](HWND, WPARAM, LPARAM) {},
};

// A copy, so installing a table changes this one and leaves kDefaults whole to fall back on. It
// must stay below kDefaults, which has to be initialised first.
AppServices g_services = kDefaults;

// Tests the pointer, not what it points to: a given word that holds 0 is still taken, and only a
// null entry gets the fallback.
template <class T>
void take(T& slot, T given, T fallback) {
  slot = given ? given : fallback;
}

}  // namespace

// Copies pointers only: the caller's table may go after the call, but the words and functions it
// names must live on. The slots are written plainly, one by one, so no other thread may be reading
// the table meanwhile.
void InstallAppServices(const AppServices* services) {
  if (!services) {
    g_services = kDefaults;
    return;
  }
  // Gaps are filled from the defaults, not from the table installed before: if a first table sets
  // show_hint_box and a second leaves it null, the default is back. Each member needs its own take
  // line, or its slot would keep the earlier table's pointer.
  const AppServices& s = *services;
  const AppServices& d = kDefaults;
  AppServices& t = g_services;
  take(t.device_caps, s.device_caps, d.device_caps);
  take(t.device_info, s.device_info, d.device_info);
  take(t.main_output, s.main_output, d.main_output);
  take(t.aux_output, s.aux_output, d.aux_output);
  take(t.current_output, s.current_output, d.current_output);
  take(t.output_view_mode, s.output_view_mode, d.output_view_mode);
  take(t.output_idle_lock_enabled, s.output_idle_lock_enabled, d.output_idle_lock_enabled);
  take(t.idle_handling_enabled, s.idle_handling_enabled, d.idle_handling_enabled);
  take(t.output_switch_ready, s.output_switch_ready, d.output_switch_ready);
  take(t.switch_key_pressed, s.switch_key_pressed, d.switch_key_pressed);
  take(t.resolution_change_pending, s.resolution_change_pending, d.resolution_change_pending);
  take(t.get_device_info, s.get_device_info, d.get_device_info);
  take(t.set_device_info, s.set_device_info, d.set_device_info);
  take(t.get_output_session, s.get_output_session, d.get_output_session);
  take(t.set_output_view_mode, s.set_output_view_mode, d.set_output_view_mode);
  take(t.get_output_view_mode, s.get_output_view_mode, d.get_output_view_mode);
  take(t.get_output_playback_window, s.get_output_playback_window, d.get_output_playback_window);
  take(t.get_current_output_window, s.get_current_output_window, d.get_current_output_window);
  take(t.is_rtl_language, s.is_rtl_language, d.is_rtl_language);
  take(t.show_hint_box, s.show_hint_box, d.show_hint_box);
  take(t.ask_shutdown, s.ask_shutdown, d.ask_shutdown);
  take(t.ask_output_switch, s.ask_output_switch, d.ask_output_switch);
  take(t.point_in_rect, s.point_in_rect, d.point_in_rect);
  take(t.stop_playback_on_language_change, s.stop_playback_on_language_change, d.stop_playback_on_language_change);
  take(t.video_size_flag, s.video_size_flag, d.video_size_flag);
  take(t.get_video_image_size_copy, s.get_video_image_size_copy, d.get_video_image_size_copy);
  take(t.logout_output_if_required, s.logout_output_if_required, d.logout_output_if_required);
  take(t.open_shutdownhint, s.open_shutdownhint, d.open_shutdownhint);
  take(t.get_ptz_window, s.get_ptz_window, d.get_ptz_window);
  take(t.get_ptz_status_window, s.get_ptz_status_window, d.get_ptz_status_window);
  take(t.current_date_format, s.current_date_format, d.current_date_format);
  take(t.is_leap_year, s.is_leap_year, d.is_leap_year);
  take(t.item_command_passed, s.item_command_passed, d.item_command_passed);
}

// Refers to the live table, so a reference kept across an install sees the new entries.
const AppServices& GetAppServices() { return g_services; }
