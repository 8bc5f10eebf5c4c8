// The property sheet: pages added from templates, which one is active and
// shown, disabled tabs, removal, the pages' command walk, tab clicks and
// the next-tab key, and the strip it draws.
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "controls/sheet_fixture.h"
#include "host/offscreen.h"
#include "lumgui/cursor.h"

namespace controltest {
namespace {

// What the pages were asked and told, shared by all pages of a test because a window procedure has
// no other place to keep it.
struct PageLog {
  std::map<HWND, LRESULT> answers;  // to MSG_PAGE_COMMAND
  std::vector<HWND> asked;
  std::vector<std::pair<HWND, LPARAM>> created;
};
PageLog& pages_log() {
  static PageLog log;
  return log;
}

// A page command is answered here and never reaches the default procedure. A page without an entry
// answers 0, since the map's index operator creates a zero, and 0 means that the page does not
// answer. The creation message is only noted and then passed on.
LRESULT PageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_PAGE_COMMAND) {
    pages_log().asked.push_back(page);
    return pages_log().answers[page];
  }
  if (message == MSG_PAGE_CREATED) pages_log().created.emplace_back(page, lParam);
  return DefaultPageProc(page, message, wParam, lParam);
}

constexpr LPARAM kBoxId = 7;
// The single control of every test page. Its class must be registered before the first page is
// added, as a page whose control can't be created is refused.
const ControlTemplate kBox[] = {{"pagebox", STYLE_VISIBLE, 12, 12, 80, 24, kBoxId, "", 0, 0}};

class PropsheetTest : public ControlTest {
 protected:
  static void SetUpTestSuite() {
    ControlTest::SetUpTestSuite();
    RegisterLoggingClass("pagebox");
  }
  void SetUp() override {
    ControlTest::SetUp();
    // The log is static and would otherwise carry windows and answers over from the test before.
    pages_log() = PageLog{};
  }

  // Returns the new page's index, or -1 when the sheet refuses it. The data value comes back as
  // the parameter of the page's creation message.
  LRESULT Add(HWND sheet, const char* title, LPARAM data = 0) {
    templates_.push_back(DialogTemplate{0, 0, 0, 0, 0, 0, title, 0, 0, 1, kBox, data});
    return SendMessage(sheet, MSG_PS_ADD_PAGE, WPARAM(&templates_.back()), LPARAM(PageProc));
  }
  // Makes a sheet whose pages must get the indexes 0, 1, 2 and so on. Which page shows afterwards
  // depends on the style: none with scrolling tabs, the last one otherwise.
  HWND Sheet(DWORD style, const Rect& r = Rect{10, 10, 410, 250}, int pages = 3) {
    HWND sheet = Create("propsheet", style, r);
    for (int i = 0; i < pages; ++i) EXPECT_EQ(Add(sheet, Titles()[i % 5]), i);
    return sheet;
  }
  static const char* const* Titles() {
    static const char* const titles[] = {"General", "Recording", "Network", "Alarm", "Display"};
    return titles;
  }
  HWND Page(HWND sheet, int i) { return HWND(SendMessage(sheet, MSG_PS_GET_PAGE, WPARAM(i), 0)); }
  LRESULT Active(HWND sheet) { return SendMessage(sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0); }
  // Which pages show, one letter each: '#' visible, '-' hidden.
  std::string Shown(HWND sheet) {
    std::string s;
    for (int i = 0; i < SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0); ++i)
      s += IsWindowVisible(Page(sheet, i)) ? '#' : '-';
    return s;
  }
  // Only x is masked, to keep a negative value from spilling its sign bits into y.
  static LPARAM Position(int x, int y) { return LPARAM(y) << 16 | LPARAM(x & 0xFFFF); }

  // A list rather than a vector, because the sheet is handed a pointer to each element and a list
  // does not move them when it grows.
  std::list<DialogTemplate> templates_;
};

