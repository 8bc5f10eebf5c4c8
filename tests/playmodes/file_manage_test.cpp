// File management: the tab it opens on, the empty lists of the simulated
// device, what each export button answers with and without the backup
// right, and the search kind put back on close.
#include "playback/file_manage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/pages/language.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "core/pages/result_slots.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "playback/playback_bar.h"
#include "playback/playback_page.h"
#include "playback/tag_dialogs.h"
#include "playmodes/playmodes_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

class FileManageTest : public PlayModesTest {
 protected:
  void SetUp() override {
    PlayModesTest::SetUp();
    saved_features_ = device_caps.features;
  }
  void TearDown() override {
    device_caps.features = saved_features_;
    // users_ ends with the fixture, so the override must be gone before that. This also runs for
    // tests that never installed one.
    set_user_table_override(nullptr);
    set_output_login(-1, 0, current_output);
    PlayModesTest::TearDown();
  }

  // Opens the dialog over the page and runs inside with it; it is closed
  // afterwards unless inside closed it.
  void run_dialog(const std::function<void(HWND)>& inside) {
    with_box([&] { return open_filemanage(page()); },
             [&](HWND dialog) {
               // A failed ASSERT leaves only this lambda: inside is skipped, but the test goes on
               // after run_dialog.
               ASSERT_NE(dialog, HWND_INVALID);
               pump();
               inside(dialog);
               // A test may have closed the dialog itself, as the Cancel checks do, and then there
               // is no window left to send the request to.
               if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  static HWND tab(HWND dialog, int index) { return sidebar_page(dialog, PAGE_PROPSHEET_ID, index); }
  static void show_tab(HWND dialog, int index) {
    SendDlgItemMessage(dialog, PAGE_PROPSHEET_ID, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
    PumpMessages(dialog);
  }
  // What the box that call opens over the dialog showed.
  Seen box_over(HWND dialog, const std::function<void()>& call) {
    Seen seen;
    with_box(
        [&] {
          // The lambda has to return a value, and call has none to give, so a constant is
          // returned.
          call();
          return 0;
        },
        [&](HWND) {
          // The handle passed in is ignored and the box is looked up among the dialog's hosted
          // windows. The loop has no break, so with several visible windows the last one counts;
          // hidden ones are passed over.
          HWND box = 0;
          for (HWND w = GetFirstHosted(dialog); w && w != HWND_INVALID; w = GetNextHosted(dialog, w))
            if (IsWindowVisible(w)) box = w;
          // Without a visible box, seen keeps its initial state and nothing is answered.
          if (!box) return;
          seen.box = true;
          // The texts are read before the answer, while the box is still up.
          seen.texts = texts_of(box);
          answer(box, 1);
        });
    return seen;
  }
  // The command goes to the tab page that owns the button, but the box is searched over the whole
  // dialog.
  Seen press(HWND dialog, HWND tab_page, int id) {
    return box_over(dialog, [&] { command(tab_page, id); });
  }
  // The override table must outlive the test's use of it.
  void without_backup_right() {
    // The current table is fetched first so that only entry 1 differs from it. That user keeps
    // local playback alone, and the login then moves from user 0 to user 1.
    get_user_table(users_);
    users_[1].rights = RIGHT_LOCAL_PLAYBACK;
    set_user_table_override(users_);
    set_output_login(-1, 1, current_output);
  }

  uint32_t saved_features_ = 0;
  UserRecord users_[USER_COUNT]{};
};

// The name only appears in failure messages; the id finds the list on its tab page.
struct ListTab {
  const char* name;
  int list_id;
};
const ListTab kClips{"clips", ID_FM_CLIP_LIST};
const ListTab kPictures{"pictures", ID_FM_PIC_LIST};
const ListTab kLocked{"locked files", ID_FM_LOCKFILE_LIST};

TEST_F(FileManageTest, OpensOnTheTagTabWithTheOtherListsEmptyOnPageOneOfOne) {
  // tag_index is also the number of list tabs in front of the tag tab, so lists needs that many
  // entries.
  struct Case {
    uint32_t features;
    int tag_index;
    std::vector<ListTab> lists;
  };
  // With 0x80 three list tabs come first, the tag tab is index 3 and the sheet has 4 pages. With 0
  // the pictures tab is missing, the tag tab moves to index 2 and 3 pages remain.
  const Case cases[] = {{0x80, 3, {kClips, kPictures, kLocked}}, {0, 2, {kClips, kLocked}}};
  char empty_label[256] = "";
  // The caption is itself a printf format with three integers: here nothing found, page 1 of 1.
  std::snprintf(empty_label, sizeof empty_label, caption_of("searchresult", "result").c_str(), 0, 1, 1);
  for (const Case& c : cases) {
    device_caps.features = c.features;
    run_dialog([&](HWND dialog) {
      EXPECT_EQ(active_index(dialog, PAGE_PROPSHEET_ID), c.tag_index) << c.features;
      EXPECT_NE(GetDlgItem(tab(dialog, c.tag_index), ID_TAG_LIST), 0) << c.features;
      EXPECT_EQ(SendDlgItemMessage(dialog, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE_COUNT, 0, 0), c.tag_index + 1);
      for (int i = 0; i < c.tag_index; ++i) {
        const HWND page = tab(dialog, i);
        const HWND list = GetDlgItem(page, c.lists[i].list_id);
        ASSERT_NE(list, 0) << c.lists[i].name;
        EXPECT_EQ(rows(list), 0) << c.lists[i].name;
        EXPECT_EQ(SendMessage(list, MSG_LV_GET_HEADER_CHECK, 0, 0), 0) << c.lists[i].name << ": all of nothing";
        EXPECT_EQ(text_of(page, PAGER_LABEL_ID), empty_label) << c.lists[i].name;
      }
    });
  }
}

TEST_F(FileManageTest, TabsSwitchTheSearchKindAndClosingPutsItBack) {
  device_caps.features = 0x80;
  // This kind belongs to none of the three list tabs, so both a missed switch and a missed restore
  // would show.
  output_search_state(main_output).kind = SEARCH_KIND_RECORD_FILES;
  struct Case {
    int index;
    int kind;
  };
  for (const Case c :
       {Case{0, SEARCH_KIND_CLIPS}, Case{1, SEARCH_KIND_FILE_PICTURES}, Case{2, SEARCH_KIND_LOCKED_FILES}}) {
    run_dialog([&](HWND dialog) {
      // With these features the dialog opens on tab 3, so going to 0, 1 or 2 is a real change of
      // tab each time.
      show_tab(dialog, c.index);
      EXPECT_EQ(output_search_state(main_output).kind, c.kind) << c.index;
      command(tab(dialog, c.index), PAGE_ID_CANCEL);
      pump();
      EXPECT_FALSE(IsWindow(dialog)) << c.index;
    });
    // The kind is put back by the closing, so it can only be checked once run_dialog is over.
    EXPECT_EQ(output_search_state(main_output).kind, SEARCH_KIND_RECORD_FILES) << c.index;
  }
  // No show_tab is needed, since the dialog opens on the tag tab. This covers a close without a
  // visit to any list.
  run_dialog([&](HWND dialog) { command(tab(dialog, 3), PAGE_ID_CANCEL); });
  EXPECT_EQ(output_search_state(main_output).kind, SEARCH_KIND_RECORD_FILES);
}

TEST_F(FileManageTest, ExportButtonsTellThereIsNothingAndCheckTheBackupRight) {
  device_caps.features = 0x80;
  struct Case {
    int tab;
    int id;
    bool right;
    const char* section;
    const char* key;
  };
  // Exporting all clips or pictures finds the empty list before the right matters, while exporting
  // chosen ones checks the right first and answers with the permission text. Locked files report
  // an empty list in both cases, even without the right.
  const Case cases[] = {
      {0, ID_FM_CLIP_EXPORT_ALL, true, "clip_export", "export_err_nofile"},
      {0, ID_FM_CLIP_EXPORT_ALL, false, "clip_export", "export_err_nofile"},
      {0, ID_FM_CLIP_EXPORT, true, "clip_export", "export_err_nofile"},
      {0, ID_FM_CLIP_EXPORT, false, "commons", "permission"},
      {1, ID_FM_PIC_EXPORT_ALL, false, "filemanage", "pic_export_none"},
      {1, ID_FM_PIC_EXPORT, true, "filemanage", "pic_export_none"},
      {1, ID_FM_PIC_EXPORT, false, "commons", "permission"},
      {2, ID_FM_LOCKFILE_EXPORT_ALL, false, "filemanage", "lockfile_export_none"},
      {2, ID_FM_LOCKFILE_EXPORT, false, "filemanage", "lockfile_export_none"},
  };
  run_dialog([&](HWND dialog) {
    for (const Case& c : cases) {
      if (!c.right) without_backup_right();
      show_tab(dialog, c.tab);
      const Seen seen = press(dialog, tab(dialog, c.tab), c.id);
      EXPECT_TRUE(seen.has(caption_of(c.section, c.key))) << c.id << (c.right ? " with" : " without") << " right";
      // The next case starts as user 0 again. The override table may stay installed, because only
      // entry 1 was cut.
      set_output_login(-1, 0, current_output);
    }
  });
}

TEST_F(FileManageTest, ToggleKeyWithoutAHighlightedRowAsksForAnItem) {
  device_caps.features = 0x80;
  run_dialog([&](HWND dialog) {
    for (int index : {0, 1, 2}) {
      show_tab(dialog, index);
      const HWND page = tab(dialog, index);
      const int list_id = index == 0 ? ID_FM_CLIP_LIST : index == 1 ? ID_FM_PIC_LIST : ID_FM_LOCKFILE_LIST;
      SetFocusChild(GetDlgItem(page, list_id));
      // The key goes to the tab page, not to the list that has the focus.
      const Seen seen = box_over(dialog, [&] { SendMessage(page, MSG_KEY_PRESSED, 154, 0); });
      EXPECT_TRUE(seen.has(caption_of("commons", "itemselect"))) << index;
    }
  });
}

// The key and the heading box that tick every row tick nothing on an empty list.
TEST_F(FileManageTest, AllOfAnEmptyListStaysClear) {
  device_caps.features = 0x80;
  run_dialog([&](HWND dialog) {
    for (const ListTab& t : {kClips, kPictures, kLocked}) {
      const int index = t.list_id == ID_FM_CLIP_LIST ? 0 : t.list_id == ID_FM_PIC_LIST ? 1 : 2;
      show_tab(dialog, index);
      const HWND page = tab(dialog, index);
      const HWND list = GetDlgItem(page, t.list_id);
      SetFocusChild(list);
      SendMessage(page, MSG_KEY_PRESSED, 155, 0);
      EXPECT_EQ(SendMessage(list, MSG_LV_GET_HEADER_CHECK, 0, 0), 0) << t.name << ", by the key";
      // The point is packed with y in the upper 16 bits and x in the lower: y 10 and x 8 give
      // 655368.
      constexpr LPARAM kHeadingBox = 10 << 16 | 8;
      SendMessage(list, MSG_LEFT_BUTTON_PRESSED, 0, kHeadingBox);
      SendMessage(list, MSG_LEFT_BUTTON_RELEASED, 0, kHeadingBox);
      pump();
      EXPECT_EQ(SendMessage(list, MSG_LV_GET_HEADER_CHECK, 0, 0), 0) << t.name << ", by the heading";
    }
  });
}

TEST_F(FileManageTest, CheckedItemsCountOnceAndItemsPastTheMarksAreIgnored) {
  run_dialog([&](HWND dialog) {
    // The clips tab is index 0 with and without the pictures tab, so this test needs no particular
    // features.
    show_tab(dialog, 0);
    select_file_item(SEARCH_KIND_CLIPS, 5, true);
    select_file_item(SEARCH_KIND_CLIPS, 5, true);
    // Valid items run from 0 to FILEMANAGE_MARKS - 1, so this is the first one past the marks and
    // -1 lies just before them. Neither may change the count.
    select_file_item(SEARCH_KIND_CLIPS, FILEMANAGE_MARKS, true);
    select_file_item(SEARCH_KIND_CLIPS, -1, true);
    EXPECT_EQ(clip_selected_count, 1);
    EXPECT_NE(filemanage_selection(SEARCH_KIND_CLIPS).marks[5], 0);
    // Item 7 was never marked, so clearing it must not lower the count: it stays 1 for item 5.
    select_file_item(SEARCH_KIND_CLIPS, 7, false);
    EXPECT_EQ(clip_selected_count, 1);
    select_file_item(SEARCH_KIND_CLIPS, 5, false);
    EXPECT_EQ(clip_selected_count, 0);
    EXPECT_EQ(filemanage_selection(SEARCH_KIND_CLIPS).marks[5], 0);
  });
}

// The language number has to be stored before the switch begins. It is a global, so a caller must
// put language 1 back when done.
void use_language(int language) {
  app_device_info.language = language;
  begin_language_switch();
  finish_language_switch();
}

TEST_F(FileManageTest, TheTabsAsDrawnInBothLanguages) {
  device_caps.features = 0x80;
  struct Case {
    int index;
    const char* reference;
  };
  for (const int language : {1, 2}) {
    use_language(language);
    run_dialog([&](HWND dialog) {
      for (const Case c : {Case{0, "filemanage_clips"}, Case{2, "filemanage_lockfiles"}, Case{3, "filemanage_tags"}}) {
        if (language == 2 && c.index == 3) continue;  // the tag tab has its own pictures
        show_tab(dialog, c.index);
        // Drawing has to be finished before the screen is read, hence the update and the pump.
        UpdateWindow(dialog, 1);
        pump();
        Rect r{};
        GetWindowRect(dialog, &r);
        // Language 2 has its own pictures, for example filemanage_clips_zh.
        const std::string name = std::string(c.reference) + (language == 2 ? "_zh" : "");
        EXPECT_TRUE(matches_reference_picture(name, testsupport::screen_area(r)));
      }
    });
  }
  use_language(1);
}

TEST_F(FileManageTest, FromTheTagListTheListComesBackAtThePlayedRow) {
  run_page([&](HWND playback) {
    set_playback_mode(PLAY_MODE_TAG_LIST, main_output);
    // A row that cannot exist, to see it corrected when file management opens.
    result_slot_at(6).selected = -3;
    const Seen seen =
        box_over(playback, [&] { SendMessage(playback, MSG_ITEM_COMMAND, static_cast<WPARAM>(ID_TAG_MANAGE), 0); });
    // The box found over the page is here the file management dialog itself.
    EXPECT_TRUE(seen.box) << "file management opened";
    EXPECT_EQ(filemanage_from_playback, 1);
    EXPECT_EQ(playback_pair(main_output).dialog_open, 0);
    EXPECT_EQ(result_slot_at(6).selected, 0) << "a negative selection becomes the first row";
    EXPECT_EQ(result_slot_at(6).page, 1);
    set_playback_mode(PLAY_MODE_NORMAL, main_output);
  });
}

// A box closed over a tab, as the delete question closes, gives back what it
// covered and nothing else changes, on every tab.
TEST_F(FileManageTest, ABoxClosedOverATabLeavesItAsItWas) {
  run_dialog([&](HWND dialog) {
    Rect area{};
    GetWindowRect(dialog, &area);
    const auto settled = [&] { return testsupport::steady_screen_area(area, [&] { PumpMessages(dialog); }); };
    const int middle_x = (area.left + area.right) / 2, middle_y = (area.top + area.bottom) / 2;
    for (int index = 0; index < 4; ++index) {
      SCOPED_TRACE(index);
      show_tab(dialog, index);
      const testsupport::RgbPicture before = settled();
      // Centred on the dialog, 400 wide and 120 high, so it covers part of the tab and leaves the
      // rest to compare.
      const HWND cover = MakeMainWindow(Rect{middle_x - 200, middle_y - 60, middle_x + 200, middle_y + 60});
      PumpMessages(dialog);
      ShowWindow(cover, SHOW_CMD_HIDE);
      DestroyAndCleanUp(cover);
      // The comparison is exact: a single differing pixel fails the tab.
      EXPECT_TRUE(settled().rgb == before.rgb);
    }
  });
}

}  // namespace
