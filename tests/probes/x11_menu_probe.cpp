// A whole program on the X11 host for the popup menu test: starts the
// toolkit with the real steps, opens one captioned main window and, on a
// right click into it, tracks a popup menu at the pointer. One line each on
// standard output:
//   ready <X window> <window left> <top> <right> <bottom>
//   popup <left> <top> <right> <bottom>   (the menu on screen)
//   row <id> <centre x> <centre y>        (each item row, after popup)
//   command <id>                          (the choice, as the window hears it)
// All positions are screen (frame-buffer) coordinates. Escape with no menu
// open ends the program (status 0); a start that fails ends it with 2, and a
// run that goes on too long is aborted.
#include "probes/x11_probe.h"
#include "support/watchdog.h"
#include "window/menu_records.h"
#include "window/window_access.h"

namespace {

using x11probe::report;

constexpr Rect kWindowRect{100, 80, 420, 320};

void append(HMENU menu, const char* text, int id, DWORD type = MENU_TYPE_TEXT, DWORD state = 0) {
  MenuItemInfo info{};
  info.type = type;
  info.state = state;
  info.id = id;
  info.type_data = const_cast<char*>(text);
  InsertMenuItem(menu, 1000, MENU_BY_POSITION, &info);
}

HMENU camera_menu() {
  MenuItemInfo header{};
  header.type_data = const_cast<char*>("Camera 1");
  HMENU menu = CreatePopupMenu(&header);
  append(menu, "Live View", 1, MENU_TYPE_TEXT, MENU_STATE_CHECKED);
  append(menu, "Playback", 2);
  append(menu, nullptr, 0, MENU_TYPE_SEPARATOR);
  append(menu, "Unavailable", 4, MENU_TYPE_TEXT, MENU_STATE_DISABLED);
  append(menu, "Settings", 5);
  return menu;
}

// The popup as the desktop laid it out; read after a round trip to the
// desktop, so that it is done with the records.
void report_popup() {
  SendMessage(desktop_window(), MSG_DESK_GET_CAPTURE, 0, 0);
  const MenuTrackRecord* popup = DesktopFirstTrackedMenu();
  if (!popup) return report("popup none\n");
  report("popup %d %d %d %d\n", popup->rect.left, popup->rect.top, popup->rect.right, popup->rect.bottom);
  for (const PopupRow& row : popup_rows(popup))
    if (!row.title)
      report("row %d %d %d\n", row.item->id, (row.box.left + row.box.right) / 2, (row.box.top + row.box.bottom) / 2);
}

void open_menu(HWND window, LPARAM client_point) {
  int x = static_cast<int16_t>(client_point & 0xFFFF), y = static_cast<int16_t>((client_point >> 16) & 0xFFFF);
  ClientToScreen(window, &x, &y);
  if (TrackPopupMenu(camera_menu(), TRACK_DESTROY, x, y, window) != 0) return report("popup refused\n");
  report_popup();
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_RIGHT_BUTTON_PRESSED: open_menu(window, lParam); break;
    case MSG_ITEM_COMMAND: report("command %lu\n", static_cast<unsigned long>(wParam)); break;
    case MSG_KEY_PRESSED:
      if (wParam == KEY_CODE_ESCAPE && !GetMenuPopup()) PostQuitMessage(window);
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 menu probe");
  const unsigned long x_window = x11probe::start_toolkit();
  if (!x_window) return 2;
  MainWindowCreateInfo info{STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER,
                            0,
                            "Camera 1 - Live View",
                            0,
                            0,
                            0,
                            0,
                            ProbeProc,
                            kWindowRect.left,
                            kWindowRect.top,
                            kWindowRect.right,
                            kWindowRect.bottom,
                            RGB2Pixel(0, 0x2A, 0x2F, 0x38),
                            0};
  HWND window = x11probe::open_main_window(info);
  if (window == HWND_INVALID) return 2;
  Rect frame{};
  GetWindowRect(window, &frame);
  report("ready %lu %d %d %d %d\n", x_window, frame.left, frame.top, frame.right, frame.bottom);
  x11probe::run(window);
  return 0;
}
