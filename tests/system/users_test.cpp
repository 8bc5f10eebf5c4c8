// The user pages: the administrator's list, the add and modify checks with
// their messages, the change-password tab of another user and the rights
// dialog's bits and channel masks.
#include "system/users.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "core/device/credentials.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/menu_page_slots.h"
#include "lumgui/listview.h"
#include "system/system_fixture.h"
#include "system/system_test_values.h"
#include "system/systemmenu.h"
#include "system/user_table.h"

namespace {

// kOk is the confirming button of the add and modify dialogs; clicking it runs their input checks
// and shows the refusal box. The row spacing test also measures the gap down to this button.
constexpr int kOk = 4097, kCancel = 2;
constexpr int kUserItem = SYSTEMMENU_FIRST_ITEM_ID + 6;

class UsersTest : public SystemTest {
 protected:
  // Output logins take a login id, a user index and the output. Here the output is logged in as
  // user 0, the administrator, and a test that needs the guest changes the index to 1 before it
  // opens a page.
  void SetUp() override {
    SystemTest::SetUp();
    use_minimum_credential_limits(true);
    set_output_login(-1, 0, main_output);
  }
  // The tests change state that outlives a fixture object: the table override, the default
  // password, the language and the login. These are put back first, then the simulated device is
  // prepared afresh, and the base class comes last.
  void TearDown() override {
    set_user_table_override(nullptr);
    set_default_account_password("70914");
    app_device_info.language = 1;
    set_output_login(-1, 0, main_output);
    prepare_simulated_device();
    SystemTest::TearDown();
  }
  // Opens the user item of the system menu and runs inside on its tab.
  void with_user_tab(const std::function<void(HWND tab)>& inside) {
    // Only user 0 has to pick the user item from the menu. For another user the callback runs at
    // once on the first tab, and the guest test finds the change-password controls there.
    with_menu([&](HWND menu) {
      if (get_output_user_index(main_output) == 0) command(menu, kUserItem);
      inside(tab_of(systemmenu_page, 0));
    });
  }
  // The caller lends the buffer through the info record and the list writes the text into it. The
  // buffer starts zeroed, so a cell that gets no answer reads as an empty string.
  static std::string cell(HWND list, int row, int column) {
    char text[128] = {};
    ListViewSubItemInfo info{};
    info.row = row;
    info.column = column;
    info.text = text;
    info.text_length = sizeof text;
    SendMessage(list, MSG_LV_GET_SUBITEM_TEXT, 0, reinterpret_cast<LPARAM>(&info));
    return text;
  }
  // Runs the add dialog over the page with inside.
  void with_add_dialog(int entry, const std::function<void(HWND)>& inside) {
    // The callback is queued before the dialog is opened, because it has to run while the dialog
    // is up. The inside function may already have closed the dialog, so the closing message goes
    // out only if a main window other than the page is still on top. Without that check the page
    // itself could be closed.
    selected_user_index = entry;
    then([&] {
      inside(top_modal());
      if (IsMainWindow(top_modal()) && top_modal() != page()) SendMessage(top_modal(), MSG_CLOSE_REQUEST, 0, 0);
    });
    open_useradd(page());
  }
  void with_modify_dialog(int entry, const std::function<void(HWND)>& inside) {
    // The modify dialog works on user_table, so the table is fetched again first. This lets a test
    // change the default password or the override and have the dialog see it.
    get_user_table(user_table);
    selected_user_index = entry;
    then([&] {
      inside(top_modal());
      if (IsMainWindow(top_modal()) && top_modal() != page()) SendMessage(top_modal(), MSG_CLOSE_REQUEST, 0, 0);
    });
    open_usermodify(page());
  }
  static void fill(HWND dialog, const char* name, const char* password, const char* confirm) {
    SetDlgItemText(dialog, USERADD_NAME, name);
    SetDlgItemText(dialog, USERADD_PASSWORD, password);
    SetDlgItemText(dialog, USERADD_CONFIRM, confirm);
  }
};

TEST_F(UsersTest, TheAdministratorListsAdminAndGuest) {
  with_user_tab([&](HWND tab) {
    const HWND list = GetDlgItem(tab, USERSET_LIST);
    ASSERT_NE(list, 0u);
    // An ASSERT inside a lambda leaves the lambda alone, not the test. It keeps the cell reads
    // below from asking for rows that do not exist, while the visit check after the tab still
    // runs.
    ASSERT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 2);
    EXPECT_EQ(cell(list, 0, 0), "1");
    EXPECT_EQ(cell(list, 0, 1), "admin");
    EXPECT_EQ(cell(list, 0, 2), caption("userset", "high"));
    EXPECT_EQ(cell(list, 0, 3), "00:00:00:00:00:00");
    EXPECT_EQ(cell(list, 1, 1), "guest");
    EXPECT_EQ(cell(list, 1, 2), caption("userset", "middle"));
  });
  // Opening the administrator's list is counted as a visit to page 93. The guest's tab is counted
  // as 97 instead.
  EXPECT_GE(visits_of(main_output, 93), 1);
}

