// The live-view settings page opened from the system menu: the outputs it
// offers for the device's capabilities, the values it opens with, the rows
// each output allows, the copies kept across output switches, apply and
// close, and the base tab as painted.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/pages/menu_page_slots.h"
#include "liveset/previewset_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "system/previewset_page.h"
#include "system/systemmenu.h"

namespace {

// A row's label has the id of its control plus 256, which row_enabled relies on.
constexpr int kClose = 4103, kLabel = 256;

class PreviewsetTest : public PreviewsetPageTest {
 protected:
  void with_base_tab(const std::function<void(HWND tab)>& inside) { with_tab(0, inside); }
  // Reads the entries by selecting them one after another, so the last one stays selected. Check a
  // box's opening choice before calling this.
  static std::vector<std::pair<int, std::string>> entries_of(HWND tab, int id) {
    std::vector<std::pair<int, std::string>> entries;
    const HWND box = GetDlgItem(tab, id);
    const int count = static_cast<int>(SendMessage(box, MSG_CB_GET_COUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      SendMessage(box, MSG_CB_SET_CUR_SEL, i, 0);
      entries.emplace_back(static_cast<int>(SendMessage(box, MSG_CB_GET_CUR_VALUE, 0, 0)), text_of(box));
    }
    return entries;
  }
  static int value_of(HWND tab, int id) {
    return static_cast<int>(SendDlgItemMessage(tab, id, MSG_CB_GET_CUR_VALUE, 0, 0));
  }
  // Sets the value and then sends the selection notification itself, so that the page's handler
  // runs as it does for a user's choice.
  static void choose(HWND tab, int id, int value) {
    SendDlgItemMessage(tab, id, MSG_CB_SET_CUR_VALUE, value, 0);
    command(tab, id, NOTIFY_CB_SEL_CHANGED);
  }
  static bool enabled(HWND tab, int id) { return IsWindowEnabled(GetDlgItem(tab, id)) != 0; }
  // A row counts as enabled only when both the control and its label are, so a half-greyed row
  // fails a check for true.
  static bool row_enabled(HWND tab, int id) { return enabled(tab, id) && enabled(tab, id + kLabel); }
  static std::string vout(const char* key) { return caption("previewset", key); }
};

TEST_F(PreviewsetTest, OutputListFollowsTheCapabilities) {
  struct Case {
    uint8_t output_option;
    uint32_t storage_flags, display_flags;
    std::vector<std::pair<int, std::string>> expected;
  };
  // Option 1 names output 2 HDMI and option 2 names it the auxiliary CVBS, while option 0 drops
  // output 1. Display flag 0x1 leaves output 1 alone. With option 1, storage flags 0x6 and 0x2
  // give the same list.
  const Case cases[] = {
      {1, 0x6, 0x0, {{1, vout("vout_maincvbs")}, {2, vout("vout_hdmi")}, {3, vout("vout_vga")}}},
      {2, 0x2, 0x0, {{1, vout("vout_maincvbs")}, {2, vout("vout_auxcvbs")}, {3, vout("vout_vga")}}},
      {1, 0x2, 0x0, {{1, vout("vout_maincvbs")}, {2, vout("vout_hdmi")}, {3, vout("vout_vga")}}},
      {1, 0x6, 0x1, {{1, vout("vout_maincvbs")}}},
      {0, 0x6, 0x0, {{2, vout("vout_hdmi")}, {3, vout("vout_vga")}}},
  };
  with_base_tab([&](HWND tab) {
    for (const Case& c : cases) {
      device_caps.output_option = c.output_option;
      device_caps.storage_flags = c.storage_flags;
      device_caps.display_flags = c.display_flags;
      // The same box is filled again for each case, so the comparison also fails if entries of the
      // case before are left in it.
      fill_output_list(tab, PREVIEWSET_EVENT_OUTPUT);
      EXPECT_EQ(entries_of(tab, PREVIEWSET_EVENT_OUTPUT), c.expected)
          << "option " << int(c.output_option) << " storage " << c.storage_flags << " display " << c.display_flags;
    }
  });
}

TEST_F(PreviewsetTest, OpensOnTheMainOutputWithTheDeviceDefaults) {
  // Taken before the page opens, so that the check inside proves that opening adds exactly one
  // visit.
  const int visits = visits_of(main_output, 91);
  with_base_tab([&](HWND tab) {
    EXPECT_EQ(visits_of(main_output, 91), visits + 1);
    EXPECT_EQ(GetWindowExStyle(systemmenu_page) & 0x20F00000, 0x20000000u) << "at the menu's content rectangle";
    EXPECT_EQ(value_of(tab, PREVIEWSET_OUTPUT), 3);
    EXPECT_EQ(text_of(GetDlgItem(tab, PREVIEWSET_LAYOUT)), caption("previewset", "mode_screen16"));
    EXPECT_EQ(text_of(GetDlgItem(tab, PREVIEWSET_DWELL)), caption("previewset", "dwelltime_no"));
    EXPECT_EQ(SendDlgItemMessage(tab, PREVIEWSET_AUDIO, MSG_BTN_GET_CHECK, 0, 0), 0);
    EXPECT_EQ(SendDlgItemMessage(tab, PREVIEWSET_VOLUME, MSG_TB_GET_POS, 0, 0), 1);
    std::vector<int> modes;
    for (const auto& entry : entries_of(tab, PREVIEWSET_LAYOUT)) modes.push_back(entry.first);
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(text_of(GetDlgItem(tab, PREVIEWSET_EVENT_OUTPUT)), "");
    // The text must be read before entries_of on the next line, which leaves an entry selected.
    // The box opens with ten entries but none chosen.
    EXPECT_EQ(text_of(GetDlgItem(tab, PREVIEWSET_DELAY)), "");
    EXPECT_EQ(entries_of(tab, PREVIEWSET_DELAY).size(), 10u);
    // Neither filling the controls nor the selections made by entries_of may count as an edit.
    EXPECT_FALSE(enabled(tab, kApply));
  });
}

TEST_F(PreviewsetTest, WithoutTheMenuThePageTakesItsDesignRectangle) {
  const HWND page = open_previewset(HWND_INVALID);
  ASSERT_NE(page, HWND_INVALID);
  // All bits of the mask are set here; opened from the menu, the page keeps only 0x20000000 of
  // them.
  EXPECT_EQ(GetWindowExStyle(page) & 0x20F00000, 0x20F00000u);
  EXPECT_EQ(systemmenu_page, page);
  SendMessage(page, MSG_CLOSE_REQUEST, 0, 0);
  EXPECT_EQ(systemmenu_page, HWND_INVALID);
}

TEST_F(PreviewsetTest, AudioRowsOfTheAuxiliaryOutputFollowTheEventFlags) {
  // True has to come first: the flag is only ever cleared here, and the capabilities come back in
  // TearDown, not between rounds.
  for (const bool audio_flag : {true, false}) {
    if (!audio_flag) device_caps.event_flags &= ~0x8u;
    with_base_tab([&](HWND tab) {
      choose(tab, PREVIEWSET_OUTPUT, aux_output);
      EXPECT_EQ(row_enabled(tab, PREVIEWSET_AUDIO), audio_flag);
      EXPECT_EQ(row_enabled(tab, PREVIEWSET_VOLUME), audio_flag);
      EXPECT_TRUE(row_enabled(tab, PREVIEWSET_LAYOUT));
      // Output 3 keeps its audio rows in both rounds, so the event flag limits the auxiliary
      // output only.
      choose(tab, PREVIEWSET_OUTPUT, 3);
      EXPECT_TRUE(row_enabled(tab, PREVIEWSET_AUDIO)) << "the main output has audio again";
    });
  }
}

// Switching outputs keeps the edits of the one left. Output 3 is set to layout 2 and output 2 to
// layout 3, and each shows its own value when chosen again. Apply drops both copies, so the page
// reads the device's record again, which is still layout 6.
TEST_F(PreviewsetTest, EditedOutputsAreKeptUntilApply) {
  with_base_tab([&](HWND tab) {
    choose(tab, PREVIEWSET_LAYOUT, 2);
    SendDlgItemMessage(tab, PREVIEWSET_AUDIO, MSG_BTN_SET_CHECK, 1, 0);
    // Setting the check by message only changes the button; this command tells the page about it.
    command(tab, PREVIEWSET_AUDIO);
    choose(tab, PREVIEWSET_OUTPUT, 2);
    EXPECT_EQ(value_of(tab, PREVIEWSET_LAYOUT), 6) << "output 2 shows the device's record";
    EXPECT_EQ(SendDlgItemMessage(tab, PREVIEWSET_AUDIO, MSG_BTN_GET_CHECK, 0, 0), 0);
    choose(tab, PREVIEWSET_LAYOUT, 3);
    choose(tab, PREVIEWSET_OUTPUT, 3);
    EXPECT_EQ(value_of(tab, PREVIEWSET_LAYOUT), 2) << "the kept copy of output 3";
    EXPECT_EQ(SendDlgItemMessage(tab, PREVIEWSET_AUDIO, MSG_BTN_GET_CHECK, 0, 0), 1);
    choose(tab, PREVIEWSET_OUTPUT, 2);
    EXPECT_EQ(value_of(tab, PREVIEWSET_LAYOUT), 3) << "the kept copy of output 2";
    EXPECT_TRUE(enabled(tab, kApply));
    command(tab, kApply);
    EXPECT_FALSE(enabled(tab, kApply));
    choose(tab, PREVIEWSET_OUTPUT, 3);
    EXPECT_EQ(value_of(tab, PREVIEWSET_LAYOUT), 6) << "apply drops the kept copies; the device stores nothing";
  });
  // A newly opened page shows the device's record too, so nothing of the edits outlives the page.
  with_base_tab([&](HWND tab) { EXPECT_EQ(value_of(tab, PREVIEWSET_LAYOUT), 6); });
}

TEST_F(PreviewsetTest, OnlyAVolumeDragOrKeyEnablesApply) {
  struct Case {
    const char* what;
    std::function<void(HWND bar)> act;
    bool enables;
  };
  // Each case gets a newly opened page, so Apply starts disabled and the volume at 1. The first
  // case sends the same change notification a moved thumb gives, yet without a key or a drag it
  // must not enable Apply.
  const Case cases[] = {
      {"a position change alone",
       [](HWND bar) {
         SendMessage(bar, MSG_TB_SET_POS, 3, 0);
         command(GetParent(bar), PREVIEWSET_VOLUME, NOTIFY_TB_CHANGED);
       },
       false},
      {"key", [](HWND bar) { SendMessage(bar, MSG_KEY_PRESSED, 106, 0); }, true},
      {"drag",
       [](HWND bar) {
         Rect r{};
         GetClientRect(bar, &r);
         SendMessage(bar, MSG_LEFT_BUTTON_PRESSED, 0, MAKE_POINT_PARAM(12, r.bottom / 2));
         // The press takes client coordinates, but the move that follows is given in screen
         // coordinates, hence the conversion.
         int x = 200, y = r.bottom / 2;
         ClientToScreen(bar, &x, &y);
         SendMessage(bar, MSG_POINTER_MOVED, 0, MAKE_POINT_PARAM(x, y));
         SendMessage(bar, MSG_LEFT_BUTTON_RELEASED, 0, 0);
       },
       true},
  };
  for (const Case& c : cases) {
    with_base_tab([&](HWND tab) {
      const HWND bar = GetDlgItem(tab, PREVIEWSET_VOLUME);
      c.act(bar);
      settle();
      // The page opens with the volume at 1. Without this check, the case that expects Apply to
      // stay disabled would also pass if its message did nothing.
      EXPECT_NE(SendMessage(bar, MSG_TB_GET_POS, 0, 0), 1) << c.what << " moves the thumb";
      EXPECT_EQ(enabled(tab, kApply), c.enables) << c.what;
    });
  }
}

TEST_F(PreviewsetTest, CloseEndsPageAndMenu) {
  with_base_tab([&](HWND tab) {
    command(tab, kClose);
    EXPECT_EQ(systemmenu_window, HWND_INVALID);
  });
}

TEST_F(PreviewsetTest, BaseTabAsPainted) {
  // The tab is left as it opened, since any edit would change the picture being compared.
  with_base_tab([&](HWND) { EXPECT_TRUE(testsupport::matches_reference_picture("liveset_base_tab", screen())); });
}

TEST(LayoutWindowCount, ModesGiveTheirWindows) {
  // The index is the mode: 1 to 9 give 1, 4, 6, 8, 9, 16, 25, 32 and 36 windows. Modes outside
  // that range, here 0, 10 and -1, fall back to 16. The value 6 that the page tests expect is thus
  // the 16-window layout.
  const int expected[] = {16, 1, 4, 6, 8, 9, 16, 25, 32, 36, 16};
  for (int mode = 0; mode <= 10; ++mode) EXPECT_EQ(layout_window_count(mode), expected[mode]) << mode;
  EXPECT_EQ(layout_window_count(-1), 16);
}

}  // namespace
