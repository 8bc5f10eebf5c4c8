// The default answers every window gets: texts, enabling, geometry, the
// pointer shape, the queued redraw, and the questions the defaults put to
// the user through the application.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "lumgui/cursor.h"
#include "lumgui/desktop.h"
#include "window/desktop.h"
#include "window/message_internal.h"
#include "window/routing_fixture.h"

namespace routing_test {
namespace {

using DefaultProcsTest = RoutingTest;

// A buffer of exactly the size asked for, so that a write past its end is an
// overflow the address sanitizer reports.
class GuardedBuffer {
 public:
  // A size of 0 still allocates one byte, because malloc(0) may return null and the test must be
  // able to read the first '#'. The fill makes an unwanted write visible.
  explicit GuardedBuffer(size_t size) : size_(size), bytes_(static_cast<char*>(std::malloc(size ? size : 1))) {
    std::memset(bytes_.get(), '#', size ? size : 1);
  }
  char* data() { return bytes_.get(); }
  size_t size() const { return size_; }

 private:
  // The memory comes from malloc, so it must go back through free and not through delete, the
  // default of unique_ptr.
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  size_t size_;
  std::unique_ptr<char, Free> bytes_;
};

// MSG_QUERY_TEXT never writes past the size it is given: it copies at most
// size - 1 bytes and the terminating zero, and answers the count copied.
TEST_F(DefaultProcsTest, QueryTextStaysInsideTheCallersBuffer) {
  // With 15 bytes of text, size 15 still loses the last letter to the terminating zero and size 16
  // is the first that holds it all.
  const std::string caption = "Record schedule";  // 15 bytes
  SetWindowCaption(page_, caption.c_str());
  HWND label = Control("probe", Rect{10, 10, 110, 40});
  // The default leaves a control's caption alone, so the label is expected to answer "control"
  // below.
  SendMessage(label, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("ignored"));
  struct Case {
    size_t size;
    std::string expected;
  };
  const Case cases[] = {
      {1, ""}, {2, "R"}, {6, "Recor"}, {15, "Record schedul"}, {16, caption}, {64, caption},
  };
  for (HWND window : {page_, label}) {
    const std::string text = window == page_ ? caption : "control";
    EXPECT_EQ(SendMessage(window, MSG_QUERY_TEXT_LENGTH, 0, 0), LRESULT(text.size()));
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "size " << c.size);
      // Size 6 leaves room for 5 bytes, giving "Recor" for the page and "contr" for the label. The
      // sizes in the table start at 1, so the subtraction cannot wrap around.
      std::string expected = text.substr(0, std::min(text.size(), c.size - 1));
      GuardedBuffer buffer(c.size);
      LRESULT copied = SendMessage(window, MSG_QUERY_TEXT, c.size, reinterpret_cast<LPARAM>(buffer.data()));
      EXPECT_EQ(copied, LRESULT(expected.size()));
      EXPECT_EQ(std::string(buffer.data()), expected);
    }
  }
  GuardedBuffer untouched(0);
  EXPECT_EQ(SendMessage(page_, MSG_QUERY_TEXT, 0, reinterpret_cast<LPARAM>(untouched.data())), 0);
  EXPECT_EQ(untouched.data()[0], '#') << "size 0 writes nothing";
  EXPECT_EQ(SendMessage(page_, MSG_QUERY_TEXT, 16, 0), 0) << "no buffer";
  char text[8];
  // Eight bytes hold seven letters and the zero, so the copy ends with the blank after "Record".
  EXPECT_EQ(GetWindowText(page_, text, sizeof text), 7);
  EXPECT_STREQ(text, "Record ");
}

TEST_F(DefaultProcsTest, ReplacingTextChangesAPageCaptionButNotAControls) {
  HWND label = Control("probe", Rect{10, 10, 110, 40});
  EXPECT_EQ(SendMessage(page_, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("Network")), 0);
  EXPECT_STREQ(GetWindowCaption(page_), "Network");
  // The answer is 0 here too, although nothing changes, so a caller cannot tell from the result
  // whether the text was taken.
  EXPECT_EQ(SendMessage(label, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("Network")), 0);
  EXPECT_STREQ(GetWindowCaption(label), "control");
}