TEST_F(PropsheetTest, ScrollingTabsShowNoPageUntilOneIsChosen) {
  HWND sheet = Sheet(PROPSHEET_STYLE_SCROLL_TABS, Rect{10, 10, 410, 250}, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Add(sheet, Titles()[i], 40 + i), i);
  EXPECT_EQ(Shown(sheet), "---");
  // Active and visible are separate here: adding moves the active index to the new page but shows
  // nothing and sends no notification. Only choosing a page shows it.
  EXPECT_EQ(Active(sheet), 2) << "the last added is active, unseen";
  EXPECT_TRUE(Notices(sheet).empty());
  ASSERT_EQ(pages_log().created.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pages_log().created[size_t(i)].first, Page(sheet, i));
    EXPECT_EQ(pages_log().created[size_t(i)].second, 40 + i) << "the template's additional data";
  }

  EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0), 0);
  EXPECT_EQ(Shown(sheet), "-#-");
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0), LRESULT(Page(sheet, 1)));
  EXPECT_EQ(GetFocusChild(Page(sheet, 1)), GetDlgItem(Page(sheet, 1), kBoxId)) << "its first control has the focus";
  EXPECT_EQ(Notices(sheet), std::vector<int>{NOTIFY_PS_PAGE_CHANGED});
  EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0), 0);
  EXPECT_EQ(Notices(sheet), std::vector<int>{NOTIFY_PS_PAGE_CHANGED}) << "also for the active page";
  EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 3, 0), -1);
  EXPECT_EQ(Active(sheet), 1);

  // Adding again makes page 3 active while page 1 is still the one on screen. Choosing page 0
  // therefore has to hide page 1 and not just the page that was active.
  EXPECT_EQ(Add(sheet, "Later"), 3);
  EXPECT_EQ(Active(sheet), 3);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0), 0);
  EXPECT_EQ(Shown(sheet), "#---") << "the page shown before the last add goes too";
}

TEST_F(PropsheetTest, ADisabledTabCannotBeChosen) {
  for (DWORD style : {DWORD(0), DWORD(PROPSHEET_STYLE_SCROLL_TABS)}) {
    HWND sheet = Sheet(style);
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
    // Reading the notices empties them, so the checks below see only what the disabling and the
    // refused choice cause.
    Notices(sheet);
    EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, 1, 0), 0) << "style " << style;
    EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, 1, 0), -1) << "already disabled";
    EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0), -1);
    EXPECT_EQ(Active(sheet), 0);
    EXPECT_EQ(Shown(sheet), "#--");
    EXPECT_TRUE(Notices(sheet).empty());
    // The last argument is the wanted state, 0 for disabled and 1 for enabled. Asking for the
    // state a tab already has fails with -1, just as an unknown index does.
    EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, 1, 1), 0);
    EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, 1, 1), -1) << "already enabled";
    EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0), 0);
    EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, 9, 0), -1) << "no such page";
    DestroyWindow(sheet);
  }
}

TEST_F(PropsheetTest, DisablingTheActiveLastPageActivatesTheFirstEvenWhenDisabled) {
  for (DWORD style : {DWORD(0), DWORD(PROPSHEET_STYLE_SCROLL_TABS)}) {
    HWND sheet = Sheet(style);
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 2, 0);
    // Page 0 is disabled before the active page 2 is. The sheet still falls back to page 0,
    // although page 1 is enabled, and shows it with a single notification.
    SendMessage(sheet, MSG_PS_SHOW_PAGE, 0, 0);
    Notices(sheet);
    EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, 2, 0), 0) << "style " << style;
    EXPECT_EQ(Active(sheet), 0) << "style " << style;
    EXPECT_EQ(Shown(sheet), "#--") << "style " << style;
    EXPECT_EQ(Notices(sheet), std::vector<int>{NOTIFY_PS_PAGE_CHANGED}) << "style " << style;
    DestroyWindow(sheet);
  }
}

TEST_F(PropsheetTest, TheCommandWalkStopsAtTheFirstPageThatAnswers) {
  HWND sheet = Sheet(PROPSHEET_STYLE_SCROLL_TABS);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_QUERY_PAGES, 5, 6), 0) << "nobody answers";
  EXPECT_EQ(pages_log().asked, (std::vector<HWND>{Page(sheet, 0), Page(sheet, 1), Page(sheet, 2)}));

  pages_log().asked.clear();
  // Any answer other than 0 ends the walk, even a negative one. The result is the number of the
  // answering page counted from 1, so page index 1 gives 2, and 0 is left to mean that nobody
  // answered.
  pages_log().answers[Page(sheet, 1)] = -4;
  pages_log().answers[Page(sheet, 2)] = 1;
  EXPECT_EQ(SendMessage(sheet, MSG_PS_QUERY_PAGES, 5, 6), 2);
  EXPECT_EQ(pages_log().asked, (std::vector<HWND>{Page(sheet, 0), Page(sheet, 1)})) << "page 3 is not asked";

  HWND empty = Sheet(PROPSHEET_STYLE_SCROLL_TABS, Rect{10, 260, 410, 300}, 0);
  EXPECT_EQ(SendMessage(empty, MSG_PS_QUERY_PAGES, 5, 6), 0);
}