// Each case is built so that one code is expected, with 0 for input that passes. The case with an
// empty password and the confirmation "1" also has differing passwords, so it fixes the order:
// emptiness is reported before a mismatch. A name with a space is refused in language 1 and
// accepted in language 2.
TEST_F(UsersTest, AddRefusesEachRuleWithItsCode) {
  const std::string sixteen = "abcdefghijklmnop";
  UserRecord table[USER_COUNT];
  get_user_table(table);
  // The long name goes into row 5, well past the admin and guest rows, so the search for a used
  // name has to cover the whole table. Sixteen letters also test that a long name is still
  // recognised when it is typed again.
  std::snprintf(table[5].name, sizeof table[5].name, "%s", sixteen.c_str());
  set_user_table_override(table);
  const struct {
    const char* name;
    const char* password;
    const char* confirm;
    int language;
    int code;
  } cases[] = {
      {"guest", "1", "1", 1, USER_NAME_USED},
      {"a b", "1", "1", 1, USER_NAME_INVALID},
      {"a b", "1", "1", 2, 0},
      {"", "1", "1", 1, USER_NAME_EMPTY},
      {"carol", "", "1", 1, USER_PASSWORD_EMPTY},
      {"carol", "12", "13", 1, USER_PASSWORDS_DIFFER},
      {sixteen.c_str(), "1", "1", 1, USER_NAME_USED},
      {"carol", "1", "1", 1, 0},
  };
  for (const auto& c : cases) {
    app_device_info.language = c.language;
    with_add_dialog(2, [&](HWND dialog) {
      fill(dialog, c.name, c.password, c.confirm);
      EXPECT_EQ(check_useradd_input(dialog), c.code) << "'" << c.name << "' language " << c.language;
    });
  }
}

// After a mismatch both password fields are emptied but the name stays, so only the passwords need
// typing again. The second half fills each row of the table with a name, which is what makes it
// full. "bob" is not among user0, user1 and so on, so the full table is the reason for the refusal
// and not a used name.
TEST_F(UsersTest, AddMessagesAndAFullTable) {
  with_add_dialog(2, [&](HWND dialog) {
    fill(dialog, "bob", "12", "13");
    EXPECT_NE(boxed(dialog, kOk).find(caption("useradd", "passwdmismatch")), std::string::npos);
    EXPECT_EQ(text_of(GetDlgItem(dialog, USERADD_PASSWORD)), "");
    EXPECT_EQ(text_of(GetDlgItem(dialog, USERADD_CONFIRM)), "");
    EXPECT_EQ(text_of(GetDlgItem(dialog, USERADD_NAME)), "bob");
  });
  UserRecord full[USER_COUNT] = {};
  for (int i = 0; i < USER_COUNT; ++i) std::snprintf(full[i].name, sizeof full[i].name, "user%d", i);
  set_user_table_override(full);
  with_add_dialog(2, [&](HWND dialog) {
    fill(dialog, "bob", "1", "1");
    EXPECT_EQ(check_useradd_input(dialog), USER_TABLE_FULL);
  });
  // The tab's own add button refuses a full table with a message. The step above reached the
  // dialog only because the helper opens it directly, so the limit is checked in both places.
  with_user_tab(
      [&](HWND tab) { EXPECT_NE(boxed(tab, USERSET_ADD).find(caption("userset", "user_limit")), std::string::npos); });
}

