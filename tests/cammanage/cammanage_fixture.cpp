#include "cammanage_fixture.h"

#include <deque>
#include <memory>

#include "camera/cameramenu.h"
#include "camera/ipc_cameras.h"
#include "core/layout_text.h"
#include "core/outputs.h"
#include "core/page_framework.h"
#include "lumgui/listview.h"

void CamManageTest::TearDown() {
  CameraPageTest::TearDown();
  idle_handling_enabled = 1;
  ipc_list_standalone = 0;
  ipc_notify_window = HWND_INVALID;
  ipcadding_worker_gate = nullptr;
}

void CamManageTest::through_modals(const std::function<void()>& call,
                                   std::vector<std::function<void(HWND)>> answers) {
  auto queue = std::make_shared<std::deque<std::function<void(HWND)>>>(answers.begin(), answers.end());
  auto step = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weak = step;
  *step = [this, queue, weak] {
    if (queue->empty()) return;
    auto answer_it = std::move(queue->front());
    queue->pop_front();
    if (!queue->empty())
      with_box([] { return 0; },
               [weak](HWND) {
                 if (auto next = weak.lock()) (*next)();
               });
    answer_it(GetActiveWindow());
  };
  with_box(
      [&] {
        call();
        return 0;
      },
      [weak](HWND) {
        if (auto first = weak.lock()) (*first)();
      });
  pump();
}

std::vector<std::string> CamManageTest::box_of(const std::function<void()>& call, int id) {
  std::vector<std::string> texts;
  const HWND before = GetActiveWindow();
  through_modals(call, {[&](HWND box) {
                   if (!box || box == before || !IsDialog(box)) return;
                   texts = texts_of(box);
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
