// The exception page, the event list dialog and the live view's alarm and
// exception dialog: linkages per type, the event hint switch in the store,
// the rows without the event hint, which types the list hides, and the
// auxiliary output's dialog.
#include <gtest/gtest.h>

#include "alarms/alarm_fixture.h"
#include "config/layout_store.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "network/alarmexception_dialog.h"
#include "network/exceptionset_page.h"
#include "network/handleset_dialog.h"

namespace {

// Drives the exception page, its event list dialog and the live view's alarm and exception dialog.
// open() stores the page's first tab in tab_, which the other helpers need. choose_type moves to
// another exception type while the boxes of the type being left are kept, and click sets a box and
// sends its notification. Apply then carries the edits to exception_linkage and the device info,
// where the tests read them. Device capabilities and the current output are shared state and are
// set before a window opens, since they decide which controls it gets.
class ExceptionsetTest : public AlarmPageTest {
 protected:
  void open() {
    ASSERT_NE(open_exceptionset(page()), HWND_INVALID);
    pump();
    tab_ = sheet_page(systemmenu_page, 0);
    ASSERT_TRUE(IsWindow(tab_));
  }
  void choose_type(int type) {
    send_to(tab_, EXCEPTIONSET_TYPE_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(type));
    command(tab_, EXCEPTIONSET_TYPE_ID, NOTIFY_CB_SEL_CHANGED);
  }
  void click(int id, bool on) {
    send_to(tab_, id, MSG_BTN_SET_CHECK, on ? 1 : 0);
    command(tab_, id, NOTIFY_BTN_CLICKED);
  }
  bool checked(int id) const { return send_to(tab_, id, MSG_BTN_GET_CHECK) == 1; }
  int top_of(int id) const {
    Rect r{};
    GetWindowRect(GetDlgItem(tab_, id), &r);
    int x = 0, y = r.top;
    // Turned into the tab's own coordinates, so that heights from two separate openings can be
    // compared. x is there because the call converts a pair.
    ScreenToClient(tab_, &x, &y);
    return y;
  }
  HWND tab_ = HWND_INVALID;
};

TEST_F(ExceptionsetTest, AllTypesTakeTheLinkageAtApply) {
  open();
  choose_type(EXCEPTION_TYPE_ALL);
  click(EXCEPTIONSET_AUDIO_ID, true);
  command(tab_, PAGE_ID_APPLY);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
  for (int type = 1; type <= 32; ++type) {
    // These nine types take the linkage chosen for all; the other entries up to 32 must stay 0.
    // Types count from 1 and the table from 0, so type 13 is entry 12.
    const bool listed = (type >= 1 && type <= 7) || type == 13 || type == 18;
    EXPECT_EQ(linkage_actions(exception_linkage[type - 1]), listed ? LINK_AUDIO : 0u) << type;
  }
  choose_type(2);
  EXPECT_TRUE(checked(EXCEPTIONSET_AUDIO_ID));
}

TEST_F(ExceptionsetTest, EachTypeKeepsItsBoxesAndUploadIsOffForNetworkTypes) {
  open();
  choose_type(1);
  click(EXCEPTIONSET_EMAIL_ID, true);
  click(EXCEPTIONSET_ALARMOUT_ID, true);
  set_row_checked(GetDlgItem(tab_, EXCEPTIONSET_OUTPUT_LIST_ID), 1, true);
  // Type 1 comes last, so the loop ends with the type edited before it on show again and its boxes
  // can be checked after three others were shown.
  const struct {
    int type;
    bool upload;
  } cases[] = {{3, false}, {4, false}, {5, true}, {1, true}};
  for (const auto& c : cases) {
    choose_type(c.type);
    EXPECT_EQ(enabled(tab_, EXCEPTIONSET_UPLOAD_ID), c.upload) << c.type;
    // The control 256 ids above the upload box must be enabled and disabled together with it.
    EXPECT_EQ(enabled(tab_, EXCEPTIONSET_UPLOAD_ID + 256), c.upload) << c.type;
  }
  EXPECT_TRUE(checked(EXCEPTIONSET_EMAIL_ID));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(tab_, EXCEPTIONSET_OUTPUT_LIST_ID)));
  EXPECT_TRUE(row_checked(GetDlgItem(tab_, EXCEPTIONSET_OUTPUT_LIST_ID), 1));
  // Type 3 was shown but not edited, so the output list must be hidden again along with the
  // cleared box.
  choose_type(3);
  EXPECT_FALSE(checked(EXCEPTIONSET_EMAIL_ID));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tab_, EXCEPTIONSET_OUTPUT_LIST_ID)));
}

TEST_F(ExceptionsetTest, WithoutTheEventHintTheRowsMoveUp) {
  open();
  const int with_hint = top_of(EXCEPTIONSET_TYPE_ID);
  ASSERT_NE(GetDlgItem(tab_, EXCEPTIONSET_EVENTHINT_ID), 0u);
  // The page is closed and the messages pumped before the capability changes, because the controls
  // are made at opening and the second open() needs a fresh page.
  SendMessage(systemmenu_page, MSG_CLOSE_REQUEST, 0, 0);
  pump();
  // Clears bit 0x2 alone; the other event flags stay as they were.
  device_caps.event_flags &= ~0x2u;
  open();
  EXPECT_EQ(GetDlgItem(tab_, EXCEPTIONSET_EVENTHINT_ID), 0u);
  EXPECT_EQ(GetDlgItem(tab_, EXCEPTIONSET_EVENTSET_ID), 0u);
  // The rows below move up by exactly the heights of the two missing rows, taken from the layout
  // so that the test holds for other sizes.
  const int shift = layout_item("exceptionset", "eventhint")->h + layout_item("exceptionset", "eventset")->h;
  EXPECT_EQ(top_of(EXCEPTIONSET_TYPE_ID), with_hint - shift);
}

