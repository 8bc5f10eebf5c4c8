// The FTP, SNMP and more-settings tabs: what the simulated device shows,
// the kept edits of the two FTP servers, and what each apply refuses.
#include <gtest/gtest.h>

#include <string>

#include "core/pages/menu_page_slots.h"
#include "network/network_fixture.h"
#include "network/network_test_values.h"
#include "network/nic_fields.h"

namespace {

// The ids of the FTP rows run without a gap from kProtocol to kSecondName, and the tests loop over
// that range. The loops also cover 20373, which has no constant here. Renumbering a row means
// checking those loops and the labels at id + 256.
constexpr int kServerNo = 20368, kFtpEnable = 20369, kProtocol = 20370, kFtpServer = 20371, kFtpPort = 20372;
constexpr int kFtpPassword = 20374, kDirStruct = 20375, kFirstDir = 20376, kFirstName = 20377;
constexpr int kSecondDir = 20378, kSecondName = 20379;
constexpr int kSnmpEnable = 20384, kVersion = 20385, kSnmpPort = 20386, kTrapAddress = 20389, kTrapPort = 20390;
constexpr int kAlarmHost = 20400, kAlarmHostPort = 20401, kServicePort = 20402, kHttpPort = 20403;
constexpr int kMulticast = 20404, kRtspPort = 20405, kFastLoad = 20406;
constexpr int kFtpTab = 5, kSnmpTab = 6, kHostTab = 8;
// The command ids with which a question box is answered, handed to box_of or answer.
constexpr int kNo = 7, kYes = 6;

class FtpMoreTest : public NetworkTest {
 protected:
  // Sets the box and then sends its command, because the message alone changes the mark without
  // telling the tab; the rows are enabled or greyed in answer to the command.
  static void tick(HWND tab, int id, bool on) {
    SendDlgItemMessage(tab, id, MSG_BTN_SET_CHECK, on ? 1 : 0, 0);
    command(tab, id);
  }
  // The box an apply shows names the field's caption; "" for no box.
  bool apply_names(HWND tab, const char* key) {
    const std::string text = box_of(tab, kApply);
    return text.find(caption("netset", key)) != std::string::npos;
  }
};

TEST_F(FtpMoreTest, FtpShowsTheEmptyMainServer) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kFtpTab);
    EXPECT_EQ(values_of(tab, kServerNo), (std::vector<int>{0, 1}));
    // The value is set without a notification, so the rows checked below are still those the tab
    // opened with.
    SendDlgItemMessage(tab, kServerNo, MSG_CB_SET_CUR_VALUE, 0, 0);
    EXPECT_EQ(combo_text(tab, kServerNo), caption("netset", "ftp_no_main"));
    EXPECT_FALSE(box_checked(tab, kFtpEnable));
    EXPECT_EQ(combo_text(tab, kProtocol), "") << "no protocol is current";
    EXPECT_EQ(nic_field_text(tab, kFtpPort), "0");
    EXPECT_EQ(combo_text(tab, kDirStruct), caption("netset", "use_rootdir"));
    // With the box clear, the rows from the protocol to the second directory name are greyed
    // together with their labels; the enable box itself stays usable.
    for (int id = kProtocol; id <= kSecondName; ++id) {
      EXPECT_FALSE(enabled(tab, id)) << id;
      EXPECT_FALSE(enabled(tab, id + 256)) << id;
    }
    EXPECT_TRUE(enabled(tab, kFtpEnable));
    EXPECT_FALSE(enabled(tab, kApply));

    tick(tab, kFtpEnable, true);
    // Choosing a protocol fills in its usual port, 22 for value 2 and 21 for value 1. The second
    // choice shows that a port filled in by the first is replaced too.
    choose(tab, kProtocol, 2);
    EXPECT_EQ(nic_field_text(tab, kFtpPort), "22");
    choose(tab, kProtocol, 1);
    EXPECT_EQ(nic_field_text(tab, kFtpPort), "21");
    EXPECT_TRUE(enabled(tab, kApply));
  });
}

