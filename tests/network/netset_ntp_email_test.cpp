// The NTP and e-mail tabs: the interval and port ranges, the default mail
// server's SSL port, the sender and receiver address checks and the test
// mail; no apply and no test mail opens a socket or resolves a name.
#include <gtest/gtest.h>

#include <netdb.h>
#include <sys/socket.h>

#include <atomic>

#include "network/network_fixture.h"
#include "network/network_test_values.h"
#include "network/nic_fields.h"

// Linked in place of the C library's: every call is counted, none reaches
// the network.
std::atomic<int> network_calls{0};
extern "C" {
// The __wrap_ prefix is the naming of the linker's --wrap option, which sends calls of socket
// here; C linkage keeps the name unmangled so that it matches. The result -1 is the failure a
// caller of socket has to expect.
int __wrap_socket(int, int, int) {
  ++network_calls;
  return -1;
}
int __wrap_connect(int, const sockaddr*, socklen_t) {
  ++network_calls;
  return -1;
}
// Reports a failed lookup and leaves the result pointer untouched, so there is no list for a
// caller to read or free.
int __wrap_getaddrinfo(const char*, const char*, const addrinfo*, addrinfo**) {
  ++network_calls;
  return EAI_FAIL;
}
}

namespace {

constexpr int kNtpServer = 20338, kNtpPort = 20339;
constexpr int kSmtpServer = 20349, kSmtpPort = 20350, kSsl = 20351, kSenderAddress = 20353, kReceiver = 20354;
constexpr int kReceiverAddress = 20356, kTest = 20359;

class NtpEmailTest : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    // Cleared after the base setup, so calls made while the fixture starts are not held against
    // the test.
    network_calls = 0;
  }
  void TearDown() override {
    // Checked before the base teardown, so the count covers the test body and not the shutdown. It
    // applies to every test of this fixture, whatever else the test expects.
    EXPECT_EQ(network_calls.load(), 0) << "the pages never reach the network";
    NetworkTest::TearDown();
  }
};

TEST_F(NtpEmailTest, NtpRangesOfIntervalAndPort) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, 3);
    EXPECT_EQ(nic_field_text(tab, kInterval), "0");
    // The interval is greyed until NTP is enabled, so the box is ticked before the ranges are
    // tried.
    EXPECT_FALSE(enabled(tab, kInterval));
    SendDlgItemMessage(tab, kNtpEnable, MSG_BTN_SET_CHECK, 1, 0);
    command(tab, kNtpEnable);
    type(tab, kNtpServer, "ntp.example.org", NOTIFY_EDIT_CHANGED_SLE);
    // The interval runs from 1 to 10080 and the port from 1 to 65535. The rows take both ends and
    // the values just outside: 10081 is refused for the interval, while 10080 with port 65536 gets
    // past it and is refused for the port.
    struct Case {
      const char* interval;
      const char* port;
      const char* key;  // "" passes
    } cases[] = {{"0", "123", "interval"},  {"10081", "123", "interval"}, {"10080", "65536", "ntpport"},
                 {"10080", "0", "ntpport"}, {"10080", "65535", ""},       {"1", "1", ""}};
    for (const Case& c : cases) {
      type(tab, kInterval, c.interval, NOTIFY_EDIT_CHANGED_SLE);
      type(tab, kNtpPort, c.port, NOTIFY_EDIT_CHANGED_SLE);
      const std::string text = box_of(tab, kApply);
      if (*c.key) {
        EXPECT_NE(text.find(caption("netset", c.key)), std::string::npos)
            << c.interval << " " << c.port << ": " << text;
        // One side is made a std::string so that the text is compared and not two pointers. The
        // message has to name the upper limit of the field it refuses.
        EXPECT_NE(text.find(c.key == std::string("interval") ? "10080" : "65535"), std::string::npos) << text;
        EXPECT_TRUE(enabled(tab, kApply));
      } else {
        EXPECT_EQ(text, "") << c.interval << " " << c.port;
        EXPECT_FALSE(enabled(tab, kApply));
      }
    }
    // The last case left interval 1 and port 1 in place, both valid, so the server name is what
    // gets refused.
    type(tab, kNtpServer, "not a host", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_NE(box_of(tab, kApply).find(caption("netset", "ntpserver")), std::string::npos);
  });
}

