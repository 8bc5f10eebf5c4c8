/*
 * Loads made-up layout texts through the real LoadLayout and puts the global state back
 * afterwards. The page and control builders produce lines, LayoutText::text joins them into a
 * file, and load writes that file, points ETCFILEPATH at it and loads it with the chosen reader.
 * Pictures go through a fake graphics table that counts the bitmaps it holds, so TearDown can tell
 * whether FreeLayout released each one.
 */
#include "layout/layout_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/test_app.h"

namespace layout_test {

int FakeGraphics::live = 0;
int FakeGraphics::screen_width = 1024;
int FakeGraphics::screen_height = 768;

LayoutGraphicsOps FakeGraphics::ops() {
  return LayoutGraphicsOps{
      [](Bitmap* bitmap, const char* path) {
        std::ifstream in(path, std::ios::binary);
        // Fails before the bitmap is touched or counted, so no release is owed for it.
        if (!in) return -1;
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bitmap->width = static_cast<uint32_t>(bytes.size());
        bitmap->height = 1;
        bitmap->bytes_per_pixel = 1;
        bitmap->pitch = bitmap->width;
        // The extra byte keeps the request above zero for an empty file, since malloc(0) may
        // return null. The pixels stay unset; the size is what the tests can look at.
        bitmap->pixels = static_cast<uint8_t*>(std::malloc(bytes.size() + 1));
        ++live;
        return 0;
      },
      [](Bitmap* bitmap) {
        std::free(bitmap->pixels);
        bitmap->pixels = nullptr;
        // A bitmap released twice takes the count below zero, which the check in TearDown also
        // reports.
        --live;
      },
      [](uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | b; },
      [](int* width, int* height) {
        *width = screen_width;
        *height = screen_height;
      },
  };
}

std::string reader_name(Reader reader) { return reader == Reader::kObject ? "Object" : "File"; }

std::string LayoutText::text() const {
  std::string out = "[system]\ngal_engine=windib\n\n[menuinfo]\n";
  // A "win_number" given in menuinfo wins, so a test can state a count that differs from the
  // pages; with count_pages off and no such key the line is left out.
  if (count_pages && !menuinfo.count("win_number")) out += "win_number=" + std::to_string(pages.size()) + "\n";
  // The map writes its keys in alphabetical order, whereas the pages are a vector and keep the
  // order in which they were added.
  for (const auto& [key, value] : menuinfo) out += key + "=" + value + "\n";
  out += "\n[mouse]\nmou_scale=3\nmou_thresh=5\n\n" + extra_sections + "\n[global_defines]\n";
  for (const auto& [key, lines] : pages) out += "\n[" + key + "]\n" + lines;
  return out;
}

// Every entry has to end with a newline, because "bmpnumber=" is joined straight on to the
// entries.
std::string page_lines(int controls, const std::string& entries, int pictures, const std::string& picture_lines) {
  return "controlnumber=" + std::to_string(controls) + "\ncaption_lang0=Window\ncaption_lang1=WindowZh\n" + entries +
         "bmpnumber=" + std::to_string(pictures) + "\n" + picture_lines;
}

std::string control(const std::string& key, const std::string& cls, const std::string& english, int x, int y, int w,
                    int h) {
  // For the key "pass", line("_x", "10") gives "pass_x=10" and a newline.
  auto line = [&](const std::string& suffix, const std::string& value) { return key + suffix + "=" + value + "\n"; };
  return key + "=" + cls + "\n" + line("_cap0", english) + line("_cap1", english + "Zh") +
         line("_x", std::to_string(x)) + line("_y", std::to_string(y)) + line("_w", std::to_string(w)) +
         line("_h", std::to_string(h));
}

void LayoutTest::SetUp() {
  set_outputs(1);
  test_app::main_output() = 3;
  old_language_ = test_app::device_info().language;
  test_app::device_info().language = 1;
  FakeGraphics::screen_width = 1024;
  FakeGraphics::screen_height = 768;
  LayoutGraphicsOps fakes = FakeGraphics::ops();
  // Returns the table that was installed before, which TearDown puts back.
  old_ops_ = SetLayoutGraphicsOps(&fakes);
}

void LayoutTest::TearDown() {
  // Has to run while the fake table is still installed, because the pictures it releases are
  // counted there.
  FreeLayout();
  UnloadSystemEtc();
  EXPECT_EQ(FakeGraphics::live, 0) << "pictures left after FreeLayout";
  // Cleared so that pictures left by one test do not fail the next.
  FakeGraphics::live = 0;
  SetLayoutGraphicsOps(&old_ops_);
  ETCFILEPATH[0] = '\0';
  test_app::device_info().language = old_language_;
  SystemInfo = SysInfo{};
}

int LayoutTest::load(const std::string& text, Reader reader) {
  const std::string path = dir_.file("1024x768.cfg");
  testsupport::write_file(path, text);
  // A path longer than the buffer is cut and still terminated.
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
  // Drops the object of an earlier load; with Reader::kFile none is loaded in its place, and
  // LoadLayout has to read the file itself.
  UnloadSystemEtc();
  if (reader == Reader::kObject) {
    hSysEtc = LoadEtcFile(path.c_str());
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns an int.
    EXPECT_NE(hSysEtc, nullptr);
  }
  return LoadLayout();
}

std::string LayoutTest::picture_file(const std::string& name, size_t size) {
  std::string path = dir_.file(name);
  testsupport::write_file(path, std::string(size, 'p'));
  return path;
}

void LayoutTest::set_outputs(int outputs) { test_app::caps().local_outputs = static_cast<uint8_t>(outputs); }

}  // namespace layout_test
