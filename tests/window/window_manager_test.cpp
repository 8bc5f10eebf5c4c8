// Creating, destroying, showing and moving main windows and controls on a
// running toolkit.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "lumgui/text.h"
#include "support/gui_session.h"
#include "window/control_classes.h"
#include "window/desktop.h"
#include "window/menu_records.h"

namespace {

class WindowManagerTest : public GuiSessionTest {
 protected:
  static void SetUpTestSuite() {
    GuiSessionTest::SetUpTestSuite();
    RegisterLoggingClass("logged");
  }
};

// The messages of interest in the order they arrived.
std::vector<int> only(const std::vector<int>& messages, std::initializer_list<int> wanted) {
  std::vector<int> kept;
  for (int m : messages)
    if (std::find(wanted.begin(), wanted.end(), m) != wanted.end()) kept.push_back(m);
  return kept;
}

LRESULT RefuseFrameCreated(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_FRAME_CREATED) return 1;
  return LoggingProc(window, message, wParam, lParam);
}

LRESULT RefuseWindowCreated(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  if (message == MSG_WINDOW_CREATED) return 1;
  return DefaultWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowManagerTest, AMainWindowHearsItsCreationInOrder) {
  HWND w = MakeMainWindow(Rect{10, 20, 210, 170});
  ASSERT_NE(w, HWND_INVALID);
  std::vector<int> created = message_log().of(w);
  EXPECT_EQ(only(created, {MSG_FRAME_CREATED, MSG_RESIZE_PROPOSED, MSG_WINDOW_RECT_CHANGED, MSG_DRAW_FRAME,
                           MSG_ERASE_BACKGROUND, MSG_WINDOW_CREATED}),
            (std::vector<int>{MSG_FRAME_CREATED, MSG_RESIZE_PROPOSED, MSG_WINDOW_RECT_CHANGED, MSG_DRAW_FRAME,
                              MSG_ERASE_BACKGROUND, MSG_WINDOW_CREATED}));
  message_log().clear();
  PumpMessages(w);
  EXPECT_EQ(only(message_log().of(w),
                 {MSG_SHOW_STATE, MSG_FRAME_ACTIVATION, MSG_ACTIVATION_CHANGED, MSG_FOCUS_GAINED, MSG_DRAW_CLIENT}),
            (std::vector<int>{MSG_SHOW_STATE, MSG_FRAME_ACTIVATION, MSG_ACTIVATION_CHANGED, MSG_FOCUS_GAINED,
                              MSG_DRAW_CLIENT}));
  EXPECT_EQ(GetActiveWindow(), w);
  Rect r;
  ASSERT_TRUE(GetWindowRect(w, &r));
  EXPECT_EQ(r.right, 210);
  EXPECT_STREQ(GetClassName(w), "MAINWINDOW");
  EXPECT_EQ(GetHosting(w), __gui_hwnd_desktop) << "a thread's first window";
  DestroyAndCleanUp(w);
  EXPECT_EQ(GetActiveWindow(), 0u);
}

TEST_F(WindowManagerTest, ARefusedCreationLeavesNoTrace) {
  for (WNDPROC refusing : {RefuseFrameCreated, RefuseWindowCreated}) {
    HWND first = GetNextMainWindow(0);
    Rect desktop_box;
    GetClipRgnBoundRect(&desktop_clip_info()->rgn, &desktop_box);
    EXPECT_EQ(MakeMainWindow(Rect{0, 0, 300, 300}, STYLE_VISIBLE, 0, refusing), HWND_INVALID);
    EXPECT_EQ(GetNextMainWindow(0), first);
    EXPECT_EQ(GetActiveWindow(), 0u);
    Rect after;
    GetClipRgnBoundRect(&desktop_clip_info()->rgn, &after);
    EXPECT_TRUE(EqualRect(&after, &desktop_box));
  }
}

