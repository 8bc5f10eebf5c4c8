// Start-up's registration of the built-in controls, with fake registrars
// that note their class and answer as told.
#include "controls/builtin_controls.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lumgui/controls.h"

namespace {

// Filled by the fakes in the order they run. It is shared by the whole file, so SetUp clears it,
// and a test that registers repeatedly clears it between runs.
std::vector<std::string> calls;
std::map<std::string, int> answers;  // 1 unless set

// The order carries meaning twice: a name's index is the template argument of its fake, and
// CallsUpTo walks the table as the expected order of registration. Moving an entry means
// renumbering AllFakes too.
const char* const kClasses[] = {"static",     "button",    "edit",       "sledit",        "progressbar",
                                "listbox",    "toolbar",   "newtoolbar", "menubutton",    "trackbar",
                                "segrate",    "combobox",  "ipedit",     "combine",       "propsheet",
                                "scrollview", "container", "spintime",   "monthcalendar", "ListView"};

// The registrar slots take plain functions without arguments, so the class index is a template
// argument: each instance is a function of its own that knows its name.
template <int N>
int Fake() {
  // Noted before answering, so a class whose registration fails still appears as the last call.
  calls.push_back(kClasses[N]);
  // Looked up with find, because operator[] would insert a 0 for an unset class, and 0 means
  // failure here.
  auto it = answers.find(kClasses[N]);
  return it == answers.end() ? 1 : it->second;
}

void FakeCheckMark() { calls.push_back("checkmark"); }

BuiltinControlRegistrars AllFakes() {
  BuiltinControlRegistrars r{};
  r.RegisterStaticClass = Fake<0>;
  r.BuildCheckMarkBitmap = FakeCheckMark;
  r.RegisterButtonClass = Fake<1>;
  r.RegisterEditClass = Fake<2>;
  r.RegisterSleditClass = Fake<3>;
  r.RegisterProgressbarClass = Fake<4>;
  r.RegisterListboxClass = Fake<5>;
  r.RegisterToolbarClass = Fake<6>;
  r.RegisterNewtoolbarClass = Fake<7>;
  r.RegisterMenubuttonClass = Fake<8>;
  r.RegisterTrackbarClass = Fake<9>;
  r.RegisterSegrateClass = Fake<10>;
  r.RegisterComboboxClass = Fake<11>;
  r.RegisterIpeditClass = Fake<12>;
  r.RegisterCombineClass = Fake<13>;
  r.RegisterPropsheetClass = Fake<14>;
  r.RegisterScrollviewClass = Fake<15>;
  r.RegisterContainerClasses = Fake<16>;
  r.RegisterSpintimeClass = Fake<17>;
  r.RegisterMonthcalendarClass = Fake<18>;
  r.RegisterListViewClass = Fake<19>;
  return r;
}

// The calls of a run that goes as far as `last`.
std::vector<std::string> CallsUpTo(const std::string& last) {
  // For "button" this gives static, checkmark, button: the check mark is built just before the
  // button class and has no entry of its own in the table.
  std::vector<std::string> expected;
  for (const char* name : kClasses) {
    if (std::string(name) == "button") expected.push_back("checkmark");
    expected.push_back(name);
    if (name == last) break;
  }
  return expected;
}

class BuiltinControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registrar table is a global that the tests overwrite, so the one in place is kept and
    // put back in TearDown.
    saved_ = builtin_control_registrars;
    calls.clear();
    answers.clear();
  }
  void TearDown() override { builtin_control_registrars = saved_; }

 private:
  BuiltinControlRegistrars saved_{};
};

TEST_F(BuiltinControlsTest, RegistrarsRunInTheirOrderAndTheLastAnswerIsTheResult) {
  builtin_control_registrars = AllFakes();
  // An answer other than 0 or 1 shows that the last registrar's value is handed through unchanged.
  answers["ListView"] = 7;
  EXPECT_EQ(RegisterBuiltinControls(), 7);
  EXPECT_EQ(calls, CallsUpTo("ListView"));
}

TEST_F(BuiltinControlsTest, TheFirstFailureStopsTheRegistration) {
  // The picks cover the first class, the one right after the check mark, two from further down and
  // the last.
  for (const char* failing : {"static", "button", "trackbar", "container", "ListView"}) {
    calls.clear();
    answers = {{failing, 0}};
    builtin_control_registrars = AllFakes();
    EXPECT_EQ(RegisterBuiltinControls(), 0) << failing;
    EXPECT_EQ(calls, CallsUpTo(failing)) << failing;
  }
}

TEST_F(BuiltinControlsTest, AMissingRegistrarFailsTheRegistration) {
  builtin_control_registrars = BuiltinControlRegistrars{};
  EXPECT_EQ(RegisterBuiltinControls(), 0) << "an empty table";

  builtin_control_registrars = AllFakes();
  builtin_control_registrars.RegisterComboboxClass = nullptr;
  EXPECT_EQ(RegisterBuiltinControls(), 0);
  // calls was not cleared after the run with the empty table, so this also shows that the earlier
  // run called nothing. The second run stops at the null combobox slot, right after segrate.
  EXPECT_EQ(calls, CallsUpTo("segrate"));
}

TEST_F(BuiltinControlsTest, AMissingCheckMarkBuilderIsSkippedLikeItsUncheckedResult) {
  builtin_control_registrars = AllFakes();
  builtin_control_registrars.BuildCheckMarkBitmap = nullptr;
  EXPECT_EQ(RegisterBuiltinControls(), 1);
  std::vector<std::string> expected = CallsUpTo("ListView");
  std::erase(expected, "checkmark");
  EXPECT_EQ(calls, expected);
}

}  // namespace
