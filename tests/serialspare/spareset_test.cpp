// The hot spare page: a fresh tab each opening, the password and address
// refusals (no address is no refusal), the status line after a spare is applied, the hot spare mode's
// question and the status timer's end with the page.
#include <gtest/gtest.h>

#include <vector>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/menu_page_slots.h"
#include "serialspare/serialspare_fixture.h"
#include "support/screen_area.h"
#include "system/spareset_page.h"
#include "system/systemmenu.h"

namespace {

constexpr int kSpareItem = 7;
constexpr int kClose = 4103;
// A row's label has the id of its control plus this offset, which lets one loop check both.
constexpr int kLabelOffset = 256;

class SparesetTest : public SystemPageTest {
 protected:
  void with_tab(const std::function<void(HWND tab)>& inside) { with_item_tab(kSpareItem, inside); }
  // Setting the check changes the button alone; the command after it is what lets the page react,
  // for example by enabling the address and password fields.
  static void check(HWND tab, int id, int on) {
    SendDlgItemMessage(tab, id, MSG_BTN_SET_CHECK, on, 0);
    command(tab, id);
  }
  static std::string validwanted(const char* key) {
    char text[256];
    // The caption "validwanted" is itself the format and has to hold one %s, which the field's
    // name fills. The result is the refusal text expected in the box.
    std::snprintf(text, sizeof text, caption("commons", "validwanted").c_str(), caption("clientspareset", key).c_str());
    return text;
  }
};

// The first round applies a spare after its checks. The second repeats the checks, spare_enabled
// being 0 again included, and stops before applying.
TEST_F(SparesetTest, EveryOpeningIsNormalModeWithEmptyFieldsEvenAfterAnApply) {
  for (int round = 0; round < 2; ++round) {
    with_tab([&](HWND tab) {
      EXPECT_EQ(SendDlgItemMessage(tab, SPARESET_NORMAL_MODE, MSG_BTN_GET_CHECK, 0, 0), 1);
      EXPECT_EQ(SendDlgItemMessage(tab, SPARESET_ENABLE, MSG_BTN_GET_CHECK, 0, 0), 0);
      EXPECT_EQ(text_of(GetDlgItem(tab, SPARESET_PASSWORD)), "");
      EXPECT_EQ(text_of(GetDlgItem(tab, SPARESET_STATUS)), "");
      EXPECT_FALSE(enabled(tab, SPARESET_IP)) << "the address waits for the spare switch";
      EXPECT_FALSE(enabled(tab, kApply));
      EXPECT_EQ(spare_enabled, 0);
      EXPECT_TRUE(IsTimerInstalled(tab, SPARESET_STATUS_TIMER));
      // Leaves the lambda, not the test; the visit count below still runs.
      if (round == 1) return;
      check(tab, SPARESET_ENABLE, 1);
      EXPECT_TRUE(enabled(tab, SPARESET_PASSWORD));
      // The notification code differs by control: the password is a single-line edit and the
      // address an address edit, and each reports its change in its own way.
      type(tab, SPARESET_PASSWORD, "spare-secret", NOTIFY_EDIT_CHANGED_SLE);
      type(tab, SPARESET_IP, "10.0.0.2", NOTIFY_IPEDIT_FIELD_CHANGED);
      EXPECT_EQ(box_of(tab, kApply), "");
      EXPECT_EQ(spare_enabled, 1);
      EXPECT_EQ(text_of(GetDlgItem(tab, SPARESET_STATUS)), caption("clientspareset", "client_status_nc"))
          << "no spare is reached from here";
      // Looks at the drawn pixels: the first inked column must be 3 or more, so text that touches
      // the left edge of its box fails.
      for (int id : {SPARESET_STATUS, SPARESET_TIP})
        EXPECT_GE(testsupport::inked_columns(GetDlgItem(tab, id)).first, 3) << id << " stands off its box's edge";
      EXPECT_FALSE(enabled(tab, kApply));
    });
  }
  EXPECT_EQ(visits_of(main_output, SPARESET_VISIT), 2);
}

// After the refusal Apply stays enabled and nothing is stored, so the user can type the password
// and apply again at once.
TEST_F(SparesetTest, AnEmptyPasswordIsRefusedWithTheFocusOnIt) {
  with_tab([&](HWND tab) {
    check(tab, SPARESET_ENABLE, 1);
    type(tab, SPARESET_IP, "10.0.0.2", NOTIFY_IPEDIT_FIELD_CHANGED);
    EXPECT_NE(box_of(tab, kApply).find(validwanted("spare_password")), std::string::npos);
    EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, SPARESET_PASSWORD));
    EXPECT_TRUE(enabled(tab, kApply));
    EXPECT_EQ(spare_enabled, 0);
  });
}