TEST_F(FtpMoreTest, FtpKeepsEachServersEditsUntilApply) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kFtpTab);
    // Sixty-four characters fill the server field to its end. Code that gave up the last place to
    // a terminating zero would bring back 63 of them, and the comparison after the switch would
    // fail.
    const std::string full_server(64, 'f');
    tick(tab, kFtpEnable, true);
    type(tab, kFtpServer, full_server.c_str(), NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kFtpPassword, "0123456789abcdef", NOTIFY_EDIT_CHANGED_SLE);
    choose(tab, kDirStruct, 2);
    choose(tab, kFirstDir, 4);
    type(tab, kFirstName, "site", NOTIFY_EDIT_CHANGED_SLE);
    choose(tab, kSecondDir, 3);
    type(tab, kSecondName, "cam", NOTIFY_EDIT_CHANGED_SLE);

    // Leaving server 0 must store its unsaved edits, and server 1 must show its own empty values
    // and not those just typed.
    choose(tab, kServerNo, 1);
    EXPECT_EQ(nic_field_text(tab, kFtpServer), "");
    EXPECT_FALSE(box_checked(tab, kFtpEnable));
    choose(tab, kServerNo, 0);
    EXPECT_TRUE(box_checked(tab, kFtpEnable));
    EXPECT_EQ(nic_field_text(tab, kFtpServer), full_server) << "a text filling its field comes back whole";
    EXPECT_EQ(nic_field_text(tab, kFtpPassword), "0123456789abcdef");
    EXPECT_EQ(combo_value(tab, kDirStruct), 2);
    EXPECT_EQ(combo_value(tab, kFirstDir), 4);
    EXPECT_EQ(nic_field_text(tab, kFirstName), "site");
    EXPECT_EQ(nic_field_text(tab, kSecondName), "cam");
    EXPECT_TRUE(enabled(tab, kFirstName));

    // Apply is pressed while server 1 is shown, yet the edits kept for server 0 go as well: on the
    // way back its name is empty, its structure is 0 and its box is clear.
    choose(tab, kServerNo, 1);
    EXPECT_EQ(box_of(tab, kApply), "");
    EXPECT_FALSE(enabled(tab, kApply));
    choose(tab, kServerNo, 0);
    EXPECT_EQ(nic_field_text(tab, kFirstName), "") << "apply dropped the kept edits";
    EXPECT_EQ(combo_value(tab, kDirStruct), 0);
    EXPECT_FALSE(box_checked(tab, kFtpEnable));
  });
}

TEST_F(FtpMoreTest, FtpRowsFollowTheBoxAndTheCustomKinds) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kFtpTab);
    tick(tab, kFtpEnable, true);
    // Structure 2 opens both directory levels. Kind 4 is a custom name and opens the name field
    // beside it; kind 1 is a fixed name and keeps that field greyed.
    choose(tab, kDirStruct, 2);
    choose(tab, kFirstDir, 4);
    choose(tab, kSecondDir, 1);
    // Clearing the box greys the whole range, and ticking it again must bring back the state that
    // the chosen kinds call for, not simply enable every row.
    tick(tab, kFtpEnable, false);
    for (int id = kProtocol; id <= kSecondName; ++id) EXPECT_FALSE(enabled(tab, id)) << id;
    tick(tab, kFtpEnable, true);
    for (int id = kProtocol; id <= kSecondDir; ++id) EXPECT_TRUE(enabled(tab, id)) << id;
    EXPECT_FALSE(enabled(tab, kSecondName)) << "the second level is a fixed name";
    // Structure 0 uses the root directory, so the first level is greyed and its list is emptied as
    // well.
    choose(tab, kDirStruct, 0);
    EXPECT_FALSE(enabled(tab, kFirstDir));
    EXPECT_EQ(SendDlgItemMessage(tab, kFirstDir, MSG_CB_GET_COUNT, 0, 0), 0);
  });
}