TEST_F(PropsheetTest, RemovingTheActivePageWhileScrollingPassesOnQuietly) {
  HWND sheet = Sheet(PROPSHEET_STYLE_SCROLL_TABS);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
  // Fetched before the removal, because the pages behind a removed one move down: this window goes
  // from index 2 to index 1.
  HWND third = Page(sheet, 2);
  Notices(sheet);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_REMOVE_PAGE, 1, 0), 0);
  EXPECT_TRUE(Notices(sheet).empty());
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0), LRESULT(third)) << "the next page";
  EXPECT_EQ(Shown(sheet), "-#");

  // Index 1 is now the last page, so there is no next one and page 0 takes over. Once that is
  // removed too, the active index is -1.
  EXPECT_EQ(SendMessage(sheet, MSG_PS_REMOVE_PAGE, 1, 0), 0);
  EXPECT_EQ(Active(sheet), 0) << "after the last, the one before";
  EXPECT_EQ(Shown(sheet), "#");
  EXPECT_EQ(SendMessage(sheet, MSG_PS_REMOVE_PAGE, 0, 0), 0);
  EXPECT_EQ(Active(sheet), -1);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0), -1);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_REMOVE_PAGE, 0, 0), -1) << "no such page";
  EXPECT_TRUE(Notices(sheet).empty());
  EXPECT_FALSE(IsWindow(third)) << "a removed page's window goes";
}

TEST_F(PropsheetTest, RemovingTheActivePageOtherwiseShowsTheFirst) {
  HWND sheet = Sheet(0);
  Notices(sheet);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_REMOVE_PAGE, 2, 0), 0);
  // The last added page was active and shown. Its removal goes to the first page and notifies,
  // unlike with scrolling tabs, where a neighbour takes over without a notice.
  EXPECT_EQ(Active(sheet), 0);
  EXPECT_EQ(Shown(sheet), "#-");
  EXPECT_EQ(Notices(sheet), std::vector<int>{NOTIFY_PS_PAGE_CHANGED});
}

TEST_F(PropsheetTest, OutsideScrollingEachTabNeedsMoreThanNinePixels) {
  // The sheet is 95 pixels wide. Nine tabs get 95 / 9 = 10 pixels each and fit; a tenth would
  // bring that down to 9 and is refused, leaving the nine pages untouched.
  HWND sheet = Sheet(0, Rect{10, 10, 105, 200}, 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Add(sheet, "T"), i);
  EXPECT_EQ(Add(sheet, "T"), -1) << "95 / 10 is not more than 9";
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_PAGE_COUNT, 0, 0), 9);
  EXPECT_EQ(Active(sheet), 8) << "outside scrolling each added page shows at once";
  EXPECT_EQ(Shown(sheet), "--------#");
  EXPECT_EQ(Notices(sheet).size(), 9u);

  HWND scrolling = Sheet(PROPSHEET_STYLE_SCROLL_TABS, Rect{10, 210, 105, 300}, 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(Add(scrolling, "T"), i) << "scrolling tabs take any number";

  DialogTemplate broken{0, 0, 0, 0, 0, 0, "Broken", 0, 0, 2, nullptr, 0};
  EXPECT_EQ(SendMessage(scrolling, MSG_PS_ADD_PAGE, WPARAM(&broken), LPARAM(PageProc)), -1)
      << "controls declared without their array";
  // The page itself could be made, but its control's class is not registered. The whole page has
  // to be refused, which the unchanged count of 12 confirms.
  ControlTemplate unknown[] = {{"nosuchclass", STYLE_VISIBLE, 0, 0, 10, 10, 1, "", 0, 0}};
  DialogTemplate failing{0, 0, 0, 0, 0, 0, "Failing", 0, 0, 1, unknown, 0};
  EXPECT_EQ(SendMessage(scrolling, MSG_PS_ADD_PAGE, WPARAM(&failing), LPARAM(PageProc)), -1);
  EXPECT_EQ(SendMessage(scrolling, MSG_PS_GET_PAGE_COUNT, 0, 0), 12);
}

