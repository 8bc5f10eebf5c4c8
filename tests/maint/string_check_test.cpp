// The string check tool: placeholders made visible, stepping limits, the
// automatic check's end, screenshots kept inside the user's own folder, and
// a reopening that never nests modal loops.
#include "system/string_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "lumgui/combobox.h"
#include "lumgui/scrollwnd.h"
#include "lumgui/timer.h"
#include "maint/maint_fixture.h"
#include "support/screen_area.h"

namespace {

namespace fs = std::filesystem;

// Drives the modal string check tool from inside its own loop and compares what it shows, enables
// and writes with fixed expectations. The fixture points XDG_DATA_HOME at a fresh temporary
// folder, so screenshots land where a test can count them and TearDown can delete them. with_tool
// opens the tool, hands its window to the test and cancels it afterwards. Tests steer the tool by
// control messages and its string_check_ globals, and read the same globals back. Language, login
// and environment are process-wide, which is why TearDown puts them back.
class StringCheckTest : public MaintPageTest {
 protected:
  void SetUp() override {
    MaintPageTest::SetUp();
    char pattern[] = "/tmp/nvrsim-strcheck-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    data_home_ = pattern;
    setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    language_ = app_device_info.language;
    // An optional tells an unset HOME from an empty one, so TearDown writes it back only if it
    // existed.
    if (const char* home = std::getenv("HOME")) home_ = home;
  }
  void TearDown() override {
    app_device_info.language = language_;
    log_in_as(0);
    set_user_table_override(nullptr);
    unsetenv("XDG_DATA_HOME");
    if (home_) setenv("HOME", home_->c_str(), 1);
    std::error_code ignored;
    fs::remove_all(data_home_, ignored);
    MaintPageTest::TearDown();
  }
  // Runs inside with the open tool, then cancels it.
  void with_tool(const std::function<void(HWND tool)>& inside) {
    in_modal([&] { open_string_check(); },
             [&](HWND tool) {
               ASSERT_EQ(title_of(tool), "String Check");
               inside(tool);
               // inside may have closed the tool itself, hence the test before the cancel. An
               // ASSERT that fails in inside leaves just that lambda, so this line still ends the
               // modal loop.
               if (IsWindow(tool)) command(tool, STRING_CHECK_CANCEL_ID);
             });
  }
  static std::string shown(HWND tool) {
    const HWND area = GetDlgItem(tool, STRING_CHECK_AREA_ID);
    const HWND text = area ? static_cast<HWND>(SendMessage(area, MSG_SW_GET_CHILD, 0, 0)) : 0;
    const char* caption = text && text != HWND_INVALID ? GetWindowCaption(text) : nullptr;
    return caption ? caption : "<none>";
  }
  static int window_index(const std::string& name) {
    for (size_t i = 0; i < string_check_windows.size(); ++i)
      if (string_check_windows[i] == name) return static_cast<int>(i);
    return -1;
  }
  // The list's values are one more than the window index: index 0 is set as value 1. The value
  // goes in before the selection notice, so the new choice is in place when the tool handles it.
  static void choose_window(HWND tool, int index) {
    send_to(tool, STRING_CHECK_WINDOWS_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(index + 1));
    command(tool, STRING_CHECK_WINDOWS_ID, NOTIFY_CB_SEL_CHANGED);
  }
  std::string folder() const { return data_home_ + "/nvrsim"; }

  // Files in the folder, temporary ones included.
  static int entries_in(const std::string& path) {
    // With the error code form a folder that cannot be opened gives the end iterator, so a missing
    // folder counts as 0 entries.
    std::error_code ignored;
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path, ignored)) ++entries;
    return entries;
  }
  // The box a right click in the tool brings up; "<no box>" when the shot
  // was taken.
  std::string shot_box(HWND tool) {
    return box_text([&] { SendMessage(tool, MSG_RIGHT_BUTTON_PRESSED, 0, 0); });
  }

  std::string data_home_;
  int language_ = 1;
  std::optional<std::string> home_;
};

