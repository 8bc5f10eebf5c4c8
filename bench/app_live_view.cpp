// The live view off screen: from main's first step to the first full frame
// of the live picture (and the part after the window system's start), and
// from the right button's release to the painted right-click menu, from a
// left click to the painted quick toolbar, and one rest step of the
// toolbar's drag with its repaint, and a language switch with menus open,
// to Chinese and back.
// Goals: first frame within 500 ms (under 100 ms after the window system's
// start), the menu and the toolbar within 16 ms, the drag step within 8 ms,
// the switch within 250 ms each way.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/app_startup.h"
#include "core/live/live_view.h"
#include "core/live/mainmenu.h"
#include "core/live/quick_toolbar.h"
#include "core/live/services.h"
#include "core/live/submenus.h"
#include "core/pages/language.h"
#include "core/pages/live_view_state.h"
#include "core/pages/menu_page_slots.h"
#include "host/offscreen.h"
#include "lumgui.h"
#include "tests/support/startup_prompts.h"
#include "window/startup_steps.h"

namespace {

using Clock = std::chrono::steady_clock;

// Points inside the tiles of the live picture, away from their names.
constexpr Point kSamples[] = {{128, 150}, {384, 150}, {640, 150}, {896, 150}, {128, 726}, {896, 726}};

void Pump(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

template <class Condition>
bool PumpUntil(HWND window, Condition done) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    Pump(window);
    std::this_thread::yield();
  }
  return true;
}

// The frame shows the live picture at every sample point.
bool ShowsVideo(host::OffscreenBackend* host, const std::vector<uint32_t>& expected) {
  for (size_t i = 0; i < std::size(kSamples); ++i)
    if (host->pixel(kSamples[i].x, kSamples[i].y) != expected[i]) return false;
  return true;
}

std::vector<uint32_t> VideoPixels() {
  Bitmap video{};
  GetLayoutBitmap("startmenu", "video_bmp", &video);
  std::vector<uint32_t> pixels;
  for (const Point& p : kSamples) {
    uint32_t value = 0;
    std::memcpy(&value, video.pixels + p.y * video.pitch + p.x * video.bytes_per_pixel, video.bytes_per_pixel);
    pixels.push_back(value);
  }
  return pixels;
}

void PrepareDevice() {
  device_caps = DeviceCaps{};
  device_caps.analog_channels = 16;
  device_caps.alarm_inputs = 16;
  device_caps.alarm_outputs = 4;
  device_caps.nic_count = 1;
  fill_device_caps(&device_caps);
  make_default_credential_ahead();
  current_output = main_output = 3;
  aux_output = 1;
  InstallAppServices(&application_services());
  startup_steps = real_startup_steps();
}

HWND disk_question(HWND live_view) { return startup_prompts::disk_question(live_view); }

// Leaves the language dialog and the wizard, then answers No to the disk
// question, from beside the live view's thread, which runs the prompts' own
// loops meanwhile.
std::atomic<bool> answered{false};