TEST_F(ExceptionsetTest, ApplyStoresTheEventHintSwitch) {
  open();
  EXPECT_FALSE(enabled(tab_, EXCEPTIONSET_EVENTSET_ID));
  click(EXCEPTIONSET_EVENTHINT_ID, true);
  EXPECT_TRUE(enabled(tab_, EXCEPTIONSET_EVENTSET_ID));
  command(tab_, PAGE_ID_APPLY);
  DeviceInfo info{};
  // Read back through get_device_info, so the value comes from the store and not from the page's
  // check box.
  get_device_info(&info);
  EXPECT_EQ(info.event_hint_enable, 1);
}

TEST_F(ExceptionsetTest, UncheckedEventTypesStayHiddenOnlyForThePage) {
  open();
  // Opens the list, lets inside look at it or change it, and then presses OK, so changes made in
  // inside are kept.
  const auto run_list = [&](const std::function<void(HWND list)>& inside) {
    in_modal([&] { open_eventset(tab_); },
             [&](HWND dialog) {
               inside(GetDlgItem(dialog, EVENTSET_LIST_ID));
               command(dialog, PAGE_ID_OK);
             });
  };
  // Finds a row by its event code, because some codes are not listed and row numbers and codes
  // drift apart. Gives -1 when no row has the code.
  const auto row_of = [](HWND list, int code) {
    for (int i = 0; i < row_count(list); ++i)
      if (SendMessage(list, MSG_LV_GET_ITEM_POSITION, static_cast<WPARAM>(i), 0) == code) return i;
    return -1;
  };
  // With 1 the main output's list follows eventset_hidden, so unchecked rows come back unchecked
  // at the next opening.
  eventset_use_hidden[main_output] = 1;
  run_list([&](HWND list) {
    EXPECT_EQ(row_of(list, 18), -1) << "never listed";
    for (int code : {11, 19}) set_row_checked(list, row_of(list, code), false);
  });
  EXPECT_EQ(eventset_hidden[11], 1);
  EXPECT_EQ(eventset_hidden[19], 1);
  // Code 0 was left checked and guards against every code being marked hidden.
  EXPECT_EQ(eventset_hidden[0], 0);
  run_list([&](HWND list) {
    EXPECT_FALSE(row_checked(list, row_of(list, 11)));
    EXPECT_TRUE(row_checked(list, row_of(list, 0)));
  });
  // With the switch at 0 the same list opens with each row checked, although codes 11 and 19 were
  // unchecked before.
  eventset_use_hidden[main_output] = 0;
  run_list([&](HWND list) {
    for (int i = 0; i < row_count(list); ++i) EXPECT_TRUE(row_checked(list, i)) << i;
  });
}

// ---- alarm and exception dialog ------------------------------------------

class AlarmExceptionTest : public AlarmPageTest {
 protected:
  void TearDown() override {
    current_output = main_output;
    if (device_caps.local_outputs != 1) {
      // The count goes back to 1 before the layout is read again, because the layout depends on
      // it; tests that left the count alone skip the reload.
      device_caps.local_outputs = 1;
      LoadLayout();
    }
    AlarmPageTest::TearDown();
  }
};

TEST_F(AlarmExceptionTest, MainOutputHasAnEmptyListSetAndExit) {
  in_modal([&] { open_alarmexception(page()); },
           [&](HWND dialog) {
             EXPECT_EQ(row_count(GetDlgItem(dialog, ALARMEXCEPTION_LIST_ID)), 0);
             EXPECT_NE(GetDlgItem(dialog, ALARMEXCEPTION_SET_ID), 0u);
             EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, DLG_ID_CANCEL));
             command(dialog, DLG_ID_CANCEL);
           });
}

TEST_F(AlarmExceptionTest, SetWithoutTheRightGivesPermission) {
  log_in_as(1);
  SeenBox box;
  in_modal([&] { open_alarmexception(page()); },
           [&](HWND dialog) {
             box = catch_box([&] { command(dialog, ALARMEXCEPTION_SET_ID); });
             // The refusal leaves the dialog open, so it has to be cancelled for the modal loop to
             // end.
             command(dialog, DLG_ID_CANCEL);
           });
  EXPECT_TRUE(box.has(caption("commons", "permission")));
  EXPECT_EQ(get_output_view_mode(main_output), 0);
}

TEST_F(AlarmExceptionTest, TheAuxiliaryOutputTakesItsOwnLayoutAndHasNoSet) {
  // The auxiliary layout is read with the layout of a device with two outputs.
  device_caps.local_outputs = 2;
  ASSERT_TRUE(LoadLayout());
  ControlLayout* aux = nullptr;
  ASSERT_TRUE(GetAuxControlLayout("alarmexception", "listview", &aux));
  ControlLayout* main = nullptr;
  ASSERT_TRUE(GetControlLayout("alarmexception", "listview", &main));
  // The size checks below prove something only if the two layouts differ in width.
  ASSERT_NE(aux->w, main->w);
  // The dialog picks its layout by the current output, so this is set before it opens.
  current_output = aux_output;
  in_modal([&] { open_alarmexception(page()); },
           [&](HWND dialog) {
             EXPECT_EQ(GetDlgItem(dialog, ALARMEXCEPTION_SET_ID), 0u);
             EXPECT_NE(GetDlgItem(dialog, DLG_ID_CANCEL), 0u);
             Rect r{};
             GetWindowRect(GetDlgItem(dialog, ALARMEXCEPTION_LIST_ID), &r);
             EXPECT_EQ(r.right - r.left, aux->w);
             EXPECT_EQ(r.bottom - r.top, aux->h);
             command(dialog, DLG_ID_CANCEL);
           });
}

}  // namespace
