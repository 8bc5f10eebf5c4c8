// The display page opened from the system menu: its tabs and rows for the
// device's capabilities, what each apply stores, the refusals of the more
// tab and the mouse speed preview undone on close.
#include "system/displayset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/formatting.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui/language.h"
#include "support/screen_area.h"
#include "system/system_fixture.h"
#include "system/system_test_values.h"
#include "system/time_settings.h"

namespace {

constexpr int kEnableWizardBox = 20248, kOperationPasswdBox = 20249;
constexpr int kStartTurn = 20276, kEndMonth = 20281, kEndTurn = 20282;

// Starts each test with a known mouse speed pair and a device record that agrees with the
// application's language. TearDown puts back the language, the login and the simulated device, so
// a test may change any of these without undoing it.
class DisplaysetTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    saved_language_ = SystemInfo.language;
    // The mouse preview test expects this pair, 3 and 5, to return when the page closes.
    MouseSpeedScale = 3;
    MouseSpeedThreshold = 5;
    // The record is read, changed in one field and written back whole, which keeps its other
    // fields.
    DeviceInfo info{};
    get_device_info(&info);
    info.language = app_device_info.language;  // as start-up leaves them
    set_device_info(&info);
  }
  void TearDown() override {
    SystemInfo.language = saved_language_;
    set_output_login(-1, 0, main_output);
    prepare_simulated_device();
    SystemTest::TearDown();
  }
  // The values of a combo box in list order. Each entry is selected in turn to read its value, so
  // a box that is not empty is left on its last entry.
  static std::vector<int> values_of(HWND tab, int id) {
    std::vector<int> values;
    const HWND box = GetDlgItem(tab, id);
    const int count = static_cast<int>(SendMessage(box, MSG_CB_GET_COUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      SendMessage(box, MSG_CB_SET_CUR_SEL, i, 0);
      values.push_back(static_cast<int>(SendMessage(box, MSG_CB_GET_CUR_VALUE, 0, 0)));
    }
    return values;
  }
  // Sets the value and then sends the selection notification itself, so the page handles it like a
  // choice made by a user.
  static void choose(HWND tab, int id, int value) {
    SendDlgItemMessage(tab, id, MSG_CB_SET_CUR_VALUE, value, 0);
    command(tab, id, NOTIFY_CB_SEL_CHANGED);
  }
  // Sets the check state first and sends the command after it, so the page's handler finds the new
  // state.
  static void set_check(HWND tab, int id, int on) {
    SendDlgItemMessage(tab, id, MSG_BTN_SET_CHECK, on, 0);
    command(tab, id);
  }
  // A copy of the device's record as it is now. It does not follow later applies, so tests call it
  // again after each.
  static DeviceInfo stored() {
    DeviceInfo info{};
    get_device_info(&info);
    return info;
  }
  int saved_language_ = 1;
};

// The lists are compared as whole vectors, so the order of the entries counts as well as their
// values.
TEST_F(DisplaysetTest, DefaultCapabilitiesGiveTheirRows) {
  with_menu([&](HWND) {
    const HWND page = systemmenu_page;
    EXPECT_EQ(SendDlgItemMessage(page, 4101, MSG_PS_GET_PAGE_COUNT, 0, 0), 3);
    const HWND general = tab_of(page, 0);
    EXPECT_NE(GetDlgItem(general, DISPLAYSET_OUTTYPE), 0u);
    EXPECT_EQ(values_of(general, DISPLAYSET_OUTTYPE), (std::vector<int>{1, 2}));
    EXPECT_EQ(values_of(general, DISPLAYSET_RESOLUTION_VGA), (std::vector<int>{103, 107, 105, 116, 111}));
    EXPECT_EQ(values_of(general, DISPLAYSET_RESOLUTION_HDMI), (std::vector<int>{103, 107, 105, 116, 112, 111}));
    EXPECT_NE(GetDlgItem(general, DISPLAYSET_MOUSESPEED), 0u);
    EXPECT_EQ(SendDlgItemMessage(general, DISPLAYSET_TIMEZONE, MSG_CB_GET_CUR_VALUE, 0, 0), 14);
    const HWND more = tab_of(page, 2);
    EXPECT_NE(GetDlgItem(more, DISPLAYSET_BRIGHTNESS), 0u);
    EXPECT_EQ(GetDlgItem(more, DISPLAYSET_CONTRAST), 0u) << "no menu transparency";
    EXPECT_EQ(GetDlgItem(more, 20264), 0u) << "no output switches";
  });
}

