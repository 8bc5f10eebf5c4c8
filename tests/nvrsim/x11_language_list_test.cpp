// The language lists of the whole program on the X11 host, driven by real X
// input: the start-up language dialog's list in English, then the display
// page's list in English, Russian, Japanese and Thai, each language applied
// from the list before. Every name must show in its own script, whatever the
// language in use, and no entry may stand for a language without texts.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/temp_files.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::RgbPicture;
using testsupport::xdotool;

constexpr auto kStepLimit = 60s;
constexpr int kEnglish = 1, kRussian = 20, kJapanese = 4, kThai = 10;

// A language's entry as the probe reported it: its value (language index +
// 1), whether it is the current one, its row on the screen and the name
// drawn alone in its own font.
struct Entry {
  int value = 0;
  bool selected = false;
  Rect row{};
  std::string alone;
};

// The pixels that differ from the background, cut to their bounding box.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> on;
  bool operator==(const Ink&) const = default;
  friend void PrintTo(const Ink& ink, std::ostream* out) { *out << ink.width << " x " << ink.height << " ink"; }
};

template <typename IsInk>
Ink ink_of(int width, int height, IsInk is_ink) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (is_ink(x, y))
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
  Ink ink;
  if (right < 0) return ink;
  ink.width = right - left + 1, ink.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) ink.on.push_back(is_ink(x, y));
  return ink;
}

// The row's text against the colour at the row's right end, where no name
// reaches.
Ink ink_in_row(const RgbPicture& row) {
  const uint8_t* back = row.at(row.width - 1, row.height / 2);
  return ink_of(row.width, row.height, [&](int x, int y) { return !std::equal(back, back + 3, row.at(x, y)); });
}

Ink ink_alone(const RgbPicture& alone) {
  return ink_of(alone.width, alone.height, [&](int x, int y) { return alone.at(x, y)[0] != 0; });
}

std::string picture_text(const Ink& ink) {
  std::string text;
  for (int y = 0; y < ink.height; ++y) {
    for (int x = 0; x < ink.width; ++x) text += ink.on[size_t(y * ink.width + x)] ? '#' : '.';
    text += '\n';
  }
  return text;
}

class X11LanguageListTest : public x11screen::ProbeWindowTest {
 protected:
  // The run switches languages in a configuration of its own.
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11languages", tree_.path()}); }

  std::optional<Point> point_at(const char* tag, size_t x_word) {
    auto line = probe_.next(tag, kStepLimit);
    if (!line || line->size() < x_word + 2) return std::nullopt;
    return Point{number(*line, x_word), number(*line, x_word + 1)};
  }

  // The list the click at p drops: its entries wholly on the screen. No
  // entry names a language without texts.
  std::vector<Entry> drop_list(Point p) {
    EXPECT_EQ(click_at(p), 0);
    auto list = probe_.next("list", kStepLimit);
    if (!list || list->size() != 4) {
      ADD_FAILURE() << probe_.seen();
      return {};
    }
    EXPECT_EQ(number(*list, 2), 0) << "an entry reads \"Default String\"";
    std::vector<Entry> entries;
    for (int i = number(*list, 3); i > 0; --i) {
      auto e = probe_.next("entry", kStepLimit);
      if (!e || e->size() != 8) break;
      entries.push_back(Entry{number(*e, 1), number(*e, 2) == 1,
                              Rect{number(*e, 3), number(*e, 4), number(*e, 5), number(*e, 6)}, e->at(7)});
    }
    EXPECT_EQ(static_cast<int>(entries.size()), number(*list, 3)) << probe_.seen();
    return entries;
  }