TEST_F(DefaultProcsTest, SetEnabledTogglesTheDisabledStyle) {
  HWND button = Control("probe", Rect{10, 10, 110, 40});
  // wParam carries the wanted state: 0 sets the disabled style, 1 takes it off again.
  SendMessage(button, MSG_SET_ENABLED, 0, 0);
  EXPECT_TRUE(GetWindowStyle(button) & STYLE_DISABLED);
  SendMessage(button, MSG_SET_ENABLED, 1, 0);
  EXPECT_FALSE(GetWindowStyle(button) & STYLE_DISABLED);
}

TEST_F(DefaultProcsTest, GeometryAnswers) {
  HWND box = Control("probe", Rect{10, 20, 110, 60});
  // The point (50, 30) lies inside 10..110 by 20..60. A control is asked in its parent's
  // coordinates, whereas the page below is asked in screen coordinates and so needs kLeft and kTop
  // added.
  EXPECT_EQ(SendMessage(box, MSG_LOCATE_POINT, 50, 30), HIT_CLIENT) << "parent's client coordinates";
  EXPECT_EQ(SendMessage(page_, MSG_LOCATE_POINT, kLeft + 5, kTop + 5), HIT_CLIENT) << "screen coordinates";
  Rect r{};
  SendMessage(box, MSG_QUERY_WINDOW_RECT, 0, reinterpret_cast<LPARAM>(&r));
  Rect expected{10, 20, 110, 60};
  EXPECT_TRUE(EqualRect(&r, &expected));

  // Signed 16-bit halves: top << 16 | left, bottom << 16 | right.
  SendMessage(box, MSG_MOVE_WINDOW_TO, MAKE_POINT_PARAM(-5, 30), MAKE_POINT_PARAM(45, 70));
  // The left edge must come back as -5. Reading the 16-bit half without its sign would give 65531.
  GetWindowRect(box, &r);
  Rect moved{-5, 30, 45, 70};
  EXPECT_TRUE(EqualRect(&r, &moved));
  SendMessage(box, MSG_QUERY_CLIENT_RECT, 0, reinterpret_cast<LPARAM>(&r));
  // From -5 to 45 is 50, so the client area of this control is as wide as the window itself.
  EXPECT_EQ(r.right - r.left, 50);
}

TEST_F(DefaultProcsTest, RedrawFrameAndBackgroundQueuesBothInOrder) {
  SendMessage(page_, MSG_REDRAW_FRAME_AND_BACKGROUND, 0, 0);
  EXPECT_FALSE(Heard(page_, MSG_DRAW_FRAME)) << "queued, not drawn at once";
  Pump();
  // Numbers are taken in the order of arrival and find stops at the first match, so comparing the
  // two iterators compares which message came first.
  std::vector<int> numbers = Numbers(page_);
  auto frame = std::ranges::find(numbers, MSG_DRAW_FRAME);
  auto erase = std::ranges::find(numbers, MSG_ERASE_BACKGROUND);
  ASSERT_NE(frame, numbers.end());
  ASSERT_NE(erase, numbers.end());
  EXPECT_LT(frame, erase);
  // Reading the first record relies on the assertion above that an erase was heard at all.
  EXPECT_EQ(Got(page_, MSG_ERASE_BACKGROUND)[0].wParam, 0u);
}

TEST_F(DefaultProcsTest, TheCloseCommandAsksTheWindowToClose) {
  // One above the close command must do nothing, so the whole number is compared and its low bits
  // are not masked off. The near miss goes first, so a close recorded for the real command cannot
  // be taken for its effect.
  SendMessage(page_, MSG_FRAME_COMMAND, 0xF061, 0);
  Pump();
  EXPECT_FALSE(Heard(page_, MSG_CLOSE_REQUEST));
  SendMessage(page_, MSG_FRAME_COMMAND, 0xF060, 0);
  Pump();
  EXPECT_TRUE(Heard(page_, MSG_CLOSE_REQUEST));
}