// Two tabs instead of the usual three. The language is set before the menu opens, because the page
// is built for the language it finds then.
TEST_F(DisplaysetTest, SimplifiedChineseHasNoDaylightSavingTab) {
  SystemInfo.language = 2;
  with_menu([&](HWND) { EXPECT_EQ(SendDlgItemMessage(systemmenu_page, 4101, MSG_PS_GET_PAGE_COUNT, 0, 0), 2); });
}

TEST_F(DisplaysetTest, ManualDaylightSavingStoresSundayAsZeroAndTheBiasInMinutes) {
  with_menu([&](HWND) {
    const HWND dst = tab_of(systemmenu_page, 1);
    // The automatic mode goes off first and the rule is switched on after it; only then are the
    // month boxes expected to be enabled.
    set_check(dst, DISPLAYSET_AUTOMODE, 0);
    set_check(dst, DISPLAYSET_DSTENABLE, 1);
    EXPECT_EQ(GetWindowStyle(GetDlgItem(dst, DISPLAYSET_START_MONTH)) & STYLE_DISABLED, 0u);
    choose(dst, DISPLAYSET_START_MONTH, 4);
    choose(dst, kStartTurn, 1);
    choose(dst, DISPLAYSET_START_WEEK, 7);  // "sun"
    choose(dst, kEndMonth, 10);
    choose(dst, kEndTurn, 5);
    choose(dst, DISPLAYSET_DSTBIAS, 3);  // "bias_120"
    EXPECT_EQ(GetWindowStyle(GetDlgItem(dst, kApply)) & STYLE_DISABLED, 0u);
    command(dst, kApply);
    // An apply that went through disables its own button, which tests below use as the sign of
    // success.
    EXPECT_NE(GetWindowStyle(GetDlgItem(dst, kApply)) & STYLE_DISABLED, 0u);
  });
  // Read after the page has closed, so these are the device's values and not the boxes'. Entry 7
  // of the week box arrives as 0, and entry 3 of the bias box as 120 minutes.
  const dst_block dst = read_dst(stored());
  EXPECT_EQ(dst.enabled, 1);
  EXPECT_EQ(dst.automatic, 0);
  EXPECT_EQ(dst.start[0], 4);
  EXPECT_EQ(dst.start[2], 0) << "Sunday";
  EXPECT_EQ(dst.bias, 120u);
}

