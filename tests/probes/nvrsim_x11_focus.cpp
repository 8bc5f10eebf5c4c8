// The focus run of the whole program on the X11 host: the watcher only says
// where the focus stands and how the controls it is asked about stand, the
// test drives everything with real keys (and clicks where a path is not
// under test). Lines:
//   "ready <X window> 0 0 w h"
//   "focus <id> <class> <shown> <enabled> <value> <parent id>" the active
//     window's innermost focused control, each time it or its value changes
//     ("focus 0 - 0 0 - 0" for none)
//   "state <id> <shown> <enabled> <value>" each control of an id the test
//     named (anywhere under the active window), each time it changes
//   "active <caption>" the active window, each time another one comes up
// A value is a control's text in hexadecimal ("-" for empty), "c<0|1|2>" for
// a check box or switch, "p<position>" for a slider, "r<row>" for a list
// view's selected row (r-1 for none), followed by "x<offset>" while the list
// is scrolled sideways and "y<offset>" while it is scrolled down.
#include <strings.h>

#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "lumgui/listview.h"
#include "lumgui/scrolled.h"
#include "lumgui/trackbar.h"
#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"

namespace {

using namespace std::chrono_literals;
using namespace nvrsim_watch;
using x11probe::report;

std::string hex_of(const std::string& bytes) {
  if (bytes.empty()) return "-";
  std::string out;
  char pair[3];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    out += pair;
  }
  return out;
}

bool class_is(HWND w, const char* name) {
  const char* cls = GetClassName(w);
  return cls && strcasecmp(cls, name) == 0;
}

// Asked on the control's own thread; a combo box's value is its edit's text
// (its own value query would make the shown entry current).
std::string value_of(HWND w) {
  if (class_is(w, "button") &&
      (SendMessage(w, MSG_QUERY_KEY_HANDLING, 0, 0) & (KEY_HANDLING_CHECK_BOX | KEY_HANDLING_RADIO)))
    return "c" + std::to_string(SendMessage(w, MSG_BTN_GET_CHECK, 0, 0));
  if (class_is(w, "trackbar")) return "p" + std::to_string(SendMessage(w, MSG_TB_GET_POS, 0, 0));
  if (class_is(w, "listview")) {
    int row = -1;
    if (!SendMessage(w, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&row))) row = -1;
    const LRESULT x = SendMessage(w, MSG_SCROLLED_GET_CONT_X, 0, 0), y = SendMessage(w, MSG_SCROLLED_GET_CONT_Y, 0, 0);
    return "r" + std::to_string(row) + (x > 0 ? "x" + std::to_string(x) : "") + (y > 0 ? "y" + std::to_string(y) : "");
  }
  if (class_is(w, "combobox"))
    if (const HWND edit = GetDlgItem(w, COMBOBOX_EDIT_ID)) return hex_of(text_of(edit));
  return hex_of(text_of(w));
}

HWND innermost_focus(HWND active) {
  HWND w = active, inner = 0;
  for (int depth = 0; depth < 16; ++depth) {
    const HWND f = GetFocusChild(w);
    if (!f || f == HWND_INVALID) break;
    inner = w = f;
  }
  return inner;
}

std::string focus_line(HWND f) {
  if (!f) return "focus 0 - 0 0 - 0\n";
  const char* cls = GetClassName(f);
  const HWND parent = GetParent(f);
  char line[512];
  std::snprintf(line, sizeof line, "focus %d %s %d %d %s %d\n", static_cast<int>(GetDlgCtrlID(f)), cls ? cls : "?",
                IsWindowVisible(f), IsWindowEnabled(f) ? 1 : 0, value_of(f).c_str(),
                parent && !IsMainWindow(parent) ? static_cast<int>(GetDlgCtrlID(parent)) : 0);
  return line;
}

std::string state_line(int id, HWND w) {
  char line[512];
  std::snprintf(line, sizeof line, "state %d %d %d %s\n", id, IsWindowVisible(w), IsWindowEnabled(w) ? 1 : 0,
                value_of(w).c_str());
  return line;
}

void watch_focus(std::vector<int> watched) {
  wait_for("live view", [] { return live_view() != 0 && x11probe::host_window() != 0; });
  report("ready %lu 0 0 1024 768\n", x11probe::host_window());
  HWND last_active = HWND_INVALID;
  std::string last_focus;
  std::map<int, std::string> last_state;
  for (;;) {
    std::this_thread::sleep_for(10ms);
    HWND active = GetActiveWindow();
    if (!active || active == HWND_INVALID || !IsMainWindow(active)) continue;
    if (!caught_up(active) || GetActiveWindow() != active) continue;
    if (active != last_active) {
      last_active = active;
      report("active %s\n", hex_of(text_of(active)).c_str());
    }
    if (const std::string line = focus_line(innermost_focus(active)); line != last_focus) {
      last_focus = line;
      report("%s", line.c_str());
    }
    for (int id : watched) {
      const HWND w = find_descendant(active, id);
      const std::string line = w ? state_line(id, w) : std::string();
      if (w && line != last_state[id]) {
        last_state[id] = line;
        report("%s", line.c_str());
      }
    }
  }
}

}  // namespace

void start_x11_focus_watcher(std::vector<int> watched) { std::thread(watch_focus, std::move(watched)).detach(); }
