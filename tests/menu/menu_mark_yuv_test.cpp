// The menu mark picture in the YUV display modes: it owns a plane block of
// its size, and each mark painted into it brings the planes up to date, the
// pixels around the shape transparent (all zero).
#include <array>

#include "menu/menu_fixture.h"
#include "support/test_app.h"

namespace menutest {
namespace {

class MenuMarkYuv : public GuiSessionTest {
 protected:
  // The heaps are made again in the mode, and again after it.
  void SetUp() override {
    GuiSessionTest::SetUp();
    saved_mode_ = test_app::caps().pixel_mode;
    TermMenuHeaps();
    test_app::caps().pixel_mode = 16;
    ASSERT_EQ(InitMenuHeaps(), 1);
  }
  void TearDown() override {
    TermMenuHeaps();
    test_app::caps().pixel_mode = saved_mode_;
    InitMenuHeaps();
  }
  uint8_t saved_mode_ = 0;
};

constexpr int kW = kMenuMarkWidth, kH = kMenuMarkHeight;
constexpr int kChroma = (kW / 2) * (kH / 2);

TEST_F(MenuMarkYuv, EachPaintedMarkBringsThePlanesUpToDate) {
  const uint32_t white = RGB2Pixel(0, 255, 255, 255);
  const uint32_t black = RGB2Pixel(0, 0, 0, 0);
  const uint32_t grey = RGB2Pixel(0, 40, 40, 40);
  const struct {
    MenuMark mark;
    std::array<int, 2> on, off;  // (column, row) of a shape pixel and of one beside it
  } cases[] = {
      {MenuMark::Check, {12, 2}, {2, 2}},
      {MenuMark::Radio, {4, 6}, {12, 2}},
      {MenuMark::Arrow, {6, 6}, {12, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mark));
    const Bitmap* mark = PaintMenuMark(c.mark, white, c.mark == MenuMark::Radio ? grey : black);
    ASSERT_NE(mark, nullptr);
    ASSERT_NE(mark->y_plane, nullptr) << "the plane block of the mode";
    EXPECT_EQ(mark->u_plane, mark->y_plane + kW * kH);
    EXPECT_EQ(mark->v_plane, mark->u_plane + kChroma);
    const auto y_at = [&](std::array<int, 2> p) { return mark->y_plane[p[1] * kW + p[0]]; };
    const auto chroma_at = [&](std::array<int, 2> p) { return (p[1] / 2) * (kW / 2) + p[0] / 2; };
    EXPECT_EQ(y_at(c.on), 235) << "white in studio range";
    EXPECT_EQ(mark->u_plane[chroma_at(c.on)], 128);
    EXPECT_EQ(mark->v_plane[chroma_at(c.on)], 128);
    EXPECT_EQ(y_at(c.off), 0) << "the key colour is transparent";
    EXPECT_EQ(mark->u_plane[chroma_at(c.off)], 0);
    EXPECT_EQ(y_at({0, 0}), 0);
  }
}

}  // namespace
}  // namespace menutest
