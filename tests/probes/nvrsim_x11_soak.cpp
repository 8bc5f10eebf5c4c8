// The soak run of the whole program on the X11 host: the watcher takes the
// start-up prompts away, says where things stand, and counts the windows
// before and after the test's random input. Lines:
//   "ready <X window> 0 0 w h", "live <windows>" (the live view is the
//   user's, with this many windows), then, after SIGUSR1 once the live view
//   stands alone again: for each window shown over the live view "left
//   <caption>", for each window the run added "added <class> '<caption>'
//   shown <0|1> enabled <0|1> in <class> '<caption>'" (of its parent or
//   host), then "end <windows> <shown>"; then the program ends.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "probes/nvrsim_watch.h"
#include "probes/nvrsim_x11_flows.h"
#include "window/startup_steps.h"

namespace {

using namespace nvrsim_watch;
using namespace std::chrono_literals;
using x11probe::report;

std::atomic<bool> g_soak_over{false};

void on_soak_over(int) { g_soak_over = true; }

// Every main window the window hosts, with what each hosts, and all their
// controls.
void collect_windows(HWND window, std::vector<HWND>& all) {
  for (HWND child : children_of(window)) {
    all.push_back(child);
    collect_windows(child, all);
  }
  for (HWND hosted : hosted_by(window)) {
    all.push_back(hosted);
    collect_windows(hosted, all);
  }
}

// The live view hosts every other main window of the program.
std::vector<HWND> all_windows() {
  std::vector<HWND> all{live_view()};
  collect_windows(live_view(), all);
  return all;
}

// Main windows other than the live view that a person sees.
std::vector<HWND> shown_over_live_view() {
  std::vector<HWND> over;
  for (HWND w : all_windows())
    if (IsMainWindow(w) && w != live_view() && shown(w)) over.push_back(w);
  return over;
}

const char* caption_of(HWND window) {
  const char* caption = window && window != HWND_INVALID ? GetWindowCaption(window) : nullptr;
  return caption ? caption : "";
}

// Says what each window made since the start is and where it hangs.
void report_added(const std::set<HWND>& at_start) {
  for (HWND w : all_windows()) {
    if (at_start.contains(w)) continue;
    const HWND owner = IsMainWindow(w) ? GetHosting(w) : GetParent(w);
    const char* kind = GetClassName(w);
    const char* owner_kind = owner && owner != HWND_INVALID ? GetClassName(owner) : nullptr;
    report("added %s '%s' shown %d enabled %d in %s '%s'\n", kind ? kind : "?", caption_of(w), shown(w) ? 1 : 0,
           IsWindowEnabled(w) ? 1 : 0, owner_kind ? owner_kind : "-", caption_of(owner));
  }
}

// Only the toolkit's calls, which take their locks: the application's own
// records belong to its threads.
bool alone_again() {
  const HWND live = live_view();
  return live && IsWindowEnabled(live) && GetMenuPopup() == 0 && shown_over_live_view().empty() && caught_up(live);
}

void soak_watcher() {
  wait_for("live view", [] { return live_view() != 0 && x11probe::host_window() != 0; });
  report("ready %lu 0 0 1024 768\n", x11probe::host_window());
  startup_prompts::Leaver leaver;
  wait_for("question", [&] { return leaver.step(live_view()); });
  PostMessage(disk_question(), MSG_ITEM_COMMAND, DLG_ID_NO, 0);
  wait_for("prompts", alone_again);
  const std::vector<HWND> start = all_windows();
  report("live %zu\n", start.size());

  while (!g_soak_over) std::this_thread::sleep_for(50ms);
  // What is still open after the wait is reported, not waited on for ever.
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!alone_again() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
  const std::vector<HWND> over = shown_over_live_view();
  for (HWND w : over) report("left %s\n", caption_of(w));
  report_added({start.begin(), start.end()});
  report("end %zu %zu\n", all_windows().size(), over.size());
  PostMessage(live_view(), MSG_CLOSE_REQUEST, 0, 0);
}

}  // namespace

void start_x11_soak_watcher() {
  std::signal(SIGUSR1, on_soak_over);
  // Started from InitGUI's first step, the watcher comes after main's own
  // settings (the outputs) that it reads.
  static StartupAction first_step = startup_steps.InitLanguageSupport;
  startup_steps.InitLanguageSupport = [] {
    std::thread(soak_watcher).detach();
    if (first_step) first_step();
  };
}