// The rule rows' titles and their fixed minutes stand off their boxes'
// edges, and the long output caption is shown whole beside its check box.
TEST_F(DisplaysetTest, TextsStandOffTheirEdgesAndTheOutputCaptionIsWhole) {
  with_menu([&](HWND) {
    // The tab is brought to the front and repainted before its controls are measured, since the
    // measure is taken from their ink.
    SendDlgItemMessage(systemmenu_page, 4101, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
    const HWND dst = tab_of(systemmenu_page, 1);
    InvalidateRect(dst, nullptr, TRUE);
    pump();
    for (int id : {20274, 20279, 20280, 20285}) {
      const testsupport::InkedColumns ink = testsupport::inked_columns(GetDlgItem(dst, id));
      // Stops at a control without ink, where the margins below would mean nothing.
      ASSERT_GE(ink.first, 0) << id;
      EXPECT_GE(ink.first, 3) << id;
      // Three blank columns on the right: in a control 60 wide the last ink may stand in column
      // 56, leaving 57 to 59 free.
      EXPECT_LE(ink.last, ink.width - 4) << id;
    }
    const HWND more = tab_of(systemmenu_page, 2);
    EXPECT_EQ(text_of(GetDlgItem(more, DISPLAYSET_HOMOLOGOUS)), layout_caption("displayset", "homologous_output"));
    EXPECT_EQ(GetDlgItem(more, DISPLAYSET_HOMOLOGOUS + 256), 0u) << "no label cut short beside it";
  });
}

// A fresh device stores no rule: its month and week boxes start blank, and a
// manual rule is not applied until each of them is chosen.
TEST_F(DisplaysetTest, AManualDaylightSavingRuleWithBlankBoxesIsRefused) {
  // Each case fills the boxes a little further, and the focus is expected on the first one still
  // blank: the start month, then the end month, then kEndTurn.
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> chosen;
    int focused;
  } cases[] = {{"nothing chosen", {}, DISPLAYSET_START_MONTH},
               {"only the start", {{DISPLAYSET_START_MONTH, 3}, {kStartTurn, 2}}, kEndMonth},
               {"no end week", {{DISPLAYSET_START_MONTH, 3}, {kStartTurn, 2}, {kEndMonth, 10}}, kEndTurn}};
  for (const auto& c : cases) {
    with_menu([&](HWND) {
      const HWND dst = tab_of(systemmenu_page, 1);
      set_check(dst, DISPLAYSET_AUTOMODE, 0);
      set_check(dst, DISPLAYSET_DSTENABLE, 1);
      for (const auto& [id, value] : c.chosen) choose(dst, id, value);
      const std::string text = boxed(dst, kApply);
      EXPECT_NE(text.find(caption("displayset", "dst_incomplete")), std::string::npos) << c.name << ": " << text;
      EXPECT_EQ(GetFocusChild(dst), GetDlgItem(dst, c.focused)) << c.name;
      // A refused apply leaves the button enabled, so the rule can be completed and applied again.
      EXPECT_EQ(GetWindowStyle(GetDlgItem(dst, kApply)) & STYLE_DISABLED, 0u) << c.name << ": apply stays";
    });
    EXPECT_EQ(read_dst(stored()).enabled, 0) << c.name << ": nothing stored";
  }
}

// With the automatic mode on, the user can't switch the rule by hand and the page fills it in:
// from month 3 to month 10, on weekday 0, which is Sunday as in the manual rule, with a bias of 60
// minutes.
TEST_F(DisplaysetTest, AutomaticDaylightSavingOfTheUtcZone) {
  with_menu([&](HWND) {
    const HWND dst = tab_of(systemmenu_page, 1);
    set_check(dst, DISPLAYSET_AUTOMODE, 1);
    EXPECT_NE(GetWindowStyle(GetDlgItem(dst, DISPLAYSET_DSTENABLE)) & STYLE_DISABLED, 0u);
    command(dst, kApply);
  });
  const dst_block dst = read_dst(stored());
  EXPECT_EQ(dst.enabled, 1);
  const uint8_t start[4] = {3, 5, 0, 1}, end[4] = {10, 5, 0, 2};
  EXPECT_EQ(std::memcmp(dst.start, start, 4), 0);
  EXPECT_EQ(std::memcmp(dst.end, end, 4), 0);
  EXPECT_EQ(dst.bias, 60u);
}

TEST_F(DisplaysetTest, NeverLockStoresZeroAndRestartRefusalStoresNothing) {
  with_menu([&](HWND) {
    const HWND more = tab_of(systemmenu_page, 2);
    // The entry for never locking has the value 65535 in the box and is stored as 0.
    choose(more, DISPLAYSET_LOCKTIME, 65535);
    command(more, kApply);
    EXPECT_EQ(stored().outputs[0].idle_lock_time, 0);
    choose(more, DISPLAYSET_LOCKTIME, 3);
    // A new output mode makes the apply ask about a restart. Answering no must also drop the lock
    // time of 3 chosen along with it, so the stored value stays 0.
    choose(more, DISPLAYSET_OUTPUTMODE, 3);
    EXPECT_NE(boxed(more, kApply, 7).find(caption("displayset", "param_reboot")), std::string::npos);
    EXPECT_EQ(stored().outputs[0].idle_lock_time, 0) << "no stores nothing";
    EXPECT_EQ(GetWindowStyle(GetDlgItem(more, kApply)) & STYLE_DISABLED, 0u) << "apply stays enabled";
  });
}