TEST_F(WindowManagerTest, AControlHearsItsCreationInOrderAndPaintsAtOnce) {
  HWND w = MakeMainWindow(Rect{0, 0, 400, 300});
  PumpMessages(w);
  message_log().clear();
  HWND c = CreateWindowEx("LOGGED", nullptr, STYLE_VISIBLE, 0, 7, 10, 10, 50, 20, w, 0);
  ASSERT_NE(c, HWND_INVALID);
  EXPECT_EQ(only(message_log().of(c), {MSG_FRAME_CREATED, MSG_WINDOW_CREATED, MSG_RESIZE_PROPOSED,
                                       MSG_WINDOW_RECT_CHANGED, MSG_DRAW_CLIENT}),
            (std::vector<int>{MSG_FRAME_CREATED, MSG_WINDOW_CREATED, MSG_RESIZE_PROPOSED, MSG_WINDOW_RECT_CHANGED,
                              MSG_WINDOW_RECT_CHANGED, MSG_DRAW_CLIENT}))
      << "a full update before CreateWindowEx returns";
  EXPECT_STREQ(GetClassName(c), "LOGGED");
  EXPECT_EQ(GetWindowTextLength(c), 0) << "a null caption is the shared empty one";
  EXPECT_EQ(GetNextChild(w, 0), c);
  EXPECT_EQ(GetNextChild(w, c), 0u);
  EXPECT_EQ(GetNextChild(w, HWND_INVALID), HWND_INVALID);
  EXPECT_EQ(CreateWindowEx("nosuchclass", nullptr, 0, 0, 1, 0, 0, 1, 1, w, 0), HWND_INVALID);
  EXPECT_EQ(CreateWindowEx("LOGGED", nullptr, 0, 0, 1, 0, 0, 1, 1, __gui_hwnd_desktop, 0), HWND_INVALID);
  DestroyAndCleanUp(w);
}

// Plain controls are listed by their own thread, floating ones by the
// desktop; either way the list keeps creation order and the class counts
// its windows until they go.
TEST_F(WindowManagerTest, ControlsAreListedAndCountedUntilTheyGo) {
  const ControlClassEntry* logged = FindControlClass("logged");
  ASSERT_NE(logged, nullptr);
  const int counted_before = logged->window_count;
  HWND w = MakeMainWindow(Rect{0, 0, 400, 300});
  PumpMessages(w);
  const DWORD ex_styles[] = {0, EXSTYLE_FLOATING, 0};
  std::vector<HWND> made;
  for (DWORD ex_style : ex_styles) {
    const int id = int(made.size()) + 1;
    made.push_back(CreateWindowEx("LOGGED", nullptr, STYLE_VISIBLE, ex_style, id, 10, 10 + 30 * id, 50, 20, w, 0));
    ASSERT_NE(made.back(), HWND_INVALID);
  }
  EXPECT_EQ(logged->window_count, counted_before + 3);
  std::vector<HWND> listed;
  for (HWND c = GetNextChild(w, 0); c && c != HWND_INVALID; c = GetNextChild(w, c)) listed.push_back(c);
  EXPECT_EQ(listed, made);
  for (size_t gone = 0; gone < made.size(); ++gone) {
    ASSERT_TRUE(DestroyWindow(made[gone])) << "control " << gone;
    EXPECT_EQ(GetNextChild(w, 0), gone + 1 < made.size() ? made[gone + 1] : 0u) << "control " << gone;
    EXPECT_EQ(logged->window_count, counted_before + int(made.size() - gone - 1)) << "control " << gone;
  }
  DestroyAndCleanUp(w);
}

TEST_F(WindowManagerTest, DestroyingAMainWindowDestroysItsControlsFirstAndItsTimers) {
  HWND w = MakeMainWindow(Rect{0, 0, 400, 300});
  HWND a = CreateWindowEx("LOGGED", "a", STYLE_VISIBLE, 0, 1, 0, 0, 10, 10, w, 0);
  HWND b = CreateWindowEx("LOGGED", "b", STYLE_VISIBLE, 0, 2, 20, 0, 10, 10, a, 0);
  ASSERT_EQ(SetTimer(w, 3, 10), 1);
  message_log().clear();
  ASSERT_EQ(DestroyMainWindow(w), 1);
  std::vector<HWND> destroying;
  for (const LoggedMessage& m : message_log().take())
    if (m.message == MSG_WINDOW_DESTROYING) destroying.push_back(m.window);
  EXPECT_EQ(destroying, (std::vector<HWND>{w, a, b}));
  EXPECT_FALSE(IsTimerInstalled(w, 3));
  for (HWND gone : {w, a, b}) EXPECT_FALSE(IsWindow(gone));
  EXPECT_EQ(GetClassName(b), nullptr) << "a freed control is an invalid handle";
  MainWindowThreadCleanup(w);
  EXPECT_FALSE(IsWindow(w));
}