// The pointer shape over a control is the control's cursor unless it keeps
// the one shown; frame parts show the arrow.
TEST_F(DefaultProcsTest, PointerShapes) {
  Cursor* arrow = GetSystemCursor(0);
  Cursor* beam = GetSystemCursor(1);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(beam, nullptr);
  HWND edit = Control("probe", Rect{10, 10, 110, 40});
  HWND keeper = Control("probe", Rect{10, 100, 110, 140});
  SetWindowCursor(edit, reinterpret_cast<HCURSOR>(beam));
  SetWindowCursor(keeper, reinterpret_cast<HCURSOR>(beam));
  IncludeWindowExStyle(keeper, EXSTYLE_KEEP_CURSOR);

  // The second argument selects the slot: 0 is the shape shown now, 1 the default shape. Starting
  // from the arrow makes the change to the beam visible.
  SetCursorEx(arrow, 0);
  SendMessage(edit, MSG_SET_POINTER_SHAPE, 0, 0);
  EXPECT_EQ(GetCurrentCursor(), beam);
  SendMessage(edit, MSG_SET_FRAME_POINTER_SHAPE, 25, 0);
  EXPECT_EQ(GetCurrentCursor(), arrow);
  // The arrow is still shown from the step before. Had the style been ignored, the keeper's own
  // beam would replace it.
  SendMessage(keeper, MSG_SET_POINTER_SHAPE, 0, 0);
  EXPECT_EQ(GetCurrentCursor(), arrow);

  SetWindowCursor(page_, reinterpret_cast<HCURSOR>(beam));
  // With the default cleared, the page has only its own cursor to fall back on. The old default is
  // kept so that it can be put back at the end.
  Cursor* old_default = SetCursorEx(nullptr, 1);
  SetCursorEx(arrow, 0);
  // The point (20, 20) lies in the edit control, which covers 10..110 by 10..40. The point (300,
  // 250) used next lies outside both controls.
  SendMessage(page_, MSG_SET_POINTER_SHAPE, 0, MAKE_POINT_PARAM(20, 20));
  EXPECT_EQ(GetCurrentCursor(), arrow) << "over a control the page leaves the shape alone";
  SendMessage(page_, MSG_SET_POINTER_SHAPE, 0, MAKE_POINT_PARAM(300, 250));
  EXPECT_EQ(GetCurrentCursor(), beam) << "the page's own cursor without a default one";
  SetCursorEx(arrow, 1);
  // The beam is shown first, so the arrow expected below can only come from the default slot.
  SetCursorEx(beam, 0);
  SendMessage(page_, MSG_SET_POINTER_SHAPE, 0, MAKE_POINT_PARAM(300, 250));
  EXPECT_EQ(GetCurrentCursor(), arrow) << "the default cursor when one is set";
  // The cursor slots outlive this test, so the default goes back to what it was.
  SetCursorEx(old_default, 1);
  SetCursorEx(arrow, 0);
}

// What the application was asked, and what it answers.
struct Questions {
  // The lock guards the list only; the answers and the switch counter are atomics, because the
  // counter is raised on the toolkit's tick thread while the test polls it.
  std::mutex lock;
  std::vector<std::string> asked;
  std::atomic<int> shutdown_answer{0};
  std::atomic<int> output_switch_answer{0};
  std::atomic<int> switches{0};

  void note(const std::string& what) {
    std::lock_guard guard(lock);
    asked.push_back(what);
  }
  // Reading and emptying happen under one lock, so a note cannot be lost between them and each
  // expectation sees only what was asked since the last take.
  std::vector<std::string> take() {
    std::lock_guard guard(lock);
    return std::exchange(asked, {});
  }
};
Questions g_questions;
HWND g_over = 0;  // the window the last question was put over

class DefaultQuestionsTest : public RoutingTest {
 protected:
  static void SetUpTestSuite() {
    AppServices services{};
    services.show_hint_box = [](const char* section, const char* key, HWND window, int style) {
      g_over = window;
      g_questions.note(std::string("hint ") + section + "/" + key + " " + std::to_string(style));
      return 0;
    };
    services.ask_shutdown = [](HWND window) {
      g_over = window;
      g_questions.note("shutdown");
      return g_questions.shutdown_answer.load();
    };
    services.ask_output_switch = [](HWND window) {
      g_over = window;
      g_questions.note("output switch");
      return g_questions.output_switch_answer.load();
    };
    services.open_shutdownhint = [](HWND window, int kind) {
      g_over = window;
      g_questions.note("shutdown hint " + std::to_string(kind));
    };
    InstallAppServices(&services);
    saved_switch_ = window_output_queries.switch_output;
    // A lambda without captures converts to the plain function pointer stored here, which is why
    // the counter it raises has to be global.
    window_output_queries.switch_output = [] { ++g_questions.switches; };
    // The base fixture is set up last and torn down first, so it runs its whole life with these
    // services and the replaced query in place.
    RoutingTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    RoutingTest::TearDownTestSuite();
    window_output_queries.switch_output = saved_switch_;
    InstallAppServices(nullptr);
  }
  void SetUp() override {
    RoutingTest::SetUp();
    // Drops notes left by an earlier test, which would otherwise appear in front of this test's
    // own.
    g_questions.take();
    PowerKeyDownFlag = 0;
  }
  static inline void (*saved_switch_)() = nullptr;
};

