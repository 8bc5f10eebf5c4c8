// The manual alarm page: the outputs' rows and their states after trigger,
// clear, trigger all and clear all, and the questions' No.
#include <gtest/gtest.h>

#include "alarms/alarm_fixture.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "network/manualalarm_page.h"

namespace {

// Opens the page and reads its output list back as text, so the tests compare what the user sees
// with the captions of the layout.
class ManualAlarmTest : public AlarmPageTest {
 protected:
  void open() {
    ASSERT_EQ(open_manualalarm(page()), 0);
    pump();
    tab_ = sheet_page(manualmenu_page, 0);
    list_ = GetDlgItem(tab_, MANUALALARM_LIST_ID);
    ASSERT_NE(list_, 0u);
  }
  // Column 2 holds the state text, and the result has one entry per row in list order.
  std::vector<std::string> states() const {
    std::vector<std::string> out;
    for (int i = 0; i < row_count(list_); ++i) out.push_back(cell_text(list_, i, 2));
    return out;
  }
  // The expected states when the four outputs agree. Its fixed length also makes a comparison fail
  // if the list has another number of rows.
  std::vector<std::string> all(const char* key) const {
    return std::vector<std::string>(4, caption("manualalarm", key));
  }
  HWND tab_ = HWND_INVALID;
  HWND list_ = HWND_INVALID;
};

TEST_F(ManualAlarmTest, FourOutputsAllOffTheFirstSelected) {
  open();
  ASSERT_EQ(row_count(list_), 4);
  // Rows count from 0 but the outputs' names from 1, so row 1 ends in 2.
  EXPECT_EQ(cell_text(list_, 1, 0), caption("commons", "local") + "->2");
  EXPECT_EQ(states(), all("state_off"));
  EXPECT_EQ(SendMessage(list_, MSG_LV_GET_SELECTED_ITEM, 0, 0), row_handle(list_, 0));
  EXPECT_EQ(text_of(tab_, MANUALALARM_TRIGGER_ID), caption("manualalarm", "trigger"));
}

// The button triggers the selected output or clears it, and its caption
// follows the row the keys select.
TEST_F(ManualAlarmTest, TheButtonTriggersOrClearsTheSelectedOutput) {
  open();
  const std::string yes = caption("manualalarm", "state_on"), no = caption("manualalarm", "state_off");
  const std::string trigger = caption("manualalarm", "trigger"), clear = caption("manualalarm", "clear_single");
  select_row(list_, 1);
  // Each step starts from the state the one before left, so their order matters. Pressing on row 1
  // switches it on and the caption turns to clear; moving up to row 0, still off, turns it back to
  // trigger without changing a state.
  const struct {
    int key;  // 0: press the button
    int selected;
    std::vector<std::string> states;
    std::string button;
  } steps[] = {
      {0, 1, {no, yes, no, no}, clear},   {KEY_CODE_UP, 0, {no, yes, no, no}, trigger},
      {0, 0, {yes, yes, no, no}, clear},  {KEY_CODE_DOWN, 1, {yes, yes, no, no}, clear},
      {0, 1, {yes, no, no, no}, trigger}, {KEY_CODE_DOWN, 2, {yes, no, no, no}, trigger},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    // A key only moves the selection, and the pump lets the page react before the caption is read.
    if (steps[i].key) {
      key(list_, steps[i].key);
      pump();
    } else {
      command(tab_, MANUALALARM_TRIGGER_ID);
    }
    EXPECT_EQ(SendMessage(list_, MSG_LV_GET_SELECTED_ITEM, 0, 0), row_handle(list_, steps[i].selected)) << i;
    EXPECT_EQ(states(), steps[i].states) << "step " << i;
    EXPECT_EQ(text_of(tab_, MANUALALARM_TRIGGER_ID), steps[i].button) << "step " << i;
  }
}

TEST_F(ManualAlarmTest, TriggerAllAndClearAllShowWhatTheySet) {
  open();
  // A No must leave everything as it was, so each No step expects the states of the step before
  // it. The single button is checked too, since its caption has to follow the selected row when
  // all outputs change at once.
  const struct {
    int id;
    int answer;
    const char* state;
    const char* button;
  } steps[] = {
      {MANUALALARM_TRIGGER_ALL_ID, kNo, "state_off", "trigger"},
      {MANUALALARM_TRIGGER_ALL_ID, kYes, "state_on", "clear_single"},
      {MANUALALARM_CLEAR_ALL_ID, kNo, "state_on", "clear_single"},
      {MANUALALARM_CLEAR_ALL_ID, kYes, "state_off", "trigger"},
  };
  for (const auto& s : steps) {
    const SeenBox box = answer_box([&] { command(tab_, s.id); }, s.answer);
    EXPECT_TRUE(box.shown) << s.id;
    EXPECT_EQ(states(), all(s.state)) << s.id << " " << s.answer;
    EXPECT_EQ(text_of(tab_, MANUALALARM_TRIGGER_ID), caption("manualalarm", s.button));
  }
}

TEST_F(ManualAlarmTest, NeedsTheAdvancedRight) {
  log_in_as(1);
  int result = 0;
  // Calls the opener directly, because open() would take the refusal's -1 for a failure.
  const SeenBox box = catch_box([&] { result = open_manualalarm(page()); });
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(box.has(caption("commons", "permission")));
}

}  // namespace
