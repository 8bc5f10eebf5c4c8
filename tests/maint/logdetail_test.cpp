// The log detail dialog: the fixed entry's rows, the step buttons at the
// ends of the search and the rows of other kinds of entries.
#include <cstring>
#include <string>

#include "core/pages/result_slots.h"
#include "disks/disk_fixture.h"
#include "lumgui/scrollwnd.h"
#include "system/logdetail_dialog.h"
#include "system/logresult_dialog.h"

namespace {

// Opens the log detail dialog over a disk page and reads its rows. The dialog takes its place in
// the search from log_result_count and the selected index of the pager slot, so with_detail sets
// both before opening it. Entries other than the fixed one are put into the open dialog with
// fill_log_detail, and TearDown sets the count back to 0.
class LogDetailTest : public DiskPageTest {
 protected:
  void TearDown() override {
    log_result_count = 0;
    DiskPageTest::TearDown();
  }
  // selected counts from 0 while log_detail_number counts from 1: count 3 with selected 0 shows
  // entry 1 of 3. The close request after inside ends the modal call.
  void with_detail(int count, int selected, const std::function<void(HWND dialog)>& inside) {
    log_result_count = count;
    result_slot_at(LOGRESULT_PAGER_SLOT).selected = selected;
    in_modal([&] { open_logdetail(page()); },
             [&](HWND dialog) {
               inside(dialog);
               SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  // A row's label is a control of its own, found at a fixed offset from the id of its value.
  static std::string label_of(HWND dialog, int id) { return text_of(dialog, id + LABEL_ID_OFFSET); }
  static std::string detail(const char* key) { return caption("logdetail", key); }
  static std::string detail_text(HWND dialog) {
    const HWND area = GetDlgItem(dialog, LOGDETAIL_DETAIL_ID);
    const HWND child = area ? static_cast<HWND>(SendMessage(area, MSG_SW_GET_CHILD, 1, 0)) : 0;
    const char* text = child && child != HWND_INVALID ? GetWindowCaption(child) : nullptr;
    return text ? text : "<none>";
  }
};

TEST_F(LogDetailTest, TheFixedEntryRowByRow) {
  with_detail(3, 0, [&](HWND dialog) {
    EXPECT_EQ(text_of(dialog, LOGDETAIL_TIME_ID), "1970-01-01 00:00:00");
    EXPECT_EQ(text_of(dialog, LOGDETAIL_TYPE_ID), caption("logsearch", "logtype_major_operation") + "--" +
                                                      caption("logsearch", "logtype_minor_local_start_rec"));
    // The label follows the entry: a local one reads localuser, a remote one remoteuser.
    EXPECT_EQ(label_of(dialog, LOGDETAIL_USER_ID), detail("localuser"));
    EXPECT_EQ(text_of(dialog, LOGDETAIL_USER_ID), "N/A");
    EXPECT_EQ(text_of(dialog, LOGDETAIL_HOST_ID), "N/A");
    EXPECT_EQ(text_of(dialog, LOGDETAIL_PARAM_ID), "N/A");
    EXPECT_EQ(label_of(dialog, LOGDETAIL_NUMBER_ID), detail("camno"));
    EXPECT_EQ(text_of(dialog, LOGDETAIL_NUMBER_ID), "A1");
    EXPECT_EQ(detail_text(dialog), "N/A");
    // The text area and the attribute list take turns: one is hidden while the other shows.
    EXPECT_TRUE(visible(dialog, LOGDETAIL_DETAIL_ID));
    EXPECT_FALSE(visible(dialog, LOGDETAIL_SMART_ID));
    EXPECT_EQ(log_detail_number, 1);
    EXPECT_FALSE(enabled(dialog, LOGDETAIL_PREV_ID));
    EXPECT_TRUE(enabled(dialog, LOGDETAIL_NEXT_ID));
    // Two steps lead from entry 1 to entry 3, the last of the three, where Next goes off and
    // Previous comes on.
    command(dialog, LOGDETAIL_NEXT_ID);
    command(dialog, LOGDETAIL_NEXT_ID);
    EXPECT_EQ(log_detail_number, 3);
    EXPECT_FALSE(enabled(dialog, LOGDETAIL_NEXT_ID));
    EXPECT_TRUE(enabled(dialog, LOGDETAIL_PREV_ID));
  });
}

TEST_F(LogDetailTest, OneEntryLeavesBothStepsOff) {
  with_detail(1, 0, [&](HWND dialog) {
    EXPECT_FALSE(enabled(dialog, LOGDETAIL_PREV_ID));
    EXPECT_FALSE(enabled(dialog, LOGDETAIL_NEXT_ID));
  });
}

TEST_F(LogDetailTest, ADiskInformationEntryShowsTheDiskAndItsAttributeList) {
  with_detail(2, 1, [&](HWND dialog) {
    EXPECT_FALSE(enabled(dialog, LOGDETAIL_NEXT_ID)) << "the last entry";
    EXPECT_TRUE(enabled(dialog, LOGDETAIL_PREV_ID));
    log_record entry = fixed_log_entry();
    // Nothing but info_type differs from the fixed entry, so this field alone makes the dialog
    // relabel its rows and swap the text for the list.
    entry.info_type = 19;
    fill_log_detail(dialog, entry);
    EXPECT_EQ(label_of(dialog, LOGDETAIL_USER_ID), detail("serial"));
    EXPECT_EQ(label_of(dialog, LOGDETAIL_HOST_ID), detail("firmware"));
    EXPECT_EQ(label_of(dialog, LOGDETAIL_PARAM_ID), detail("model"));
    // The values are empty here, not "N/A" as for the fixed entry.
    for (const int id : {LOGDETAIL_USER_ID, LOGDETAIL_HOST_ID, LOGDETAIL_PARAM_ID}) EXPECT_EQ(text_of(dialog, id), "");
    EXPECT_TRUE(visible(dialog, LOGDETAIL_SMART_ID));
    EXPECT_FALSE(visible(dialog, LOGDETAIL_DETAIL_ID));
    EXPECT_EQ(row_count(GetDlgItem(dialog, LOGDETAIL_SMART_ID)), 0) << "nothing fills the disk record";

    // Refilling the same dialog with an ordinary entry must undo the disk view: labels, text and
    // visibility all change back.
    entry = fixed_log_entry();
    entry.remote_flag = 1;
    // The length goes with the text: "hello" has 5 characters.
    entry.detail_length = 5;
    std::snprintf(entry.detail, sizeof entry.detail, "hello");
    fill_log_detail(dialog, entry);
    EXPECT_EQ(label_of(dialog, LOGDETAIL_USER_ID), detail("remoteuser"));
    // A remote entry shows its host as an address, even an all-zero one, where the local entry
    // showed "N/A".
    EXPECT_EQ(text_of(dialog, LOGDETAIL_HOST_ID), "0.0.0.0");
    EXPECT_EQ(detail_text(dialog), "hello");
    EXPECT_TRUE(visible(dialog, LOGDETAIL_DETAIL_ID));
  });
}

TEST_F(LogDetailTest, UserNamesAndNumberRowsOfOtherEntries) {
  log_record entry{};
  char text[64];
  // The field holds 16 bytes, all filled, so the copy must stop at the field's end and add its own
  // terminator.
  std::memset(entry.local_user, 'x', sizeof entry.local_user);  // no terminator in the field
  log_user_name(entry, text, sizeof text);
  EXPECT_EQ(std::string(text), std::string(16, 'x'));
  // The flag chooses the field: local_user is still full of x, yet the remote name is returned.
  entry.remote_flag = 1;
  std::snprintf(entry.remote_user, sizeof entry.remote_user, "viewer");
  log_user_name(entry, text, sizeof text);
  EXPECT_STREQ(text, "viewer");

  struct Case {
    uint32_t major, minor, info, channel, disk, alarm_in;
    const char* key;
    std::string value;
  };
  const std::string local = caption("commons", "local");
  // Each case names the label key and the value it must give. An alarm entry with input 3 reads
  // local + "<-3", and a disk entry shows its disk number. In the camno rows channel 0 gives "N/A"
  // and channel 17 gives "D1".
  const Case cases[] = {{1, 1, 0, 0, 0, 3, "alarminno", local + "<-3"},
                        {2, 36, 0, 0, 2, 0, "harddiskno", "2"},
                        {3, 116, 0, 2, 0, 0, "transchan", detail("trans_type2")},
                        {3, 85, 0, 0, 0, 0, "camno", "N/A"},
                        {4, 163, 0, 17, 0, 0, "camno", "D1"}};
  for (const Case& c : cases) {
    log_record e{};
    e.major_type = c.major;
    e.minor_type = c.minor;
    e.info_type = c.info;
    e.channel = c.channel;
    e.disk_number = c.disk;
    e.alarm_input = c.alarm_in;
    // The call returns the label key and writes the value into text, which the next check reads,
    // so the two must stay in this order.
    EXPECT_STREQ(log_number_row(e, text, sizeof text), c.key) << c.major << "/" << c.minor;
    EXPECT_EQ(text, c.value) << c.major << "/" << c.minor;
  }
}

}  // namespace
