// The network pages' Apply switch the camera pages lean on until those
// pages exist.
#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "core/page_framework.h"
#include "core/stand_ins.h"

namespace {

using NetworkStandInsTest = CameraPageTest;

TEST_F(NetworkStandInsTest, EnableApplyButtonEnablesControl4098) {
  const HWND apply = CreateWindowEx("button", "Apply", 0x4c008000, 0, PAGE_ID_APPLY, 10, 10, 80, 30, page(), 0);
  ASSERT_TRUE(GetWindowStyle(apply) & STYLE_DISABLED);
  enable_apply_button(page());
  EXPECT_FALSE(GetWindowStyle(apply) & STYLE_DISABLED);
}

}  // namespace
