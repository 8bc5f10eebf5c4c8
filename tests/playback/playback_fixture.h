// The application over a running toolkit with the playback stores put back
// to their start values before every test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appsupport/app_fixture.h"

class PlaybackTest : public AppGuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  struct Seen {
    bool box = false;
    std::string title;
    std::vector<std::string> texts;
    bool has(const std::string& text) const;
  };
  // Runs call, which opens one box over page(); what the box showed.
  Seen box_of(const std::function<int()>& call, int* result = nullptr);
};

// Whether the time bar's cursor time is written in a row of its own, above
// the row of hour captions: none of its pixels (the cursor's colour, right or
// left of the cursor) reaches the captions' row.
::testing::AssertionResult time_text_clears_the_hour_captions(HWND bar);

// The caption of a layout item, "" when missing.
std::string caption_of(const char* section, const char* key);
