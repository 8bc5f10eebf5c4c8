// Popup menus open and close on an owner thread while another thread
// creates and destroys main windows, another feeds the desktop pointer and
// key input, and another asks which menu is tracked. Menus the owner keeps
// aside must stay alive and whole (a menu destroyed twice would free a
// record that a later menu reuses), every command carries an id of the
// tracked menus, and no record is touched after it is freed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "lumgui.h"
#include "support/gui_session.h"
#include "support/watchdog.h"
#include "window/window_access.h"

namespace {

constexpr int kRounds = 150;
constexpr int kKeptMenus = 6;
constexpr int kFirstId = 100;
constexpr int kItems = 6;

std::atomic<bool> g_done{false};
std::atomic<int> g_commands{0};
std::atomic<int> g_bad_commands{0};

LRESULT OwnerProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_ITEM_COMMAND) {
    ++g_commands;
    const int id = static_cast<int>(wParam);
    if (id < kFirstId || id >= kFirstId + 2 * kItems) ++g_bad_commands;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

HMENU BuildMenu(int first_id) {
  MenuItemInfo header{};
  header.type_data = const_cast<char*>("Menu");
  HMENU menu = CreatePopupMenu(&header);
  HMENU sub = CreatePopupMenu(&header);
  for (int i = 0; i < kItems; ++i) {
    const std::string text = "Item " + std::to_string(i);
    MenuItemInfo info{};
    info.type_data = const_cast<char*>(text.c_str());
    info.id = first_id + kItems + i;
    InsertMenuItem(sub, i, 1, &info);
    info.id = first_id + i;
    info.submenu = i == 2 ? sub : 0;
    info.state = i == 4 ? MENU_STATE_DISABLED : 0;
    if (i == 3) info.type = MENU_TYPE_SEPARATOR;
    InsertMenuItem(menu, i, 1, &info);
  }
  return menu;
}

// Tracks menus that destroy themselves, keeps a few aside, and now and then
// replaces its own window while a popup of it is open.
void Owner(std::vector<HMENU>* kept, std::atomic<int>* kept_broken) {
  std::mt19937 random(7);
  HWND owner = MakeMainWindow(Rect{500, 400, 800, 600}, STYLE_VISIBLE, 0, OwnerProc);
  for (int i = 0; i < kKeptMenus; ++i) kept->push_back(BuildMenu(kFirstId));
  for (int round = 0; round < kRounds; ++round) {
    HMENU menu = BuildMenu(kFirstId);
    TrackPopupMenu(menu, TRACK_DESTROY, static_cast<int>(random() % 600), static_cast<int>(random() % 500), owner);
    for (int pump = 0; pump < 8; ++pump) {
      PumpMessages(owner);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (round % 10 == 9) {
      DestroyAndCleanUp(owner);
      owner = MakeMainWindow(Rect{500, 400, 800, 600}, STYLE_VISIBLE, 0, OwnerProc);
    }
    for (HMENU k : *kept)
      if (IsMenu(k) != MENU_KIND_POPUP || GetMenuItemCount(k) != kItems) ++*kept_broken;
  }
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  PumpMessages(owner);
  DestroyAndCleanUp(owner);
  g_done = true;
}

void WindowMaker() {
  while (!g_done) {
    HWND w = MakeMainWindow(Rect{20, 600, 220, 740});
    PumpMessages(w);
    DestroyAndCleanUp(w);
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
}

void InputFeeder() {
  std::mt19937 random(11);
  const int messages[] = {MSG_POINTER_MOVED,       MSG_POINTER_MOVED,        MSG_POINTER_MOVED,
                          MSG_LEFT_BUTTON_PRESSED, MSG_LEFT_BUTTON_RELEASED, MSG_RIGHT_BUTTON_RELEASED,
                          MSG_WHEEL_DOWN};
  const WPARAM keys[] = {KEY_CODE_DOWN, KEY_CODE_DOWN,  KEY_CODE_UP,    KEY_CODE_RIGHT,
                         KEY_CODE_LEFT, KEY_CODE_ENTER, KEY_CODE_ENTER, KEY_CODE_ESCAPE};
  while (!g_done) {
    if (random() % 5 < 3) {
      SendMessage(desktop_window(), MSG_KEY_PRESSED, keys[random() % std::size(keys)], 0);
    } else {
      const int x = static_cast<int>(random() % 800), y = static_cast<int>(random() % 600);
      SendMessage(desktop_window(), messages[random() % std::size(messages)], 0, static_cast<LPARAM>(y << 16 | x));
    }
  }
}

// A handle read here may already be gone; asking about it is always safe,
// and a popup is only ever told to be on one output.
void Watcher(std::atomic<int>* odd_answers) {
  while (!g_done) {
    HMENU menu = GetMenuPopup();
    if (menu) IsMenu(menu);
    if (IsMenuPopup(0) + IsMenuPopup(1) > 1) ++*odd_answers;
  }
}

TEST(MenuStress, PopupsOpenAndCloseWhileWindowsComeAndGoUnderInput) {
  Watchdog watchdog(std::chrono::seconds(120), "the menu stress test");
  GuiSession session;
  ASSERT_TRUE(session.started());
  std::vector<HMENU> kept;
  std::atomic<int> kept_broken{0}, odd_answers{0};
  std::thread owner(Owner, &kept, &kept_broken);
  std::thread maker(WindowMaker);
  std::thread feeder(InputFeeder);
  std::thread watcher(Watcher, &odd_answers);
  owner.join();
  maker.join();
  feeder.join();
  watcher.join();
  EXPECT_EQ(kept_broken.load(), 0) << "a menu kept aside was freed or changed";
  EXPECT_EQ(g_bad_commands.load(), 0) << "a command carried an id no tracked menu has";
  EXPECT_EQ(odd_answers.load(), 0);
  EXPECT_EQ(GetMenuPopup(), 0u);
  for (HMENU k : kept) EXPECT_EQ(DestroyMenu(k), 0);
  std::printf("%d commands chosen\n", g_commands.load());
}

}  // namespace
