/*
 * Runs page tests on one toolkit session per suite, with a fresh page window for each test. A call
 * that opens a modal box blocks the test, so the work to do inside it is queued and a message
 * posted to the page beforehand. The box's own loop delivers that message, and the page's
 * procedure then runs the queued step while the call is still waiting. The simulated device and
 * the services are set up before the session starts, and the services are removed after it has
 * ended.
 */
#include "appsupport/app_fixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <thread>

#include "controls/builtin_controls.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/services.h"
#include "core/pages/channel_grid.h"
#include "core/pages/live_view_calls.h"
#include "core/pages/page_framework.h"
#include "lumgui/sysres.h"
#include "record/encode_store.h"
#include "record/holiday_page.h"
#include "support/screen_area.h"
#include "window/startup_steps.h"

namespace {

constexpr int kStepMessage = MSG_FIRST_APP_MESSAGE + 0x100;

// A static inside the function exists from its first use on, whatever the order in which files are
// initialised. The page's procedure and the fixture share this one queue.
std::deque<std::function<void()>>& steps() {
  static std::deque<std::function<void()>> queue;
  return queue;
}

}  // namespace

std::function<void(WPARAM)>& page_command_handler() {
  static std::function<void(WPARAM)> handler;
  return handler;
}

namespace {

LRESULT PageProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // The handler sees the command first, and the message still goes on to LoggingProc. A step
  // message returns early instead and is not passed on.
  if (message == MSG_ITEM_COMMAND && page_command_handler()) page_command_handler()(wParam);
  if (message == kStepMessage && !steps().empty()) {
    // The step leaves the queue before it runs. It may open another modal loop that delivers the
    // next step message, and a step still at the front would then run a second time.
    auto step = std::move(steps().front());
    steps().pop_front();
    step();
    return 0;
  }
  return LoggingProc(window, message, wParam, lParam);
}

void AllBuiltinControls(StartupSteps& s) {
  s.RegisterBuiltinControls = [] { return RegisterBuiltinControls() != 0; };
}

}  // namespace

namespace {

// True while a suite's toolkit session runs. Its threads then read the
// services table (which may only be installed while none runs), the output
// words and the device records, so a reset between tests installs nothing
// and writes only the bytes a test changed: a byte nobody changed is never
// written under a reading thread.
bool g_session_running = false;

// Works on the raw bytes, padding included, so T must be a type that may be copied byte by byte.
template <class T>
void write_changed_bytes(T& target, const T& fresh) {
  auto* to = reinterpret_cast<unsigned char*>(&target);
  const auto* from = reinterpret_cast<const unsigned char*>(&fresh);
  for (size_t i = 0; i < sizeof(T); ++i)
    if (to[i] != from[i]) to[i] = from[i];
}

// The toolkit's threads read the current output through an atomic view.
void reset_output_word(int32_t& word, int32_t value) {
  // The word itself is a plain integer; access through atomic_ref is free of data races only as
  // long as the other threads also go through an atomic view.
  std::atomic_ref<int32_t> view(word);
  if (view.load() != value) view.store(value);
}

}  // namespace

void prepare_simulated_device() {
  DeviceCaps caps{};
  caps.analog_channels = 16;
  caps.alarm_inputs = 16;
  caps.alarm_outputs = 4;
  caps.field_72 = 16;
  caps.vga_output = 1;
  caps.field_80 = 1;
  caps.field_67 = 3;
  fill_device_caps(&caps);
  // The record is completed in a local first, so a running thread never meets the half-filled one.
  write_changed_bytes(device_caps, caps);
  reset_output_word(main_output, 3);
  reset_output_word(aux_output, 1);
  reset_output_word(current_output, 3);
  const DeviceInfo fresh{};
  set_device_info(&fresh);
  DeviceInfo info{};
  get_device_info(&info);
  // Only the application's copy gets language 1; the store keeps the record it was given above.
  info.language = 1;
  write_changed_bytes(app_device_info, info);
  reset_encode_store();
  reset_holiday_list();
  if (!g_session_running) InstallAppServices(&application_services());
  install_live_view_calls(&live_view_calls_table());
}

namespace {

// The application writes its language into the configuration file; the
// suites write into a copy, so that the build's tree stays as it was made.
std::string& configuration_copy() {
  static std::string path;
  return path;
}

void use_configuration_copy() {
  // The process id in the name keeps test programs running at the same time from sharing a copy.
  const std::string copy =
      (std::filesystem::temp_directory_path() / ("lumgui_app_" + std::to_string(getpid()) + ".cfg")).string();
  std::error_code error;
  std::filesystem::copy_file(ETCFILEPATH, copy, std::filesystem::copy_options::overwrite_existing, error);
  // On failure the path stays as it was, and no copy is noted for removal.
  if (error) return;
  configuration_copy() = copy;
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", copy.c_str());
}

void drop_configuration_copy() {
  if (configuration_copy().empty()) return;
  std::error_code error;
  std::filesystem::remove(configuration_copy(), error);
  configuration_copy().clear();
}

}  // namespace

