// Drawn pixels checked against reference pictures: PNG files in
// $LUMGUI_TEST_DATA that must match exactly. When they do not, the actual
// picture and a difference picture go to $LUMGUI_TEST_OUT for a person to
// look at; a picture with no reference yet is written there too, to be
// checked by eye and copied into the data folder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/host.h"
#include "support/png_read.h"

namespace testsupport {

// A frame in any of the back ends' formats as RGB (palette formats look their
// values up in palette). For an area, point pixels at its top-left pixel and
// give its size in format, keeping the frame's pitch.
RgbPicture frame_picture(const host::FrameFormat& format, const uint8_t* pixels,
                         const host::PaletteEntry* palette = nullptr);

struct PictureFolders {
  std::string data;  // where <name>.png is looked up
  std::string out;   // where <name>.actual.png and <name>.diff.png go
  static PictureFolders from_environment();
};

// Success when <data>/<name>.png holds exactly the pixels of actual; it then
// also removes the outputs a failing run left behind. Otherwise a failure
// naming the first differing pixel (rows top-down) and how many differ, with
// <name>.actual.png and <name>.diff.png (the differing pixels red over a
// dimmed copy of actual) written to out; without a readable reference only
// the actual picture. Pictures of different sizes differ at every pixel
// outside their common part.
::testing::AssertionResult matches_reference_picture(
    const std::string& name, const RgbPicture& actual,
    const PictureFolders& folders = PictureFolders::from_environment());

}  // namespace testsupport
