// Scrolling: the window's thread moves the children and asks the desktop,
// which copies the visible pixels and invalidates what the copy uncovered.
#include <atomic>
#include <future>
#include <thread>

#include "paint_windows.h"

namespace {

// A desktop thread that serves only scroll requests.
class StandInDesktop {
 public:
  // The constructor returns only after the new thread has its queue and is attached as the
  // desktop. Without the wait a test could send a scroll request too early, and the thread would
  // hold a reference to a promise that has gone out of scope.
  StandInDesktop() {
    std::promise<void> ready;
    std::future<void> started = ready.get_future();
    thread_ = std::thread([&ready] {
      GuiThreadRecord* record = CreateThreadMsgQueue();
      AttachDesktopThread(record, Procedure);
      ready.set_value();
      Message msg;
      while (GetMessage(&msg, desktop_window())) DispatchMessage(&msg);
      DetachDesktopThread();
      FreeThreadMsgQueue(record);
    });
    started.wait();
  }
  ~StandInDesktop() {
    // The quit message ends the GetMessage loop, after which the thread detaches and frees its
    // queue. Joining without it would wait forever.
    PostQuitMessage(desktop_window());
    thread_.join();
  }
  StandInDesktop(const StandInDesktop&) = delete;
  StandInDesktop& operator=(const StandInDesktop&) = delete;
  static int requests() { return requests_.load(); }

 private:
  static LRESULT Procedure(HWND, int message, WPARAM wParam, LPARAM lParam) {
    if (message != MSG_DESK_SCROLL_WINDOW) return 0;
    ++requests_;
    DesktopScrollWindow(static_cast<HWND>(wParam), reinterpret_cast<const ScrollRequest*>(lParam));
    return 0;
  }
  // The counter is shared by all instances and never reset, so tests compare it with a value read
  // beforehand.
  static inline std::atomic<int> requests_{0};
  std::thread thread_;
};

class ScrollWindowTest : public PaintTest {
 protected:
  // Being a member of the derived class, the desktop thread starts after the fixture's screen and
  // windows exist and is joined before they are destroyed.
  StandInDesktop desktop;
};

// Left and top belong to the rectangle, right and bottom don't, so adjoining strips share no
// pixel.
bool Inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
Rect Moved(const Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// The main window's client area is (2, 4)-(62, 44) on the screen, 60 x 40.
TEST_F(ScrollWindowTest, TheContentsMoveAndOnlyTheUncoveredStripsAreInvalidated) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  const HWND m = Handle(main);
  const Rect screen_rect{0, 0, 64, 48};
  // A strip is what the moved pixels leave behind. Going up by 10 in a 40 high area leaves rows 30
  // to 40. With screen rows 20 to 30 covered, the two visible pieces scroll separately: the upper
  // one ends at screen row 20 and uncovers rows 10 to 20, client 6 to 16, and the lower one
  // uncovers 34 to 44, client 30 to 40. A scroll longer than the area is high uncovers all of it.
  struct Case {
    const char* name;
    int dx, dy;
    std::optional<Rect> rect;   // client coordinates
    std::vector<Rect> visible;  // screen coordinates
    std::vector<Rect> strips;   // client coordinates, in the order invalidated
  } cases[] = {
      {"up", 0, -10, std::nullopt, {screen_rect}, {{0, 30, 60, 40}}},
      {"left", -10, 0, std::nullopt, {screen_rect}, {{50, 0, 60, 40}}},
      {"down", 0, 10, std::nullopt, {screen_rect}, {{0, 0, 60, 10}}},
      {"right", 10, 0, std::nullopt, {screen_rect}, {{0, 0, 10, 40}}},
      {"up and left", -10, -10, std::nullopt, {screen_rect}, {{50, 0, 60, 40}, {0, 30, 60, 40}}},
      {"a part of the client area", 0, -10, Rect{10, 10, 40, 30}, {screen_rect}, {{10, 20, 40, 30}}},
      {"further than the area is high", 0, -50, Rect{10, 10, 40, 30}, {screen_rect}, {{10, 10, 40, 30}}},
      {"with a band covered",
       0,
       -10,
       std::nullopt,
       {{0, 0, 64, 20}, {0, 30, 64, 48}},
       {{0, 6, 60, 16}, {0, 30, 60, 40}}},
  };
  for (const Case& c : cases) {
    TestWindows::SetVisible(main, {});
    for (const Rect& v : c.visible) {
      pthread_mutex_lock(&main->clip_info->lock);
      AddClipRect(&main->clip_info->rgn, &v);
      pthread_mutex_unlock(&main->clip_info->lock);
    }
    EmptyInvalidRegion(m);
    DispatchPending();
    TakeLog();
    // The pattern is written after the dispatch, since a paint message handled there can fill the
    // screen over it.
    FillScreenWithPattern();
    const int before = StandInDesktop::requests();

    ScrollWindow(m, c.dx, c.dy, c.rect ? &*c.rect : nullptr, nullptr);

    // The count is read as soon as ScrollWindow returns, so the desktop must have taken the
    // request by then.
    EXPECT_EQ(StandInDesktop::requests(), before + 1) << c.name;
    // The pieces of the scrolled rectangle that show, on the screen.
    Rect scrolled{0, 0, 60, 40};
    if (c.rect) IntersectRect(&scrolled, &scrolled, &*c.rect);
    const Rect scrolled_on_screen = Moved(scrolled, 2, 4);
    // Pixels move only within one visible piece. Nothing is copied from the covered band, so the
    // expected picture has to be worked out piece by piece.
    std::vector<Rect> pieces;
    for (const Rect& v : c.visible) {
      Rect piece;
      if (IntersectRect(&piece, &v, &scrolled_on_screen)) pieces.push_back(piece);
    }
    auto in_strip = [&](int cx, int cy) {
      for (const Rect& s : c.strips)
        if (Inside(s, cx, cy)) return true;
      return false;
    };
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        bool moved = false;
        for (const Rect& p : pieces) moved |= Inside(p, x, y) && !in_strip(x - 2, y - 4);
        // A moved pixel shows what stood at its place minus the offset: after "up", screen point
        // (10, 20) holds Pattern(10, 30). Strips keep their old pixels, because the test procedure
        // logs the erase message without drawing.
        uint32_t expected = moved ? Pattern(x - c.dx, y - c.dy) : Pattern(x, y);
        ASSERT_EQ(screen.Pixel(x, y), expected) << c.name << " at " << x << "," << y;
      }
    // Checking each client point catches both a missed strip and a region larger than the strips.
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) ASSERT_EQ(Invalid(main, x, y), in_strip(x, y)) << c.name << " at " << x << "," << y;
    std::vector<Sent> erased;
    // The strips are listed in the order they are invalidated, and the log has to match it: "up
    // and left" erases the right strip before the bottom one, though they share a corner.
    for (const Rect& s : c.strips) erased.push_back({m, MSG_ERASE_BACKGROUND, Moved(s, 2, 4)});
    EXPECT_EQ(TakeLog(), erased) << c.name << ": each strip erased, in screen coordinates";
    EXPECT_EQ(HavePendingMessage(m), 1) << c.name << ": the paint flag is raised";
  }
}