TEST_F(PropsheetTest, TheNextTabKeySkipsDisabledTabsAndWraps) {
  for (DWORD style : {DWORD(0), DWORD(PROPSHEET_STYLE_SCROLL_TABS)}) {
    HWND sheet = Sheet(style);
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 2, 0);
    SendMessage(sheet, MSG_PS_SHOW_PAGE, 1, 0);
    Notices(sheet);
    struct Press {
      LRESULT active;
      // Page 1 is disabled and page 2 active, so the key wraps from 2 to 0, skips 1 on the way to
      // 2 and wraps again.
      std::string shown;
    } presses[] = {{0, "#--"}, {2, "--#"}, {0, "#--"}};
    for (const Press& p : presses) {
      EXPECT_EQ(SendMessage(sheet, MSG_KEY_PRESSED, PROPSHEET_NEXT_TAB_KEY, 0), 0) << "style " << style;
      EXPECT_EQ(Active(sheet), p.active) << "style " << style;
      EXPECT_EQ(Shown(sheet), p.shown) << "style " << style;
      EXPECT_EQ(Notices(sheet), std::vector<int>{NOTIFY_PS_PAGE_CHANGED}) << "style " << style;
    }
    // Only page 0 is left enabled. The search comes round to the page it started from, which must
    // not count as a change, so there is no notification.
    SendMessage(sheet, MSG_PS_SHOW_PAGE, 2, 0);
    SendMessage(sheet, MSG_KEY_PRESSED, PROPSHEET_NEXT_TAB_KEY, 0);
    EXPECT_EQ(Active(sheet), 0) << "no other enabled tab; style " << style;
    EXPECT_TRUE(Notices(sheet).empty()) << "style " << style;
    DestroyWindow(sheet);
  }
}

TEST_F(PropsheetTest, TitlesAreKeptPerPage) {
  HWND sheet = Sheet(PROPSHEET_STYLE_SCROLL_TABS);
  // The length leaves out the terminating zero: "Recording" has nine characters. A page without a
  // title gives 0, while a missing page gives -1, so callers can tell the two apart.
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_TITLE_LEN, 1, 0), 9);
  char title[32] = {};
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_TITLE, 1, LPARAM(title)), 0);
  EXPECT_STREQ(title, "Recording");
  EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_TITLE, 1, LPARAM("Disk")), 0);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_TITLE, 1, LPARAM(title)), 0);
  EXPECT_STREQ(title, "Disk");
  EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_TITLE, 1, 0), 0);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_TITLE_LEN, 1, 0), 0) << "no title";
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_TITLE_LEN, 3, 0), -1);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_TITLE, 3, LPARAM(title)), -1);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_SET_TITLE, 3, LPARAM("x")), -1);
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_PAGE_INDEX, WPARAM(Page(sheet, 2)), 0), 2);
  // The host is a valid window but no page of this sheet.
  EXPECT_EQ(SendMessage(sheet, MSG_PS_GET_PAGE_INDEX, WPARAM(host_), 0), -1);
}