TEST_F(StringCheckTest, PlaceholdersBecomeVisibleTestStrings) {
  struct Case {
    const char* caption;
    std::string shown;
  };
  const Case cases[] = {{"Ch %d of %s", "Ch 1234TEST of abcdTEST"},
                        {"%x", "TESTTEST"},
                        {"%d%d %x%s", "1234TEST1234TEST TESTTESTabcdTEST"},
                        {"No placeholders", "No placeholders"},
                        {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(substitute_placeholders(c.caption), c.shown) << c.caption;
  // The 200 placeholders take 400 characters as typed but 200 * 8 = 1600 once replaced. That
  // passes the limit, so the caption comes back unchanged rather than cut short.
  std::string many;
  for (int i = 0; i < 200; ++i) many += "%d";
  EXPECT_EQ(substitute_placeholders(many.c_str()), many) << "a result over 1023 characters is not used";
}

TEST_F(StringCheckTest, ShotNamesStayPlainFileNames) {
  // Language, window and shot number are joined by underscores. Slashes and dots in the window
  // name become underscores, so a/../b turns into a____b and cannot lead out of the folder. An
  // unlisted code such as 99 gives ENGLISH; code 0 gives an empty language part, hence the leading
  // underscore.
  EXPECT_EQ(string_check_shot_name(33, "displayset", 3), "German_displayset_3.bmp");
  EXPECT_EQ(string_check_shot_name(1, "a/../b", 1), "English_a____b_1.bmp");
  EXPECT_EQ(string_check_shot_name(99, "..", 2), "ENGLISH____2.bmp");
  EXPECT_EQ(string_check_shot_name(0, "x", 1), "_x_1.bmp");
  EXPECT_EQ(string_check_shot_folder(), folder());
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') {
    EXPECT_EQ(string_check_shot_folder(), std::string(home) + "/.local/share/nvrsim");
  }
}

TEST_F(StringCheckTest, TheDescriptionShowsAndARightClickKeepsTheToolOpen) {
  with_tool([&](HWND tool) {
    const HWND area = GetDlgItem(tool, STRING_CHECK_AREA_ID);
    ASSERT_TRUE(area);
    EXPECT_TRUE(IsWindowVisible(area));
    const HWND text = static_cast<HWND>(SendMessage(area, MSG_SW_GET_CHILD, 0, 0));
    ASSERT_TRUE(text && text != HWND_INVALID);
    EXPECT_TRUE(IsWindowVisible(text));
    EXPECT_NE(shown(tool), "");
    SendMessage(tool, MSG_RIGHT_BUTTON_PRESSED, 0, 0);
    SendMessage(tool, MSG_RIGHT_BUTTON_RELEASED, 0, 0);
    PumpMessages(tool);
    EXPECT_EQ(string_check_dialog[current_output], tool) << "the right click closed the tool";
  });
}

TEST_F(StringCheckTest, TheThirdShotOfDisplaysetInGermanIsABmpOfTheFrame) {
  with_tool([&](HWND tool) {
    const int displayset = window_index("displayset");
    ASSERT_GE(displayset, 0);
    choose_window(tool, displayset);
    ASSERT_EQ(string_check_window, displayset);
    // The file name takes the language at the moment of the shot, so changing the code with the
    // tool already open is enough to get German_.
    app_device_info.language = 33;
    for (int shot = 0; shot < 3; ++shot) SendMessage(tool, MSG_RIGHT_BUTTON_PRESSED, 0, 0);
  });
  const fs::path shot = folder() + "/German_displayset_3.bmp";
  ASSERT_TRUE(fs::is_regular_file(shot));
  struct stat st {};
  ASSERT_EQ(stat(folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::ifstream in(shot, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // Joins four bytes, lowest first, into a signed number, because the height field may be
  // negative. Going through uint8_t keeps a byte such as 0x80 from being widened as a negative
  // char, which would set the higher bits.
  const auto word = [&](size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint8_t>(bytes[at + 3]) << 24);
  };
  const int width = word(18), height = std::abs(word(22));
  const int bits = static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8;
  const auto frame = testsupport::screen_area(Rect{0, 0, width, height});
  ASSERT_EQ(frame.width, width);
  ASSERT_TRUE(bits == 24 || bits == 32) << bits;
  // The frame after the tool closed is the live picture the shot was not
  // taken of; the top-left corner stays outside the centred tool, though.
  const size_t offset = static_cast<size_t>(word(10));
  // Rows are padded to a multiple of four bytes. At 24 bits a width of 1366 needs 4098 bytes, and
  // (4098 + 3) / 4 * 4 gives 4100.
  const int row_bytes = (width * bits / 8 + 3) / 4 * 4;
  const int y = 0;
  // A positive height means the bottom row is stored first, so the top row is number height - 1; a
  // negative height stores the top row first.
  const size_t row = word(22) > 0 ? static_cast<size_t>(height - 1 - y) : static_cast<size_t>(y);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data() + offset + row * row_bytes);
  const uint8_t* expected = frame.at(0, y);
  // The file keeps blue, green, red and the frame red, green, blue, so the two sides are indexed
  // in opposite order.
  EXPECT_EQ((int{p[2]} << 16) | (int{p[1]} << 8) | p[0],
            (int{expected[0]} << 16) | (int{expected[1]} << 8) | expected[2]);
  EXPECT_EQ(fs::file_size(shot), offset + static_cast<size_t>(row_bytes) * height);
}

TEST_F(StringCheckTest, ShotsStayInTheFolderAndFollowNoPlantedLink) {
  char outside_pattern[] = "/tmp/nvrsim-outside-XXXXXX";
  ASSERT_TRUE(mkdtemp(outside_pattern));
  const std::string outside = outside_pattern;
  const std::string target = outside + "/victim";
  { std::ofstream(target) << "keep"; }
  ASSERT_EQ(mkdir(folder().c_str(), 0700), 0);
  app_device_info.language = 1;
  with_tool([&](HWND tool) {
    ASSERT_FALSE(string_check_windows.empty());
    // Puts the next shot at number 1, the number in the planted name.
    string_check_shot = 0;
    std::string& current = string_check_windows[static_cast<size_t>(string_check_window)];
    const std::string planted = folder() + "/English_" + current + "_1.bmp";
    ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
    SendMessage(tool, MSG_RIGHT_BUTTON_PRESSED, 0, 0);
    // The shot has to take the link's place. Writing through the link would leave it standing and
    // overwrite the text in victim, which is read back below.
    EXPECT_FALSE(fs::is_symlink(planted));
    EXPECT_TRUE(fs::is_regular_file(planted));
    current = "a/../b";
    SendMessage(tool, MSG_RIGHT_BUTTON_PRESSED, 0, 0);
  });
  std::ifstream in(target);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "keep");
  EXPECT_TRUE(fs::is_regular_file(folder() + "/English_a____b_2.bmp"));
  EXPECT_FALSE(fs::exists(data_home_ + "/b_2.bmp"));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder())) ++entries;
  EXPECT_EQ(entries, 2) << "no temporary file is left";
  fs::remove_all(outside);
}

