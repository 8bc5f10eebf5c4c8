// The linkage dialog's Apply switch, which the camera pages use too.
#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "core/pages/page_framework.h"
#include "network/handleset_dialog.h"

namespace {

using ApplySwitchTest = CameraPageTest;

TEST_F(ApplySwitchTest, EnableApplyButtonEnablesControl4098) {
  const HWND apply = CreateWindowEx("button", "Apply", 0x4c008000, 0, PAGE_ID_APPLY, 10, 10, 80, 30, page(), 0);
  ASSERT_TRUE(GetWindowStyle(apply) & STYLE_DISABLED);
  enable_apply_button(page());
  EXPECT_FALSE(GetWindowStyle(apply) & STYLE_DISABLED);
}

}  // namespace