TEST_F(FtpMoreTest, FtpApplyRefusesBadPortServerAndDirectory) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kFtpTab);
    tick(tab, kFtpEnable, true);
    // Structure 1 with kind 4 makes the first directory name the one that apply has to check.
    choose(tab, kDirStruct, 1);
    choose(tab, kFirstDir, 4);
    // A refused row has one bad value among good ones, so the message and the focus can be tied to
    // that field. Ports 0 and 65536 lie just outside the range and 65535 is its upper end. A
    // directory name may not be empty, contain a slash or backslash, or be "..". The focus of the
    // passing row is not read.
    struct Case {
      const char* port;
      const char* server;
      const char* directory;
      const char* key;  // "" passes
      int focus;
    } cases[] = {
        {"0", "ftp.example.org", "site", "ftpport", kFtpPort},
        {"65536", "ftp.example.org", "site", "ftpport", kFtpPort},
        {"21", "not a host", "site", "ftpserver", kFtpServer},
        {"21", "ftp.example.org", "", "fstdir_name", kFirstName},
        {"21", "ftp.example.org", "a/b", "fstdir_name", kFirstName},
        {"21", "ftp.example.org", "a\\b", "fstdir_name", kFirstName},
        {"21", "ftp.example.org", "..", "fstdir_name", kFirstName},
        {"65535", "10.0.0.9", "site", "", 0},
    };
    for (const Case& c : cases) {
      type(tab, kFtpPort, c.port, NOTIFY_EDIT_CHANGED_SLE);
      type(tab, kFtpServer, c.server, NOTIFY_EDIT_CHANGED_SLE);
      type(tab, kFirstName, c.directory, NOTIFY_EDIT_CHANGED_SLE);
      const std::string text = box_of(tab, kApply);
      if (*c.key) {
        EXPECT_NE(text.find(caption("netset", c.key)), std::string::npos)
            << c.port << " " << c.directory << ": " << text;
        EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, c.focus)) << c.key;
        // Apply stays enabled after a refusal and is greyed after a success, so the button shows
        // whether the values were taken.
        EXPECT_TRUE(enabled(tab, kApply));
      } else {
        EXPECT_EQ(text, "");
        EXPECT_FALSE(enabled(tab, kApply));
      }
    }
  });
}

TEST_F(FtpMoreTest, SnmpOffersVersionTwoAndChecksItsPorts) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kSnmpTab);
    EXPECT_EQ(values_of(tab, kVersion), (std::vector<int>{2}));
    EXPECT_EQ(combo_text(tab, kVersion), caption("netset", "snmp_v2"));
    EXPECT_FALSE(enabled(tab, kVersion));
    EXPECT_EQ(nic_field_text(tab, kSnmpPort), "0");
    EXPECT_EQ(nic_field_text(tab, kTrapPort), "0");
    EXPECT_EQ(box_of(tab, kApply), "") << "off, nothing is checked";
    tick(tab, kSnmpEnable, true);
    EXPECT_TRUE(enabled(tab, kTrapPort));
    // The checks run in the order port, trap address, trap port. Both ports are 0 here but the
    // SNMP port is named; each correction below lets apply get as far as the next bad field.
    EXPECT_TRUE(apply_names(tab, "snmpport"));
    type(tab, kSnmpPort, "161", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kTrapAddress, "bad address!", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_TRUE(apply_names(tab, "trapip"));
    type(tab, kTrapAddress, "10.0.0.1", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_TRUE(apply_names(tab, "trapport"));
    EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, kTrapPort));
    type(tab, kTrapPort, "162", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_EQ(box_of(tab, kApply), "");
    EXPECT_FALSE(enabled(tab, kApply));
  });
}

