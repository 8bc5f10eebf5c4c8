// Hints and questions of the pages: bodies and titles from the layout's
// captions, answers, the power-key guard and captions used as formats.
#include "core/pages/message_boxes.h"

#include <gtest/gtest.h>

#include <string>

#include "appsupport/app_fixture.h"
#include "appsupport/layout_patch.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/output_switch.h"
#include "core/pages/caption_format.h"

namespace {

// Opens the pages' hint and question boxes and checks both what the user would see and what the
// caller gets back. A test passes its call to run, which copies the title and texts of the box
// into a Seen before answering, so they can be checked after the box has closed. If no box opens,
// box stays false, which tells a silent refusal from an answered question. Captions come from the
// layout and are replaced through LayoutPatch, while the language, channel count, idle handling
// and power-key flag are globals that the fixture resets after each test.
struct Seen {
  bool box = false;
  std::string title;
  std::vector<std::string> texts;
  bool has(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
};

class MessageBoxesTest : public AppGuiTest {
 protected:
  // Done here and not at the end of each test, because a failed ASSERT leaves the test early and
  // the changed globals would reach the next one.
  void TearDown() override {
    app_device_info.language = 1;
    SetPowerKeyDownFlag(0);
    idle_handling_enabled = 1;
    device_caps.analog_channels = 16;
    AppGuiTest::TearDown();
  }
  // Runs call; a box it opens is seen and answered with answer_id.
  int run(const std::function<int()>& call, Seen& seen, int answer_id = DLG_ID_OK) {
    const int result = with_box(call, [&](HWND box) {
      // A null box means the call returned without opening one; seen then keeps its empty state.
      if (!box) return;
      seen.box = true;
      seen.title = title_of(box);
      seen.texts = texts_of(box);
      answer(box, answer_id);
    });
    // The step holds references to seen and answer_id, so it must not outlive this call or be left
    // to answer a later box.
    pump();  // a step no box took runs here
    return result;
  }
};

TEST_F(MessageBoxesTest, RangeHintFillsTheFieldNameAndBounds) {
  // The right-to-left languages 31 and 56 fill the caption from the other end: the upper bound
  // takes the first place, the field name the last, and the lower bound stays in the middle.
  struct Case {
    int language;
    const char* body;
  } cases[] = {{1, "Device Name must be between 1 and 65535."},
               {56, "65535 must be between 1 and Device Name."},
               {31, "65535 must be between 1 and Device Name."}};
  for (const Case& c : cases) {
    app_device_info.language = c.language;
    Seen seen;
    EXPECT_EQ(run([&] { return show_range_hint("coresample", "name_label", page(), 1, 65535); }, seen), 0);
    EXPECT_TRUE(seen.box);
    EXPECT_EQ(seen.title, "Attention");
    EXPECT_TRUE(seen.has(c.body)) << c.language;
  }
  app_device_info.language = 1;
  Seen none;
  // A lower bound above the upper one is refused with -1 before any box opens.
  EXPECT_EQ(run([&] { return show_range_hint("coresample", "name_label", page(), 10, 5); }, none), -1);
  EXPECT_FALSE(none.box);
  Seen unsigned_order;
  // As an unsigned number -1 is 4294967295, which is above 5, so a range that starts below zero
  // cannot be shown this way.
  EXPECT_EQ(run([&] { return show_range_hint("coresample", "name_label", page(), -1, 5); }, unsigned_order), -1)
      << "bounds compare as unsigned numbers";
  Seen port;
  run(
      [&] {
        // The port form takes no bounds from the caller, and its page comes before the section and
        // key, unlike show_range_hint.
        show_range_hint_port(1, page(), "coresample", "number_label");
        return 0;
      },
      port);
  EXPECT_TRUE(port.has("Device No. must be between 2000 and 65535."));
}

TEST_F(MessageBoxesTest, ConfirmationLeavesThePowerKeyGuardSetOnlyOnYes) {
  Seen yes, no;
  EXPECT_EQ(run([&] { return ask_confirm("commons", "shutdownhint", page()); }, yes, DLG_ID_YES), 1);
  EXPECT_EQ(PowerKeyDownFlag.load(), 1);
  EXPECT_TRUE(yes.has("Are you sure you want to shut down the device?"));
  EXPECT_EQ(run([&] { return ask_confirm("commons", "shutdownhint", page()); }, no, DLG_ID_NO), 0);
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
  Seen missing;
  // Set beforehand so that the clearing is visible. A missing caption opens no box and gives the
  // same result as No, with the guard cleared.
  SetPowerKeyDownFlag(1);
  EXPECT_EQ(run([&] { return ask_confirm("commons", "nosuchitem", page()); }, missing), 0);
  EXPECT_FALSE(missing.box);
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);