TEST_F(DefaultQuestionsTest, AYesToTheShutdownQuestionOpensTheHintOverThePreview) {
  g_questions.shutdown_answer = 6;
  SendMessage(page_, MSG_ASK_SHUTDOWN, 0, 0);
  EXPECT_EQ(g_questions.take(), (std::vector<std::string>{"shutdown", "shutdown hint 0"}));
  // g_over keeps only the latest window. After a yes the hint has overwritten the page's handle,
  // while after a no the page itself remains, as checked further down.
  EXPECT_EQ(g_over, GetPreviewWindow(*GetAppServices().current_output));
  EXPECT_EQ(PowerKeyDownFlag.load(), 1) << "the question is over only when the hint closes";

  // Unlike 6, an answer of 7 opens no hint and clears the flag that the first question left at 1.
  g_questions.shutdown_answer = 7;
  SendMessage(page_, MSG_ASK_SHUTDOWN, 0, 0);
  EXPECT_EQ(g_questions.take(), std::vector<std::string>{"shutdown"});
  EXPECT_EQ(g_over, page_);
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
}

TEST_F(DefaultQuestionsTest, AYesToTheOutputSwitchQuestionRequestsTheSwitch) {
  g_questions.output_switch_answer = 0;
  // Set by hand, so that the 0 expected below proves that the no cleared it.
  OutputSwitchAsked = 1;
  SendMessage(page_, MSG_ASK_OUTPUT_SWITCH, 0, 0);
  EXPECT_EQ(g_questions.take(), std::vector<std::string>{"output switch"});
  EXPECT_EQ(OutputSwitchAsked.load(), 0) << "a no ends the question";
  EXPECT_EQ(g_questions.switches.load(), 0);

  // A sub-menu asks over the page it hosts.
  HWND hosted = MakeMainWindow(Rect{150, 100, 300, 200}, STYLE_VISIBLE, 0, ProbeProc, page_);
  IncludeWindowExStyle(page_, EXSTYLE_SUBMENU);
  g_questions.output_switch_answer = 1;
  SendMessage(page_, MSG_ASK_OUTPUT_SWITCH, 0, 0);
  // The style comes off right after the send and before the wait, so the page is an ordinary one
  // again for whatever follows.
  ExcludeWindowExStyle(page_, EXSTYLE_SUBMENU);
  EXPECT_EQ(g_over, hosted);
  // The switch happens on another thread, so the test polls every 5 ms and gives up after 5
  // seconds rather than hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (g_questions.switches.load() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(g_questions.switches.load(), 1) << "the tick thread carries the request out";
  DestroyAndCleanUp(hosted);
}

TEST_F(DefaultQuestionsTest, ThePowerKeyOnTheActivePageShowsThePermissionHint) {
  HWND edit = Control("probe", Rect{10, 10, 110, 40});
  // The focus decides where the key goes on to, which the last check of this part looks for.
  SetFocusChild(edit);
  ASSERT_EQ(GetActiveWindow(), page_);
  PowerKeyDownFlag = 1;
  Post(MSG_KEY_PRESSED, KEY_CODE_POWER, 0);
  EXPECT_EQ(g_questions.take(), std::vector<std::string>{"hint commons/permission 64"});
  EXPECT_EQ(g_over, page_);
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
  EXPECT_TRUE(Heard(edit, MSG_KEY_PRESSED)) << "and the key goes on";

  // Created without the visible style, so it does not become active. The same key must then ask
  // nothing and leave the flag at 1.
  HWND inactive = MakeMainWindow(Rect{600, 50, 700, 150}, 0, 0, ProbeProc);
  PowerKeyDownFlag = 1;
  PostMessage(inactive, MSG_KEY_PRESSED, KEY_CODE_POWER, 0);
  PumpMessages(inactive);
  EXPECT_TRUE(g_questions.take().empty());
  EXPECT_EQ(PowerKeyDownFlag.load(), 1);
  DestroyAndCleanUp(inactive);
}

}  // namespace
}  // namespace routing_test