TEST_F(DisplaysetTest, TheMoreTabRefusesABadNameOrNumber) {
  // The first three cases pair a bad name with a good number, the last three a good name with a
  // number that is outside 1 to 255 or empty, so each refusal has one cause.
  const struct {
    const char* name;
    const char* number;
    const char* hint_key;
  } cases[] = {
      {"", "7", "validwanted"},          {"NVR <x>/\"", "7", "name_hint"},    {"a:b", "7", "name_hint"},
      {"Hall", "0", "exceedrange_hint"}, {"Hall", "256", "exceedrange_hint"}, {"Hall", "", "exceedrange_hint"},
  };
  for (const auto& c : cases) {
    with_menu([&](HWND) {
      const HWND more = tab_of(systemmenu_page, 2);
      SetDlgItemText(more, DISPLAYSET_DEVICENAME, c.name);
      SetDlgItemText(more, DISPLAYSET_DEVICENUM, c.number);
      const DeviceInfo before = stored();
      const std::string text = boxed(more, kApply);
      const std::string hint = caption("commons", c.hint_key);
      // The hint is a format whose placeholders are filled in by the time it is shown, so only a
      // literal part of it can be searched for. "%s is wrong" gives " is wrong", and "up to %d"
      // gives "up to ". A hint without a placeholder is used whole, because substr cuts an
      // overlong count at the end.
      const std::string words =
          hint.starts_with("%s") ? hint.substr(2, hint.find('%', 2) - 2) : hint.substr(0, hint.find('%'));
      EXPECT_NE(text.find(words), std::string::npos) << c.name << "/" << c.number << ": " << text;
      const DeviceInfo after = stored();
      // The whole record is compared, so a change to any field would show, not just to the name or
      // number.
      EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << c.name << "/" << c.number << ": nothing stored";
    });
  }
  // The accepted side of the same checks: a name with a space and the highest number allowed.
  with_menu([&](HWND) {
    const HWND more = tab_of(systemmenu_page, 2);
    SetDlgItemText(more, DISPLAYSET_DEVICENAME, "Hall 2");
    SetDlgItemText(more, DISPLAYSET_DEVICENUM, "255");
    command(more, kApply);
  });
  char name[33];
  const DeviceInfo after = stored();
  EXPECT_STREQ(device_name_text(&after, name, sizeof name), "Hall 2") << "spaces are fine";
  EXPECT_EQ(after.device_number, 255);
}

TEST_F(DisplaysetTest, MouseSpeedPreviewIsUndoneOnClose) {
  with_menu([&](HWND) {
    const HWND general = tab_of(systemmenu_page, 0);
    SendDlgItemMessage(general, DISPLAYSET_MOUSESPEED, MSG_TB_SET_POS, 2, 0);
    command(general, DISPLAYSET_MOUSESPEED, NOTIFY_TB_CHANGED);
    // Checked while the page is open and without an apply: moving the slider to 2 takes effect at
    // once.
    EXPECT_EQ(MouseSpeedScale, 4);
    EXPECT_EQ(MouseSpeedThreshold, 7);
  });
  EXPECT_EQ(MouseSpeedScale, 3) << "the pair in use before the preview";
  EXPECT_EQ(MouseSpeedThreshold, 5);
}