TEST_F(ScrollWindowTest, ChildrenInsideTheClipMoveWithTheContents) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  ControlWindow* inside = Control(main, {5, 5, 15, 15}, {6, 6, 14, 14});
  ControlWindow* outside = Control(main, {35, 5, 45, 15}, {36, 6, 44, 14});
  // The clip ends at x = 30. The first child lies inside it, while the second starts at x = 35 and
  // must stay. A moved child shifts its window and client rectangles alike: 5 + 3 = 8 and 5 - 2 =
  // 3.
  Rect clip{0, 0, 30, 40};
  ScrollWindow(Handle(main), 3, -2, nullptr, &clip);
  EXPECT_EQ(inside->window_rect, (Rect{8, 3, 18, 13}));
  EXPECT_EQ(inside->client_rect, (Rect{9, 4, 17, 12}));
  EXPECT_EQ(outside->window_rect, (Rect{35, 5, 45, 15}));
  EXPECT_EQ(outside->client_rect, (Rect{36, 6, 44, 14}));

  // The opposite scroll brings the first child back to where it began. The second one moves for
  // the first time, from 35 to 32 and from 5 to 7.
  ScrollWindow(Handle(main), -3, 2, nullptr, nullptr);
  EXPECT_EQ(inside->window_rect, (Rect{5, 5, 15, 15})) << "no clip: every child moves";
  EXPECT_EQ(outside->window_rect, (Rect{32, 7, 42, 17}));
}

TEST_F(ScrollWindowTest, AScrollByNothingDoesNothing) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  ControlWindow* child = Control(main, {5, 5, 15, 15}, {6, 6, 14, 14});
  FillScreenWithPattern();
  TakeLog();
  const int before = StandInDesktop::requests();
  ScrollWindow(Handle(main), 0, 0, nullptr, nullptr);
  EXPECT_EQ(StandInDesktop::requests(), before) << "the desktop is not asked";
  EXPECT_EQ(child->window_rect, (Rect{5, 5, 15, 15}));
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(HavePendingMessage(Handle(main)), 0);
  // Calling the desktop's function directly gets past ScrollWindow, which never asks the desktop
  // for a zero offset, so this side needs its own check.
  ScrollRequest nothing{0, 0, &main->client_rect, nullptr};
  DesktopScrollWindow(Handle(main), &nothing);
  EXPECT_EQ(HavePendingMessage(Handle(main)), 0) << "the desktop's side posts nothing either";
  EXPECT_EQ(screen.Pixel(30, 30), Pattern(30, 30));
}

TEST_F(ScrollWindowTest, TheDesktopIsNeitherInvalidatedNorPainted) {
  // A desktop thread is running in this fixture, so the refusals hold even while the desktop
  // window is being served.
  const HWND desk = desktop_window();
  Rect r{0, 0, 5, 5};
  EXPECT_EQ(InvalidateRect(desk, &r, 1), 0);
  EXPECT_EQ(InvalidateWindowArea(desk, &r, 1), 0);
  EXPECT_EQ(GetUpdateRect(desk, &r), 0);
  EXPECT_EQ(BeginPaint(desk), 0u);
  EXPECT_EQ(HavePendingMessage(desk), 0);
}

}  // namespace
