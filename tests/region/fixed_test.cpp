/*
 * Checks 16.16 fixed-point arithmetic, where 0x10000 is one: conversion, division, arc tangent,
 * roots and the lookup tables. Quotients, conversions and lengths that are too large must stop at
 * plus or minus 0x7FFFFFFF with ERANGE, while the root of a negative number and the angle of (0,
 * 0) give 0 with EDOM. All of them report through the one errno, so a test clears it before the
 * call whose error it reads.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>

#include "gfx/gdi/fixed_convert.h"
#include "lumgui.h"

namespace {

constexpr fixed kOne = 0x10000;

TEST(FixedTest, ConversionAndDivisionSaturate) {
  struct Case {
    const char* name;
    std::function<fixed()> run;
    fixed expected;
    int error;  // errno afterwards; 0 when left alone
  } cases[] = {
      {"DoubleToFixed(-1.5)", [] { return DoubleToFixed(-1.5); }, -0x18000, 0},
      {"halves round away from zero", [] { return DoubleToFixed(-0.5 / 65536); }, -1, 0},
      {"DoubleToFixed(40000)", [] { return DoubleToFixed(40000.0); }, 0x7FFFFFFF, ERANGE},
      {"DoubleToFixed(-40000)", [] { return DoubleToFixed(-40000.0); }, -0x7FFFFFFF, ERANGE},
      {"fixdivide(1, 3)", [] { return fixdivide(kOne, 3 * kOne); }, 0x5555, 0},
      {"fixdivide(5, 0)", [] { return fixdivide(5, 0); }, 0x7FFFFFFF, ERANGE},
      {"fixdivide(-5, 0)", [] { return fixdivide(-5, 0); }, -0x7FFFFFFF, ERANGE},
      {"fixdivide overflow", [] { return fixdivide(0x7FFFFFFF, 1); }, 0x7FFFFFFF, ERANGE},
  };
  for (const Case& c : cases) {
    // Successful calls must leave errno alone, so without this reset the ERANGE of one row would
    // still be there for the next.
    errno = 0;
    EXPECT_EQ(c.run(), c.expected) << c.name;
    EXPECT_EQ(errno, c.error) << c.name;
  }
}

TEST(FixedTest, ArcTangentOfTheAxesAndQuadrants) {
  errno = 0;
  EXPECT_EQ(fixatan2(0, 0), 0);
  EXPECT_EQ(errno, EDOM);
  // A full turn is 0x1000000, so 45 degrees is 0x200000; the negative x axis gives +0x800000, not
  // -0x800000.
  struct Case {
    fixed y, x, angle;
  } cases[] = {
      {kOne, 0, 0x400000},
      {-kOne, 0, -0x400000},
      {0, kOne, 0},
      {0, -kOne, 0x800000},
      {kOne, kOne, 0x200000},
      {kOne, -kOne, 0x600000},
      {-kOne, -kOne, -0x600000},
      {-kOne, kOne, -0x200000},
      // The slope overflows: the answer of the vertical axis.
      {0x7FFFFFFF, 1, 0x400000},
  };
  for (const Case& c : cases) EXPECT_EQ(fixatan2(c.y, c.x), c.angle) << c.y << ", " << c.x;
}

TEST(FixedTest, SquareRootAndHypotenuse) {
  EXPECT_NEAR(fixsqrt(4 * kOne), 2 * kOne, 64);
  EXPECT_NEAR(fixsqrt(kOne / 4), kOne / 2, 64);
  EXPECT_NEAR(fixsqrt(10000 * kOne), 100 * kOne, 100 * kOne / 256);
  errno = 0;
  EXPECT_EQ(fixsqrt(-kOne), 0);
  EXPECT_EQ(errno, EDOM);
  EXPECT_EQ(fixsqrt(0), 0);

  EXPECT_NEAR(fixhypot(3 * kOne, 4 * kOne), 5 * kOne, 5 * kOne / 256);
  // 3000 squared is 9,000,000, far above the 32767 a fixed can hold, so squaring in that format
  // would fail here.
  EXPECT_NEAR(fixhypot(3000 * kOne, -4000 * kOne), 5000 * kOne, 5000 * kOne / 256);
  EXPECT_NEAR(fixhypot(kOne / 4, 0), kOne / 4, 64);
  errno = 0;
  EXPECT_EQ(fixhypot(0x7FFFFFFF, 0x7FFFFFFF), 0x7FFFFFFF);
  EXPECT_EQ(errno, ERANGE);
}

TEST(FixedTest, TablesHitTheExactValuesAtQuarterTurns) {
  EXPECT_EQ(_cos_tbl[0], kOne);
  EXPECT_EQ(_cos_tbl[128], 0);
  EXPECT_EQ(_cos_tbl[256], -kOne);
  EXPECT_EQ(_cos_tbl[511], static_cast<fixed>(std::lround(std::cos(2 * M_PI * 511 / 512) * 65536)));
  EXPECT_EQ(_tan_tbl[0], 0);
  EXPECT_EQ(_tan_tbl[64], kOne);
  // Entry i is the tangent of i/256 of a half turn, so 128 is the pole at 90 degrees and holds the
  // negative limit.
  EXPECT_EQ(_tan_tbl[128], -2147483647);
  EXPECT_EQ(_tan_tbl[255], static_cast<fixed>(std::lround(std::tan(M_PI * 255 / 256) * 65536)));
  EXPECT_EQ(_acos_tbl[0], 0x800000);
  EXPECT_EQ(_acos_tbl[256], 0x400000);
  EXPECT_EQ(_acos_tbl[512], 0);
}

}  // namespace
