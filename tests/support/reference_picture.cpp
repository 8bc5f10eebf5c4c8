/*
 * Turns frames into RGB pictures and compares a drawn picture with a stored PNG, pixel by pixel.
 * matches_reference_picture loads the reference through read_png and fills a difference picture
 * while it compares. A match deletes the output files of earlier runs; a mismatch writes both
 * pictures and adds their paths to the failure message.
 */
#include "support/reference_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/png_file.h"

namespace testsupport {

namespace {

// The bytes 255, 128, 0 give "#FF8000".
std::string rgb_text(const uint8_t* rgb) {
  char text[40];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return text;
}

std::string size_text(const RgbPicture& picture) {
  return std::to_string(picture.width) + "x" + std::to_string(picture.height);
}

// Tests the upper bounds only; callers count x and y up from 0.
bool inside(const RgbPicture& picture, int x, int y) { return x < picture.width && y < picture.height; }

// Writes the picture, or says in the failure why it could not.
void write_picture(const std::string& path, const RgbPicture& picture, ::testing::AssertionResult& failure) {
  // A failed write only adds its error to the message, as the check has already failed by then.
  std::string error;
  if (host::write_png(path, picture.width, picture.height, picture.rgb, error))
    failure << "\n  wrote " << path;
  else
    failure << "\n  " << error;
}

}  // namespace

RgbPicture frame_picture(const host::FrameFormat& format, const uint8_t* pixels, const host::PaletteEntry* palette) {
  RgbPicture picture;
  picture.width = format.width;
  picture.height = format.height;
  picture.rgb = host::frame_to_rgb(format, pixels, palette);
  return picture;
}

PictureFolders PictureFolders::from_environment() {
  const char* data = std::getenv("LUMGUI_TEST_DATA");
  const char* out = std::getenv("LUMGUI_TEST_OUT");
  // A missing data folder stays empty for matches_reference_picture to report, while a missing or
  // empty output folder becomes the current directory.
  return {data ? data : "", out && *out ? out : "."};
}

::testing::AssertionResult matches_reference_picture(const std::string& name, const RgbPicture& actual,
                                                     const PictureFolders& folders) {
  const std::string reference_path = folders.data + "/" + name + ".png";
  const std::string actual_path = folders.out + "/" + name + ".actual.png";
  const std::string diff_path = folders.out + "/" + name + ".diff.png";
  // With an empty folder the reference path would start at the file system's root, so this comes
  // before any file is touched.
  if (folders.data.empty())
    return ::testing::AssertionFailure() << "no folder of reference pictures (LUMGUI_TEST_DATA)";

  std::optional<RgbPicture> reference = read_png(reference_path);
  if (!reference) {
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    // read_png gives nothing in both cases, so the file's existence tells a missing reference from
    // a damaged one.
    if (std::filesystem::exists(reference_path))
      failure << "reference picture " << reference_path << " is not a readable PNG";
    else
      failure << "no reference picture " << reference_path
              << "; if the actual picture shows what the test draws, copy it there";
    std::remove(diff_path.c_str());  // an earlier run's, against another reference
    write_picture(actual_path, actual, failure);
    return failure;
  }

  // Over the larger of both sizes, where a pixel only one picture has differs.
  const int width = std::max(actual.width, reference->width);
  // An actual picture of 4x3 and a reference of 3x5 give a canvas of 4x5. Only the common 3x3
  // pixels can match, so at least 11 of the 20 differ.
  const int height = std::max(actual.height, reference->height);
  RgbPicture diff;
  diff.width = width;
  diff.height = height;
  // All black at first, so a differing pixel needs only its red byte set.
  diff.rgb.assign(size_t(width) * height * 3, 0);
  long differing = 0;
  int first_x = -1, first_y = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // RgbPicture::at does not check its range, so both tests must stand before the comparison
      // below. A pixel in neither picture, such as (3, 4) for sizes 4x3 and 3x5, counts as
      // differing.
      const bool in_actual = inside(actual, x, y), in_reference = inside(*reference, x, y);
      const bool same =
          in_actual && in_reference && std::equal(actual.at(x, y), actual.at(x, y) + 3, reference->at(x, y));
      uint8_t* out = diff.rgb.data() + (size_t(y) * width + x) * 3;
      if (same) {
        // A third of the brightness takes 255 down to 85, so no matching pixel can be mistaken for
        // the full red of a differing one.
        for (int c = 0; c < 3; ++c) out[c] = actual.at(x, y)[c] / 3;
        continue;
      }
      out[0] = 255;
      if (differing++ == 0) first_x = x, first_y = y;
    }
  if (differing == 0) {
    std::remove(actual_path.c_str());
    std::remove(diff_path.c_str());
    return ::testing::AssertionSuccess();
  }

  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "picture " << name << " differs from " << reference_path << " at " << differing << " of "
          << long(width) * height << " pixels, first at (" << first_x << ", " << first_y << "): ";
  // A pixel outside one of the pictures has no colour to print, so the position is tested before
  // at is called.
  if (!inside(actual, first_x, first_y))
    failure << "outside the actual picture";
  else if (!inside(*reference, first_x, first_y))
    failure << "outside the reference";
  else
    failure << "actual " << rgb_text(actual.at(first_x, first_y)) << ", reference "
            << rgb_text(reference->at(first_x, first_y));
  if (actual.width != reference->width || actual.height != reference->height)
    failure << "; the actual picture is " << size_text(actual) << ", the reference " << size_text(*reference);
  write_picture(actual_path, actual, failure);
  write_picture(diff_path, diff, failure);
  return failure;
}

}  // namespace testsupport