TEST_F(PropsheetTest, ClicksChooseEnabledTabsAndTheArrowBoxesStepThroughThem) {
  // Equal tabs of 400 * 8 / 30 = 106 pixels from x 1, two apart.
  HWND sheet = Sheet(0);
  SendMessage(sheet, MSG_PS_SHOW_PAGE, 1, 0);
  Notices(sheet);
  // The page added last, index 2, is active at the start. The press at x 150 falls on the disabled
  // middle tab and the one at x 50 on the first.
  SendMessage(sheet, MSG_LEFT_BUTTON_PRESSED, 0, Position(150, 10));
  EXPECT_EQ(Active(sheet), 2) << "a disabled tab is ignored";
  SendMessage(sheet, MSG_LEFT_BUTTON_PRESSED, 0, Position(50, 10));
  EXPECT_EQ(Active(sheet), 0);
  EXPECT_EQ(Shown(sheet), "#--");
  // The x lies over the third tab, but y 100 is down on the page, so only the height keeps this
  // press from choosing it.
  SendMessage(sheet, MSG_LEFT_BUTTON_PRESSED, 0, Position(250, 100));
  EXPECT_EQ(Active(sheet), 0) << "below the strip";
  EXPECT_EQ(Notices(sheet), std::vector<int>{NOTIFY_PS_PAGE_CHANGED});

  // Five titled tabs overflow 200 pixels; the arrow boxes sit at both ends.
  HWND narrow = Sheet(PROPSHEET_STYLE_SCROLL_TABS, Rect{10, 260, 210, 380}, 5);
  SendMessage(narrow, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
  SendMessage(narrow, MSG_PS_SHOW_PAGE, 1, 0);
  Notices(narrow);
  // The presses at x 198 hit the right arrow box and go from 0 over the disabled 1 to 2, then 3
  // and 4; the fourth finds no further tab. The press at x 2 steps back to 3, so five presses make
  // four changes.
  SendMessage(narrow, MSG_LEFT_BUTTON_PRESSED, 0, Position(198, 10));
  EXPECT_EQ(Active(narrow), 2) << "the next enabled tab";
  SendMessage(narrow, MSG_LEFT_BUTTON_PRESSED, 0, Position(198, 10));
  SendMessage(narrow, MSG_LEFT_BUTTON_PRESSED, 0, Position(198, 10));
  SendMessage(narrow, MSG_LEFT_BUTTON_PRESSED, 0, Position(198, 10));
  EXPECT_EQ(Active(narrow), 4) << "no wrapping";
  SendMessage(narrow, MSG_LEFT_BUTTON_PRESSED, 0, Position(2, 10));
  EXPECT_EQ(Active(narrow), 3);
  EXPECT_EQ(Shown(narrow), "---#-");
  EXPECT_EQ(Notices(narrow).size(), 4u) << "one for each step taken";
}

// A press and release at a screen point through the off-screen host, as a
// user's click arrives.
void ClickAt(int x, int y) {
  // A failed assertion leaves only this helper, not the test that called it.
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  // The pointer has to be in place before the button goes down, as the button calls carry no
  // position.
  host->inject_pointer(x, y);
  host->inject_button(host::kButtonLeft, true);
  host->inject_button(host::kButtonLeft, false);
}

// The sheet's own procedure, with a note of each release it gets.
WNDPROC sheet_procedure = nullptr;
int sheet_releases = 0;
LRESULT NotingReleases(HWND sheet, int message, WPARAM wParam, LPARAM lParam) {
  // The note only tells that the release has arrived; the sheet's own procedure still handles it,
  // so its behaviour does not change.
  if (message == MSG_LEFT_BUTTON_RELEASED) ++sheet_releases;
  return sheet_procedure(sheet, message, wParam, lParam);
}

// Outside the scrolling mode the page added last is active and shown, so a
// first click on its tab changes nothing and tells nothing; every click on
// another tab tells the main window once.
TEST_F(PropsheetTest, EveryClickOnAnotherTabTellsTheMainWindow) {
  constexpr LPARAM kSheetId = 31;
  HWND sheet = CreateWindowEx("propsheet", "", STYLE_VISIBLE | STYLE_CHILD, 0, kSheetId, 10, 10, 400, 240, host_, 0);
  ASSERT_NE(sheet, HWND_INVALID);
  // Replaces the sheet's procedure and keeps the old one, which the replacement needs for every
  // message it passes on.
  sheet_procedure = SetWindowCallbackProc(sheet, NotingReleases);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Add(sheet, Titles()[i]), i);
  // Counts the page changes told to the host since the last call, because taking the log empties
  // it. The notification code sits in the upper 16 bits of the first parameter and the sheet's id
  // in the lower ones.
  const auto changes = [&] {
    Pump();
    int count = 0;
    for (const LoggedMessage& m : message_log().take())
      if (m.window == host_ && m.message == MSG_ITEM_COMMAND) {
        EXPECT_EQ(m.wParam, WPARAM(NOTIFY_PS_PAGE_CHANGED) << 16 | WPARAM(kSheetId));
        EXPECT_EQ(m.lParam, LPARAM(sheet));
        ++count;
      }
    return count;
  };
  EXPECT_EQ(changes(), 3) << "each added page became active";

  // Equal tabs of 106 pixels from the sheet's left, the strip at its top.
  const struct {
    // The first click goes to the tab that is already active and tells nothing; each later one
    // goes to another tab and tells once.
    int tab;
    const char* shown;
    int told;
  } clicks[] = {{2, "--#", 0}, {1, "-#-", 1}, {0, "#--", 1}, {2, "--#", 1}, {1, "-#-", 1}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.tab);
    // Cleared before the click, or the release of the click before would end the wait at once.
    sheet_releases = 0;
    // The points lie at x 50, 156 and 262 of the sheet, inside the three tabs even with the small
    // gaps between them.
    ClickAt(kHostX + 10 + 106 * c.tab + 50, kHostY + 20);
    // The release comes after the press: once the sheet has it, the click
    // is done.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Injected input arrives with a delay, so the loop pumps until the release is seen. The limit
    // of five seconds turns a lost click into failed checks instead of a hang.
    while (sheet_releases == 0 && std::chrono::steady_clock::now() < deadline) {
      Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Active(sheet), c.tab);
    EXPECT_EQ(Shown(sheet), c.shown);
    EXPECT_EQ(changes(), c.told);
  }
  // The pointer goes back to its corner, out of the next pictures.
  host::OffscreenBackend::active()->inject_pointer(0, 0);
  // Starts off the target so that the position is asked for at least once; the loop waits until
  // the move to (0, 0) has taken effect, and gives up after 5000 tries.
  Point p{-1, -1};
  for (int i = 0; i < 5000 && (p.x != 0 || p.y != 0); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    GetCursorPos(&p);
  }
}

