/*
 * Lets a test act inside a modal loop that blocks its own thread. then() queues a step and posts a
 * message to an invisible helper window; the loop that dispatches it runs the step through
 * StepProc. with_menu and boxed build on this: they queue their step first and only then make the
 * blocking call, which returns once the step has closed the menu or answered the box. The queue is
 * static and shared between tests, so TearDown empties it.
 */
#include "system/system_fixture.h"

#include <deque>

#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_visits.h"
#include "support/gui_session.h"

namespace {

constexpr int kStep = MSG_FIRST_APP_MESSAGE + 0x140;

std::deque<std::function<void()>>& queued() {
  static std::deque<std::function<void()>> steps;
  return steps;
}

LRESULT StepProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kStep && wParam == 0) {
    // Once more behind what the loop queued meanwhile.
    PostMessage(window, kStep, 1, 0);
    return 0;
  }
  if (message == kStep && !queued().empty()) {
    // The step leaves the queue before it runs, because it may open another modal loop that
    // dispatches into StepProc again. Left at the front, it would be run a second time.
    auto step = std::move(queued().front());
    queued().pop_front();
    step();
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

void SystemTest::SetUp() {
  AppGuiTest::SetUp();
  steps_window_ = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, StepProc);
  systemmenu_window = HWND_INVALID;
  systemmenu_page = HWND_INVALID;
  init_page_visit_table();
}

void SystemTest::TearDown() {
  queued().clear();
  DestroyAndCleanUp(steps_window_);
  AppGuiTest::TearDown();
}

void SystemTest::then(std::function<void()> step) {
  queued().push_back(std::move(step));
  PostMessage(steps_window_, kStep, 0, 0);
}

HWND SystemTest::top_modal() { return GetActiveWindow(); }

std::string SystemTest::text_of(HWND control) {
  // At most 255 characters are asked for, so the last zero byte of the buffer remains as
  // terminator.
  char text[256] = {};
  SendMessage(control, MSG_QUERY_TEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
  return text;
}

std::vector<std::string> SystemTest::child_texts(HWND window) {
  std::vector<std::string> texts;
  for (HWND child = GetNextChild(window, 0); child && child != HWND_INVALID; child = GetNextChild(window, child))
    texts.push_back(text_of(child));
  return texts;
}

std::string SystemTest::box_text(HWND box) {
  std::string joined;
  for (const std::string& text : texts_of(box)) joined += text + "|";
  return joined;
}

void SystemTest::settle() { PumpMessages(page()); }

std::string SystemTest::caption(const char* section, const char* key) {
  const char* text = layout_caption(section, key);
  return text ? text : "";
}

#include "core/pages/page_visits.h"

int visits_of(int output, int page_id) {
  for (const page_visit_record& record : page_visits[output])
    if (record.page_id == page_id) return record.count;
  return 0;
}

#include "system/systemmenu.h"

void SystemTest::with_menu(const std::function<void(HWND menu)>& inside) {
  bool ran = false;
  then([&] {
    const HWND menu = systemmenu_window;
    ASSERT_NE(menu, HWND_INVALID);
    inside(menu);
    ran = true;
    // The callback may already have closed the menu. A fatal assertion in it returns only from the
    // callback, so this line is still reached.
    if (systemmenu_window != HWND_INVALID) SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
  });
  EXPECT_EQ(open_systemmenu(page()), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(systemmenu_window, HWND_INVALID);
  EXPECT_EQ(systemmenu_page, HWND_INVALID) << "the menu closes its page";
}

std::string SystemTest::boxed(HWND window, int id, int answer_id) {
  std::string text;
  then([&text, answer_id] {
    const HWND box = top_modal();
    text = box_text(box);
    answer(box, answer_id);
  });
  command(window, id);
  return text;
}

void SystemTest::command(HWND window, int id, int code) {
  // The code goes into the high 16 bits and the id into the low ones: code 1 with id 2 gives
  // 0x10002.
  SendMessage(window, MSG_ITEM_COMMAND, static_cast<WPARAM>(code << 16 | id), 0);
}

HWND SystemTest::tab_of(HWND page, int index) {
  return static_cast<HWND>(SendDlgItemMessage(page, 4101, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
}