// Refuses to go while refusals are left; every answer is logged.
std::atomic<int> g_refusals_left{0};
LRESULT RefuseDestroying(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  if (message == MSG_WINDOW_DESTROYING && g_refusals_left.load() > 0) {
    --g_refusals_left;
    return 1;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

// Told that it goes, destroys itself once more.
LRESULT DestroySelfWhenTold(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  if (message == MSG_WINDOW_DESTROYING) DestroyWindow(window);
  return DefaultWindowProc(window, message, wParam, lParam);
}

int times_told(HWND window) { return int(std::ranges::count(message_log().of(window), MSG_WINDOW_DESTROYING)); }

// A window told that it goes is told once, may refuse on its own, and never
// outlives its parent, whatever it answers.
TEST_F(WindowManagerTest, AControlToldItGoesIsToldOnceAndNeverOutlivesItsParent) {
  WindowClassInfo refusing{"refusing", 0, 0, 0, 0, 0x336699, RefuseDestroying, 0};
  WindowClassInfo reentrant{"reentrant", 0, 0, 0, 0, 0x336699, DestroySelfWhenTold, 0};
  ASSERT_EQ(RegisterWindowClass(&refusing), 1);
  ASSERT_EQ(RegisterWindowClass(&reentrant), 1);
  struct Case {
    const char* name;
    const char* grandchild_class;  // made inside the control, or null
    int refusals;                  // left to the refusing class's windows
    int asks;                      // DestroyWindow(control) calls; 0: DestroyMainWindow
    bool control_goes;
    int control_told;
  };
  const Case cases[] = {
      {"a control refuses its own destruction", nullptr, 1, 1, false, 1},
      {"a control that refused once goes when asked again", nullptr, 1, 2, true, 2},
      {"a refusing control goes with its main window", nullptr, 9, 0, true, 1},
      {"a refusing grandchild goes with its parent control", "refusing", 9, 1, true, 1},
      {"a grandchild that destroys itself when told is told once", "reentrant", 0, 1, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = MakeMainWindow(Rect{0, 0, 400, 300});
    const char* control_class = c.grandchild_class ? "LOGGED" : "refusing";
    HWND control = CreateWindowEx(control_class, "c", STYLE_VISIBLE, 0, 1, 10, 10, 100, 60, w, 0);
    ASSERT_NE(control, HWND_INVALID);
    HWND grandchild = c.grandchild_class
                          ? CreateWindowEx(c.grandchild_class, "g", STYLE_VISIBLE, 0, 2, 5, 5, 20, 20, control, 0)
                          : HWND(0);
    ASSERT_NE(grandchild, HWND_INVALID);
    message_log().clear();
    g_refusals_left = c.refusals;
    if (c.asks == 0) {
      EXPECT_EQ(DestroyMainWindow(w), 1);
    }
    for (int ask = 1; ask <= c.asks; ++ask)
      EXPECT_EQ(DestroyWindow(control), ask == c.asks && c.control_goes ? 1 : 0) << "ask " << ask;
    EXPECT_EQ(IsWindow(control) != 0, !c.control_goes);
    EXPECT_EQ(times_told(control), c.control_told);
    if (grandchild) {
      EXPECT_FALSE(IsWindow(grandchild));
      EXPECT_EQ(times_told(grandchild), 1);
    }
    g_refusals_left = 9;
    if (c.asks == 0)
      MainWindowThreadCleanup(w);
    else
      DestroyAndCleanUp(w);
    EXPECT_FALSE(IsWindow(control)) << "outlived its main window";
  }
  g_refusals_left = 0;
  EXPECT_EQ(UnregisterWindowClass("refusing"), 1) << "a control of the class is still counted";
  EXPECT_EQ(UnregisterWindowClass("reentrant"), 1) << "a control of the class is still counted";
}

TEST_F(WindowManagerTest, DestroyingAMainWindowDestroysItsMenu) {
  HMENU menu = CreateMenu();
  ASSERT_NE(menu, HMENU(0));
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "", menu, 0, 0, 0, LoggingProc, 0, 0, 200, 100, 0, 0};
  HWND w = CreateMainWindow(&info);
  ASSERT_NE(w, HWND_INVALID);
  EXPECT_NE(LiveMenuKind(menu), 0);
  DestroyAndCleanUp(w);
  EXPECT_EQ(LiveMenuKind(menu), 0);
}

TEST_F(WindowManagerTest, PendingSendsToADestroyedWindowAnswerMinusTwo) {
  HWND w = MakeMainWindow(Rect{0, 0, 100, 100});
  std::promise<void> sending;
  auto answer = std::async(std::launch::async, [&] {
    sending.set_value();
    return SendMessage(w, MSG_FIRST_APP_MESSAGE, 0, 0);
  });
  sending.get_future().wait();
  // Wait until the send is queued; this thread never serves it.
  MessageQueue* queue = registered_window(w)->queue;
  for (bool queued = false; !queued; std::this_thread::yield()) {
    pthread_mutex_lock(&queue->lock);
    queued = queue->sync_head != nullptr;
    pthread_mutex_unlock(&queue->lock);
  }
  DestroyAndCleanUp(w);
  EXPECT_EQ(answer.get(), -2);
}

TEST_F(WindowManagerTest, TheDesktopIsNoWindowAndHasItsOwnClassName) {
  EXPECT_EQ(IsWindow(__gui_hwnd_desktop), 0);
  EXPECT_STREQ(GetClassName(__gui_hwnd_desktop), "ROOTWINDOW");
  EXPECT_EQ(GetWindowStyle(__gui_hwnd_desktop), 0u);
  for (HWND never : {HWND(0), HWND_INVALID}) {
    EXPECT_EQ(IsWindow(never), 0);
    EXPECT_EQ(GetParent(never), HWND_INVALID);
  }
  Rect screen;
  ASSERT_TRUE(GetClientRect(__gui_hwnd_desktop, &screen));
  EXPECT_EQ(screen.right, 1024);
  int extent[2] = {0, 0};
  GetScreenExtentEx(1, extent);
  EXPECT_EQ(extent[0], 1024);
  EXPECT_EQ(extent[1], 768);
}

LRESULT RefuseFontChange(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_FONT_ABOUT_TO_CHANGE) return 1;
  return LoggingProc(window, message, wParam, lParam);
}

TEST_F(WindowManagerTest, FontsAndMoves) {
  HWND w = MakeMainWindow(Rect{0, 0, 300, 200});
  HWND c = CreateWindowEx("LOGGED", nullptr, STYLE_VISIBLE, 0, 1, 5, 5, 40, 20, w, 0);
  LogFont* other = g_SysLogFont[3];
  EXPECT_EQ(SetWindowFont(c, other), g_SysLogFont[5]);
  EXPECT_EQ(SetWindowFont(c, nullptr), other);
  EXPECT_EQ(GetWindowFont(c), g_SysLogFont[1]) << "0 selects system font 1";
  SetWindowCallbackProc(c, RefuseFontChange);
  EXPECT_EQ(SetWindowFont(c, other), nullptr);
  EXPECT_EQ(GetWindowFont(c), g_SysLogFont[1]) << "a refused change keeps the font";
  message_log().clear();
  EXPECT_EQ(MoveWindow(w, 0, 0, 300, 200, 1), 0);
  EXPECT_EQ(MoveWindow(c, 5, 5, 40, 20, 1), 0);
  EXPECT_EQ(only(message_log().of(w), {MSG_DRAW_FRAME}), std::vector<int>{});
  EXPECT_EQ(MoveWindow(c, 50, 5, 40, 20, 0), 1);
  Rect moved;
  GetWindowRect(c, &moved);
  EXPECT_EQ(moved.left, 50);
  EXPECT_EQ(MoveWindow(w, 100, 50, 300, 200, 0), 1);
  GetWindowRect(w, &moved);
  EXPECT_EQ(moved.top, 50);
  int x = 0, y = 0;
  ClientToScreen(c, &x, &y);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 55);
  DestroyAndCleanUp(w);
}