TEST_F(StringCheckTest, AShotGoesOnlyIntoAFolderNoOneElseCanChange) {
  char outside_pattern[] = "/tmp/nvrsim-elsewhere-XXXXXX";
  ASSERT_TRUE(mkdtemp(outside_pattern));
  const std::string elsewhere = outside_pattern;
  struct Case {
    const char* what;
    std::function<void()> arrange;  // with XDG_DATA_HOME = data_home_
    std::string written_to;         // empty: refused with a box
  } cases[] = {
      {"a fresh folder", [] {}, folder()},
      {"a folder anyone can write",
       [&] {
         ASSERT_EQ(mkdir(folder().c_str(), 0700), 0);
         // chmod sets the mode because mkdir's is cut by the umask: with 022 a requested 0777
         // would end as 0755 and the case would test nothing.
         ASSERT_EQ(chmod(folder().c_str(), 0777), 0);
       },
       ""},
      {"a folder its group can write",
       [&] {
         ASSERT_EQ(mkdir(folder().c_str(), 0700), 0);
         ASSERT_EQ(chmod(folder().c_str(), 0770), 0);
       },
       ""},
      {"a link to a private folder", [&] { ASSERT_EQ(symlink(elsewhere.c_str(), folder().c_str()), 0); }, ""},
      {"a link on the way",
       [&] {
         ASSERT_EQ(symlink(elsewhere.c_str(), (data_home_ + "/via").c_str()), 0);
         setenv("XDG_DATA_HOME", (data_home_ + "/via").c_str(), 1);
       },
       ""},
      {"a folder on the way that others can write", [&] { ASSERT_EQ(chmod(data_home_.c_str(), 0777), 0); }, ""},
      {"no absolute home",
       [&] {
         unsetenv("XDG_DATA_HOME");
         setenv("HOME", "relative/home", 1);
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before may have left a link, a loose mode or a shot, so both folders are made anew.
    // Removing data_home_ takes away a link in it but not what it points to, so elsewhere is
    // cleared separately.
    fs::remove_all(data_home_);
    fs::remove_all(elsewhere);
    ASSERT_EQ(mkdir(data_home_.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    c.arrange();
    with_tool([&](HWND tool) {
      EXPECT_EQ(shot_box(tool), c.written_to.empty() ? caption("commons", "shotfailed") : "<no box>");
    });
    if (home_) setenv("HOME", home_->c_str(), 1);
    // A refusal must leave no file behind, also at the far end of a link.
    EXPECT_EQ(entries_in(elsewhere), 0);
    EXPECT_EQ(entries_in(folder()), c.written_to.empty() ? 0 : 1);
  }
  // The loop compares the caption with itself, which would also hold for a wrong text; the literal
  // pins the words.
  EXPECT_EQ(caption("commons", "shotfailed"), "Cannot save the screenshot.");
  fs::remove_all(elsewhere);
}

TEST_F(StringCheckTest, OpensOnlyForAUserWhoMayChangeSettings) {
  // Static, because TearDown logs user 0 in after the body has returned and while this table is
  // still the override.
  static UserRecord users[USER_COUNT]{};
  users[0].rights = ~0u;
  // User 1 first has all rights but this one and later nothing else, so the pair shows that it
  // decides. The later change goes straight into the table, without a new login.
  users[1].rights = ~uint32_t{RIGHT_LOCAL_PARAM};
  set_user_table_override(users);
  log_in_as(1);
  EXPECT_EQ(box_text([] { EXPECT_EQ(open_string_check(), -1); }), caption("commons", "permission"));
  EXPECT_EQ(string_check_dialog[current_output], HWND_INVALID);
  users[1].rights = RIGHT_LOCAL_PARAM;
  bool opened = false;
  with_tool([&](HWND) { opened = true; });
  EXPECT_TRUE(opened);
}

TEST_F(StringCheckTest, StepsStopAtTheFirstAndLastItem) {
  with_tool([&](HWND tool) {
    EXPECT_EQ(string_check_item, 0);
    send_to(tool, STRING_CHECK_ALL_ID, MSG_BTN_SET_CHECK, 1);
    command(tool, STRING_CHECK_ALL_ID);
    choose_window(tool, 0);
    ASSERT_EQ(string_check_window, 0) << "every window has items now";
    EXPECT_FALSE(enabled(tool, STRING_CHECK_PREVIOUS_ID));
    EXPECT_TRUE(enabled(tool, STRING_CHECK_NEXT_ID));
    command(tool, STRING_CHECK_NEXT_ID);
    EXPECT_TRUE(enabled(tool, STRING_CHECK_PREVIOUS_ID));
    command(tool, STRING_CHECK_PREVIOUS_ID);
    EXPECT_FALSE(enabled(tool, STRING_CHECK_PREVIOUS_ID));
    const int last = static_cast<int>(string_check_windows.size()) - 1;
    choose_window(tool, last);
    ASSERT_EQ(string_check_window, last);
    ASSERT_GT(string_check_item_count, 0);
    // One press fewer than there are items: with 5 items, four presses lead from item 0 to item 4,
    // where Next goes off.
    for (int i = 0; i < string_check_item_count - 1; ++i) {
      ASSERT_TRUE(enabled(tool, STRING_CHECK_NEXT_ID)) << i;
      command(tool, STRING_CHECK_NEXT_ID);
    }
    EXPECT_FALSE(enabled(tool, STRING_CHECK_NEXT_ID));
    EXPECT_EQ(string_check_item, string_check_item_count - 1);
    ControlLayout* record = nullptr;
    ASSERT_TRUE(GetControlLayout(string_check_windows[last].c_str(), string_check_items[string_check_item], &record));
    EXPECT_EQ(shown(tool), substitute_placeholders(record->caption));
    command(tool, STRING_CHECK_PREVIOUS_ID);
    EXPECT_TRUE(enabled(tool, STRING_CHECK_NEXT_ID));
  });
}

// The last language the lists offer; the check must not go on to an index
// beyond it, which has no texts.
int last_offered_index() {
  // Goes down from the highest index, so the first set bit found is the last language offered. The
  // shift binds tighter than the &: with a mask of 0b10110, index 4 gives 1 and is returned. Index
  // 0 is the answer when no higher bit is set, whatever its own bit says.
  for (int index = LANGUAGE_NAME_COUNT - 1; index > 0; --index)
    if (LanguageMask >> index & 1) return index;
  return 0;
}

TEST_F(StringCheckTest, TheAutomaticCheckEndsAfterTheLastLanguage) {
  ASSERT_LT(last_offered_index(), LANGUAGE_NAME_COUNT - 1) << "the last index offered has none with texts after it";
  app_device_info.language = LangIndexToCode(last_offered_index());
  with_tool([&](HWND tool) {
    send_to(tool, STRING_CHECK_AUTO_ID, MSG_BTN_SET_CHECK, 1);
    command(tool, STRING_CHECK_AUTO_ID);
    command(tool, STRING_CHECK_START_ID);
    ASSERT_TRUE(IsTimerInstalled(tool, TIMER_STRING_CHECK));
    // Puts the walk at its end by hand, so a single tick has nowhere further to go and no real
    // timer is awaited.
    string_check_window = static_cast<int>(string_check_windows.size()) - 1;
    string_check_item = string_check_item_count - 1;
    SendMessage(tool, MSG_TIMER_FIRED, TIMER_STRING_CHECK, 0);
    EXPECT_FALSE(IsTimerInstalled(tool, TIMER_STRING_CHECK));
    EXPECT_TRUE(IsWindow(tool)) << "the tool stays open";
  });
}

TEST_F(StringCheckTest, ALanguageChoiceReopensTheToolAfterItsLoopEnded) {
  bool reopened = false, first_gone = false;
  in_modal([&] { open_string_check(); },
           [&](HWND first) {
             // The watcher is set up before the language notice is sent, because the second tool
             // runs its own modal loop and has to be reached from in there.
             once([first] { return another_modal(first) && title_of(GetActiveWindow()) == "String Check"; },
                  [&] {
                    const HWND second = GetActiveWindow();
                    reopened = true;
                    // Asked while the second tool is open: had it been opened from within the
                    // first one's loop, the first window would still exist.
                    first_gone = !IsWindow(first);
                    EXPECT_EQ(string_check_item, 0) << "from the first item again";
                    EXPECT_EQ(string_check_auto, 0);
                    command(second, STRING_CHECK_CANCEL_ID);
                  });
             command(first, STRING_CHECK_LANGUAGE_ID, NOTIFY_CB_SEL_CHANGED);
           });
  EXPECT_TRUE(reopened);
  EXPECT_TRUE(first_gone) << "the first loop had returned: one modal level";
  EXPECT_EQ(string_check_dialog[main_output], HWND_INVALID);
  EXPECT_EQ(get_output_view_mode(main_output), 0);
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
}

}  // namespace
