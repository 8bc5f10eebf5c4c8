// The VCA detection, video diagnosis and video loss pages: the first
// camera of each, the linkage dialog's source and records, the pending
// copies a camera switch and Copy leave, and what Apply clears.
#include "camera/camera_event_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera_fixture.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "network/handleset_dialog.h"

namespace {

// Works three event pages through their controls and reads the pages' global records directly. A
// page has a working record for the shown camera and a pending array in which slot n - 1 belongs
// to camera n. On the diagnosis and video loss pages a camera switch stashes the shown camera
// there, and coming back reads the slot. The helpers set a control by message and then send its
// notification, because the page's reaction is what is tested. Tests blank a global or disable
// Apply between steps, so that a later check can pass only through the step under test.
class EventPageTest : public CameraPageTest {
 protected:
  void choose_camera(int camera_id, int camera) {
    send_to(tab_, camera_id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(camera));
    command(tab_, camera_id, NOTIFY_CB_SEL_CHANGED);
  }
  void check(int id, bool on) {
    send_to(tab_, id, MSG_BTN_SET_CHECK, on ? 1 : 0);
    command(tab_, id, NOTIFY_BTN_CLICKED);
  }
  bool checked(int id) { return send_to(tab_, id, MSG_BTN_GET_CHECK) == 1; }
  // Presses "handle"; inside runs in the linkage dialog, which Escape then ends.
  void in_linkage(int handle_id, const std::function<void()>& inside) {
    in_modal([&] { command(tab_, handle_id); },
             [&](HWND dialog) {
               inside();
               SendMessage(dialog, MSG_KEY_PRESSED, 1, 0);
             });
  }
  bool contains(const std::vector<std::string>& texts, const char* section, const char* key) {
    const char* text = layout_caption(section, key);
    // A caption absent from the layout counts as not found, which also keeps a null pointer out of
    // the comparison.
    return text && std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  HWND tab_ = HWND_INVALID;
};

// Taking the array by reference fixes its length at CAMERA_SLOTS, so one template serves each
// page's own entry type and an array of another size does not compile.
template <class Entry>
int pending_count(const Entry (&entries)[CAMERA_SLOTS]) {
  return static_cast<int>(
      std::count_if(std::begin(entries), std::end(entries), [](const Entry& e) { return e.changed; }));
}

// With no camera to show, the page still has a working record: Apply takes the enable box into it
// and hands nothing to the settings store.
TEST_F(EventPageTest, VcaOpensWithoutACameraAndStillEditsLinksAndApplies) {
  tab_ = open(open_vcadetectionset);
  ASSERT_NE(tab_, HWND_INVALID);
  EXPECT_EQ(title_of(page_window_), layout_caption("vcadetectionset", "win_vcadetectionset"));
  EXPECT_EQ(send_to(tab_, EVENTPAGE_CAMERA_ID, MSG_CB_GET_COUNT), 0) << "no camera offers VCA";
  EXPECT_EQ(vcadetectionset_camera, -1);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
  EXPECT_EQ(GetDlgItem(tab_, CAMERA_COPY_ID), 0u) << "no Copy on the VCA page";

  check(EVENTPAGE_ENABLE_ID, true);
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
  // Apply is switched off by hand so that the check after the linkage dialog proves the dialog
  // turned it on again.
  send_to(tab_, PAGE_ID_APPLY, MSG_SET_ENABLED, 0);

  vcadetectionset_holiday[1] = arming_segment{7, 0, 8, 0};
  in_linkage(EVENTPAGE_HANDLE_ID, [&] {
    EXPECT_EQ(handleset_source, HANDLE_SRC_VCA);
    EXPECT_EQ(handleset_caller.camera_mask, vcadetectionset_working.record_channels)
        << "the dialog edits the record channels of the working record";
    // The dialog holds the holiday day as flat numbers, four to a segment, so segment 1's start
    // hour sits at index 1 * 4 + 0 = 4.
    EXPECT_EQ(handleset_holiday_schedule[4], 7);
    handleset_holiday_schedule[4] = 9;
  });
  EXPECT_EQ(vcadetectionset_holiday[1].start_hour, 9) << "the holiday day comes back";
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));