TEST_F(DisplaysetTest, GeneralApplyStoresTheLanguageAndANewResolution) {
  with_menu([&](HWND) {
    const HWND general = tab_of(systemmenu_page, 0);
    // No entry has the value 999, so the box is left without a choice. The message is sent
    // directly and not through choose(), so the page gets no notification from the test.
    SendDlgItemMessage(general, DISPLAYSET_LANGUAGE, MSG_CB_SET_CUR_VALUE, 999, 0);  // nothing chosen
    // A real change, so that there is something to apply.
    choose(general, DISPLAYSET_RESOLUTION_VGA, 107);
    command(general, kApply);
    EXPECT_EQ(LangSwitchState.load(), 0) << "no language chosen keeps the language";
  });
  EXPECT_EQ(stored().language, 1);
  EXPECT_EQ(stored().vga_resolution, 107);
  // The new VGA resolution is stored and a change of the screen is asked for as well.
  EXPECT_EQ(resolution_change_pending, 1);
}

// Whatever the language in use, the closed language box shows a chosen name
// in that language's own charset, and only languages with texts are listed.
TEST_F(DisplaysetTest, TheLanguageBoxShowsEachNameInItsOwnCharset) {
  with_menu([&](HWND) {
    const HWND general = tab_of(systemmenu_page, 0);
    const HWND box = GetDlgItem(general, DISPLAYSET_LANGUAGE);
    // The closed box shows its text in an edit control of its own, and that control's font is what
    // the test looks at.
    const HWND edit = GetDlgItem(box, COMBOBOX_EDIT_ID);
    ASSERT_TRUE(edit);
    // A search from -1 covers the list from its first entry, and a negative answer means the text
    // is not in it.
    EXPECT_LT(SendMessage(box, MSG_CB_FIND_STRING_EXACT, static_cast<WPARAM>(-1), LPARAM("Default String")), 0);
    const struct {
      int index;
      const char* charset;
    } cases[] = {{2, "ISO8859-5"},   {5, "ISO8859-7"},   {15, "UTF-8"},
                 {17, "JISX0208-1"}, {24, "ISO8859-11"}, {10, "ISO8859-1"}};
    for (const auto& c : cases) {
      SCOPED_TRACE("language index " + std::to_string(c.index));
      // The box's values are the language index plus one: index 2, the Cyrillic case, is chosen as
      // value 3.
      SendMessage(box, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(c.index + 1), 0);
      ASSERT_EQ(SendMessage(box, MSG_CB_GET_CUR_VALUE, 0, 0), c.index + 1) << "offered";
      const auto charset = [&] { return std::string(GetWindowFont(edit)->charset); };
      // The font may change only when pending messages are handled, so the messages are pumped
      // until the charset fits or the wait ends.
      EXPECT_TRUE(pump_until([&] { return charset() == c.charset; })) << charset();
    }
  });
}

// A fresh device stores 0 for the video standard and both resolutions, which
// the lists do not offer: they show their first entries, and an apply of
// another field keeps the stored values and asks for no resolution change.
TEST_F(DisplaysetTest, StoredValuesTheListsDoNotOfferShowTheFirstEntryAndStay) {
  struct Case {
    int standard, vga, hdmi;  // stored
    int shown[3];             // outtype, VGA, HDMI
  };
  // In the last case 7 and 200 are not offered and show as 1 and 103, while 111 is offered and
  // shows as itself.
  const Case cases[] = {{0, 0, 0, {1, 103, 103}}, {2, 107, 112, {2, 107, 112}}, {7, 200, 111, {1, 103, 111}}};
  for (const Case& c : cases) {
    DeviceInfo info = stored();
    info.outputs[0].video_standard = static_cast<uint8_t>(c.standard);
    info.vga_resolution = static_cast<uint8_t>(c.vga);
    info.hdmi_resolution = static_cast<uint8_t>(c.hdmi);
    set_device_info(&info);
    // The flag outlives the page, so one left by an earlier case must not be taken for this one's.
    resolution_change_pending = 0;
    with_menu([&](HWND) {
      const HWND general = tab_of(systemmenu_page, 0);
      const int ids[3] = {DISPLAYSET_OUTTYPE, DISPLAYSET_RESOLUTION_VGA, DISPLAYSET_RESOLUTION_HDMI};
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SendDlgItemMessage(general, ids[i], MSG_CB_GET_CUR_VALUE, 0, 0), c.shown[i])
            << c.standard << " " << i;
      // Changes a field outside the three under test, which enables apply without touching them.
      choose(general, DISPLAYSET_DATEFORMAT, 2);
      command(general, kApply);
      EXPECT_NE(GetWindowStyle(GetDlgItem(general, kApply)) & STYLE_DISABLED, 0u) << "the apply went through";
    });
    // The stored numbers are expected back, not the shown ones: a stored 0 stays 0 although the
    // box displayed 1 or 103.
    EXPECT_EQ(stored().outputs[0].video_standard, c.standard);
    EXPECT_EQ(stored().vga_resolution, c.vga);
    EXPECT_EQ(stored().hdmi_resolution, c.hdmi);
    EXPECT_EQ(resolution_change_pending, 0) << "no resolution was chosen";
  }
}

