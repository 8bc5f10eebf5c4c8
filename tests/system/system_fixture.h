// The system pages over the application fixture: steps that run inside
// modal loops (menus, dialogs, message boxes), the window a modal loop
// shows, and the texts and pixels the tests read.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "appsupport/app_fixture.h"

class SystemTest : public AppGuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs step from the message loop that is running next (a menu's, a
  // dialog's or a box's), after the loop has served what waits before it.
  void then(std::function<void()> step);
  // The newest modal window (a box over a dialog over a menu).
  static HWND top_modal();
  // The text of every child of a window, in creation order.
  static std::vector<std::string> child_texts(HWND window);
  static std::string text_of(HWND control);
  // The body of a message box (its texts joined by '|').
  static std::string box_text(HWND box);
  // Serves what waits in the calling thread's queue.
  void settle();

  // Opens the system menu over the page, runs inside once its first page is
  // open, then closes it.
  void with_menu(const std::function<void(HWND menu)>& inside);
  // Clicks id of window and answers the box it shows with answer_id; the
  // box's texts.
  std::string boxed(HWND window, int id, int answer_id = 1);
  static void command(HWND window, int id, int code = 0);
  // The tab page of the open system page's property sheet.
  static HWND tab_of(HWND page, int index);

  // Layout captions of the current language.
  static std::string caption(const char* section, const char* key);

 private:
  HWND steps_window_ = 0;
};

// How often the page id was counted on the output.
int visits_of(int output, int page_id);
