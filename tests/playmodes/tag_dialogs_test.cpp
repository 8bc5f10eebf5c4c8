// Naming a tag and the tag tab: the fields a new or edited tag shows, the
// one tag listed, editing, deleting and paging.
#include "playback/tag_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/result_pager.h"
#include "core/pages/result_slots.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "playback/playback_commands.h"
#include "playback/tag_search.h"
#include "playmodes/playmodes_fixture.h"
#include "support/screen_area.h"

namespace {

// Runs the tag dialogs and the tag tab as a user would, answering each box from a callback while
// the call that opened it is still waiting. SetUp puts the tab into a property sheet of its own on
// the playback page, and the tests then reach its list and pager through tab_. Deleting also
// depends on the play state, the played position and the selected row in result slot 6, so those
// tests set them before the call and check them afterwards.
class TagDialogsTest : public PlayModesTest {
 protected:
  void SetUp() override {
    PlayModesTest::SetUp();
    tag_dialog_editing = 0;
    tag_dialog_row = 0;
    sheet_ = CreateWindowEx("propsheet", "", 0x08000042, 0, 4101, 0, 0, 480, 320, page(), 0);
    ASSERT_NE(sheet_, HWND_INVALID);
    DialogTemplate tab{};
    tab.caption = "Tag";
    tab.additional_data = static_cast<LPARAM>(page());
    SendMessage(sheet_, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&tab), reinterpret_cast<LPARAM>(filemanage_tag_proc));
    // The sheet hands back its page by index, and the tab just added is number 0.
    tab_ = static_cast<HWND>(SendMessage(sheet_, MSG_PS_GET_PAGE, 0, 0));
    pump();
  }
  // What the tag dialog showed when opened by call; answered with id.
  struct Shown {
    std::string caption, time, name;
    int name_limit_kept = 0;
  };
  // Opens the dialog through call and answers it with id. The fields are read first, because the
  // name is then overwritten to test its limit; an OK therefore confirms the long name, not the
  // one returned in Shown.
  Shown tag_dialog(const std::function<void()>& call, int id) {
    Shown shown;
    with_box(
        [&] {
          call();
          return 0;
        },
        [&](HWND box) {
          shown.caption = title_of(box);
          shown.time = text_of(box, ID_TAG_TIME_VALUE);
          shown.name = text_of(box, ID_TAG_NAME_EDIT);
          // Fifty characters are more than the field takes, so reading the text back gives the
          // limit: 40 are kept.
          const std::string long_name(50, 'n');
          SetDlgItemText(box, ID_TAG_NAME_EDIT, long_name.c_str());
          shown.name_limit_kept = static_cast<int>(text_of(box, ID_TAG_NAME_EDIT).size());
          SendMessage(box, MSG_ITEM_COMMAND, static_cast<WPARAM>(id), 0);
        });
    return shown;
  }
  HWND list() const { return GetDlgItem(tab_, ID_TAG_LIST); }

  HWND sheet_ = HWND_INVALID;
  HWND tab_ = HWND_INVALID;
};

TEST_F(TagDialogsTest, NewTagShowsNowAndAnEmptyNameOfAtMostFortyCharacters) {
  set_play_state(PLAY_STATE_PLAYING, 3);
  const Shown shown = tag_dialog([&] { on_custom_tag_button(3, page()); }, ID_TAG_OK);
  EXPECT_EQ(shown.caption, caption_of("tag_custom", "win_tag_custom"));
  EXPECT_EQ(shown.time.substr(0, 2), "20") << shown.time;  // this year's date
  EXPECT_EQ(shown.name, "");
  EXPECT_EQ(shown.name_limit_kept, 40);
  EXPECT_EQ(tag_dialog_cancelled, 0);
  EXPECT_EQ(playback_pair(3).dialog_open, 0);
}

TEST_F(TagDialogsTest, TheTabListsTheOneZeroTag) {
  ASSERT_EQ(rows(list()), 1);
  EXPECT_EQ(cell(list(), 0, 0), "A1");
  EXPECT_EQ(cell(list(), 0, 1), "");
  EXPECT_EQ(text_of(tab_, PAGER_LABEL_ID), page_info_of(1, 1, 1));
  // Paging past either end changes nothing.
  command(tab_, PAGER_NEXT_ID);
  command(tab_, PAGER_PREV_ID);
  EXPECT_EQ(result_slot_at(TAG_PAGER_SLOT).page, 1);
  EXPECT_EQ(rows(list()), 1);
}