void AppGuiTest::SetUpTestSuite() {
  // This must come before the session, as it installs the services table only while no session
  // runs.
  prepare_simulated_device();
  session_ = new GuiSession(1, AllBuiltinControls);
  g_session_running = true;
  use_configuration_copy();
}

void AppGuiTest::TearDownTestSuite() {
  drop_configuration_copy();
  g_session_running = false;
  delete session_;
  session_ = nullptr;
  // Comes after the session is deleted, since its threads read this table.
  InstallAppServices(nullptr);
}

void AppGuiTest::SetUp() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Started before the first check, so the rest of the set-up is timed as well.
  watchdog_.emplace(std::chrono::seconds(300), std::string(test->test_suite_name()) + "." + test->name());
  ASSERT_TRUE(session_->started());
  ShowCursor(0);  // kept out of the pictures
  page_ = MakeMainWindow(kPageRect, STYLE_VISIBLE, 0, PageProc);
  ASSERT_NE(page_, HWND_INVALID);
  SetWindowBkColor(page_, WinElementColors[WE_bkc_control_normal]);
  InvalidateRect(page_, nullptr, 1);
  pump();
  // Creating and painting the page has already sent messages; clearing after the pump leaves a
  // test only its own.
  message_log().clear();
}

void AppGuiTest::TearDown() {
  // Steps that never ran may hold references to the finished test's locals, so they go before the
  // page gets any further message.
  steps().clear();
  page_command_handler() = nullptr;
  DestroyAndCleanUp(page_);
  ShowCursor(1);
  watchdog_.reset();
}

// The order is what makes this work: queue, post, then call. The box is looked up only when the
// step runs, because it does not exist yet when the step is queued. If call opens no box, the step
// waits until something else pumps the page.
int AppGuiTest::with_box(const std::function<int()>& call, const std::function<void(HWND box)>& inside) {
  const HWND owner = page_;
  steps().push_back([owner, inside] { inside(GetFirstHosted(owner)); });
  PostMessage(owner, kStepMessage, 0, 0);
  return call();
}

std::string AppGuiTest::title_of(HWND box) {
  const char* caption = GetWindowCaption(box);
  return caption ? caption : "";
}

std::vector<std::string> AppGuiTest::texts_of(HWND box) {
  std::vector<std::string> texts;
  for (HWND child = GetNextChild(box, 0); child && child != HWND_INVALID; child = GetNextChild(box, child)) {
    const char* caption = GetWindowCaption(child);
    texts.emplace_back(caption ? caption : "");
  }
  return texts;
}

int AppGuiTest::icon_style_of(HWND box) {
  for (HWND child = GetNextChild(box, 0); child && child != HWND_INVALID; child = GetNextChild(box, child)) {
    const LPARAM data = GetWindowAdditionalData(child);
    // The style bits are the icon's index shifted by four, so index 3 gives 48. Testing data first
    // keeps a child without data from matching an empty icon entry.
    for (int kind = 1; kind <= 4; ++kind)
      if (data && data == reinterpret_cast<LPARAM>(LargeSystemIcon[kind])) return kind << 4;
  }
  return 0;
}

void AppGuiTest::answer(HWND box, int id) { EndDialog(box, id); }

// Uses the route of with_box but ignores the box handed over and takes the window active when the
// step runs. The pump afterwards handles what the closing window left in the queue.
void AppGuiTest::in_modal(const std::function<void()>& call, const std::function<void(HWND)>& inside) {
  with_box(
      [&] {
        call();
        return 0;
      },
      [&](HWND) { inside(GetActiveWindow()); });
  pump();
}

void AppGuiTest::copy_choosing(uint64_t mask, const std::function<void()>& call) {
  in_modal(call, [&](HWND dialog) {
    channel_grid_set_mask(dialog, mask);
    SendMessage(dialog, MSG_ITEM_COMMAND, mask ? PAGE_ID_OK : PAGE_ID_CANCEL, 0);
  });
}

void AppGuiTest::command(HWND parent, int id, int code) {
  // The id goes into the low 16 bits and the code above it: id 5 with code 2 gives 0x20005. An id
  // that is negative or wider than 16 bits would spill into the code.
  SendMessage(parent, MSG_ITEM_COMMAND, static_cast<WPARAM>(id) | static_cast<WPARAM>(code) << 16,
              static_cast<LPARAM>(GetDlgItem(parent, id)));
}

LRESULT AppGuiTest::send_to(HWND parent, int id, int message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(GetDlgItem(parent, id), message, wParam, lParam);
}

testsupport::RgbPicture AppGuiTest::capture(int width, int height) const {
  int x = 0, y = 0;
  ClientToScreen(page_, &x, &y);
  return testsupport::screen_area(Rect{x, y, x + width, y + height});
}

bool AppGuiTest::pump_until(const std::function<bool()>& condition) {
  // The limit is looked at only between two calls of condition, so a condition that blocks is not
  // cut short. One that already holds is accepted without waiting, and the last pump delivers what
  // is still queued.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  pump();
  return true;
}
