// The upgrade page and its progress dialog on the simulated device: the
// address check, the refusals, the at-once failure answer, the success
// notice's restart hint, and that nothing reaches the network.
#include <sys/socket.h>

#include <atomic>
#include <string>

#include "core/device/disk_list.h"
#include "core/live/resolution_dialog.h"
#include "core/pages/app_messages.h"
#include "maint/maint_fixture.h"
#include "system/device_file_rows.h"
#include "system/upgrade_page.h"

namespace {

std::atomic<int> sockets_opened{0};
std::atomic<int> connects_tried{0};

}  // namespace

// The test binary links with socket and connect wrapped, so any attempt to
// reach an FTP server from the upgrade is seen here.
extern "C" int __real_socket(int domain, int type, int protocol);
extern "C" int __real_connect(int fd, const sockaddr* address, socklen_t length);
extern "C" int __wrap_socket(int domain, int type, int protocol) {
  ++sockets_opened;
  return __real_socket(domain, type, protocol);
}
extern "C" int __wrap_connect(int fd, const sockaddr* address, socklen_t length) {
  ++connects_tried;
  return __real_connect(fd, address, length);
}

namespace {

class UpgradeTest : public MaintPageTest {
 protected:
  static std::string upgrade(const char* key) { return caption("upgrade", key); }
  static void set_address(HWND tab, const char* text) {
    SendDlgItemMessage(tab, UPGRADE_FTP_ADDRESS_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  }
};

TEST_F(UpgradeTest, DottedAddresses) {
  struct Case {
    const char* text;
    int accepted;
  };
  const Case cases[] = {{"10.0.0.1", 1},
                        {"1.2.3.4.5.6", 1},
                        {"999.1.2.3.4.70000", 1},
                        {"192.168.1.300", 0},
                        {"1.2.3", 0},
                        {"1..2.3", 0},
                        {".1.2.3", 0},
                        {"1.2.3.", 0},
                        {"", 0},
                        {"1.2.3.4.5", 0},
                        {"1.2.3.a", 0},
                        {"0001.2.3.4", 1},
                        {"1.2.3.99999999999999999999999", 0}};
  for (const Case& c : cases) EXPECT_EQ(is_dotted_address(c.text), c.accepted) << '"' << c.text << '"';
  EXPECT_EQ(is_dotted_address(nullptr), 0);
}

TEST_F(UpgradeTest, LocalUpgradeWithoutAChosenFileAsksForOne) {
  const HWND tab = open_tab(open_upgrade);
  ASSERT_TRUE(tab);
  EXPECT_EQ(row_count(GetDlgItem(tab, DEVICE_FILES_LIST_ID)), 0);
  EXPECT_EQ(box_text([&] { command(tab, UPGRADE_LOCAL_ID); }), upgrade("itemselect"));
}

// The FTP button asks about a whole address only; an empty or short one is
// refused with the server field's own message. (A number over 255 the field
// takes back itself; see the end-to-end run.)
TEST_F(UpgradeTest, TheFtpButtonTakesOnlyAWholeAddress) {
  struct Case {
    const char* typed;
    const char* read;
    bool asked;
  };
  const Case cases[] = {
      {"", "", false}, {"1.2.3", "1.2.3.", false}, {"119.2", "119.2..", false}, {"10.0.0.1", "10.0.0.1", true}};
  const HWND tab = open_tab(open_upgrade, 1);
  ASSERT_TRUE(tab);
  std::string refusal = caption("commons", "validwanted");
  refusal.replace(refusal.find("%s"), 2, caption("upgrade", "ftp_static"));
  for (const Case& c : cases) {
    set_address(tab, c.typed);
    EXPECT_EQ(text_of(tab, UPGRADE_FTP_ADDRESS_ID), c.read) << c.typed;
    EXPECT_EQ(answered([&] { command(tab, UPGRADE_FTP_ID); }, DLG_ID_NO),
              c.asked ? upgrade("reboot_confirm_hint") : refusal)
        << c.typed;
  }
}

// No server is reached from this device: a confirmed upgrade says so.
TEST_F(UpgradeTest, ConfirmedFtpUpgradeSaysNoServerWasReachedAndOpensNoSocket) {
  const HWND tab = open_tab(open_upgrade, 1);
  ASSERT_TRUE(tab);
  set_address(tab, "10.0.0.1");
  device_request_result = 0;
  sockets_opened = 0;
  connects_tried = 0;
  std::string question, later_box = "<none>";
  bool progress_seen = false;
  std::function<void(HWND, int)> watch = [&](HWND asked, int turns) {
    then([&, asked, turns] {
      const HWND active = GetActiveWindow();
      if (active && GetDlgItem(active, UPGRADING_PROGRESS_ID)) {
        progress_seen = true;
      } else if (another_modal(asked) && active != tab) {
        const auto texts = texts_of(active);
        later_box = texts.empty() ? "" : texts.back();
        answer(active, DLG_ID_OK);
        return;
      }
      if (turns > 0) watch(asked, turns - 1);
    });
  };
  then([&] {
    const HWND box = GetActiveWindow();
    const auto texts = texts_of(box);
    question = texts.empty() ? "" : texts.back();
    watch(box, 500);
    answer(box, DLG_ID_YES);
  });
  command(tab, UPGRADE_FTP_ID);
  EXPECT_EQ(question, upgrade("reboot_confirm_hint"));
  EXPECT_TRUE(progress_seen);
  EXPECT_EQ(device_request_result, 14);
  EXPECT_EQ(later_box, upgrade("error_noserver")) << "not a silent end";
  EXPECT_EQ(PowerKeyDownFlag.load(), 0) << "the progress dialog gave the power key back";
  EXPECT_EQ(sockets_opened.load(), 0);
  EXPECT_EQ(connects_tried.load(), 0);
  pump();
}

TEST_F(UpgradeTest, ADoneNoticeShowsTheUpgradeRestartHintAndTheProgressStays) {
  std::string hint = "<no hint>";
  bool stayed = false;
  in_modal([&] { open_upgrading("10.0.0.1", page()); },
           [&](HWND dialog) {
             ASSERT_TRUE(GetDlgItem(dialog, UPGRADING_PROGRESS_ID));
             // The device's own answer waits behind this step; while the
             // upgrade counts as running it cannot close the dialog.
             upgrade_in_progress = 1;
             once([dialog] { return another_modal(dialog); },
                  [&] {
                    const HWND shown = GetActiveWindow();
                    hint = text_of(shown, SHUTDOWNHINT_ID_HINT);
                    SendMessage(shown, MSG_CLOSE_REQUEST, 0, 0);
                  });
             SendMessage(dialog, MSG_APP_DEVICE_NOTIFY, 0, 0);
             stayed = IsWindow(dialog) && IsWindowVisible(dialog);
             EXPECT_EQ(PowerKeyDownFlag.load(), 0) << "nothing restarted, so the power key works again";
             upgrade_in_progress = 0;
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_EQ(hint, caption("shutdownhint", "uprebooting"));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(device_request_result, 14) << "the device's own answer (no server) was kept";
}

TEST_F(UpgradeTest, AGuestIsRefused) {
  log_in_as(1);
  EXPECT_EQ(box_text([&] { open_upgrade(page()); }), caption("commons", "permission"));
  EXPECT_EQ(maintenancemenu_page, HWND_INVALID);
}

}  // namespace
