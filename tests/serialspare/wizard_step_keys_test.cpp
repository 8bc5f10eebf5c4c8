// The wizard's disk and camera steps, whose lists take keys of their own,
// still answer the dialog keys: Tab moves the focus, Escape asks to leave.
#include <gtest/gtest.h>

#include <functional>

#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "serialspare/serialspare_fixture.h"
#include "system/startup_wizard.h"
#include "system/wizard_last_steps.h"

namespace wizardstepkeys {
namespace {

class WizardStepKeysTest : public SystemPageTest {
 protected:
  void SetUp() override {
    SystemPageTest::SetUp();
    set_output_login(-1, 0, main_output);
    enter_wizard_mode(main_output);
  }
  void TearDown() override {
    output_view_mode = {0, 0};
    output_idle_lock_enabled = {1, 1};
    SystemPageTest::TearDown();
  }
};

TEST_F(WizardStepKeysTest, TheStepsWithListsAnswerTabAndEscape) {
  const std::function<int(HWND)> steps[] = {open_startdisk, open_startcamera};
  for (const auto& open : steps) {
    HWND focus_before = 0, focus_after = 0;
    std::string asked;
    then([&] {
      const HWND step = top_modal();
      focus_before = GetFocusChild(step);
      SendMessage(step, MSG_KEY_PRESSED, KEY_CODE_TAB, 0);
      focus_after = GetFocusChild(step);
      asked = box_during([&] { SendMessage(step, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0); }, DLG_ID_NO);
      SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
    });
    open(page());
    EXPECT_NE(focus_after, focus_before);
    EXPECT_NE(asked.find(caption("commons", "guideexit")), std::string::npos) << asked;
  }
}

}  // namespace
}  // namespace wizardstepkeys
