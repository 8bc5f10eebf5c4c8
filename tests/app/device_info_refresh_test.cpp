// Taking the application's device information afresh while the desktop
// thread reads from it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "appsupport/app_fixture.h"
#include "core/device/device.h"

namespace {

using DeviceInfoRefreshTest = AppGuiTest;

// Codes outside 1-6 never lock the screen, so the desktop's idle check reads
// them without acting on them.
uint16_t lock_code(int round) { return static_cast<uint16_t>(round % 2 ? 0 : 7 + round % 100); }

// Keeps the desktop handling messages: each round posts one (its idle check
// reads the current output's lock time before it handles it) and waits on a
// send. The test's thread only counts the rounds, without any ordering
// between the two.
void keep_desktop_busy(std::atomic<int>& rounds, int count) {
  for (int i = 0; i < count; ++i) {
    PostMessage(__gui_hwnd_desktop, MSG_DESK_GET_ACTIVE_WINDOW, 0, 0);
    GetActiveWindow();
    rounds.store(i + 1, std::memory_order_relaxed);
  }
}

// The desktop thread reads the current output's idle-lock time before every
// message it handles (and the outputs' menu alpha as it lays out menus)
// while the settings pages take the record afresh from the store. Under the
// thread sanitizer a plain copy over those words is a reported race.
TEST_F(DeviceInfoRefreshTest, TakesTheStoredRecordWhileTheDesktopReadsIt) {
  DeviceInfo original{};
  get_device_info(&original);
  const int32_t language = app_device_info.language;
  DeviceInfo edited = original;
  constexpr int kDesktopRounds = 20;
  std::atomic<int> rounds{0};
  std::thread busy(keep_desktop_busy, std::ref(rounds), kDesktopRounds);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int round = 0; rounds.load(std::memory_order_relaxed) < kDesktopRounds; ++round) {
    if (std::chrono::steady_clock::now() > deadline) break;
    for (DeviceOutputBlock& block : edited.outputs) {
      block.menu_alpha = static_cast<uint8_t>(round % 8);
      block.idle_lock_time = lock_code(round);
      block.display_mode = static_cast<uint8_t>(round % 4);
    }
    edited.date_format = static_cast<uint8_t>(round % 3);
    set_device_info(&edited);
    refresh_app_device_info();
    EXPECT_EQ(std::atomic_ref(app_device_info.outputs[3].idle_lock_time).load(), lock_code(round));
  }
  busy.join();
  EXPECT_EQ(rounds.load(), kDesktopRounds) << "the desktop answered every round";
  EXPECT_EQ(std::memcmp(&app_device_info, &edited, sizeof edited), 0) << "every field taken from the store";
  set_device_info(&original);
  refresh_app_device_info();
  app_device_info.language = language;
}

}  // namespace