// With a new default password in force, the former one has to be refused and its field emptied.
// The new one is sixteen characters long, so a comparison that cut the input short would show up
// here.
TEST_F(UsersTest, ModifyChecksTheAdministratorsOldPassword) {
  const std::string sixteen = "0123456789abcdef";
  set_default_account_password(sixteen.c_str());
  with_modify_dialog(0, [&](HWND dialog) {
    EXPECT_EQ(GetDlgItem(dialog, USERMODIFY_LEVEL), 0u) << "the administrator has no level row";
    SetDlgItemText(dialog, USERMODIFY_OLD, "70914");
    EXPECT_EQ(check_usermodify_input(dialog), USER_OLD_PASSWORD_WRONG);
    EXPECT_NE(boxed(dialog, kOk).find(caption("usermodify", "oldpasswderror")), std::string::npos);
    EXPECT_EQ(text_of(GetDlgItem(dialog, USERMODIFY_OLD)), "");
    SetDlgItemText(dialog, USERMODIFY_OLD, sixteen.c_str());
    EXPECT_EQ(check_usermodify_input(dialog), 0) << "a 16-character default password passes";
  });
  // For another account the administrator is not asked for the old password, and GetDlgItem gives
  // 0 for the row that is left out. The lone "x" has no matching confirmation, so a result of 0
  // shows that the password fields are skipped while the change box is clear. Keeping the name
  // "guest" passes too, so an account does not collide with itself, but "admin" belongs to row 0.
  with_modify_dialog(1, [&](HWND dialog) {
    EXPECT_EQ(GetDlgItem(dialog, USERMODIFY_OLD), 0u);
    EXPECT_EQ(SendDlgItemMessage(dialog, USERMODIFY_LEVEL, MSG_CB_GET_CUR_VALUE, 0, 0), 1);
    EXPECT_NE(GetWindowStyle(GetDlgItem(dialog, USERMODIFY_PASSWORD)) & STYLE_DISABLED, 0u);
    SetDlgItemText(dialog, USERMODIFY_PASSWORD, "x");  // ignored while the box is clear
    EXPECT_EQ(check_usermodify_input(dialog), 0);
    SetDlgItemText(dialog, USERMODIFY_NAME, "admin");
    EXPECT_EQ(check_usermodify_input(dialog), USER_NAME_USED);
  });
}

