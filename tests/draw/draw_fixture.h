// A screen in memory for the drawing tests, read back as a set of the pixels
// that differ from the ground colour.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "lumgui.h"
#include "support/dc_screen.h"

using PixelSet = std::set<std::pair<int, int>>;

class DrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 96, kHeight = 80;
  static constexpr uint32_t kGround = 0x000000, kPen = 0xFFFFFF, kBrush = 0x30C060;

  void SetUp() override {
    screen.Fill(kGround);
    SetPenColor(0, kPen);
    SetBrushColor(0, kBrush);
  }
  PixelSet Drawn() const {
    PixelSet set;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (screen.Pixel(x, y) != kGround) set.insert({x, y});
    return set;
  }
  void Clear() { screen.Fill(kGround); }

  MemoryScreen screen{32, kWidth, kHeight};
};

// "(x, y) (x, y) ..." for failure messages.
std::string Describe(const PixelSet& pixels);
