// The playback page opened over the test page for the play modes' tests,
// with the side bar's pages and list cells at hand.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "playback/playback_fixture.h"

class PlayModesTest : public PlaybackTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the playback page and runs inside with it; the page ends with
  // Escape afterwards unless inside closed it.
  int run_page(const std::function<void(HWND)>& inside);
  // Chooses the mode menu's item (17504 + i).
  static void choose_mode(HWND dialog, int menu_id);
  // Page index of the side bar (4101) or of the picture side bar (17587).
  static HWND sidebar_page(HWND dialog, int sheet, int index);
  static int active_index(HWND dialog, int sheet);
  static void command(HWND page, int id, int code = 0);
  static std::string cell(HWND list, int row, int column);
  static int rows(HWND list);
  static bool checked(HWND list, int row);
  static std::string text_of(HWND page, int id);
  // Enabling and showing reach a control through its queue.
  bool enabled(HWND page, int id);
  bool visible(HWND page, int id);
  // "%d, %d, %d" of the layout's page-info caption (side bar) or of the tag
  // tab's label.
  static std::string page_info(const char* key, int count, int page, int pages);
  static std::string page_info_of(int count, int page, int pages);
  // Fills list up to a page of a hundred rows, which brings its vertical
  // scroll bar: whether its columns still fit beside it (no horizontal bar).
  static ::testing::AssertionResult columns_fit_a_full_page(HWND list);
};