  Seen permission;
  // A plain hint clears the guard too, so it is set again first.
  SetPowerKeyDownFlag(1);
  run([&] { return show_no_permission(page()); }, permission);
  EXPECT_TRUE(permission.box);
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);

  Seen question;
  // This form returns the id of the button, not 1 or 0, and -1 when the caption is missing, so
  // callers must compare with the id instead of testing for nonzero.
  EXPECT_EQ(run([&] { return ask_yes_no("commons", "shutdownhint", page()); }, question, DLG_ID_NO), DLG_ID_NO);
  EXPECT_EQ(run([&] { return ask_yes_no("commons", "nosuchitem", page()); }, question), -1);
}

TEST_F(MessageBoxesTest, WithoutTheTitleItem) {
  LayoutPatch attention("commons", "attention");
  ASSERT_TRUE(attention.found());
  // Without the title item the three functions part ways: show_hint_box still opens with an empty
  // title, show_text_box returns 0 without a box, and ask_yes_no_text returns -1 without asking.
  attention.hide();
  Seen hint, text, question;
  run([&] { return show_hint_box("commons", "permission", page(), BOX_INFORMATION); }, hint);
  EXPECT_TRUE(hint.box);
  EXPECT_EQ(hint.title, "");
  EXPECT_TRUE(hint.has("You have no permission for this operation."));
  EXPECT_EQ(run([&] { return show_text_box("some text", page(), BOX_INFORMATION); }, text), 0);
  EXPECT_FALSE(text.box);
  EXPECT_EQ(run([&] { return ask_yes_no_text("some text", page()); }, question), -1);
  EXPECT_FALSE(question.box);
}

TEST_F(MessageBoxesTest, CaptionsUsedAsFormatsAreChecked) {
  LayoutPatch item("commons", "itemselect");
  ASSERT_TRUE(item.found());
  // A caption is used as a format only if its conversions match the one text supplied; otherwise
  // it is shown literally. Handing a mismatch to printf would be undefined: "%s and %s" lacks a
  // second argument, "%*s" wants a width first and "%ls" wants wide characters. Flags and widths
  // are allowed, so "%-5s|" pads x to five columns.
  struct Case {
    const char* caption;
    const char* body;
  } cases[] = {
      {"%d%s%n", "%d%s%n"},
      {"Bad: %s", "Bad: x"},
      {"%s and %s", "%s and %s"},
      {"100%% of %s", "100% of x"},
      {"%-5s|", "x    |"},
      {"%*s", "%*s"},
      {"%ls", "%ls"},
      {"no conversion", "no conversion"},
  };
  for (const Case& c : cases) {
    item.set_caption(c.caption);
    Seen seen;
    run([&] { return show_format_hint("commons", "itemselect", page(), "x"); }, seen);
    EXPECT_TRUE(seen.has(c.body)) << c.caption;
  }
  // A code goes into a "%d" caption as a number, not as text.
  Seen code;
  run([&] { return show_code_hint("commons", "savefailed_code", page(), -4); }, code);
  EXPECT_TRUE(code.has("Failed to save the settings (error -4)."));
  Seen name;
  run(
      [&] {
        show_name_hint("coresample", "name_label", page());
        return 0;
      },
      name);
  EXPECT_TRUE(name.has("Device Name contains characters that are not allowed."));

  // A translated caption with the wrong conversions is shown as it stands.
  LayoutPatch range("commons", "exceedrange_hint");
  range.set_caption("%s %n %s");
  Seen literal;
  run([&] { return show_range_hint("coresample", "name_label", page(), 1, 9); }, literal);
  EXPECT_TRUE(literal.has("%s %n %s"));

  char out[16];
  // The "d" lists the types of the arguments that follow, and the result is the length of the
  // text, 7 for "code 42".
  EXPECT_EQ(format_caption(out, sizeof out, "code %d", "d", 42), 7);
  EXPECT_STREQ(out, "code 42");
  // Formatting this would take the number 42 for the address of a string.
  format_caption(out, sizeof out, "code %s", "d", 42);
  EXPECT_STREQ(out, "code %s") << "a text where a number is given";
  // A size of 6 leaves room for five characters and the terminator.
  format_caption(out, 6, "a long caption", "");
  EXPECT_STREQ(out, "a lon");
}