// The rows a dialog shows, top to bottom, keep one spacing, and the gap from
// the last row to the OK button is the add dialog's, whichever rows the modify
// dialog leaves out for the account.
TEST_F(UsersTest, ModifyRowsKeepTheAddDialogsSpacing) {
  // Returns the whole rectangle and not just the top, because the gap to the button is taken from
  // the last row's bottom edge.
  const auto top = [](HWND dialog, int id) {
    Rect r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return r;
  };
  // The rows' spacing (-1 when uneven) and the gap below the last row.
  const auto measure = [&](HWND dialog, std::initializer_list<int> ids) {
    std::vector<Rect> rows;
    for (int id : ids) rows.push_back(top(dialog, id));
    // At least two ids are needed. Tops of 10, 40 and 70 give a step of 30, while 10, 40 and 80
    // give -1. Once the step is -1 it stays so, since rows listed from top to bottom have no
    // difference of -1.
    int step = rows[1].top - rows[0].top;
    for (size_t i = 2; i < rows.size(); ++i)
      if (rows[i].top - rows[i - 1].top != step) step = -1;
    return std::pair{step, top(dialog, kOk).top - rows.back().bottom};
  };
  std::pair<int, int> add{};
  with_add_dialog(2, [&](HWND dialog) {
    add = measure(dialog, {USERADD_NAME, USERADD_PASSWORD, USERADD_CONFIRM, USERADD_LEVEL, USERADD_MAC});
  });
  // The pair is still {0, 0} if the add dialog was not measured and has a step of -1 if its rows
  // are uneven. Neither would be a usable reference for the modify dialog.
  ASSERT_GT(add.first, 0);
  // Both accounts show six rows, but not the same six: entry 0 has the old password and no level,
  // entry 1 the level and no old password. A layout that left a hole for the missing row would
  // change the step or the last gap.
  const struct {
    int entry;
    std::initializer_list<int> rows;
  } cases[] = {
      {0,
       {USERMODIFY_NAME, USERMODIFY_OLD, USERMODIFY_CHANGE, USERMODIFY_PASSWORD, USERMODIFY_CONFIRM, USERMODIFY_MAC}},
      {1,
       {USERMODIFY_NAME, USERMODIFY_CHANGE, USERMODIFY_PASSWORD, USERMODIFY_CONFIRM, USERMODIFY_LEVEL, USERMODIFY_MAC}},
  };
  for (const auto& c : cases)
    with_modify_dialog(c.entry, [&](HWND dialog) {
      for (int id : c.rows) ASSERT_NE(GetDlgItem(dialog, id), 0u) << id;
      EXPECT_EQ(measure(dialog, c.rows), add) << "entry " << c.entry << " (row spacing, gap above the buttons)";
    });
}

TEST_F(UsersTest, AGuestChangesOnlyItsOwnPassword) {
  // The login has to change before the tab is opened, since the user index decides which form the
  // tab takes.
  set_output_login(-1, 1, main_output);
  with_user_tab([&](HWND tab) {
    EXPECT_EQ(text_of(GetDlgItem(tab, USERSET_CURRENT_NAME)), "guest");
    SetDlgItemText(tab, USERSET_OLD, "wrong");
    SetDlgItemText(tab, USERSET_NEW, "new");
    SetDlgItemText(tab, USERSET_CONFIRM, "new");
    EXPECT_NE(boxed(tab, kApply).find(caption("userset", "oldpasswderror")), std::string::npos);
    EXPECT_EQ(text_of(GetDlgItem(tab, USERSET_OLD)), "");
    EXPECT_EQ(text_of(GetDlgItem(tab, USERSET_NEW)), "new") << "only the old password is emptied";
    SetDlgItemText(tab, USERSET_OLD, "70914");
    SetDlgItemText(tab, USERSET_NEW, "");
    EXPECT_NE(boxed(tab, kApply).find(caption("userset", "passwdnull")), std::string::npos);
    EXPECT_EQ(GetFocusChild(tab), GetDlgItem(tab, USERSET_NEW));
    SetDlgItemText(tab, USERSET_NEW, "new");
    // The button is enabled by hand first, so the disabled state seen afterwards must come from
    // the click.
    SendDlgItemMessage(tab, kApply, MSG_SET_ENABLED, 1, 0);
    command(tab, kApply);
    EXPECT_NE(GetWindowStyle(GetDlgItem(tab, kApply)) & STYLE_DISABLED, 0u) << "equal texts only disable save";
  });
  EXPECT_GE(visits_of(main_output, 97), 1);
  // The table is fetched afresh instead of reading the page's user_table, so the check is on what
  // is stored.
  UserRecord table[USER_COUNT];
  get_user_table(table);
  EXPECT_TRUE(credential_matches(table[1].password, "70914")) << "nothing is stored";
}

TEST_F(UsersTest, AsGuestTheUserDialogsAreRefused) {
  set_output_login(-1, 1, main_output);
  // Each function is called directly, so the refusal comes from the function itself and not from a
  // hidden button. The text starts empty in each round, so a message left from the round before
  // cannot satisfy the check.
  for (int (*open)(HWND) : {open_useradd, open_usermodify, open_userright}) {
    std::string text;
    then([&] {
      text = box_text(top_modal());
      answer(top_modal(), 1);
    });
    open(page());
    EXPECT_NE(text.find(caption("commons", "permission")), std::string::npos);
  }
}