// The HDMI resolution is stored but asks for no change of the screen, unlike the VGA one in the
// general apply test. The VGA box shows its first entry, 103, yet the stored 0 remains because
// nobody chose it.
TEST_F(DisplaysetTest, ChoosingAnotherStandardOrHdmiResolutionStoresIt) {
  with_menu([&](HWND) {
    const HWND general = tab_of(systemmenu_page, 0);
    choose(general, DISPLAYSET_OUTTYPE, 2);
    choose(general, DISPLAYSET_RESOLUTION_HDMI, 112);
    command(general, kApply);
  });
  EXPECT_EQ(stored().outputs[0].video_standard, 2);
  EXPECT_EQ(stored().hdmi_resolution, 112);
  EXPECT_EQ(stored().vga_resolution, 0) << "the VGA row was left as shown";
  EXPECT_EQ(resolution_change_pending, 0) << "the main output is the VGA output";
}

TEST_F(DisplaysetTest, AUserWithoutParameterRightIsRefused) {
  set_output_login(-1, 1, main_output);
  std::string text;
  // Queued before the page is opened: the message box is modal, and open_displayset does not
  // return until it has been answered.
  then([&] {
    text = box_text(top_modal());
    answer(top_modal(), 1);
  });
  EXPECT_EQ(open_displayset(page()), HWND_INVALID);
  EXPECT_NE(text.find(caption("commons", "permission")), std::string::npos);
}

// Walking the focus over the rows is no edit; a real change is.
TEST_F(DisplaysetTest, FocusPassingOverARowLeavesApplyDisabled) {
  with_menu([&](HWND) {
    const HWND general = tab_of(systemmenu_page, 0);
    const auto apply_enabled = [&] { return (GetWindowStyle(GetDlgItem(general, kApply)) & STYLE_DISABLED) == 0; };
    ASSERT_FALSE(apply_enabled());
    // The braces turn the enumerators into int, so that all elements of the list have one type.
    for (const int id : {int{DISPLAYSET_DATEFORMAT}, kEnableWizardBox, kOperationPasswdBox, int{DISPLAYSET_TIMEZONE}}) {
      SetFocusChild(GetDlgItem(general, id));
      // Lets the focus notifications reach the page before the button is looked at.
      pump();
      EXPECT_FALSE(apply_enabled()) << "focus on " << id;
    }
    set_check(general, kEnableWizardBox, 0);
    EXPECT_TRUE(apply_enabled()) << "unticking the wizard is a change";
    // This apply disables the button again. Without it the last check would pass on the wizard's
    // change alone.
    command(general, kApply);
    choose(general, DISPLAYSET_DATEFORMAT, 2);
    EXPECT_TRUE(apply_enabled()) << "another date format is a change";
  });
}

}  // namespace