  command(tab_, PAGE_ID_APPLY);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
  EXPECT_EQ(vcadetectionset_working.enable, 1) << "Apply reads the page";
  EXPECT_EQ(pending_count(vcadetectionset_pending), 0);
  EXPECT_TRUE(stored_settings.empty());

  choose_camera(EVENTPAGE_CAMERA_ID, 3);
  EXPECT_EQ(vcadetectionset_camera, -1) << "a choice without a shown camera is ignored";
}

TEST_F(EventPageTest, DiagnosisRowsAreDisabledAndDefaultZeroesThem) {
  tab_ = open(open_videodiagnosisset);
  ASSERT_NE(tab_, HWND_INVALID);
  EXPECT_EQ(videodiagnosisset_camera, 1);
  EXPECT_EQ(send_to(tab_, DIAGNOSIS_CAMERA_ID, MSG_CB_GET_CUR_VALUE), 1);
  // A row's bar is at its id + 1 and its spin box at + 2, so the loop ends on the chroma row's
  // spin box.
  for (int id = DIAGNOSIS_BLUR_ID; id <= DIAGNOSIS_CHROMA_ID + 2; ++id) {
    ASSERT_NE(GetDlgItem(tab_, id), 0u) << id;
    EXPECT_FALSE(enabled(tab_, id)) << "no kind is offered: " << id;
  }
  for (int bar : {DIAGNOSIS_BLUR_ID + 1, DIAGNOSIS_LUMA_ID + 1, DIAGNOSIS_CHROMA_ID + 1}) {
    EXPECT_EQ(send_to(tab_, bar, MSG_TB_GET_MAX), 100) << bar;
    // A value other than zero goes in first; otherwise the zeroes after Default would prove
    // nothing.
    send_to(tab_, bar, MSG_TB_SET_POS, 40);
    send_to(tab_, bar + 1, MSG_CB_SPIN_SET_VALUE, 40);
  }
  EXPECT_TRUE(enabled(tab_, CAMERA_COPY_ID));
  command(tab_, DIAGNOSIS_DEFAULT_ID);
  for (int bar : {DIAGNOSIS_BLUR_ID + 1, DIAGNOSIS_LUMA_ID + 1, DIAGNOSIS_CHROMA_ID + 1}) {
    EXPECT_EQ(send_to(tab_, bar, MSG_TB_GET_POS), 0) << bar;
    EXPECT_EQ(send_to(tab_, bar + 1, MSG_CB_SPIN_GET_VALUE), 0) << bar;
  }
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
}

// A failed read clears the working record but leaves the controls alone, so after the switch the
// box is still checked while the record says 0.
TEST_F(EventPageTest, DiagnosisOfACameraWithoutAPendingCopyReportsAFailedRead) {
  tab_ = open(open_videodiagnosisset);
  ASSERT_NE(tab_, HWND_INVALID);
  check(DIAGNOSIS_ENABLE_ID, true);
  const std::vector<std::string> texts = catch_box([&] { choose_camera(DIAGNOSIS_CAMERA_ID, 2); });
  EXPECT_TRUE(contains(texts, "commons", "getcamerahint"));
  EXPECT_EQ(videodiagnosisset_camera, 2);
  EXPECT_TRUE(checked(DIAGNOSIS_ENABLE_ID)) << "the fields keep what they showed";
  EXPECT_EQ(videodiagnosisset_working.enable, 0) << "the record is cleared";
  // Leaving camera 1 stashed what its page showed, the checked box included, in slot 1 - 1 = 0.
  EXPECT_EQ(videodiagnosisset_pending[0].changed, 1);
  EXPECT_EQ(videodiagnosisset_pending[0].record.enable, 1);

  // Unchecked first, so that the checked box seen after the switch can come only from camera 1's
  // stored copy.
  check(DIAGNOSIS_ENABLE_ID, false);
  EXPECT_TRUE(catch_box([&] { choose_camera(DIAGNOSIS_CAMERA_ID, 1); }).empty()) << "camera 1 has its copy";
  EXPECT_TRUE(checked(DIAGNOSIS_ENABLE_ID));

  in_linkage(DIAGNOSIS_HANDLE_ID, [&] {
    EXPECT_EQ(handleset_source, HANDLE_SRC_DIAGNOSIS);
    EXPECT_EQ(handleset_caller.own_holiday, videodiagnosisset_working.holiday) << "its own holiday day";
  });
}