TEST_F(NtpEmailTest, TheDefaultMailServerTakesSslOnPort465) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, 4);
    // The mixed case shows that the default server is recognised whatever the case of its letters.
    // Apply then changes port 25 to 465, ticks SSL and says so.
    type(tab, kSmtpServer, "SMTP.Example.COM", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kSmtpPort, "25", NOTIFY_EDIT_CHANGED_SLE);
    const std::string text = box_of(tab, kApply);
    EXPECT_NE(text.find(caption("netset", "smtp_port_ssl")), std::string::npos) << text;
    EXPECT_EQ(nic_field_text(tab, kSmtpPort), "465");
    EXPECT_TRUE(box_checked(tab, kSsl));

    // Ports outside the range are still refused by name for this server and take the focus, rather
    // than being changed to 465.
    for (const char* port : {"0", "65536"}) {
      type(tab, kSmtpPort, port, NOTIFY_EDIT_CHANGED_SLE);
      EXPECT_NE(box_of(tab, kApply).find(caption("netset", "smtpport")), std::string::npos) << port;
      EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, kSmtpPort));
    }
  });
}

TEST_F(NtpEmailTest, SenderAndReceiverAddresses) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, 4);
    // A valid port comes first, so the sender address is what decides the applies below.
    type(tab, kSmtpPort, "25", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kSenderAddress, "a b@c", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_NE(box_of(tab, kApply).find(caption("netset", "sendaddr")), std::string::npos);
    type(tab, kSenderAddress, "", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_EQ(box_of(tab, kApply), "") << "an empty sender passes";

    // An address needs text on both sides of the @ and no space, but an empty one passes.
    struct Case {
      const char* address;
      bool passes;
    } cases[] = {{"", true},      {"ops@example.org", true},  {"opsexample.org", false}, {"@example.org", false},
                 {"ops@", false}, {"o ps@example.org", false}};
    // The receiver's address is checked when another receiver is chosen. Each round starts at
    // entry 0, types the address and moves to entry 1; a refused address shows a box and puts the
    // list back to 0, so the bad text stays in view.
    for (const Case& c : cases) {
      SendDlgItemMessage(tab, kReceiver, MSG_CB_SET_CUR_VALUE, 0, 0);
      command(tab, kReceiver, NOTIFY_CB_SEL_CHANGED);
      type(tab, kReceiverAddress, c.address, NOTIFY_EDIT_CHANGED_SLE);
      SendDlgItemMessage(tab, kReceiver, MSG_CB_SET_CUR_VALUE, 1, 0);
      const std::string text = box_of(tab, kReceiver, NOTIFY_CB_SEL_CHANGED);
      EXPECT_EQ(text.empty(), c.passes) << c.address << ": " << text;
      EXPECT_EQ(combo_value(tab, kReceiver), c.passes ? 1 : 0) << c.address;
      // A refused text is replaced by the empty one, which passes, so the selection change at the
      // start of the next round has nothing to refuse.
      if (!c.passes) type(tab, kReceiverAddress, "", NOTIFY_EDIT_CHANGED_SLE);
    }
  });
}

// No mail leaves this device: the test asks for a server and a receiver,
// then says the mail was not sent, never that it was.
TEST_F(NtpEmailTest, TheTestMailSaysWhatHappened) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, 4);
    const std::string wanted = caption("commons", "validwanted");
    // Takes the hint up to its placeholder, so that adding a field's caption gives the start of
    // the finished message.
    const std::string wanted_words = wanted.substr(0, wanted.find('%'));
    // The server is asked for before the receiver. With both filled in, the answer is that no mail
    // was sent, and 0 means that no focus is checked.
    const struct {
      const char* server;
      const char* receiver;
      std::string expected;
      int focused;
    } cases[] = {{"", "a@b.org", wanted_words + caption("netset", "smtpserver"), kSmtpServer},
                 {"smtp.example.org", "bad", wanted_words + caption("netset", "recaddr"), kReceiverAddress},
                 {"smtp.example.org", "a@b.org", caption("netset", "sendnoserver"), 0}};
    for (const auto& c : cases) {
      type(tab, kSmtpServer, c.server, NOTIFY_EDIT_CHANGED_SLE);
      type(tab, kReceiverAddress, c.receiver, NOTIFY_EDIT_CHANGED_SLE);
      const std::string text = box_of(tab, kTest);
      EXPECT_NE(text.find(c.expected), std::string::npos) << c.server << "/" << c.receiver << ": " << text;
      // Checked for every case, so a message that also claimed success would fail even if it held
      // the expected text.
      EXPECT_EQ(text.find(caption("netset", "sendsuccess")), std::string::npos) << text;
      if (c.focused) {
        EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, c.focused)) << c.server << "/" << c.receiver;
      }
      EXPECT_EQ(PowerKeyDownFlag.load(), 0);
    }
  });
}

}  // namespace
