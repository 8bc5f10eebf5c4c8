// The idle clocks of the desktop: the first quiet period after input is
// reported once, and an output left without input for its idle time-out
// gets its menus closed, its user logged out and view mode 11 until the
// next input.
#include <ctime>

#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/paint.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"
#include "window/menu_alpha_slots.h"

namespace {

constexpr int64_t kQuietSeconds = 20;
constexpr int kBusyCursor = 13;
constexpr int kViewModeIdleClosed = 11;
// A negative value cannot be mistaken for an entry of the time-out table, whose entries are all
// positive.
constexpr int64_t kNoTimeout = -1;

int64_t host_calendar_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

// Atomic because the clock can be exchanged while now() is reading it. It holds a callable
// function at all times: it starts with the host clock, and SetDesktopCalendarClock turns null
// into that clock too.
std::atomic<CalendarClock> g_clock{host_calendar_seconds};

int64_t now() { return g_clock.load()(); }

int idle_code(int output) { return ReadAppWord(App().device_info->outputs[output & 3].idle_lock_time); }

// Code 3 reads kSeconds[2], so 300 seconds. Codes outside 1 to 6, such as 0, 7 or 0xFFFF, give
// kNoTimeout and never index the table.
int64_t timeout_of(int code) {
  static constexpr int64_t kSeconds[] = {60, 120, 300, 600, 1200, 1800};
  return code >= 1 && code <= 6 ? kSeconds[code - 1] : kNoTimeout;
}

bool idle_lock_enabled(int output) {
  OutputPair& pair = *App().output_idle_lock_enabled;
  return ReadAppWord(output == MainOutput() ? pair.main_copy : pair.aux_copy) != 0;
}

void show_system_cursor(int index) {
  if (Cursor* cursor = GetSystemCursor(index)) SetCursorEx(cursor, 0);
}

bool busy_cursor_shown() {
  Cursor* busy = GetSystemCursor(kBusyCursor);
  return busy && GetCurrentCursor() == busy;
}

// A stamp in the future or further back than the limit restarts the count,
// so that setting the clock never fires a time-out.
void restart_if_out_of_range(int64_t& stamp, int64_t at, int64_t limit) {
  if (stamp > at || at - stamp > limit) stamp = at;
}

void post_startup_idle(int current) {
  PostMessage(DesktopActiveWindowOf(current), MSG_STARTUP_IDLE, current, 0);
  int other = OtherOutput(current);
  HWND active = DesktopActiveWindowOf(other);
  if (active && active == PreviewWindowOrNone(other)) PostMessage(active, MSG_STARTUP_IDLE, other, 0);
}

void close_output_menus(int current, HWND preview) {
  DesktopCloseMenus();
  if (!preview) return;
  if (OutputViewMode(current) != kViewModePtz) InvalidateRect(preview, nullptr, 1);
  if (current == MainOutput()) DesktopActivateWindow(preview);
}

// Both enable flags are read before anything is closed or logged out, so the later steps work from
// one answer. The other output is logged out only when both flags are set, while its menu slots
// and view mode follow its own flag alone.
void expire(int current) {
  HWND preview = PreviewWindowOrNone(current);
  // While this is 0, ask_output_switch turns the switch key away, so no output switch is asked for
  // in the middle of the closing.
  EnableSwitchDispDev.store(0);
  int other = OtherOutput(current);
  bool other_takes_part = idle_lock_enabled(other);
  bool closes = idle_lock_enabled(current);
  if (closes) {
    close_output_menus(current, preview);
    App().logout_output_if_required(current);
    if (other_takes_part) App().logout_output_if_required(other);
  }
  EnableSwitchDispDev.store(1);
  if (closes) {
    ClearMenuAlphaSlots(current);
    MenusToCloseOnSwitch.store(1);
  }
  if (other_takes_part) ClearMenuAlphaSlots(other);
  if (closes) App().set_output_view_mode(current, kViewModeIdleClosed);
  if (other_takes_part) App().set_output_view_mode(other, kViewModeIdleClosed);
}

void resume_output(int output) {
  if (OutputViewMode(output) != kViewModeIdleClosed) return;
  App().set_output_view_mode(output, 0);
  if (HWND preview = PreviewWindowOrNone(output)) PostMessage(preview, MSG_INPUT_RESUMED, 0, 0);
}

}  // namespace

void SetDesktopCalendarClock(CalendarClock clock) { g_clock.store(clock ? clock : host_calendar_seconds); }

int64_t DesktopCalendarSeconds() { return now(); }

void DesktopResetIdleClocks() {
  int64_t at = now();
  desktop_state.idle_stamp = at;
  desktop_state.quiet_stamp = at;
}

void DesktopRunIdleChecks() {
  DesktopState& s = desktop_state;
  int64_t at = now();
  int current = CurrentOutput();
  int code = idle_code(current);
  int64_t timeout = timeout_of(code);
  // The limit is one second past the time-out, because expiry needs a gap strictly above it. With
  // code 1 a gap of 61 can expire and a gap of 62 starts again from now. Without a time-out the
  // limit 0 keeps the stamp at the present, so a time-out set later counts from then.
  restart_if_out_of_range(s.idle_stamp, at, timeout == kNoTimeout ? 0 : timeout + 1);
  restart_if_out_of_range(s.quiet_stamp, at, kQuietSeconds + 1);
  if (!s.quiet_reported && at - s.quiet_stamp > kQuietSeconds) {
    s.quiet_reported = true;
    post_startup_idle(current);
  }
  if (s.idle_expired || code == 0 || code == 0xFFFF || timeout == kNoTimeout) return;
  // A busy cursor holds back the expiry, not the clock: once the gap passes the limit above, a
  // whole new period begins.
  if (at - s.idle_stamp <= timeout || busy_cursor_shown()) return;
  expire(current);
  show_system_cursor(0);
  s.idle_expired = true;
}

int DesktopInputHook(void*, HWND, int, WPARAM, LPARAM) {
  DesktopResetIdleClocks();
  if (desktop_state.idle_expired) {
    int current = CurrentOutput();
    // Both outputs are tried because expire may have changed either; resume_output leaves one
    // alone that is not in view mode 11.
    resume_output(current);
    resume_output(OtherOutput(current));
    desktop_state.idle_expired = false;
  }
  desktop_state.quiet_reported = false;
  return 0;
}
