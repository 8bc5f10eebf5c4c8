// The PPPoE and DDNS tabs: the account refusal, the restart question and
// its "no", the password mismatch on a type switch, the entries kept per
// type until apply, and the type list of language 2.
#include <gtest/gtest.h>

#include "core/device/device.h"
#include "network/network_fixture.h"
#include "network/network_test_values.h"
#include "network/nic_fields.h"

namespace {

constexpr int kPppoe = 20302, kPppoeUser = 20303, kPppoePassword = 20304;
constexpr int kDdns = 20322, kType = 20323, kServer = 20324, kDomain = 20325, kUser = 20326, kPassword = 20327,
              kConfirm = 20328;

class PppoeDdnsTest : public NetworkTest {
 protected:
  // Restores the language while the fixture is still whole, then lets the base class take its own
  // state down.
  void TearDown() override {
    SystemInfo.language = saved_language_;
    NetworkTest::TearDown();
  }
  // Sets the check by message and then sends the box's command as well, so that the tab reacts to
  // the new state; the enabled fields the tests look at depend on that reaction.
  static void check(HWND tab, int id, int on) {
    SendDlgItemMessage(tab, id, MSG_BTN_SET_CHECK, on, 0);
    command(tab, id);
  }
  // Initialised when the test object is built, before any test body runs, so it holds the language
  // from before a test such as LanguageTwoListsFourTypes changes the global.
  int saved_language_ = SystemInfo.language;
};

TEST_F(PppoeDdnsTest, PppoeNeedsAUserAndAsksBeforeARestart) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, 1);
    EXPECT_FALSE(enabled(tab, kPppoeUser));
    EXPECT_EQ(box_of(tab, kApply), "") << "nothing changed, nothing asked";
    check(tab, kPppoe, 1);
    EXPECT_TRUE(enabled(tab, kPppoeUser));
    // The box is ticked but the user field is still empty, so apply must stop at the user name.
    // The focus then goes to that field and apply stays enabled, since the change is still
    // waiting.
    std::string text = box_of(tab, kApply);
    EXPECT_NE(text.find(caption("netset", "username")), std::string::npos) << text;
    EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, kPppoeUser));
    EXPECT_TRUE(enabled(tab, kApply));

    type(tab, kPppoeUser, "dialer", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kPppoePassword, "s3cret", NOTIFY_EDIT_CHANGED_SLE);
    // Answer 7 is the "no" to the restart question. The box's text is also searched for the typed
    // password, which must not be shown in it.
    text = box_of(tab, kApply, 0, 7);
    EXPECT_NE(text.find(caption("netset", "pppoereboothint")), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos);
    EXPECT_FALSE(box_checked(tab, kPppoe)) << "no loads the device's settings again";
    EXPECT_FALSE(enabled(tab, kPppoeUser));
    EXPECT_EQ(nic_field_text(tab, kPppoeUser), "");
    EXPECT_FALSE(enabled(tab, kApply));
  });
}

TEST_F(PppoeDdnsTest, DdnsPasswordMismatchOnATypeSwitchKeepsTheType) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, 2);
    check(tab, kDdns, 1);
    choose(tab, kType, 1);
    EXPECT_TRUE(enabled(tab, kDomain));
    type(tab, kPassword, "one", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kConfirm, "two", NOTIFY_EDIT_CHANGED_SLE);
    // The value is set by hand and the command goes through box_of instead of choose, because the
    // look for the box has to be queued before the command that shows it.
    SendDlgItemMessage(tab, kType, MSG_CB_SET_CUR_VALUE, 4, 0);
    const std::string text = box_of(tab, kType, NOTIFY_CB_SEL_CHANGED);
    EXPECT_NE(text.find(caption("netset", "passwdmismatch")), std::string::npos) << text;
    EXPECT_EQ(nic_field_text(tab, kPassword), "");
    EXPECT_EQ(nic_field_text(tab, kConfirm), "");
    // The combobox was already moved to 4 above, so reading 1 here proves that the refusal moved
    // it back.
    EXPECT_EQ(combo_value(tab, kType), 1);
  });
}

TEST_F(PppoeDdnsTest, DdnsEntriesSurviveATypeSwitchUntilApply) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, 2);
    check(tab, kDdns, 1);
    choose(tab, kType, 1);
    type(tab, kServer, "members.example.org", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kDomain, "cam.example.org", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kUser, "owner", NOTIFY_EDIT_CHANGED_SLE);
    // Type 4 has nothing typed yet, so its server shows empty, and it has no use for a user, so
    // that field is disabled.
    choose(tab, kType, 4);
    EXPECT_EQ(nic_field_text(tab, kServer), "");
    EXPECT_FALSE(enabled(tab, kUser));
    // Gives type 4 entries of its own. Going back to type 1 must then bring up the first set and
    // not the one last typed.
    type(tab, kServer, "four.example.org", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kDomain, "cam4.example.org", NOTIFY_EDIT_CHANGED_SLE);
    choose(tab, kType, 1);
    EXPECT_EQ(nic_field_text(tab, kServer), "members.example.org");
    EXPECT_EQ(nic_field_text(tab, kUser), "owner");

    EXPECT_EQ(box_of(tab, kApply), "");
    EXPECT_FALSE(enabled(tab, kApply));
    // Type 4 held four.example.org before apply. An empty server now shows that apply dropped the
    // entries of the type that was not on show.
    choose(tab, kType, 4);
    EXPECT_EQ(nic_field_text(tab, kServer), "") << "apply forgot the kept entries";
  });
}

TEST_F(PppoeDdnsTest, DdnsApplyRefusesABadServerOrDomain) {
  with_netset([&](HWND page) {
    const HWND tab = tab_of(page, 2);
    check(tab, kDdns, 1);
    choose(tab, kType, 4);
    type(tab, kServer, "bad server", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, kDomain, "cam.example.org", NOTIFY_EDIT_CHANGED_SLE);
    // The domain is well formed here, so the space in the server is the one thing to refuse.
    EXPECT_NE(box_of(tab, kApply).find(caption("netset", "ddnsip")), std::string::npos);
    type(tab, kServer, "10.1.2.3", NOTIFY_EDIT_CHANGED_SLE);
    // Now the server is a good address and the domain starts with a hyphen, so the refusal has to
    // name the domain and move the focus to it.
    type(tab, kDomain, "-cam.example.org", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_NE(box_of(tab, kApply).find(caption("netset", "domainname")), std::string::npos);
    EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, kDomain));
  });
}

TEST_F(PppoeDdnsTest, LanguageTwoListsFourTypes) {
  // Set before the page opens, so that the type list is filled under this language.
  SystemInfo.language = 2;
  with_netset([&](HWND page) { EXPECT_EQ(SendDlgItemMessage(tab_of(page, 2), kType, MSG_CB_GET_COUNT, 0, 0), 4); });
}

}  // namespace
