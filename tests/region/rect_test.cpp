/*
 * Checks the rectangle helpers on tables of corner coordinates, with right and bottom exclusive.
 * Intersection, union and subtraction each run over named cases that cover overlap, shared edges
 * and gaps, since the functions treat a shared edge differently. Results are compared and printed
 * through the operators of rect_print.h.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "lumgui.h"
#include "region/rect_print.h"

namespace {

TEST(RectTest, IntersectionOfMeetingAndTouchingRectangles) {
  struct Case {
    const char* name;
    Rect a, b;
    // A shared edge separates the two answers: IntersectRect needs a common pixel, DoesIntersect
    // accepts mere contact.
    BOOL intersects, meets;
    // Written even when the result is FALSE: the larger left and top with the smaller right and
    // bottom. For "apart" that is left 11 and right 10, an inverted rectangle.
    Rect overlap;
  } cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, TRUE, {5, 5, 10, 10}},
      {"inside", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, TRUE, {2, 3, 4, 5}},
      {"touching right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, TRUE, {10, 0, 10, 10}},
      {"touching bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, TRUE, {0, 10, 10, 10}},
      {"touching corner", {0, 0, 10, 10}, {10, 10, 20, 20}, FALSE, TRUE, {10, 10, 10, 10}},
      {"apart", {0, 0, 10, 10}, {11, 0, 20, 10}, FALSE, FALSE, {11, 0, 10, 10}},
      {"apart vertically", {0, 0, 10, 10}, {0, 12, 10, 20}, FALSE, FALSE, {0, 12, 10, 10}},
  };
  for (const Case& c : cases) {
    Rect dst{-1, -1, -1, -1};
    EXPECT_EQ(IntersectRect(&dst, &c.a, &c.b), c.intersects) << c.name;
    EXPECT_EQ(dst, c.overlap) << c.name;
    EXPECT_EQ(DoesIntersect(&c.a, &c.b), c.meets) << c.name;
    // Swapping the operands must not change the answer.
    EXPECT_EQ(DoesIntersect(&c.b, &c.a), c.meets) << c.name;
  }
}

TEST(RectTest, UnionRectJoinsOnlyIntoARectangle) {
  struct Case {
    const char* name;
    Rect a, b;
    BOOL joined;
    Rect result;  // dst, which starts as (-1, -1, -1, -1)
  } cases[] = {
      {"stacked, touching", {0, 0, 10, 10}, {0, 10, 10, 20}, TRUE, {0, 0, 10, 20}},
      {"stacked, overlapping", {0, 5, 10, 20}, {0, 0, 10, 10}, TRUE, {0, 0, 10, 20}},
      {"side by side", {10, 0, 20, 10}, {0, 0, 10, 10}, TRUE, {0, 0, 20, 10}},
      {"stacked with a gap", {0, 0, 10, 10}, {0, 11, 10, 20}, FALSE, {-1, -1, -1, -1}},
      {"diagonal", {0, 0, 10, 10}, {5, 5, 15, 15}, FALSE, {-1, -1, -1, -1}},
      {"reversed corners are normalised", {10, 10, 0, 0}, {0, 20, 10, 10}, TRUE, {0, 0, 10, 20}},
  };
  for (const Case& c : cases) {
    // No case produces these values, so finding them afterwards proves that a refused union did
    // not write to dst.
    Rect dst{-1, -1, -1, -1};
    EXPECT_EQ(UnionRect(&dst, &c.a, &c.b), c.joined) << c.name;
    EXPECT_EQ(dst, c.result) << c.name;
  }
}

TEST(RectTest, SubtractRectGivesStripsInOrder) {
  struct Case {
    const char* name;
    Rect a, b;
    // The order is top, bottom, left, right. Top and bottom strips take the full width of a, and
    // the side strips only the rows of the hole: for the hole (3, 3, 6, 6) the left piece is (0,
    // 3, 3, 6).
    std::vector<Rect> pieces;
  } cases[] = {
      {"hole in the middle",
       {0, 0, 10, 10},
       {3, 3, 6, 6},
       {{0, 0, 10, 3}, {0, 6, 10, 10}, {0, 3, 3, 6}, {6, 3, 10, 6}}},
      {"covering", {2, 2, 8, 8}, {0, 0, 10, 10}, {}},
      {"equal", {0, 0, 10, 10}, {0, 0, 10, 10}, {}},
      {"apart gives a itself", {0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
      {"right half", {0, 0, 10, 10}, {5, -5, 15, 15}, {{0, 0, 5, 10}}},
      {"bottom corner", {0, 0, 10, 10}, {5, 5, 15, 15}, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
      {"touching edge keeps a", {0, 0, 10, 10}, {10, 0, 20, 10}, {{0, 0, 10, 10}}},
  };
  for (const Case& c : cases) {
    // Four is the most that can be left, one strip for each side of a hole; a count of 0 compares
    // as an empty list.
    Rect out[4];
    int count = SubtractRect(out, &c.a, &c.b);
    EXPECT_EQ(std::vector<Rect>(out, out + count), c.pieces) << c.name;
  }
}

TEST(RectTest, SmallPredicates) {
  Rect r{5, 6, 1, 2};
  NormalizeRect(&r);
  // The parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(r, (Rect{1, 2, 5, 6}));

  Rect zero_width{3, 0, 3, 9}, zero_height{0, 4, 9, 4};
  EXPECT_TRUE(IsRectEmpty(&zero_width));
  EXPECT_TRUE(IsRectEmpty(&zero_height));
  EXPECT_FALSE(IsRectEmpty(&r));

  Rect outer{0, 0, 10, 10}, inner{0, 2, 10, 8}, sticking_out{0, 2, 11, 8};
  EXPECT_TRUE(IsCovered(&inner, &outer));
  EXPECT_TRUE(IsCovered(&outer, &outer));
  EXPECT_FALSE(IsCovered(&sticking_out, &outer));

  Rect bound, reversed{30, 40, 20, 25};
  // The reversed rectangle counts as (20, 25, 30, 40), so the bound ends at 30, 40 and not at 20,
  // 25.
  GetBoundRect(&bound, &inner, &reversed);
  EXPECT_EQ(bound, (Rect{0, 2, 30, 40}));
}

}  // namespace