  // Each entry but the current one (drawn on the selection's colour) shows
  // its name as drawn alone in its own font, marks above and below included.
  void expect_own_scripts(const std::vector<Entry>& entries, const std::string& language) {
    ASSERT_EQ(move_to(Point{1010, 760}), 0);  // the drawn cursor off the list
    const RgbPicture screen = x11screen::settled(window_);
    for (const Entry& e : entries) {
      if (e.selected) continue;
      SCOPED_TRACE("entry " + std::to_string(e.value) + " in " + language);
      const auto alone = testsupport::read_png(e.alone);
      ASSERT_TRUE(alone);
      const Ink wanted = ink_alone(*alone);
      ASSERT_FALSE(wanted.on.empty()) << "the name drawn alone shows nothing";
      // Rows are painted one pixel below the rectangle the list reports.
      const Rect band{e.row.left, e.row.top + 1, e.row.right, e.row.bottom + 1};
      const Ink shown = ink_in_row(x11screen::crop(screen, band));
      EXPECT_EQ(shown, wanted) << "shown:\n" << picture_text(shown) << "wanted:\n" << picture_text(wanted);
    }
  }

  const Entry* entry_of(const std::vector<Entry>& entries, int value) {
    for (const Entry& e : entries)
      if (e.value == value) return &e;
    return nullptr;
  }

  // From the live view down to the display page's list, checked, then the
  // next language chosen from it and applied.
  void check_display_list_then_apply(int shown_code, const std::string& language, int next_value) {
    ASSERT_EQ(click_at(Point{512, 384}, 3), 0);
    const auto main_row = point_at("popup", 5);
    ASSERT_TRUE(main_row) << probe_.seen();
    ASSERT_EQ(click_at(*main_row), 0);
    const auto system = point_at("mainmenu", 5);
    ASSERT_TRUE(system) << probe_.seen();
    ASSERT_EQ(click_at(*system), 0);
    auto display = probe_.next("display", kStepLimit);
    ASSERT_TRUE(display && display->size() == 4) << probe_.seen();
    EXPECT_EQ(number(*display, 1), shown_code);
    const std::vector<Entry> entries = drop_list(Point{number(*display, 2), number(*display, 3)});
    EXPECT_GE(entries.size(), 18u) << "English and the seventeen string files, all on the screen";
    expect_own_scripts(entries, language);
    const Entry* next = entry_of(entries, next_value);
    ASSERT_TRUE(next) << "language " << next_value << " offered";
    ASSERT_EQ(click_at(Point{(next->row.left + next->row.right) / 2, (next->row.top + next->row.bottom) / 2}), 0);
    const auto apply = point_at("apply", 1);
    ASSERT_TRUE(apply) << probe_.seen();
    ASSERT_EQ(click_at(*apply), 0);
    ASSERT_TRUE(probe_.next("live", kStepLimit)) << probe_.seen();
  }

  testsupport::TempDir tree_;
};

TEST_F(X11LanguageListTest, EveryNameShowsInItsOwnScriptInEnglishRussianJapaneseAndThai) {
  Watchdog watchdog(300s, "the X11 language list test");
  const auto langsel = point_at("langsel", 1);
  ASSERT_TRUE(langsel) << probe_.seen();
  const std::vector<Entry> first_rows = drop_list(*langsel);
  expect_own_scripts(first_rows, "the language dialog");
  const Entry* english = entry_of(first_rows, 1);
  ASSERT_TRUE(english && english->selected) << "English, in use, on the list's first row";
  ASSERT_EQ(click_at(Point{(english->row.left + english->row.right) / 2, (english->row.top + english->row.bottom) / 2}),
            0);
  ASSERT_TRUE(probe_.next("live", kStepLimit)) << probe_.seen();

  const struct {
    int code;
    const char* language;
    int next_value;  // language index + 1
  } steps[] = {{kEnglish, "English", 3}, {kRussian, "Russian", 18}, {kJapanese, "Japanese", 25}, {kThai, "Thai", 1}};
  for (const auto& step : steps) {
    check_display_list_then_apply(step.code, step.language, step.next_value);
    if (HasFatalFailure()) return;
  }
  ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kStepLimit), 0) << probe_.seen();
}

}  // namespace