TEST_F(TagDialogsTest, TheColumnsFitBesideAFullPagesScrollBar) { EXPECT_TRUE(columns_fit_a_full_page(list())); }

TEST_F(TagDialogsTest, ConfirmedEditSelectsTheRowAgainOnItsPage) {
  SendMessage(list(), MSG_LV_SELECT_ITEM, 0, 0);
  const Shown shown = tag_dialog([&] { edit_tag(0, tab_); }, ID_TAG_OK);
  EXPECT_EQ(shown.caption, caption_of("tag_custom", "tag_title_edit"));
  EXPECT_EQ(tag_dialog_editing, 1);
  // Starts at -1 so that a position never filled in cannot pass for row 0.
  int position = -1;
  EXPECT_NE(SendMessage(list(), MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)), 0);
  EXPECT_EQ(position, 0);
  // The same dialog answered with 2 must count as cancelled, where the OK in the new tag test
  // leaves the flag at 0.
  tag_dialog([&] { edit_tag(0, tab_); }, 2);
  EXPECT_EQ(tag_dialog_cancelled, 1);
}

TEST_F(TagDialogsTest, DeletingTheTagBeingPlayedIsRefused) {
  set_playback_mode(PLAY_MODE_TAG_LIST, 3);
  set_play_state(PLAY_STATE_PLAYING, 3);
  // Row 0 is both the row being played and the row to delete, which is the case that must be
  // refused.
  playback_result_position = 0;
  std::vector<std::string> question, refusal;
  with_box(
      [&] {
        delete_tag(3, tab_, 0);
        return 0;
      },
      [&](HWND box) {
        question = texts_of(box);
        // The refusal comes in a second box once the question is answered.
        with_box([] { return 0; },
                 [&](HWND second) {
                   // Without a second box the refusal texts stay empty, and the search for the
                   // refusal caption below fails.
                   if (second == HWND_INVALID || second == 0) return;
                   refusal = texts_of(second);
                   answer(second, 1);
                 });
        // The second handler is set up before this answer, because answering the question is what
        // brings up the refusal.
        answer(box, 6);
      });
  EXPECT_NE(std::find(question.begin(), question.end(), caption_of("tagmanage", "tag_delete_ack")), question.end());
  EXPECT_NE(std::find(refusal.begin(), refusal.end(), caption_of("tagmanage", "tag_delete_playing")), refusal.end());
  EXPECT_EQ(get_play_state(3), PLAY_STATE_PLAYING);
}

TEST_F(TagDialogsTest, DeletingARowFarDownStaysOnTheLastPage) {
  set_playback_mode(PLAY_MODE_TAG_LIST, 3);
  set_play_state(PLAY_STATE_PAUSED, 3);
  result_slot_at(6).selected = 4;
  // Playing row 4 lets the test delete on both sides of it: row 150 lies after it and leaves the
  // position at 4, while row 2 lies before it and moves both the position and the selection to 3.
  playback_result_position = 4;
  const Seen seen = box_of([&] {
    delete_tag(3, tab_, 150);
    return 0;
  });
  EXPECT_TRUE(seen.has(caption_of("tagmanage", "tag_delete_ack")));
  // Row 150 lies far past the single row listed, so the page must be held to the last one there
  // is, page 1 of 1.
  EXPECT_EQ(result_slot_at(TAG_PAGER_SLOT).page, 1);
  EXPECT_EQ(result_slot_at(TAG_PAGER_SLOT).page_count, 1);
  EXPECT_EQ(text_of(tab_, PAGER_LABEL_ID), page_info_of(1, 1, 1));
  EXPECT_EQ(rows(list()), 1);
  // A row after the played one leaves the played position.
  EXPECT_EQ(playback_result_position, 4);
  box_of([&] {
    delete_tag(3, tab_, 2);
    return 0;
  });
  EXPECT_EQ(result_slot_at(6).selected, 3);
  EXPECT_EQ(playback_result_position, 3);
}

TEST_F(TagDialogsTest, EditDialogAsTheUserSeesIt) {
  testsupport::RgbPicture shot;
  with_box(
      [&] {
        edit_tag(0, tab_);
        return 0;
      },
      [&](HWND box) {
        PumpMessages(box);
        Rect r{};
        GetWindowRect(box, &r);
        // The picture is taken inside the handler, since the box is gone once it has been
        // answered; the comparison can wait until afterwards.
        shot = testsupport::screen_area(r);
        answer(box, 2);
      });
  EXPECT_TRUE(testsupport::matches_reference_picture("playmodes_tag_edit", shot));
}

}  // namespace