namespace {

// The rows above and below a text's ink in a control: the first and last
// rows in which a pixel of the left half differs from the same row's
// right end (the text is short and left-aligned).
struct InkRows {
  // Both stay -1 when the control shows no ink.
  int above = -1, below = -1;
};
InkRows ink_rows(HWND control) {
  const testsupport::RgbPicture p = testsupport::repainted_client_area(control);
  int first = -1, last = -1;
  for (int y = 0; y < p.height; ++y) {
    // The background is sampled in the same row, so a shade that changes from top to bottom is not
    // taken for ink.
    const uint8_t* back = p.at(p.width - 2, y);
    for (int x = 0; x < p.width / 2; ++x) {
      const uint8_t* at = p.at(x, y);
      // The differences of the three channels are added up: 10 in each makes 30 and is ignored, 30
      // in each makes 90 and counts as ink.
      if (std::abs(at[0] - back[0]) + std::abs(at[1] - back[1]) + std::abs(at[2] - back[2]) > 60) {
        if (first < 0) first = y;
        last = y;
        // One inked pixel settles the row.
        break;
      }
    }
  }
  if (first < 0) return {};
  // In a control 24 high with ink from row 5 to row 17 this gives 5 above and 23 - 17 = 6 below.
  return {first, p.height - 1 - last};
}

// A name in another script than the page's stands in the closed language box
// as on a page of its own language, and a name in a Latin, Greek or Cyrillic
// font is centred, its ink as far from the top as from the bottom, whatever
// the page's script.
TEST_F(DisplaysetTest, TheLanguageBoxShowsANameOfAnotherScriptAsOnItsOwnPage) {
  // A guard, so that the application returns to language 1 even when a failed assertion leaves the
  // test early. The fixture's TearDown does not switch the application's language back.
  struct English {
    ~English() {
      app_device_info.language = 1;
      begin_language_switch();
      finish_language_switch();
    }
  } back_to_english;
  // Switches the application to the page's language, opens the menu anew, chooses the name and
  // measures its ink. Both arguments are language indexes: the page's is turned into a code, the
  // chosen one into a box value by adding one.
  const auto ink_on_page = [&](int page, int chosen) {
    app_device_info.language = LangIndexToCode(page);
    begin_language_switch();
    finish_language_switch();
    InkRows ink;
    with_menu([&](HWND) {
      const HWND box = GetDlgItem(tab_of(systemmenu_page, 0), DISPLAYSET_LANGUAGE);
      SendMessage(box, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(chosen + 1), 0);
      // The edit control has to take up the new text and font before it is measured.
      pump();
      ink = ink_rows(GetDlgItem(box, COMBOBOX_EDIT_ID));
    });
    return ink;
  };
  // Thai and Japanese names are not held to being centred; they only have to stand as they do on
  // their own page.
  const struct {
    const char* name;
    int index;
    bool centred;
  } names[] = {
      {"Greek", 5, true}, {"English", 0, true}, {"Russian", 2, true}, {"Thai", 24, false}, {"Japanese", 17, false}};
  for (const auto& n : names) {
    const InkRows own = ink_on_page(n.index, n.index);
    // Without ink on its own page there is nothing to compare the other pages with.
    ASSERT_GE(own.above, 0) << n.name;
    if (n.centred) EXPECT_LE(std::abs(own.above - own.below), 2) << n.name << " " << own.above << "/" << own.below;
    // An English, a Thai and a Japanese page. A name's own page is skipped, being the measure
    // itself, so Greek is tried on all three and Thai on two. One row of difference is allowed at
    // each edge.
    for (int page : {0, 24, 17}) {
      if (page == n.index) continue;
      const InkRows ink = ink_on_page(page, n.index);
      EXPECT_LE(std::abs(ink.above - own.above), 1)
          << n.name << " on page " << page << ": " << ink.above << " px above, " << ink.below << " below; on its own "
          << own.above << ", " << own.below;
      EXPECT_LE(std::abs(ink.below - own.below), 1) << n.name << " on page " << page;
    }
  }
}

}  // namespace
