// Input that hides the bubble tip on its way through the whole toolkit: the
// off-screen host's keys, buttons and wheel, the desktop's menu close, and
// the pointer coming onto the tip.
#include <gtest/gtest.h>

#include <functional>

#include "host/offscreen.h"
#include "tip/tip_fixture.h"

namespace tiptest {
namespace {

struct HidingCase {
  const char* name;
  std::function<void()> act;
};

void Click(host::OffscreenBackend* host, int button) {
  host->inject_button(button, true);
  host->inject_button(button, false);
}

TEST_F(TipTest, KeysPressesAndMenuClosesHideTheTipUntilTheNextRequest) {
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  const HidingCase cases[] = {
      {"a key press",
       [&] {
         host->inject_key(30, true);
         host->inject_key(30, false);
       }},
      {"a left press", [&] { Click(host, host::kButtonLeft); }},
      {"a right press", [&] { Click(host, host::kButtonRight); }},
      {"a wheel turn", [&] { Click(host, host::kWheelToward); }},
      {"the menus' close", [] { SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENUS, 0, 0); }},
      {"the pointer onto the tip",
       [&] {
         const Rect r = TipRect();
         host->inject_pointer((r.left + r.right) / 2, (r.top + r.bottom) / 2);
       }},
  };
  TipAnswer answer;
  HWND control = Control(Rect{400, 300, 520, 330}, &answer);
  MovePointer(Point{700, 600});
  for (const HidingCase& c : cases) {
    Request(control, Point{450, 315});
    Tick();
    ASSERT_TRUE(Shown()) << c.name;
    c.act();
    EXPECT_TRUE(PumpUntil([&] { return !Shown(); })) << c.name << " did not hide the tip";
    // Off the tip's place, so that the tip shown again is not entered at once.
    MovePointer(Point{700, 600});
    Tick();
    EXPECT_FALSE(Shown()) << c.name << ": the request is spent";
    Request(control, Point{450, 315});
    EXPECT_FALSE(Shown()) << c.name << ": a new request waits for the tick";
    Tick();
    EXPECT_TRUE(Shown()) << c.name << ": a new request shows it again";
    SendMessage(tip_, MSG_TIP_HIDE, 0, 0);
  }
}

}  // namespace
}  // namespace tiptest