TEST_F(EventPageTest, ADiagnosisBarDragEndsWithItsSpinEqual) {
  tab_ = open(open_videodiagnosisset);
  ASSERT_NE(tab_, HWND_INVALID);
  const int bar = DIAGNOSIS_LUMA_ID + 1, spin = DIAGNOSIS_LUMA_ID + 2;
  // Rows a camera offers are enabled; this device offers none, so the test opens the row.
  send_to(tab_, bar, MSG_SET_ENABLED, 1);
  const HWND bar_window = GetDlgItem(tab_, bar);
  Rect r{};
  GetClientRect(bar_window, &r);
  // The press carries client coordinates while the move carries screen coordinates, which is why
  // only the second point is converted.
  SendMessage(bar_window, MSG_LEFT_BUTTON_PRESSED, 0, point(r.right / 4, r.bottom / 2));
  int x = r.right * 3 / 4, y = r.bottom / 2;
  ClientToScreen(bar_window, &x, &y);
  SendMessage(bar_window, MSG_POINTER_MOVED, 0, point(x, y));
  SendMessage(bar_window, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  pump();
  const LRESULT position = send_to(tab_, bar, MSG_TB_GET_POS);
  // Pressed at one quarter and let go at three quarters of the width; the test asks only for the
  // upper half of a range that ends at 100, and for equality with the spin box.
  EXPECT_GT(position, 50);
  EXPECT_EQ(send_to(tab_, spin, MSG_CB_SPIN_GET_VALUE), position);
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY)) << "the drag's end enables Apply";

  send_to(tab_, spin, MSG_CB_SPIN_SET_VALUE, 12);
  command(tab_, spin, NOTIFY_CB_SPIN_KEY);
  EXPECT_EQ(send_to(tab_, bar, MSG_TB_GET_POS), 12) << "the spin box moves the bar";
  command(tab_, PAGE_ID_APPLY);
  EXPECT_EQ(videodiagnosisset_working.luma_sensitivity, 12) << "Apply reads the bar";
}

TEST_F(EventPageTest, VideoLossEditsSurviveASwitchAwayAndBack) {
  tab_ = open(open_videolossset);
  ASSERT_NE(tab_, HWND_INVALID);
  EXPECT_EQ(videolossset_camera, 1);
  EXPECT_STREQ(videolossset_working.name, "Channel1");
  check(EVENTPAGE_ENABLE_ID, true);
  // Four different numbers, so a mix-up of hours and minutes would show: start 1:02, end 3:04.
  videolossset_holiday[0] = arming_segment{1, 2, 3, 4};
  in_linkage(EVENTPAGE_HANDLE_ID, [&] {
    EXPECT_EQ(handleset_source, HANDLE_SRC_VIDEOLOSS);
    // This compares addresses: the dialog must be given the linkage inside the working record, not
    // a copy of it.
    EXPECT_EQ(handleset_caller.linkage, &videolossset_working.video_loss.linkage);
    // Written through the dialog's caller data, this segment must reach the working record's
    // schedule and travel with camera 1's pending copy.
    handleset_caller.week[2][0] = arming_segment{5, 0, 6, 0};
  });

  choose_camera(EVENTPAGE_CAMERA_ID, 2);
  EXPECT_FALSE(checked(EVENTPAGE_ENABLE_ID)) << "camera 2 starts from defaults";
  EXPECT_STREQ(videolossset_working.name, "Channel2");
  EXPECT_EQ(videolossset_holiday[0].start_minute, 2) << "the holiday day stays without a copy";
  // Blanked while camera 2 is shown, so that the end minute 4 found later can come only from
  // camera 1's pending copy.
  videolossset_holiday[0] = arming_segment{};

  choose_camera(EVENTPAGE_CAMERA_ID, 1);
  EXPECT_TRUE(checked(EVENTPAGE_ENABLE_ID));
  EXPECT_EQ(videolossset_working.video_loss.enabled, 1);
  EXPECT_EQ(videolossset_working.video_loss.schedule[2][0].start_hour, 5);
  EXPECT_EQ(videolossset_holiday[0].end_minute, 4) << "camera 1's holiday day comes back";

  send_to(tab_, PAGE_ID_APPLY, MSG_SET_ENABLED, 0);
  check(EVENTPAGE_ENABLE_ID, false);
  // Off again after the check box turned it on, so that Apply being enabled at the end is due to
  // choosing the shown camera.
  send_to(tab_, PAGE_ID_APPLY, MSG_SET_ENABLED, 0);
  choose_camera(EVENTPAGE_CAMERA_ID, 1);
  EXPECT_FALSE(checked(EVENTPAGE_ENABLE_ID)) << "choosing the shown camera keeps what is shown";
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
}