TEST_F(SparesetTest, AnAddressThatIsNoHostIsRefusedWithTheFocusOnIt) {
  // One loopback address and one that begins with 0. Each gets a newly opened tab, so the refusal
  // of the first cannot affect the second.
  for (const char* address : {"127.0.0.9", "0.1.2.3"}) {
    with_tab([&](HWND tab) {
      check(tab, SPARESET_ENABLE, 1);
      type(tab, SPARESET_PASSWORD, "pw", NOTIFY_EDIT_CHANGED_SLE);
      type(tab, SPARESET_IP, address, NOTIFY_IPEDIT_FIELD_CHANGED);
      EXPECT_NE(box_of(tab, kApply).find(validwanted("spare_ip")), std::string::npos) << "'" << address << "'";
      EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, SPARESET_IP)) << address;
      EXPECT_EQ(spare_enabled, 0) << address;
      // The status line stays empty because it is filled by a successful apply, not by an attempt.
      EXPECT_EQ(text_of(GetDlgItem(tab, SPARESET_STATUS)), "") << address;
    });
  }
}

// The spare may be applied before its address is known.
TEST_F(SparesetTest, AnEmptyAddressIsApplied) {
  with_tab([&](HWND tab) {
    check(tab, SPARESET_ENABLE, 1);
    type(tab, SPARESET_PASSWORD, "pw", NOTIFY_EDIT_CHANGED_SLE);
    EXPECT_EQ(box_of(tab, kApply), "");
    EXPECT_EQ(spare_enabled, 1);
    EXPECT_FALSE(enabled(tab, kApply));
    EXPECT_EQ(text_of(GetDlgItem(tab, SPARESET_STATUS)), caption("clientspareset", "client_status_nc"));
  });
}

TEST_F(SparesetTest, SpareAddressCheck) {
  // Two codes are told apart: 0x2000D1 for the loopback address and 0x2000D0 for the other
  // refusals, be it a leading 0, a part above 255, a missing part or plain text. The empty text is
  // refused here as well, although the page applies a spare without an address.
  const struct {
    const char* text;
    int code;
  } cases[] = {{"", 0x2000D0},          {"0.0.0.0", 0x2000D0}, {"192.168.1.20", 0},
               {"223.255.255.1", 0},    {"0.1.2.3", 0x2000D0}, {"127.0.0.1", 0x2000D1},
               {"256.1.1.1", 0x2000D0}, {"1.2.3", 0x2000D0},   {"spare", 0x2000D0}};
  for (const auto& c : cases) EXPECT_EQ(check_spare_address(c.text), c.code) << c.text;
  EXPECT_EQ(check_spare_address(nullptr), 0x2000D0);
}

TEST_F(SparesetTest, ClearingTheSpareRemovesTheStatusAndNothingElseWithoutOne) {
  with_tab([&](HWND tab) {
    check(tab, SPARESET_ENABLE, 1);
    // Switched on and off again before any apply, so there is no spare to remove and Apply must
    // pass without a box.
    check(tab, SPARESET_ENABLE, 0);
    EXPECT_EQ(box_of(tab, kApply), "");
    EXPECT_FALSE(enabled(tab, kApply));
    check(tab, SPARESET_ENABLE, 1);
    type(tab, SPARESET_PASSWORD, "pw", NOTIFY_EDIT_CHANGED_SLE);
    type(tab, SPARESET_IP, "10.0.0.2", NOTIFY_IPEDIT_FIELD_CHANGED);
    command(tab, kApply);
    // Fatal, because clearing a spare that was never applied would prove nothing in the steps
    // below.
    ASSERT_EQ(spare_enabled, 1);
    check(tab, SPARESET_ENABLE, 0);
    command(tab, kApply);
    EXPECT_EQ(spare_enabled, 0);
    EXPECT_EQ(text_of(GetDlgItem(tab, SPARESET_STATUS)), "");
  });
}