// A new window may take the memory of one destroyed before it; the old
// handle names neither it nor any later one.
TEST_F(WindowManagerTest, ADestroyedWindowsHandleNeverNamesALaterWindow) {
  HWND host = MakeMainWindow(Rect{0, 0, 300, 200});
  const struct {
    const char* kind;
    HWND (*make)(HWND host);
    void (*destroy)(HWND window);
  } kinds[] = {
      {"main window",
       [](HWND) {
         return MakeMainWindow(Rect{10, 10, 100, 80});
       },
       DestroyAndCleanUp},
      {"control", [](HWND h) { return CreateWindowEx("LOGGED", "old", STYLE_VISIBLE, 0, 7, 5, 5, 40, 20, h, 0); },
       [](HWND c) { DestroyWindow(c); }},
  };
  for (const auto& kind : kinds) {
    std::vector<HWND> gone;
    for (int round = 0; round < 50; ++round) {
      HWND window = kind.make(host);
      ASSERT_NE(window, HWND_INVALID) << kind.kind;
      for (HWND old : gone) ASSERT_NE(window, old) << kind.kind << " in round " << round;
      kind.destroy(window);
      gone.push_back(window);
      HWND next = kind.make(host);
      EXPECT_FALSE(IsWindow(window)) << kind.kind << " in round " << round;
      EXPECT_EQ(SendMessage(window, MSG_FIRST_APP_MESSAGE, 0, 0), -1) << kind.kind;
      EXPECT_EQ(GetWindowCaption(window), nullptr) << kind.kind;
      EXPECT_EQ(SetWindowFont(window, g_SysLogFont[3]), nullptr) << kind.kind;
      kind.destroy(next);
    }
  }
  DestroyAndCleanUp(host);
}

