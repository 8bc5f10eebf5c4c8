// A scratch layout file, loaded as start-up loads it (through the loaded
// configuration object) or line by line from the file, with fake graphics
// services that load a picture file as a bitmap as wide as the file is long.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/layout_graphics.h"
#include "config/layout_store.h"
#include "lumgui.h"
#include "support/startup_fakes.h"
#include "support/temp_files.h"

namespace layout_test {

enum class Reader { kObject, kFile };
std::string reader_name(Reader reader);

// The text of a layout file: [system], [menuinfo] with the given keys (a
// missing "win_number" counts the pages), any extra sections before
// [global_defines], then the pages.
struct LayoutText {
  std::map<std::string, std::string> menuinfo = {
      {"language_num", "2"},       {"win_width", "1024"}, {"win_height", "768"},
      {"win_bkcolor", "0x563412"}, {"manufactor", "7"},
  };
  bool count_pages = true;  // win_number is the page count unless menuinfo gives it
  std::string extra_sections;
  std::vector<std::pair<std::string, std::string>> pages;  // key, the lines after the header

  LayoutText& page(std::string key, std::string lines) {
    pages.emplace_back(std::move(key), std::move(lines));
    return *this;
  }
  std::string text() const;
};

// The lines of one page: its counts, both window captions and the entries.
std::string page_lines(int controls, const std::string& entries, int pictures = 0,
                       const std::string& picture_lines = "");
// A control entry with captions in both layout languages and a rectangle.
std::string control(const std::string& key, const std::string& cls, const std::string& english, int x, int y, int w,
                    int h);

// Pictures the fake loader holds now, and the screen it reports.
struct FakeGraphics {
  static int live;
  static int screen_width;
  static int screen_height;
  static LayoutGraphicsOps ops();
};

class LayoutTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the file, makes it the configuration file and loads the layout.
  int load(const std::string& text, Reader reader = Reader::kObject);
  int load(const LayoutText& layout, Reader reader = Reader::kObject) { return load(layout.text(), reader); }
  // A scratch file of size bytes, for a picture line.
  std::string picture_file(const std::string& name, size_t size);
  static void set_outputs(int outputs);

  testsupport::TempDir dir_;
  startup_fakes::StartupStateGuard guard_;
  LayoutGraphicsOps old_ops_{};
  int old_language_ = 0;
};

}  // namespace layout_test