// The question is asked; Yes then says that nothing changed and nothing
// restarted, since this recorder cannot be a hot spare.
TEST_F(SparesetTest, HotSpareModeHidesTheRowsAsksAndSaysWhatHappened) {
  // Both answers leave the recorder in normal operation: Apply stays enabled and spare_enabled
  // stays 0. They differ in the second box, which follows Yes alone.
  for (int answer_id : {DLG_ID_YES, DLG_ID_NO}) {
    with_tab([&](HWND tab) {
      command(tab, SPARESET_SPARE_MODE);
      EXPECT_EQ(SendDlgItemMessage(tab, SPARESET_NORMAL_MODE, MSG_BTN_GET_CHECK, 0, 0), 0);
      for (int id : {SPARESET_ENABLE, SPARESET_IP, SPARESET_PASSWORD, SPARESET_STATUS}) {
        EXPECT_FALSE(shown(tab, id)) << id;
        EXPECT_FALSE(shown(tab, id + kLabelOffset)) << id;
      }
      EXPECT_FALSE(shown(tab, SPARESET_TIP));
      // The marker stays in place if no second box is read, which is how the No case shows that
      // nothing more was said.
      std::string question, outcome = "<none>";
      then([&, answer_id] {
        const HWND box = top_modal();
        question = box_text(box);
        // The reader of the second box is queued before the first is answered, so that it is
        // already waiting when Yes brings that box up.
        if (answer_id == DLG_ID_YES)
          then([&] {
            outcome = box_text(top_modal());
            answer(top_modal(), DLG_ID_OK);
          });
        answer(box, answer_id);
      });
      command(tab, kApply);
      settle();
      EXPECT_NE(question.find(caption("clientspareset", "normal_to_spare")), std::string::npos) << question;
      if (answer_id == DLG_ID_YES)
        EXPECT_NE(outcome.find(caption("clientspareset", "spare_mode_unavailable")), std::string::npos) << outcome;
      else
        EXPECT_EQ(outcome, "<none>");
      EXPECT_TRUE(enabled(tab, kApply));
      EXPECT_EQ(spare_enabled, 0);
      // Going back to normal mode must bring the hidden rows back; the password and the tip stand
      // for them here.
      command(tab, SPARESET_NORMAL_MODE);
      EXPECT_TRUE(shown(tab, SPARESET_PASSWORD));
      EXPECT_TRUE(shown(tab, SPARESET_TIP));
    });
  }
}

TEST_F(SparesetTest, TheStatusTimerEndsWithThePage) {
  // Every timer slot but one taken, so that a timer left behind shows.
  const HWND holder = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, DefaultWindowProc);
  std::vector<int> held;
  // Ends when no timer slot is left. Ids whose SetTimer fails are not recorded, so the last one
  // held is a timer that KillTimer can really free.
  for (int id = 1; HaveFreeTimer(); ++id)
    if (SetTimer(holder, id, 1000)) held.push_back(id);
  ASSERT_FALSE(held.empty());
  // Exactly one slot is now open, and the page's status timer takes it. That makes HaveFreeTimer
  // false while the tab is open and true again as soon as its timer is gone.
  KillTimer(holder, held.back());
  // The page is left in two ways, by its Close button and by with_tab ending with the tab still
  // open. The second round also depends on the first having given the slot back.
  for (bool by_close_button : {true, false}) {
    with_tab([&](HWND tab) {
      EXPECT_TRUE(IsTimerInstalled(tab, SPARESET_STATUS_TIMER));
      EXPECT_FALSE(HaveFreeTimer());
      if (by_close_button) command(tab, kClose);
    });
    EXPECT_TRUE(HaveFreeTimer()) << by_close_button;
  }
  DestroyAndCleanUp(holder);
}

}  // namespace
