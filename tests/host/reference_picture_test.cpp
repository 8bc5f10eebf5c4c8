// The reference-picture check: what it accepts, what it reports and which
// pictures it leaves for a person to look at.
#include "support/reference_picture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/png_file.h"
#include "support/png_read.h"
#include "support/temp_files.h"

namespace {

using testsupport::RgbPicture;

// Builds small pictures in memory, stores one as the reference PNG in a temporary folder and lets
// the check compare another with it. The tests then look at three results: the pass or fail value,
// the text of the message, and the files left in the output folder. Data and output folders are
// separate and new for each comparison table row, so the rows do not influence each other. The
// last test covers how a picture is cut out of a larger frame.
struct Rgb {
  uint8_t r, g, b;
};

RgbPicture Solid(int width, int height, Rgb colour) {
  RgbPicture picture{width, height, {}};
  for (int i = 0; i < width * height; ++i) picture.rgb.insert(picture.rgb.end(), {colour.r, colour.g, colour.b});
  return picture;
}

// Takes the picture by value, so the caller's copy stays as it was and calls can be nested to
// change several pixels. Rows are packed without padding: (4, 2) in a picture 6 wide starts at
// byte (2 * 6 + 4) * 3 = 48. The point must lie inside the picture.
RgbPicture WithPixel(RgbPicture picture, int x, int y, Rgb colour) {
  uint8_t* at = picture.rgb.data() + (size_t(y) * picture.width + x) * 3;
  at[0] = colour.r, at[1] = colour.g, at[2] = colour.b;
  return picture;
}

Rgb At(const RgbPicture& picture, int x, int y) {
  const uint8_t* at = picture.at(x, y);
  return {at[0], at[1], at[2]};
}

bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// GoogleTest finds this by its name and uses it in failure messages; without the casts the bytes
// would print as characters.
void PrintTo(Rgb c, std::ostream* out) { *out << int(c.r) << "," << int(c.g) << "," << int(c.b); }

constexpr Rgb kGrey{90, 120, 150}, kYellow{255, 255, 0}, kRed{255, 0, 0};

// GoogleTest's fatal assertions need a function that returns void, so a failure is reported here
// and not handed back.
void WritePng(const std::string& path, const RgbPicture& picture) {
  std::string error;
  ASSERT_TRUE(host::write_png(path, picture.width, picture.height, picture.rgb, error)) << error;
}

TEST(ReferencePicture, ReportsAndLeavesPicturesAsTheComparisonComesOut) {
  struct Case {
    const char* what;
    std::optional<RgbPicture> reference;
    RgbPicture actual;
    std::vector<std::string> written;  // in the output folder, sorted
    std::vector<std::string> said;     // parts of the failure message
  };
  const RgbPicture grey = Solid(6, 4, kGrey);
  // A 6x4 picture has 24 pixels. The 5x4 one lacks column 5 in four rows, hence 4 of 24 with the
  // first at (5, 0). The reference colour #5A7896 is kGrey, 90, 120, 150, in hexadecimal.
  const Case cases[] = {
      {"the same pixels", grey, grey, {}, {}},
      {"one pixel differs",
       grey,
       WithPixel(grey, 4, 2, kYellow),
       {"shot.actual.png", "shot.diff.png"},
       {"at 1 of 24 pixels, first at (4, 2): actual #FFFF00, reference #5A7896"}},
      {"the first difference is the top-most, then the left-most",
       grey,
       WithPixel(WithPixel(grey, 1, 3, kYellow), 5, 1, kYellow),
       {"shot.actual.png", "shot.diff.png"},
       {"at 2 of 24 pixels, first at (5, 1)"}},
      {"a narrower picture",
       grey,
       Solid(5, 4, kGrey),
       {"shot.actual.png", "shot.diff.png"},
       {"at 4 of 24 pixels, first at (5, 0): outside the actual picture",
        "the actual picture is 5x4, the reference 6x4"}},
      {"a taller picture",
       grey,
       Solid(6, 5, kGrey),
       {"shot.actual.png", "shot.diff.png"},
       {"first at (0, 4): outside the reference"}},
      {"no reference yet",
       std::nullopt,
       grey,
       {"shot.actual.png"},
       {"no reference picture", "shot.png; if the actual picture shows what the test draws"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir data, out;
    if (c.reference) WritePng(data.file("shot.png"), *c.reference);
    // Left over from an earlier failing run.
    testsupport::write_file(out.file("shot.actual.png"), "stale");
    // Both old files have to go where they do not apply: equal pictures expect an empty folder,
    // and a missing reference expects the actual picture alone.
    testsupport::write_file(out.file("shot.diff.png"), "stale");

    ::testing::AssertionResult result =
        testsupport::matches_reference_picture("shot", c.actual, {data.path(), out.path()});

    // A row without message parts is one that has to pass.
    EXPECT_EQ(bool(result), c.said.empty()) << result.message();
    for (const std::string& part : c.said)
      EXPECT_NE(std::string(result.message()).find(part), std::string::npos)
          << "wanted \"" << part << "\" in: " << result.message();
    // Compares the complete folder listing, so a leftover or additional file fails as well.
    EXPECT_EQ(out.entries(), c.written);
    if (c.written.empty()) continue;
    // Reading the picture back shows that the stale text was replaced by the pixels that were
    // compared.
    auto written = testsupport::read_png(out.file("shot.actual.png"));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width, c.actual.width);
    EXPECT_EQ(written->height, c.actual.height);
    EXPECT_EQ(written->rgb, c.actual.rgb);
    EXPECT_NE(std::string(result.message()).find(out.file("shot.actual.png")), std::string::npos);
  }
}

TEST(ReferencePicture, TheDifferencePictureMarksDifferingPixelsOverADimmedCopy) {
  testsupport::TempDir data, out;
  WritePng(data.file("shot.png"), Solid(6, 4, kGrey));
  // One column narrower than the reference, so column 5 exists in the reference alone; the yellow
  // pixel differs inside the shared part.
  const RgbPicture actual = WithPixel(Solid(5, 4, kGrey), 1, 2, kYellow);
  EXPECT_FALSE(testsupport::matches_reference_picture("shot", actual, {data.path(), out.path()}));
  auto diff = testsupport::read_png(out.file("shot.diff.png"));
  ASSERT_TRUE(diff);
  ASSERT_EQ(diff->width, 6);
  ASSERT_EQ(diff->height, 4);
  // An equal pixel keeps a third of its colour: 90, 120, 150 becomes 30, 40, 50.
  EXPECT_EQ(At(*diff, 0, 0), (Rgb{30, 40, 50}));
  EXPECT_EQ(At(*diff, 1, 2), kRed);
  EXPECT_EQ(At(*diff, 5, 3), kRed) << "beyond the actual picture";
}

TEST(ReferencePicture, AReferenceThatIsNoPictureOrNoFolderFails) {
  testsupport::TempDir data, out;
  testsupport::write_file(data.file("shot.png"), "not a picture");
  auto result = testsupport::matches_reference_picture("shot", Solid(2, 2, kGrey), {data.path(), out.path()});
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("is not a readable PNG"), std::string::npos) << result.message();
  // The actual picture is still saved, but there is no difference picture because nothing could be
  // compared.
  EXPECT_EQ(out.entries(), std::vector<std::string>{"shot.actual.png"});

  result = testsupport::matches_reference_picture("shot", Solid(2, 2, kGrey), {"", out.path()});
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("LUMGUI_TEST_DATA"), std::string::npos) << result.message();
}

TEST(ReferencePicture, AFramePictureTakesAnAreaThroughTheFramesPitch) {
  // A 5-6-5 frame of 4x2 with yellow at (2, 1); the area is its 2x1 from (1, 1).
  host::FrameFormat format{4, 2, 16, 2, 8, 0xF800, 0x7E0, 0x1F};
  std::vector<uint8_t> frame(16, 0);
  // Row 1 starts at byte 8 and x = 2 lies 4 bytes into it. Yellow is 0xF800 | 0x7E0 = 0xFFE0,
  // stored low byte first.
  frame[8 + 4] = 0xE0, frame[8 + 5] = 0xFF;
  host::FrameFormat area = format;
  // The pitch stays 8 although the area's own row needs 4 bytes.
  area.width = 2, area.height = 1;
  RgbPicture picture = testsupport::frame_picture(area, frame.data() + 8 + 2);
  ASSERT_EQ(picture.width, 2);
  ASSERT_EQ(picture.height, 1);
  EXPECT_EQ(At(picture, 0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(picture, 1, 0), kYellow);
}

}  // namespace
