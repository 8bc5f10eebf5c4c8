/*
 * Answers the modal windows that a call opens while the call is still blocked in them, and reads
 * controls for the checks. through_modals queues a step before making the call; the step runs in
 * the loop of the window that comes up, hands it to the next answer, and is queued again while
 * answers are left. box_of uses this for a single box and collects its texts, which shows compares
 * with the layout's captions.
 */
#include "cammanage_fixture.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <thread>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "core/device/outputs.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"

void CamManageTest::TearDown() {
  CameraPageTest::TearDown();
  // These are globals, so a value set by one test would otherwise reach the next.
  idle_handling_enabled = 1;
  ipc_list_standalone = 0;
  ipc_notify_window = HWND_INVALID;
  ipcadding_worker_gate = nullptr;
}

namespace {

// The answers still to give and the windows already met: a step waits
// (posting itself again) until a modal window that is new comes up, and
// gives up once the call has returned.
struct ModalChain {
  std::deque<std::function<void(HWND)>> answers;
  std::vector<HWND> seen;
  bool call_returned = false;
  int waits = 0;
};
// Waiting steps flood the queue (timers of the awaited window may starve),
// so a wait is bounded.
constexpr int kMaxWaits = 2000;

}  // namespace

void CamManageTest::through_modals(const std::function<void()>& call, std::vector<std::function<void(HWND)>> answers) {
  auto chain = std::make_shared<ModalChain>();
  chain->answers.assign(answers.begin(), answers.end());
  // The window active before the call counts as met, or the first answer could be spent on it.
  chain->seen.push_back(GetActiveWindow());
  auto step = std::make_shared<std::function<void()>>();
  // Held weakly, because the step owns again: a strong pointer would make the two keep each other
  // alive. A step still queued after the return finds nothing to lock and does nothing.
  std::weak_ptr<std::function<void()>> weak = step;
  auto again = [this, weak] {
    with_box([] { return 0; },
             [weak](HWND) {
               if (auto next = weak.lock()) (*next)();
             });
  };
  *step = [chain, again] {
    if (chain->answers.empty()) return;
    const HWND active = GetActiveWindow();
    const bool known = std::find(chain->seen.begin(), chain->seen.end(), active) != chain->seen.end();
    if (!active || active == HWND_INVALID || known || !IsDialog(active)) {
      // waits is not reset between windows, so the whole chain shares one limit of 2000 waits of
      // at least 1 ms.
      if (!chain->call_returned && ++chain->waits < kMaxWaits) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        again();
      }
      return;
    }
    chain->seen.push_back(active);
    auto answer_it = std::move(chain->answers.front());
    chain->answers.pop_front();
    // Queued before the answer runs, since the answer may itself open the next window and not
    // return until that one is closed.
    if (!chain->answers.empty()) again();
    answer_it(active);
  };
  again();
  call();
  chain->call_returned = true;
  pump();
}

std::vector<std::string> CamManageTest::box_of(const std::function<void()>& call, int id) {
  std::vector<std::string> texts;
  through_modals(call, {[&](HWND box) {
                   texts = texts_of(box);
                   last_box_style = icon_style_of(box);
                   answer(box, id);
                 }});
  return texts;
}

bool CamManageTest::shows(const std::vector<std::string>& texts, const char* section, const char* key) {
  const char* caption = layout_caption(section, key);
  if (!caption) return false;
  for (const std::string& text : texts)
    if (text.find(caption) != std::string::npos) return true;
  return false;
}

std::string CamManageTest::cell_text(HWND list, int row, int column) {
  char text[256] = "";
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = text;
  cell.text_length = sizeof text;
  // The row index is first turned into a handle, with which the text is then asked for.
  const LRESULT handle = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(row), 0);
  SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, static_cast<WPARAM>(handle), reinterpret_cast<LPARAM>(&cell));
  return text;
}

int CamManageTest::row_count(HWND parent, int list_id) {
  return static_cast<int>(SendMessage(GetDlgItem(parent, list_id), MSG_LV_GET_ITEM_COUNT, 0, 0));
}

HWND CamManageTest::sheet_page(HWND window, int index) {
  return static_cast<HWND>(
      SendMessage(GetDlgItem(window, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
}

std::string CamManageTest::text_of(HWND parent, int id) {
  char text[300] = "";
  read_control_text(parent, id, text, sizeof text);
  return text;
}

void CamManageTest::type(HWND parent, int id, const char* text) {
  SendMessage(GetDlgItem(parent, id), MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}