std::thread AnswerNo(HWND live_view) {
  answered = false;
  return std::thread([live_view] {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    startup_prompts::Leaver leaver;
    while (Clock::now() < deadline) {
      if (leaver.step(live_view)) {
        HWND box = disk_question(live_view);
        PostMessage(box, MSG_ITEM_COMMAND, DLG_ID_NO, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    answered = true;
  });
}

bool PromptsOver(HWND live_view) {
  return answered && get_output_view_mode(main_output) == VIEW_MODE_LIVE && IsWindowEnabled(live_view) &&
         !disk_question(live_view);
}

// Waits out the start-up prompts, closes the live view and shuts down.
void EndLiveView(HWND live_view, std::thread& answer) {
  PumpUntil(live_view, [&] { return PromptsOver(live_view); });
  answer.join();
  SendMessage(live_view, MSG_CLOSE_REQUEST, 0, 0);
  Message msg;
  while (PeekMessage(&msg, live_view, 0, 0, 1)) DispatchMessage(&msg);
  MainWindowThreadCleanup(live_view);
  stop_live_view_threads();
  TerminateGUI(0);
}

HWND StartLiveView() {
  PrepareDevice();
  if (InitGUI() != INITGUI_OK || !app_startup()) return HWND_INVALID;
  MainWindowCreateInfo info;
  return CreateMainWindow(fill_main_window_create_info(&info));
}

constexpr const char* kFirstFrameChild = "--first-live-frame-child";

int64_t Nanoseconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// The child process: one start from main to the first live frame. Prints the
// clock (the same steady clock the parent reads) after InitGUI and at the
// frame, then leaves at once.
[[noreturn]] void FirstFrameChild() {
  setenv("LUMGUI_HOST", "offscreen", 1);
  PrepareDevice();
  if (InitGUI() != INITGUI_OK || !app_startup()) std::_Exit(2);
  const auto started = Clock::now();
  MainWindowCreateInfo info;
  const HWND live_view = CreateMainWindow(fill_main_window_create_info(&info));
  std::thread answer = AnswerNo(live_view);
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  const std::vector<uint32_t> video = VideoPixels();
  if (live_view == HWND_INVALID || !host || !PumpUntil(live_view, [&] { return ShowsVideo(host, video); }))
    std::_Exit(3);
  const auto painted = Clock::now();
  std::printf("%lld %lld\n", static_cast<long long>(Nanoseconds(started)),
              static_cast<long long>(Nanoseconds(painted)));
  std::fflush(stdout);
  std::_Exit(0);
}

// Starts this program afresh as the child; false when it did not report a frame.
bool RunFirstFrameChild(Clock::time_point* started, Clock::time_point* painted) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char self[] = "/proc/self/exe";
  char flag[64];
  std::snprintf(flag, sizeof flag, "%s", kFirstFrameChild);
  char* argv[] = {self, flag, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char chunk[256];
  for (ssize_t n; spawned == 0 && (n = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(n));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  long long a = 0, b = 0;
  if (std::sscanf(text.c_str(), "%lld %lld", &a, &b) != 2) return false;
  *started = Clock::time_point(std::chrono::nanoseconds(a));
  *painted = Clock::time_point(std::chrono::nanoseconds(b));
  return true;
}

// A fresh process each time: loading, static set-up and the first touches
// of memory are part of a real start.
void BM_MainToFirstLiveFrame(benchmark::State& state) {
  double after_init_total = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Clock::time_point started, painted;
    if (!RunFirstFrameChild(&started, &painted)) {
      state.SkipWithError("no live frame");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    after_init_total += std::chrono::duration<double, std::milli>(painted - started).count();
  }
  state.counters["after_InitGUI_ms"] = after_init_total / static_cast<double>(state.iterations());
}

void BM_RightReleaseToPopup(benchmark::State& state) {
  setenv("LUMGUI_HOST", "offscreen", 1);
  const HWND live_view = StartLiveView();
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  if (live_view == HWND_INVALID || !host) {
    state.SkipWithError("no live view");
    return;
  }
  // The prompts first, so that the live view takes the clicks.
  std::thread answer = AnswerNo(live_view);
  PumpUntil(live_view, [&] { return PromptsOver(live_view); });
  const std::vector<uint32_t> video = VideoPixels();
  PumpUntil(live_view, [&] { return ShowsVideo(host, video); });
  host->inject_pointer(300, 100);
  constexpr Point kInside{330, 130};  // a point the popup covers
  const uint32_t under = host->pixel(kInside.x, kInside.y);
  for (auto _ : state) {
    host->inject_button(host::kButtonRight, true);
    const auto start = Clock::now();
    host->inject_button(host::kButtonRight, false);
    if (!PumpUntil(live_view, [&] { return GetMenuPopup() != 0 && host->pixel(kInside.x, kInside.y) != under; })) {
      state.SkipWithError("no popup");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    host->inject_key(KEY_CODE_ESCAPE, true);
    host->inject_key(KEY_CODE_ESCAPE, false);
    PumpUntil(live_view, [&] { return GetMenuPopup() == 0 && host->pixel(kInside.x, kInside.y) == under; });
  }
  EndLiveView(live_view, answer);
}

// The live view up with its prompts answered and its picture painted; the
// benchmark is skipped without it.
HWND StartIdleLiveView(benchmark::State& state, host::OffscreenBackend** host, std::thread& answer) {
  setenv("LUMGUI_HOST", "offscreen", 1);
  const HWND live_view = StartLiveView();
  *host = host::OffscreenBackend::active();
  if (live_view == HWND_INVALID || !*host) {
    state.SkipWithError("no live view");
    return HWND_INVALID;
  }
  answer = AnswerNo(live_view);
  PumpUntil(live_view, [&] { return PromptsOver(live_view); });
  const std::vector<uint32_t> video = VideoPixels();
  PumpUntil(live_view, [&] { return ShowsVideo(*host, video); });
  return live_view;
}

bool ToolbarPainted(host::OffscreenBackend* host, uint32_t under) {
  const HWND toolbar = get_leftmenu_window(main_output);
  if (toolbar == HWND_INVALID || !IsWindowVisible(toolbar)) return false;
  Rect r{};
  GetWindowRect(toolbar, &r);
  return host->pixel(r.left + 5, r.top + 5) != under;
}

void BM_ClickToQuickToolbar(benchmark::State& state) {
  host::OffscreenBackend* host = nullptr;
  std::thread answer;
  const HWND live_view = StartIdleLiveView(state, &host, answer);
  if (live_view == HWND_INVALID) return;
  host->inject_pointer(512, 300);
  // Where the strip's corner will stand (the toolbar is made hidden at start).
  Rect place{}, tile{};
  get_toolbar_and_tile_rect(&place, &tile, 0);
  const uint32_t under = host->pixel(place.left + 5, place.top + 5);
  for (auto _ : state) {
    host->inject_button(host::kButtonLeft, true);
    const auto start = Clock::now();
    host->inject_button(host::kButtonLeft, false);
    if (!PumpUntil(live_view, [&] { return ToolbarPainted(host, under); })) {
      state.SkipWithError("no toolbar");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    hide_quick_toolbar(live_view);
    PumpUntil(live_view, [&] { return host->pixel(place.left + 5, place.top + 5) == under; });
    // Past the double-click time: the next click is one of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  EndLiveView(live_view, answer);
}

void BM_ToolbarDragRestStep(benchmark::State& state) {
  host::OffscreenBackend* host = nullptr;
  std::thread answer;
  const HWND live_view = StartIdleLiveView(state, &host, answer);
  if (live_view == HWND_INVALID) return;
  set_preview_tile_value(main_output, 1);
  set_quick_toolbar_shown(main_output, 1);
  show_quick_toolbar(live_view, 1);
  Pump(live_view);
  const HWND toolbar = get_leftmenu_window(main_output);
  Rect before{};
  GetWindowRect(toolbar, &before);
  for (auto _ : state) {
    MoveWindow(toolbar, before.left, before.top, before.right - before.left, before.bottom - before.top, 1);
    Pump(live_view);
    const int dx = 100;
    SendMessage(toolbar, MSG_LEFT_BUTTON_PRESSED, 0, MAKE_POINT_PARAM(10, 10));
    const Point from = leftmenu_drag.start;
    SendMessage(toolbar, MSG_POINTER_MOVED, 0, MAKE_POINT_PARAM(from.x + dx, from.y));
    const uint32_t covered = host->pixel(before.left + 5, before.top + 5);
    const auto start = Clock::now();
    SendMessage(toolbar, MSG_NO_INPUT_TICK, 0, 0);
    if (!PumpUntil(live_view, [&] { return host->pixel(before.left + 5, before.top + 5) != covered; })) {
      state.SkipWithError("no repaint");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    SendMessage(toolbar, MSG_LEFT_BUTTON_RELEASED, 0, MAKE_POINT_PARAM(leftmenu_drag.start.x, leftmenu_drag.start.y));
    Pump(live_view);
  }
  EndLiveView(live_view, answer);
}

// The language switch with the toolbar, the main menu and the maintenance
// menu's first page up: from the switch's start, through the menus' close
// (which finishes it), to the live picture painted again. A driver window on
// the live view's thread takes its steps inside the menus' own loops.
constexpr int kOpenMaintenance = MSG_FIRST_APP_MESSAGE + 0x41;
constexpr int kSwitchLanguage = MSG_FIRST_APP_MESSAGE + 0x42;
int switch_target = 1;
Clock::time_point switch_started;

LRESULT SwitchDriverProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kOpenMaintenance) {
    PostMessage(window, kSwitchLanguage, 0, 0);
    open_maintenancemenu(mainmenu_window);
    SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
    return 0;
  }
  if (message == kSwitchLanguage) {
    PumpUntil(maintenancemenu_window, [] { return maintenancemenu_page != HWND_INVALID; });
    Pump(maintenancemenu_page);
    app_device_info.language = switch_target;
    switch_started = Clock::now();
    begin_language_switch();
    SendMessage(maintenancemenu_window, MSG_CLOSE_REQUEST, 0, 0);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

void BM_LanguageSwitchWithMenusOpen(benchmark::State& state) {
  host::OffscreenBackend* host = nullptr;
  std::thread answer;
  const HWND live_view = StartIdleLiveView(state, &host, answer);
  if (live_view == HWND_INVALID) return;
  MainWindowCreateInfo info{0, 0, "switch driver", 0, 0, 0, 0, SwitchDriverProc, 0, 0, 1, 1, 0, 0};
  const HWND driver = CreateMainWindow(&info);
  const std::vector<uint32_t> video = VideoPixels();
  double total[2] = {0, 0};
  int64_t count[2] = {0, 0};
  for (auto _ : state) {
    set_preview_tile_value(main_output, 1);
    set_quick_toolbar_shown(main_output, 1);
    show_quick_toolbar(live_view, 1);
    Pump(live_view);
    switch_target = app_device_info.language == 1 ? 2 : 1;
    PostMessage(driver, kOpenMaintenance, 0, 0);
    open_mainmenu(live_view);
    if (!PumpUntil(live_view, [&] { return ShowsVideo(host, video) && !language_switch_pending; })) {
      state.SkipWithError("no repaint after the switch");
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - switch_started).count();
    state.SetIterationTime(seconds);
    const int to_chinese = switch_target == 2 ? 1 : 0;
    total[to_chinese] += seconds * 1000;
    ++count[to_chinese];
  }
  if (count[1]) state.counters["to_chinese_ms"] = total[1] / static_cast<double>(count[1]);
  if (count[0]) state.counters["to_english_ms"] = total[0] / static_cast<double>(count[0]);
  if (app_device_info.language != 1) {
    app_device_info.language = 1;
    begin_language_switch();
    finish_language_switch();
  }
  if (DestroyMainWindow(driver)) MainWindowThreadCleanup(driver);
  EndLiveView(live_view, answer);
}

}  // namespace

// Each start is a whole process: single runs, enough of them for a stable median.
BENCHMARK(BM_MainToFirstLiveFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RightReleaseToPopup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ClickToQuickToolbar)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ToolbarDragRestStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
// Even, so that the run ends in English as it began.
BENCHMARK(BM_LanguageSwitchWithMenusOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kFirstFrameChild) == 0) FirstFrameChild();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
