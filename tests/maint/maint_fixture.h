// The maintenance pages over the disk pages' fixture: the page a test opens
// is closed afterwards, and steps run from whichever modal loop serves the
// page's thread next.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"
#include "lumgui/propsheet.h"

class MaintPageTest : public DiskPageTest {
 protected:
  void TearDown() override {
    if (maintenancemenu_page != HWND_INVALID) SendMessage(maintenancemenu_page, MSG_CLOSE_REQUEST, 0, 0);
    maintenancemenu_page = HWND_INVALID;
    maintenancemenu_window = HWND_INVALID;
    SetPowerKeyDownFlag(0);
    DiskPageTest::TearDown();
  }
  // The first tab of the page the opener made (with the page as the menu).
  HWND open_tab(int (*opener)(HWND menu), int index = 0) {
    opener(page());
    pump();
    if (maintenancemenu_page == HWND_INVALID) return HWND_INVALID;
    const HWND sheet = GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID);
    return sheet ? static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0)) : HWND_INVALID;
  }
  // Runs step from the next modal loop that serves the page's thread.
  void then(std::function<void()> step) {
    with_box([] { return 0; }, [step = std::move(step)](HWND) { step(); });
  }
  // Runs step once ready() holds, looking again on each later loop turn;
  // gives up (without running it) after many turns.
  void once(std::function<bool()> ready, std::function<void()> step, int turns = 2000) {
    then([this, ready, step, turns] {
      if (ready())
        step();
      else if (turns > 0)
        once(ready, step, turns - 1);
    });
  }
  // The modal window that is active after before, if any.
  static bool another_modal(HWND before) {
    const HWND now = GetActiveWindow();
    return now && now != HWND_INVALID && now != before && IsDialog(now);
  }
};