TEST_F(MessageBoxesTest, NoChannelHintAndValidWanted) {
  Seen analog, none, wanted;
  run([&] { return show_no_channel_hint(page()); }, analog);
  EXPECT_TRUE(analog.has("No channel is available for this function."));
  // With no analog channels, the hint changes to asking for an IP camera.
  device_caps.analog_channels = 0;
  run([&] { return show_no_channel_hint(page()); }, none);
  EXPECT_TRUE(none.has("Please add an IP camera first."));
  device_caps.analog_channels = 16;
  run(
      [&] {
        // A field without a caption does not stop the hint; the sentence appears with an empty
        // name.
        show_valid_wanted_hint("coresample", "nosuchfield", page());
        return 0;
      },
      wanted);
  EXPECT_TRUE(wanted.has("Please enter a valid ."));
}

// A language may word a field's messages for the field: the sentence names it
// in its own case and puts its unit after the bounds. Without such a form the
// common message names the field.
TEST_F(MessageBoxesTest, AFieldsOwnFormWordsItsMessages) {
  // In a field's own form "%.0s" takes up the field name argument but prints none of it, so the
  // two "%s" after it still receive the bounds 32 and 8192.
  struct Case {
    const char *section, *key, *form;  // form: the language's, or null for the pages' own
    int kind;                          // 0 valid wanted, 1 range 32 to 8192
    const char* body;
  } cases[] = {
      {"displayset", "devicename", nullptr, 0, "Please enter a valid Device Name."},
      {"encodeset", "ratelimit_title", nullptr, 1, "Max Bitrate(Kbps) must be between 32 and 8192."},
      {"displayset", "devicename", "%.0sEnter the device name.", 0, "Enter the device name."},
      {"encodeset", "ratelimit_title", "%.0sMax bit rate: %s to %s Kbps.", 1, "Max bit rate: 32 to 8192 Kbps."},
      {"encodeset", "sub_ratelimit", "%.0sMax bit rate: %s to %s Kbps.", 1, "Max bit rate: 32 to 8192 Kbps."},
  };
  for (const Case& c : cases) {
    // The form is looked up under the field's key with a suffix for the kind of message, for
    // example sub_ratelimit_range.
    const std::string own = std::string(c.key) + (c.kind ? "_range" : "_wanted");
    LayoutPatch form(c.section, own.c_str());
    ASSERT_TRUE(form.found()) << own;
    // Rows without a form leave the item as the layout has it and expect the common message.
    if (c.form) form.set_caption(c.form);
    Seen seen;
    run(
        [&] {
          if (c.kind) return show_range_hint(c.section, c.key, page(), 32, 8192);
          show_valid_wanted_hint(c.section, c.key, page());
          return 0;
        },
        seen);
    EXPECT_TRUE(seen.has(c.body)) << own << ": " << (seen.texts.empty() ? "" : seen.texts.front());
  }
}

TEST_F(MessageBoxesTest, OutputSwitchQuestion) {
  // With idle handling off the question is not asked at all, and the result is 0 even though run
  // stands ready to answer yes.
  idle_handling_enabled = 0;
  Seen off;
  EXPECT_EQ(run([&] { return ask_output_switch(page()); }, off, DLG_ID_YES), 0);
  EXPECT_FALSE(off.box);
  idle_handling_enabled = 1;
  Seen yes, no;
  EXPECT_EQ(run([&] { return ask_output_switch(page()); }, yes, DLG_ID_YES), 1);
  EXPECT_TRUE(yes.has("Move the menus to the other monitor?"));
  EXPECT_EQ(run([&] { return ask_output_switch(page()); }, no, DLG_ID_NO), 0);
}

}  // namespace
