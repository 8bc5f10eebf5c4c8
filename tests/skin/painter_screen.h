// A 32-bit screen in memory for the painters that draw through a DC, the
// element colours they stroke in set to colours of their own, and pictures
// made pixel by pixel.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "lumgui.h"
#include "pixel_canvas.h"
#include "support/dc_screen.h"

// The colour the tests give the disabled control frame's element.
inline constexpr uint32_t kEdge = 0x676767;

class PainterTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;
  static constexpr uint32_t kGround = 0x202020;

  void SetUp() override;
  void TearDown() override;
  PixelMap Drawn() const;
  void Clear() { screen.Fill(kGround); }
  // Gives the element colour a pixel of its own for the test.
  uint32_t Mark(int index, uint32_t pixel);

  MemoryScreen screen{32, kWidth, kHeight};

 private:
  std::array<uint32_t, WINDOWELEMENTCOLORS_COUNT> saved_{};
};

// A picture in the screen's format whose pixel (x, y) is colour(x, y).
class TestPicture {
 public:
  TestPicture(int width, int height, const std::function<uint32_t(int, int)>& colour);
  ~TestPicture();
  TestPicture(const TestPicture&) = delete;
  TestPicture& operator=(const TestPicture&) = delete;
  Bitmap* get() { return &bitmap_; }

 private:
  Bitmap bitmap_{};
};