TEST_F(EventPageTest, VideoLossCopyMakesCamerasPendingAndApplyHandsEachOn) {
  tab_ = open(open_videolossset);
  ASSERT_NE(tab_, HWND_INVALID);
  check(EVENTPAGE_ENABLE_ID, true);
  videolossset_working.video_loss.schedule[0][1] = arming_segment{10, 0, 11, 30};
  videolossset_holiday[5] = arming_segment{2, 0, 3, 0};
  // Bit n stands for camera n + 1: bits 1 and 2 choose cameras 2 and 3, while camera 1 is the one
  // shown.
  copy_choosing(uint64_t{1} << 1 | uint64_t{1} << 2, [&] { command(tab_, CAMERA_COPY_ID); });
  for (int n : {1, 2, 3}) EXPECT_EQ(videolossset_pending[n - 1].changed, 1) << n;
  EXPECT_EQ(pending_count(videolossset_pending), 3) << "the shown camera is stashed with the copies";
  EXPECT_EQ(videolossset_pending[2].holiday[5].start_hour, 2);

  videolossset_holiday[5] = arming_segment{};
  choose_camera(EVENTPAGE_CAMERA_ID, 2);
  EXPECT_TRUE(checked(EVENTPAGE_ENABLE_ID)) << "camera 2 shows the copied values";
  EXPECT_EQ(videolossset_working.video_loss.schedule[0][1].end_minute, 30);
  EXPECT_EQ(videolossset_holiday[5].start_hour, 2);

  stored_settings.clear();
  command(tab_, PAGE_ID_APPLY);
  ASSERT_EQ(stored_settings.size(), 3u) << "the shown camera, then the pending ones in order";
  // Camera 2 is shown and so goes first; cameras 1 and 3 follow from their slots, and camera 2 is
  // not stored a second time.
  const int order[] = {2, 1, 3};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stored_settings[i].channel, order[i]);
    // The name shows that Copy did not carry camera 1's name along with its video loss settings.
    char name[16];
    std::snprintf(name, sizeof name, "Channel%d", order[i]);
    EXPECT_STREQ(stored_settings[i].settings.name, name) << "each camera's own record";
    EXPECT_EQ(stored_settings[i].settings.video_loss.enabled, 1) << order[i];
  }
  EXPECT_EQ(pending_count(videolossset_pending), 0);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
}

TEST_F(EventPageTest, TheCameraMenuOpensEachPageForItsItem) {
  in_modal([&] { open_cameramenu(page()); },
           [&](HWND) {
             const HWND menu = cameramenu_window;
             ASSERT_NE(menu, HWND_INVALID);
             const struct {
               int id;
               WNDPROC proc;
             } items[] = {{CAMERAMENU_LOSSSET, videolossset_proc}, {CAMERAMENU_VCASET, vcadetectionset_proc}};
             for (const auto& item : items) {
               command(menu, item.id);
               ASSERT_NE(cameramenu_page, HWND_INVALID) << item.id;
               EXPECT_EQ(GetWindowCallbackProc(cameramenu_page), item.proc) << item.id;
             }
             // Item 9 is opened by message, and the page left by the loop is closed first so that
             // a page found afterwards is the new one.
             SendMessage(cameramenu_page, MSG_CLOSE_REQUEST, 0, 0);
             SendMessage(menu, MSG_APP_OPEN_ITEM, 9, 0);
             EXPECT_EQ(GetWindowCallbackProc(cameramenu_page), videodiagnosisset_proc) << "the first-page-only item";
             SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_EQ(cameramenu_page, HWND_INVALID);
}

}  // namespace
