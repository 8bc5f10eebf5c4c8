#include "liveview/live_view_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "core/device/outputs.h"
#include "core/live/live_view.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "lumgui.h"
#include "window/desktop.h"

namespace {

constexpr int kAnswerBox = MSG_FIRST_APP_MESSAGE + 0x180;

struct BoxWatch {
  HWND owner = 0;
  int answer = DLG_ID_NO;
  bool seen = false;
  int waits = 0;
  std::vector<std::string> texts;
  // When set, the dialogs before the box showing this text (the start-up's
  // language and wizard dialogs) are closed as they come.
  std::string awaited_text;
};

std::vector<std::string> child_texts(HWND box) {
  std::vector<std::string> texts;
  for (HWND child = GetNextChild(box, 0); child && child != HWND_INVALID; child = GetNextChild(box, child)) {
    const char* text = GetWindowCaption(child);
    texts.emplace_back(text ? text : "");
  }
  return texts;
}

bool shows(const std::vector<std::string>& texts, const std::string& text) {
  return text.empty() || std::find(texts.begin(), texts.end(), text) != texts.end();
}
BoxWatch watch;

// Erases come on whichever thread invalidates the window (the desktop's,
// when a menu closes over it); the log keeps the messages of its own thread.
LRESULT RecordingPreviewProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != MSG_ERASE_BACKGROUND) LiveViewTest::received().push_back({message, IsWindowEnabled(window) != 0});
  return preview_proc(window, message, wParam, lParam);
}

// A helper window of the test thread that answers the first box over the
// live view from inside the box's own loop.
LRESULT AnswerProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kAnswerBox) return DefaultWindowProc(window, message, wParam, lParam);
  if (watch.seen || ++watch.waits > 10000) return 0;
  // The first shown box over the live view; while the start-up's dialogs are
  // awaited, any shown window it hosts (the wizard's steps are modal windows
  // of their own style, not boxes). The hidden quick toolbar is skipped.
  HWND box = 0;
  for (HWND w = watch.owner ? GetFirstHosted(watch.owner) : 0; w && w != HWND_INVALID;
       w = GetNextHosted(watch.owner, w)) {
    if (IsWindowVisible(w) && (IsDialog(w) || !watch.awaited_text.empty())) {
      box = w;
      break;
    }
  }
  std::vector<std::string> texts = box ? child_texts(box) : std::vector<std::string>{};
  if (!box || !IsDialog(box) || !shows(texts, watch.awaited_text)) {
    if (box) EndDialog(box, DLG_ID_CANCEL);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PostMessage(window, kAnswerBox, 0, 0);
    return 0;
  }
  watch.seen = true;
  watch.texts = std::move(texts);
  EndDialog(box, watch.answer);
  return 0;
}

void close_thread_window(HWND window) {
  if (!window || window == HWND_INVALID || !IsWindow(window)) return;
  pthread_t thread = GetMainWinThread(window);
  SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
  pthread_join(thread, nullptr);
}

}  // namespace

std::vector<LiveViewMessage>& LiveViewTest::received() {
  static std::vector<LiveViewMessage> log;
  return log;
}

std::string caption(const char* section, const char* key) {
  const char* text = layout_caption(section, key);
  return text ? text : "";
}

bool LiveViewTest::pump_until(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    PumpMessages(live_view_);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  PumpMessages(live_view_);
  return true;
}

void LiveViewTest::with_live_box(const std::function<void()>& call, int answer_id) {
  HWND helper = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, AnswerProc);
  watch = BoxWatch{live_view_, answer_id, false, 0, {}, {}};
  PostMessage(helper, kAnswerBox, 0, 0);
  call();
  box_seen = watch.seen;
  box_texts = watch.texts;
  DestroyAndCleanUp(helper);
}

void LiveViewTest::SetUp() {
  AppGuiTest::SetUp();
  if (HasFatalFailure()) return;
  received().clear();
  MainWindowCreateInfo info;
  fill_main_window_create_info(&info);
  info.proc = RecordingPreviewProc;
  // The start-up's language and wizard dialogs are closed; its disk question
  // is answered No.
  HWND helper = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, AnswerProc);
  watch = BoxWatch{0, DLG_ID_NO, false, 0, {}, caption("preview", "checkdisk_hint")};
  testing::internal::CaptureStdout();
  live_view_ = CreateMainWindow(&info);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(live_view_, HWND_INVALID);
  watch.owner = live_view_;
  PostMessage(helper, kAnswerBox, 0, 0);
  // The start-up thread writes the view mode: read through an atomic view.
  const bool done = pump_until(
      [] { return watch.seen && std::atomic_ref<int32_t>(output_view_mode.main_copy).load() == VIEW_MODE_LIVE; });
  DestroyAndCleanUp(helper);
  ASSERT_TRUE(done) << "the start-up prompts did not end";
  box_texts = watch.texts;
}

void LiveViewTest::TearDown() {
  close_live_view();
  AppGuiTest::TearDown();
}

void LiveViewTest::close_live_view() {
  close_thread_window(SoftKeyboardWindow);
  close_thread_window(GetTipWindow());
  if (live_view_ && live_view_ != HWND_INVALID) {
    if (HMENU menu = get_right_menu(main_output)) {
      DestroyMenu(menu);
      set_right_menu(main_output, 0);
    }
    SendMessage(live_view_, MSG_CLOSE_REQUEST, 0, 0);
    MainWindowThreadCleanup(live_view_);
    // Takes the quit message the close posted, so that no later loop ends on it.
    Message message;
    while (PeekMessage(&message, page(), 0, 0, 1)) DispatchMessage(&message);
  }
  live_view_ = 0;
}
