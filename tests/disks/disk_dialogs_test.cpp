// The disk information page's dialogs: the local disk's attribute and group,
// adding a network disk and its checks, and the eSATA usage dialog.
#include "record/disk_dialogs.h"

#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "record/disk_esata_dialog.h"

namespace {

// The ids belong to separate dialogs and overlap: 19762 and 19763 are the attribute buttons in the
// local dialog but the address and directory fields in the network one.
constexpr int kReadWrite = 19762;
constexpr int kReadOnly = 19763;
constexpr int kRedundant = 19764;
constexpr int kFirstGroup = 19776;
constexpr int kCapacity = 19766;
constexpr int kNetType = 19761;
constexpr int kNetAddress = 19762;
constexpr int kNetDirectory = 19763;

class DiskDialogsTest : public DiskPageTest {
 protected:
  static bool checked(HWND dialog, int id) { return send_to(dialog, id, MSG_BTN_GET_CHECK) == 1; }
  // Clicks a check button the way the control does: it flips, then notifies.
  static void click(HWND dialog, int id) {
    send_to(dialog, id, MSG_BTN_SET_CHECK, checked(dialog, id) ? 0 : 1);
    // Sent after the flip, so the dialog's handler has the last word on the state: it can clear
    // the other buttons of a group or set the clicked one again.
    command(dialog, id, NOTIFY_BTN_CLICKED);
  }
};

TEST_F(DiskDialogsTest, TheLocalDialogShowsTheReadOnlyDiskAndRefusesRedundancyAlone) {
  in_modal([&] { open_disk_localhdset(page(), 0); },
           [&](HWND dialog) {
             EXPECT_TRUE(checked(dialog, kReadOnly));
             EXPECT_FALSE(checked(dialog, kReadWrite));
             EXPECT_FALSE(checked(dialog, kRedundant));
             for (int i = 0; i < 16; ++i) EXPECT_FALSE(checked(dialog, kFirstGroup + i)) << i;
             EXPECT_EQ(text_of(dialog, kCapacity), "0MB");
             // The dialog is opened for disk index 0 and shows it counted from one.
             EXPECT_EQ(text_of(dialog, 19760), "1");
             // The redundant button takes the mark from read-only, so OK now asks for redundancy
             // and is refused with a message.
             click(dialog, kRedundant);
             EXPECT_FALSE(checked(dialog, kReadOnly)) << "the attributes behave as one group";
             EXPECT_TRUE(enabled(dialog, PAGE_ID_APPLY));
             EXPECT_EQ(box_text([&] { command(dialog, PAGE_ID_OK); }), caption("disk_localhdset", "redunderror"));
             EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays";
             // A refused OK leaves the dialog running, so the test has to end it itself.
             command(dialog, PAGE_ID_CANCEL);
           });
}

TEST_F(DiskDialogsTest, AnotherGroupIsAskedForAndNoKeepsTheDialog) {
  in_modal(
      [&] { open_disk_localhdset(page(), 0); },
      [&](HWND dialog) {
        click(dialog, kFirstGroup + 2);
        click(dialog, kFirstGroup + 5);
        EXPECT_FALSE(checked(dialog, kFirstGroup + 2)) << "the groups behave as one group";
        // Goes back to the third group, so exactly one group is marked when OK is pressed. The
        // disk had none at the start, as the test above shows, so this is a change and brings up
        // the question.
        click(dialog, kFirstGroup + 2);
        // No must leave both the dialog and the choice as they were: the second OK asks the same
        // question again without another click on a group.
        EXPECT_EQ(answered([&] { command(dialog, PAGE_ID_OK); }, DLG_ID_NO), caption("disk_localhdset", "hdgroupset"));
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(answered([&] { command(dialog, PAGE_ID_OK); }, DLG_ID_YES), caption("disk_localhdset", "hdgroupset"));
      });
}

TEST_F(DiskDialogsTest, AddingANetworkDiskChecksItsTargetFirst) {
  struct Case {
    const char* address;
    const char* directory;
    const char* message;
  };
  // The first case passes both checks and fails only at the add itself, which shows that a good
  // target gets that far. The others must stop at the address or directory message, with nothing
  // added.
  const Case cases[] = {{"192.168.1.20", "/share", "NethdAddFail"},
                        {"0.0.0.0", "/share", "NethdIpErr"},
                        {"127.0.0.5", "/share", "NethdIpErr"},
                        {"192.168.1.20", "", "NethdDirErr"},
                        {"192.168.1.20", "a/../b", "NethdDirErr"},
                        {"192.168.1.20", "..", "NethdDirErr"},
                        {"", "/share", "NethdIpErr"},
                        {"192.168.1", "/share", "NethdIpErr"}};
  for (const Case& c : cases) {
    // Each case gets a fresh dialog, so no text is left over from the one before.
    in_modal([&] { open_disk_nethdadd(page()); },
             [&](HWND dialog) {
               SetWindowText(GetDlgItem(dialog, kNetAddress), c.address);
               SetWindowText(GetDlgItem(dialog, kNetDirectory), c.directory);
               EXPECT_EQ(box_text([&] { command(dialog, PAGE_ID_OK); }), caption("disk_nethdadd", c.message))
                   << c.address << " " << c.directory;
               EXPECT_TRUE(IsWindow(dialog));
               EXPECT_EQ(nethd_added, 0);
               command(dialog, PAGE_ID_CANCEL);
             });
  }
}

TEST_F(DiskDialogsTest, ChangingTheNetworkDiskTypeEmptiesTheDirectory) {
  in_modal([&] { open_disk_nethdadd(page()); },
           [&](HWND dialog) {
             EXPECT_EQ(send_to(dialog, kNetType, MSG_CB_GET_CUR_VALUE), 4);
             SetWindowText(GetDlgItem(dialog, kNetDirectory), "/share");
             // Setting the value and notifying are separate steps; the directory is emptied in
             // answer to the notification that follows.
             send_to(dialog, kNetType, MSG_CB_SET_CUR_VALUE, 5);
             command(dialog, kNetType, NOTIFY_CB_SEL_CHANGED);
             EXPECT_EQ(text_of(dialog, kNetDirectory), "");
             command(dialog, PAGE_ID_CANCEL);
           });
}

TEST_F(DiskDialogsTest, NetworkTargetRules) {
  struct Case {
    const char* address;
    const char* directory;
    int expected;
  };
  const Case cases[] = {{"10.0.0.1", "/data", 0},
                        {"10.0.0.1", "data/x..y", 0},
                        {"10.0.0.300", "/data", NETHD_IP_ERROR},
                        {"abc", "/data", NETHD_IP_ERROR},
                        {"", "/data", NETHD_IP_ERROR},
                        {"127.0.0.1", "/data", NETHD_IP_ERROR},
                        {"10.0.0.1", "/a/..", NETHD_DIR_ERROR},
                        {"10.0.0.1", "../a", NETHD_DIR_ERROR}};
  for (const Case& c : cases)
    EXPECT_EQ(check_network_disk_target(c.address, c.directory), c.expected) << c.address << " " << c.directory;
}

TEST_F(DiskDialogsTest, TheEsataDialogTakesOnlyEsataDisks) {
  // A value that neither button leaves behind, since cancel gives -1 and OK gives 0. If it is
  // still 5 afterwards, no dialog wrote a result.
  device_request_result = 5;
  bool opened = false;
  in_modal([&] { EXPECT_EQ(open_esatausage(26, page()), -1); }, [&](HWND box) { opened = box != page(); });
  EXPECT_EQ(device_request_result, 5) << "no dialog ran";

  struct Case {
    const char* name;
    int button;
    int result;
  };
  const Case cases[] = {{"cancel", PAGE_ID_CANCEL, -1}, {"ok", PAGE_ID_OK, 0}};
  for (const Case& c : cases) {
    std::string title;
    in_modal([&] { open_esatausage(25, page()); },
             [&](HWND dialog) {
               // Read while the dialog is open, because the window is gone once in_modal returns;
               // the comparison follows outside.
               title = text_of(dialog, 20992);
               EXPECT_TRUE(checked(dialog, ESATA_BACKUP_ID)) << c.name;
               // The click first clears the marked button, and the handler must set it again.
               // Clicking the other button moves the mark instead, so one of the two is marked
               // after every click.
               click(dialog, ESATA_BACKUP_ID);
               EXPECT_TRUE(checked(dialog, ESATA_BACKUP_ID)) << c.name << ": a click never clears both";
               click(dialog, ESATA_RECORD_ID);
               EXPECT_TRUE(checked(dialog, ESATA_RECORD_ID)) << c.name;
               EXPECT_FALSE(checked(dialog, ESATA_BACKUP_ID)) << c.name;
               command(dialog, c.button);
             });
    EXPECT_EQ(title, caption("esatausage", "esatano") + "2:") << c.name;
    // The outcome comes back through this global: 0 after OK and -1 after cancel.
    EXPECT_EQ(device_request_result, c.result) << c.name;
  }
}

}  // namespace