TEST_F(FtpMoreTest, MoreSettingsShowTheDevicePortsAndRefuseBadOnes) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kHostTab);
    // The shown values are read before anything is typed, since the cases below change these same
    // fields.
    const std::string shown[] = {nic_field_text(tab, kAlarmHost),   nic_field_text(tab, kAlarmHostPort),
                                 nic_field_text(tab, kServicePort), nic_field_text(tab, kHttpPort),
                                 nic_field_text(tab, kMulticast),   nic_field_text(tab, kRtspPort)};
    EXPECT_EQ(shown[0], "");
    EXPECT_EQ(shown[1], "0");
    EXPECT_EQ(shown[2], "8000");
    EXPECT_EQ(shown[3], "0");
    EXPECT_EQ(shown[4], "");
    EXPECT_EQ(shown[5], "554");
    EXPECT_FALSE(box_checked(tab, kFastLoad));

    // The cases share one page, so a typed value stays for those after it. A refused field is
    // therefore given a passing value before the next field is tried: HTTP port 80 has to stand
    // before the alarm host rows can reach their own check. The service port comes last because
    // nothing corrects it. For RTSP, 554 passes and 553 and 1023 do not, while 1024 passes again.
    struct Case {
      int id;
      const char* text;
      const char* key;  // "" passes
    } cases[] = {
        {kHttpPort, "0", "http_port_hint"},
        {kHttpPort, "21", "http_port_hint"},
        {kHttpPort, "23", "http_port_hint"},
        {kHttpPort, "80", ""},
        {kAlarmHostPort, "65536", "alarmhostport"},
        {kAlarmHostPort, "0", ""},
        {kAlarmHost, "alarm.example", "alarmhostip"},
        {kAlarmHost, "10.1.1.1", ""},
        {kMulticast, "10.1.1.1", "multicastip"},
        {kMulticast, "", ""},
        {kRtspPort, "553", "rtsp_port_hint"},
        {kRtspPort, "1023", "rtsp_port_hint"},
        {kRtspPort, "554", ""},
        {kRtspPort, "1024", ""},
        {kServicePort, "1999", "serviceport"},
        {kServicePort, "65536", "serviceport"},
    };
    for (const Case& c : cases) {
      type(tab, c.id, c.text, NOTIFY_EDIT_CHANGED_SLE);
      const std::string text = box_of(tab, kApply);
      if (*c.key) {
        EXPECT_NE(text.find(caption("netset", c.key)), std::string::npos) << c.id << " " << c.text << ": " << text;
        // The service port starts at 2000, and its message has to state that limit; 1999 is the
        // nearest value below it.
        if (c.id == kServicePort) {
          EXPECT_NE(text.find("2000"), std::string::npos) << text;
        }
        EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, c.id)) << c.text;
      } else {
        EXPECT_EQ(text, "") << c.id << " " << c.text;
        EXPECT_FALSE(enabled(tab, kApply)) << c.text;
      }
    }
  });
}

TEST_F(FtpMoreTest, AChangedServicePortOrMulticastAsksForARestart) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kHostTab);
    // The device shows HTTP port 0, which apply refuses, so it is corrected first; otherwise that
    // refusal would appear in place of the restart question.
    type(tab, kHttpPort, "80", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kServicePort, "2000", NOTIFY_EDIT_CHANGED_SLE);
    // Going from 8000 to 2000 raises the question, and it is answered with no. The change is then
    // not taken: apply stays enabled and the power flag stays 0.
    const std::string no = box_of(tab, kApply, 0, kNo);
    EXPECT_NE(no.find(caption("netset", "param_reboot")), std::string::npos) << no;
    EXPECT_TRUE(enabled(tab, kApply)) << "no leaves apply on without a message";
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);

    // Putting the service port back to 8000 leaves the multicast address as the only reason to ask
    // for a restart.
    type(tab, kServicePort, "8000", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kMulticast, "239.1.1.1", NOTIFY_EDIT_CHANGED_SLE);
    bool hint = false;
    // Two modal windows follow each other here, so the steps are nested. The outer step finds the
    // question; it queues the inner step before answering yes, because the hint opens as a result
    // of that answer.
    then([&] {
      const HWND box = top_modal();
      EXPECT_NE(box_text(box).find(caption("netset", "param_reboot")), std::string::npos);
      then([&] {
        // A top window that is neither the question nor the page can only be a new one, the hint.
        hint = top_modal() != box && top_modal() != page;
        EXPECT_FALSE(IsWindowEnabled(systemmenu_window)) << "the menu waits for the hint";
        // The hint is closed by the test itself, after which the menu must be enabled again.
        SendMessage(top_modal(), MSG_CLOSE_REQUEST, 0, 0);
      });
      answer(box, kYes);
    });
    command(tab, kApply);
    settle();
    EXPECT_TRUE(hint) << "yes shows the rebooting hint";
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);
    EXPECT_TRUE(IsWindowEnabled(systemmenu_window));
    EXPECT_FALSE(enabled(tab, kApply));
  });
}

TEST_F(FtpMoreTest, CheckingFastLoadExplainsIt) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, kHostTab);
    // The command goes out through box_of, which catches the explanation. Ticking shows it,
    // clearing shows none, and the pair of changes still leaves apply enabled.
    SendDlgItemMessage(tab, kFastLoad, MSG_BTN_SET_CHECK, 1, 0);
    EXPECT_NE(box_of(tab, kFastLoad).find(caption("netset", "enable_fastload_hint")), std::string::npos);
    SendDlgItemMessage(tab, kFastLoad, MSG_BTN_SET_CHECK, 0, 0);
    EXPECT_EQ(box_of(tab, kFastLoad), "");
    EXPECT_TRUE(enabled(tab, kApply));
  });
}

}  // namespace
