#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "image/loader_support.h"
#include "lumgui.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// The fuzz targets start from these files, so each must be a picture that
// loads whole; they also bring forms the unit tests do not write
// (progressive and restart-marked JPEGs, interlaced 16-bit PNGs, gamma).
TEST(SeedPictures, EverySeedLoads) {
  const char* data = std::getenv("LUMGUI_TEST_DATA");
  ASSERT_NE(data, nullptr) << "LUMGUI_TEST_DATA names tests/data";
  const fs::path corpus = fs::path(data) / ".." / "fuzz" / "corpus";
  int seen = 0;
  for (const char* folder : {"bmp_file", "gif_file", "jpeg_file", "png_file"}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(corpus / folder)) {
      const std::string path = entry.path().string();
      const std::string extension = entry.path().extension().string().substr(1);
      const std::string bytes = testsupport::read_file(path).value_or("");
      loader_test::Loaded loaded(bytes, extension.c_str());
      EXPECT_EQ(loaded.result(), PICERR_OK) << path;
      EXPECT_GT(loaded.picture().width, 0) << path;
      ++seen;
    }
  }
  EXPECT_GE(seen, 4);
}

}  // namespace