// A font destroyed while windows and DCs have it leaves them with system
// font 1, and their text is drawn with that.
TEST_F(WindowManagerTest, ADestroyedFontLeavesTheWindowsAndDCsThatHadIt) {
  HWND w = MakeMainWindow(Rect{0, 0, 300, 200});
  HWND c = CreateWindowEx("LOGGED", "text", STYLE_VISIBLE, 0, 1, 5, 5, 40, 20, w, 0);
  LogFont* font = CreateLogFontIndirect(g_SysLogFont[3]);
  ASSERT_NE(font, nullptr);
  SetWindowFont(c, font);
  SetWindowFont(w, font);
  HDC dc = GetClientDC(w);
  SelectFont(dc, font);
  DestroyLogFont(font);
  EXPECT_EQ(GetWindowFont(c), g_SysLogFont[1]);
  EXPECT_EQ(GetWindowFont(w), g_SysLogFont[1]);
  EXPECT_EQ(GetCurFont(dc), g_SysLogFont[1]);
  TextOutLen(dc, 2, 2, "After", -1);
  EXPECT_EQ(SetWindowFont(c, font), nullptr) << "a destroyed font is refused";
  EXPECT_EQ(GetWindowFont(c), g_SysLogFont[1]);
  ReleaseDC(dc);
  DestroyAndCleanUp(w);
}

TEST_F(WindowManagerTest, FocusMovesDownTheChainWithNotifications) {
  HWND w = MakeMainWindow(Rect{0, 0, 300, 200});
  HWND outer = CreateWindowEx("LOGGED", nullptr, STYLE_VISIBLE, 0, 1, 0, 0, 100, 100, w, 0);
  HWND inner = CreateWindowEx("LOGGED", nullptr, STYLE_VISIBLE, 0, 2, 0, 0, 50, 50, outer, 0);
  HWND other = CreateWindowEx("LOGGED", nullptr, STYLE_VISIBLE, 0, 3, 150, 0, 50, 50, w, 0);
  EXPECT_EQ(SetFocusChild(inner), inner);
  EXPECT_EQ(GetFocusChild(outer), inner);
  EXPECT_EQ(GetFocusChild(w), outer);
  EXPECT_EQ(SetFocusChild(w), HWND_INVALID);
  PumpMessages(w);
  message_log().clear();
  SetFocusChild(other);
  PumpMessages(w);
  EXPECT_EQ(only(message_log().of(outer), {MSG_FOCUS_LOST}), std::vector<int>{MSG_FOCUS_LOST});
  EXPECT_EQ(only(message_log().of(other), {MSG_FOCUS_GAINED}), std::vector<int>{MSG_FOCUS_GAINED});
  ShowWindow(other, SHOW_CMD_HIDE);
  EXPECT_EQ(GetFocusChild(w), 0u) << "hiding the focused child takes the focus away";
  EXPECT_EQ(SetNullFocus(w), 0u);
  DestroyAndCleanUp(w);
}

TEST_F(WindowManagerTest, HostedWindowsShareTheHostsQueueAndGoWithIt) {
  HWND host = MakeMainWindow(Rect{0, 0, 300, 200});
  HWND hosted = MakeMainWindow(Rect{20, 20, 120, 120}, STYLE_VISIBLE, 0, LoggingProc, host);
  HWND second = MakeMainWindow(Rect{40, 40, 140, 140});
  EXPECT_EQ(GetHosting(hosted), host);
  EXPECT_EQ(GetHosting(second), host) << "a thread's later windows are hosted by its first";
  EXPECT_EQ(GetFirstHosted(host), hosted);
  EXPECT_EQ(GetNextHosted(host, hosted), second);
  EXPECT_EQ(GetNextHosted(hosted, second), HWND_INVALID);
  DestroyAndCleanUp(host);
  EXPECT_FALSE(IsWindow(hosted));
  EXPECT_FALSE(IsWindow(second));
}

