// The device questions, answered from the capability record.
#include <gtest/gtest.h>

#include "lumgui.h"
#include "support/test_app.h"

namespace {

// Checks that the output and pixel-mode answers follow the shared capability record at the time of
// the call: the tests write a field and then ask. The fixture copies the record before a test and
// TearDown writes the copy back, so one test's edits do not reach the next.
class PlatformQueriesTest : public testing::Test {
 protected:
  void TearDown() override { test_app::caps() = saved_; }
  DeviceCaps saved_ = test_app::caps();
};

TEST_F(PlatformQueriesTest, OutputCountsAnswerBothQuestions) {
  const struct {
    int outputs;
    int dual;
    int none;
  } cases[] = {{0, 0, 1}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {255, 1, 0}};
  for (const auto& c : cases) {
    // The cast to a byte makes 255 the largest count the table can try.
    test_app::caps().local_outputs = uint8_t(c.outputs);
    EXPECT_EQ(IsDualOutput(), c.dual) << c.outputs << " outputs";
    EXPECT_EQ(HasNoLocalOutput(), c.none) << c.outputs << " outputs";
  }
}

TEST_F(PlatformQueriesTest, PixelModesAndTheirDepths) {
  const struct {
    int mode;
    int depth;
  } cases[] = {{0, 32}, {1, 16}, {2, 16}, {3, 24}, {4, 32}, {5, 32}, {16, 32}, {17, 32}, {-1, 32}};
  for (const auto& c : cases) EXPECT_EQ(GetModeColorDepth(c.mode), c.depth) << "mode " << c.mode;
  for (int mode : {0, 3, 17, 255}) {
    test_app::caps().pixel_mode = uint8_t(mode);
    EXPECT_EQ(GetOutputPixelMode(), mode);
  }
  EXPECT_EQ(gui_get_galengin(), 2);
}

}  // namespace
