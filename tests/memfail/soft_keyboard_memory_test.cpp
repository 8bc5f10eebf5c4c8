// The soft keyboard short of memory: any one allocation of its making may
// fail, and the program goes on without the keyboard.
#include <gtest/gtest.h>

#include <string>

#include "failing_new.h"
#include "ime/soft_keyboards.h"
#include "support/gui_session.h"

namespace {

using SoftKeyboardMemoryTest = GuiSessionTest;

TEST_F(SoftKeyboardMemoryTest, AnyFailedAllocationLeavesNoKeyboardAndTheProgramRunning) {
  constexpr long kEnough = 100000;
  long count = 0;
  for (; count < kEnough; ++count) {
    SoftKeyboard* made = nullptr;
    testing::internal::CaptureStdout();
    memfail::fail_allocation_after(count);
    EXPECT_NO_THROW(made = CreateSoftKeyboards()) << "allocation " << count;
    const bool failed = memfail::failure_happened();
    const std::string printed = testing::internal::GetCapturedStdout();
    DestroySoftKeyboards();
    if (!failed) {
      EXPECT_NE(made, nullptr) << "with every allocation served";
      break;
    }
    // A failure inside a table load leaves the keyboard without PinYin
    // candidates; any other leaves no keyboard, and says so.
    if (!made) {
      EXPECT_NE(printed.find("error for initalize"), std::string::npos) << count << ": " << printed;
    }
  }
  EXPECT_GT(count, 0);
  EXPECT_LT(count, kEnough);
}

}  // namespace