class RightsTest : public UsersTest {
 protected:
  // The rights dialog edits user_table in memory. It is fetched before the dialog opens, and the
  // tests read the same array after it has closed.
  void with_rights(int entry, const std::function<void(HWND dialog)>& inside) {
    get_user_table(user_table);
    selected_user_index = entry;
    then([&] {
      inside(top_modal());
      if (IsMainWindow(top_modal()) && top_modal() != page()) SendMessage(top_modal(), MSG_CLOSE_REQUEST, 0, 0);
    });
    open_userright(page());
  }
};

TEST_F(RightsTest, GuestHoldsOnlyTheLogRights) {
  with_rights(1, [&](HWND dialog) {
    const HWND local = tab_of(dialog, 0), remote = tab_of(dialog, 1);
    for (int id = 20528; id <= 20532; ++id)
      EXPECT_EQ(SendDlgItemMessage(local, id, MSG_BTN_GET_CHECK, 0, 0), id == 20528) << id;
    for (int id = 20544; id <= 20552; ++id)
      EXPECT_EQ(SendDlgItemMessage(remote, id, MSG_BTN_GET_CHECK, 0, 0), id == 20544) << id;
    // Setting the check does not tell the dialog anything, so the command a click would send
    // follows it. Apply then writes the bit into the table, and the later cancel does not take it
    // back.
    SendDlgItemMessage(local, 20529, MSG_BTN_SET_CHECK, 1, 0);
    command(local, 20529);
    command(local, kApply);
    command(local, kCancel);
  });
  EXPECT_EQ(user_table[1].rights & RIGHT_LOCAL_PARAM, RIGHT_LOCAL_PARAM) << "applied bits stay after cancel";
}

// Value 7 of the kind list shows the backup channels and value 3 the playback channels. Ticking
// the third box (index 2, mask 0b100) under backup ticks it under playback as well. The playback
// grid is then emptied and applied, yet bit 2 remains, because a channel that may be backed up
// must also be playable.
TEST_F(RightsTest, BackupChannelsStayPlaybackChannels) {
  with_rights(1, [&](HWND dialog) {
    const HWND camera = tab_of(dialog, 2);
    SendDlgItemMessage(camera, USERRIGHT_KIND, MSG_CB_SET_CUR_VALUE, 7, 0);
    command(camera, USERRIGHT_KIND, 1);
    EXPECT_EQ(get_channel_grid_mask(camera, 0), 0u) << "guest has no backup channels";
    SendDlgItemMessage(camera, GRID_ANALOG_ID + 2, MSG_BTN_SET_CHECK, 1, 0);
    command(camera, GRID_ANALOG_ID + 2);
    SendDlgItemMessage(camera, USERRIGHT_KIND, MSG_CB_SET_CUR_VALUE, 3, 0);
    command(camera, USERRIGHT_KIND, 1);
    EXPECT_EQ(SendDlgItemMessage(camera, GRID_ANALOG_ID + 2, MSG_BTN_GET_CHECK, 0, 0), 1);
    channel_grid_set_mask(camera, 0);
    command(camera, kApply);
  });
  EXPECT_EQ(user_table[1].local_backup_channels, 0b100u);
  EXPECT_EQ(user_table[1].local_playback_channels, 0b100u) << "channel 3 stays a playback channel";
}

// SetUp logged in the administrator, so the refusal here comes from the chosen entry 0 and not
// from the rights of whoever is logged in.
TEST_F(RightsTest, TheAdministratorsRightsAreNotOpened) {
  std::string text;
  then([&] {
    text = box_text(top_modal());
    answer(top_modal(), 1);
  });
  selected_user_index = 0;
  open_userright(page());
  EXPECT_NE(text.find(caption("commons", "permission")), std::string::npos);
}

}  // namespace