TEST_F(PropsheetTest, SkinnedSheetsLookAsTheReferenceShows) {
  // The three sheets stand one below the other within the 260 x 250 pixels captured. This one
  // overflows its width with five tabs and shows an active and a disabled one.
  HWND scrolling = Sheet(PROPSHEET_STYLE_SCROLL_TABS, Rect{10, 10, 250, 90}, 5);
  SendMessage(scrolling, MSG_PS_SET_ACTIVE_INDEX, 2, 0);
  SendMessage(scrolling, MSG_PS_SHOW_PAGE, 3, 0);
  HWND text_tabs = Sheet(PROPSHEET_STYLE_TEXT_TABS, Rect{10, 100, 250, 180}, 3);
  SendMessage(text_tabs, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
  SendMessage(text_tabs, MSG_PS_SHOW_PAGE, 2, 0);
  HWND no_tabs = Sheet(PROPSHEET_STYLE_NO_TABS | PROPSHEET_STYLE_SCROLL_TABS, Rect{10, 190, 250, 240}, 1);
  // The scrolling style shows no page by itself, so even a single page has to be chosen to appear
  // in the picture.
  SendMessage(no_tabs, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
  Repaint();
  const Rect area{kHostX, kHostY, kHostX + 260, kHostY + 250};
  EXPECT_TRUE(testsupport::matches_reference_picture("propsheet_skinned", Capture(area)));
}

TEST_F(PropsheetTest, PlainSheetsLookAsTheReferenceShows) {
  HWND equal = Sheet(PROPSHEET_STYLE_PLAIN, Rect{10, 10, 250, 90}, 3);
  // The last page is the one shown, so disabling the first changes its tab and not the visible
  // page.
  SendMessage(equal, MSG_PS_SHOW_PAGE, 0, 0);
  HWND captioned =
      Create("propsheet", PROPSHEET_STYLE_PLAIN | PROPSHEET_STYLE_SCROLL_TABS, Rect{10, 100, 250, 180}, "Setup");
  // Made with Create because Sheet takes no caption, so the pages are added by hand; the last tab
  // is then chosen, since scrolling tabs show no page on their own.
  for (int i = 0; i < 5; ++i) Add(captioned, Titles()[i]);
  SendMessage(captioned, MSG_PS_SET_ACTIVE_INDEX, 4, 0);
  Repaint();
  const Rect area{kHostX, kHostY, kHostX + 260, kHostY + 190};
  EXPECT_TRUE(testsupport::matches_reference_picture("propsheet_plain", Capture(area)));
  // The next sheet without the plain bit brings the skin back for all.
  Sheet(0, Rect{10, 200, 250, 240}, 0);
}

}  // namespace
}  // namespace controltest