TEST_F(WindowManagerTest, APreviewWindowCoversTheScreenAndCannotBeDestroyed) {
  HWND preview = MakeMainWindow(Rect{10, 10, 20, 20}, STYLE_VISIBLE, EXSTYLE_PREVIEW);
  Rect r;
  GetWindowRect(preview, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right, 1024);
  EXPECT_EQ(r.bottom, 768);
  EXPECT_EQ(DestroyMainWindow(preview), 0);
  EXPECT_EQ(ShowWindow(preview, SHOW_CMD_HIDE), 0);
  EXPECT_EQ(GetPreviewWindow(3), preview);
  // The test takes it down as the live view would at the end of the run.
  ExcludeWindowExStyle(preview, EXSTYLE_PREVIEW);
  DestroyAndCleanUp(preview);
  EXPECT_EQ(GetPreviewWindow(3), __gui_hwnd_desktop);
}

TEST_F(WindowManagerTest, AThreadForAMainWindowCanBeWaitedFor) {
  pthread_t thread;
  ASSERT_EQ(CreateThreadForMainWindow(
                &thread, nullptr,
                [](void*) -> void* {
                  HWND w = MakeMainWindow(Rect{0, 0, 50, 50});
                  // A deep frame: the thread's stack is the platform's default.
                  char deep[64 * 1024];
                  deep[0] = static_cast<char>(w & 0x7F);
                  DestroyAndCleanUp(w);
                  return reinterpret_cast<void*>(static_cast<uintptr_t>(deep[0] + 1));
                },
                nullptr),
            0);
  void* result = nullptr;
  EXPECT_EQ(pthread_join(thread, &result), 0) << "the thread is joinable";
  EXPECT_NE(result, nullptr);
}

// The screen surface stands in for a 1920 x 1080 output.
class DesignScalingTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = ScreenSurface; }
  void TearDown() override { ScreenSurface = saved_; }
  void UseScreen(int width, int height) {
    screen_ = Surface{};
    screen_.width = width;
    screen_.height = height;
    ScreenSurface = &screen_;
  }
  Surface* saved_ = nullptr;
  Surface screen_{};
};

TEST_F(DesignScalingTest, DesignUnitsFollowTheScreen) {
  struct Case {
    int width, height, value, horizontal, vertical;
  } cases[] = {{1920, 1080, 100, 188, 141},
               {1024, 768, 100, 100, 100},
               {1024, 768, 1023, 1023, 1023},
               {1280, 1024, 512, 640, 683}};
  for (const Case& c : cases) {
    UseScreen(c.width, c.height);
    int x = c.value, y = c.value;
    EXPECT_EQ(ScaleHorzToScreen(&x, nullptr), 0);
    EXPECT_EQ(ScaleVertToScreen(nullptr, &y), 0);
    EXPECT_EQ(x, c.horizontal) << c.width;
    EXPECT_EQ(y, c.vertical) << c.height;
  }
  EXPECT_EQ(ScaleHorzToScreen(nullptr, nullptr), -1);
  UseScreen(1920, 1080);
  int x = 100, y = 100, w = 100, h = 100;
  ScaleRectByExStyle(EXSTYLE_SCALE_X | EXSTYLE_SCALE_H, &x, &y, &w, &h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({188, 100, 100, 141}));
}

TEST_F(DesignScalingTest, PixelAlignRoundsForTheVideoLayer) {
  UseScreen(1920, 1080);
  struct Case {
    int x, y, w, h, n;
    int ax, ay, aw, ah, result;
  } cases[] = {
      {3, 5, 10, 7, 2, 2, 4, 12, 8, 1},          {5, 1, 10, 2, 4, 4, 0, 12, 4, 1},
      {-3, -1, 10, 10, 2, 0, 0, 10, 10, 1},      {1910, 1070, 30, 30, 2, 1910, 1070, 10, 10, 1},
      {2000, 10, 10, 10, 2, 1920, 10, 0, 10, 0},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y, w = c.w, h = c.h;
    EXPECT_EQ(SetPixelAlign(0, &x, &y, &w, &h, c.n), c.result) << c.x << "," << c.y;
    EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({c.ax, c.ay, c.aw, c.ah})) << c.x << "," << c.y;
  }
}

}  // namespace
