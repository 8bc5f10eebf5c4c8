// The paint DC: clipped to the invalid region, which it empties; the
// immediate repaint; and invalidations that arrive while a window paints.
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "gfx/gdi/dc_hooks.h"
#include "gfx/gdi/dc_internal.h"
#include "paint_windows.h"

namespace {

// The tests mark parts of a window invalid, run a paint cycle of BeginPaint, an oversized FillBox
// and EndPaint, and then compare the screen pixel by pixel. Filling the screen with kBefore ahead
// of a paint makes the pixels the paint DC let through stand out as kPainted. UpdateRect and
// needs_paint show what is still waiting, and DispatchPending runs the outstanding paints and
// returns the windows concerned. For the two tests about invalidation in mid-paint,
// InsideBeginPaint swaps the DC window operations so that an action runs inside BeginPaint.
constexpr uint32_t kBefore = 0x0000FF;

class BeginPaintTest : public PaintTest {
 protected:
  // Every screen pixel is kPainted inside one of the rectangles (screen
  // coordinates) and `outside` elsewhere.
  void ExpectPaintedOnly(std::initializer_list<Rect> rects, uint32_t outside, const char* what) {
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        bool in = false;
        // Right and bottom are exclusive: {10, 12, 20, 22} covers x 10 to 19 and y 12 to 21.
        for (const Rect& r : rects) in |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        ASSERT_EQ(screen.Pixel(x, y), in ? kPainted : outside) << what << " at " << x << "," << y;
      }
  }
  void Paint(HWND window) {
    HDC dc = BeginPaint(window);
    // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
    ASSERT_NE(dc, 0u);
    SetBrushColor(dc, kPainted);
    // The box reaches far beyond the window on every side, so only the DC's clipping decides which
    // pixels change.
    FillBox(dc, -1000, -1000, 4000, 4000);
    EndPaint(window, dc);
  }
};

// Runs an action once on the thread that is inside BeginPaint of the window,
// when BeginPaint lays the paint clipping over the window's visible region.
class InsideBeginPaint {
 public:
  InsideBeginPaint(HWND window, std::function<void()> action) : saved_(&DCWindows()) {
    // The state is static because lock_clip is a plain function pointer and its lambda can capture
    // nothing. Only one hook can therefore be in use at a time, and these fields must be set
    // before the table is installed.
    window_ = window;
    action_ = std::move(action);
    original_lock_ = saved_->lock_clip;
    // Copying the whole table first keeps the other operations working as before; only lock_clip
    // is replaced.
    hooked_ = *saved_;
    hooked_.lock_clip = [](WindowClipInfo* info) {
      // The exchange empties action_ before the call, so a lock_clip reached from within the
      // action doesn't start it again. The action runs before the original lock is taken.
      if (action_ && PaintFreeze::Holds(window_)) std::exchange(action_, nullptr)();
      original_lock_(info);
    };
    SetDCWindowOps(&hooked_);
  }
  ~InsideBeginPaint() { SetDCWindowOps(saved_); }
  InsideBeginPaint(const InsideBeginPaint&) = delete;
  InsideBeginPaint& operator=(const InsideBeginPaint&) = delete;
  // True as soon as the action has been taken out to run. Tests check it first, as their other
  // expectations mean little if the hook never fired.
  bool ran() const { return !action_; }

 private:
  static inline HWND window_ = 0;
  static inline std::function<void()> action_;
  static inline void (*original_lock_)(WindowClipInfo*) = nullptr;
  const DCWindowOps* saved_;
  DCWindowOps hooked_{};
};

TEST_F(BeginPaintTest, PaintingReachesOnlyTheInvalidPartAndEmptiesIt) {
  MainWindow* main = Main({8, 8, 56, 40}, {10, 12, 54, 38});
  const HWND m = Handle(main);
  for (uint32_t ex_style : {0u, EXSTYLE_OWN_DC}) {
    main->ex_style = ex_style;
    if (ex_style & EXSTYLE_OWN_DC) main->private_dc = CreatePrivateClientDC(m);
    Rect first{5, 5, 15, 10}, second{20, 2, 30, 4};
    InvalidateRect(m, &first, 0);
    InvalidateRect(m, &second, 0);
    // The bounding box of both rectangles: left min(5, 20), top min(5, 2), right max(15, 30),
    // bottom max(10, 4).
    EXPECT_EQ(UpdateRect(main), (Rect{5, 2, 30, 10}));
    screen.Fill(kBefore);

    HDC dc = BeginPaint(m);
    ASSERT_NE(dc, 0u);
    if (ex_style & EXSTYLE_OWN_DC) {
      EXPECT_EQ(dc, main->private_dc) << "a window with its own DC paints through it";
    }
    // Checked before EndPaint, which pins the emptying to BeginPaint itself.
    EXPECT_EQ(UpdateRect(main), (Rect{0, 0, 0, 0})) << "BeginPaint empties the region";
    EXPECT_FALSE(main->needs_paint.load());
    SetBrushColor(dc, kPainted);
    FillBox(dc, -1000, -1000, 4000, 4000);
    EndPaint(m, dc);
    // The client area starts at (10, 12), so {5, 5, 15, 10} lands at {15, 17, 25, 22} on screen.
    // The rest of the bounding box must stay kBefore, which shows that the clip is the region and
    // not its bounds.
    ExpectPaintedOnly({{15, 17, 25, 22}, {30, 14, 40, 16}}, kBefore, ex_style ? "own DC" : "pooled DC");
    EXPECT_TRUE(DispatchPending().empty()) << "nothing left to paint";
  }
  DeletePrivateDC(main->private_dc);
}

TEST_F(BeginPaintTest, UpdateWindowPaintsBeforeItReturns) {
  MainWindow* main = Main({8, 8, 56, 40}, {10, 12, 54, 38});
  const HWND m = Handle(main);
  struct Case {
    int full;
    // The exact messages in order; only the full update reports the window rectangle and erases
    // the background.
    std::vector<Sent> sent;
  } cases[] = {
      {0, {{m, MSG_DRAW_FRAME, std::nullopt}, {m, MSG_DRAW_CLIENT, std::nullopt}}},
      {1,
       {{m, MSG_WINDOW_RECT_CHANGED, std::nullopt},
        {m, MSG_DRAW_FRAME, std::nullopt},
        {m, MSG_ERASE_BACKGROUND, Rect{10, 12, 54, 38}},
        {m, MSG_DRAW_CLIENT, std::nullopt}}},
  };
  for (const Case& c : cases) {
    screen.Fill(kBefore);
    // Discards what was logged so far, so that the next TakeLog holds only the messages of this
    // UpdateWindow.
    TakeLog();
    UpdateWindow(m, c.full);
    EXPECT_EQ(TakeLog(), c.sent) << "full " << c.full;
    ExpectPaintedOnly({{10, 12, 54, 38}}, kBefore, c.full ? "full" : "not full");
    EXPECT_TRUE(DispatchPending().empty()) << "full " << c.full << ": painted once";
  }
}

TEST_F(BeginPaintTest, ClipChildrenKeepsTheVisibleChildrensPixels) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  Control(main, {10, 10, 20, 20}, {11, 11, 19, 19});
  ControlWindow* hidden = Control(main, {30, 10, 40, 20}, {30, 10, 40, 20});
  // The hidden child would cover {32, 14, 42, 24} on screen, and the loop expects those pixels
  // painted in both passes.
  set_visible_style(hidden, false);
  for (uint32_t ex_style : {0u, EXSTYLE_CLIP_CHILDREN}) {
    main->ex_style = ex_style;
    screen.Fill(kBefore);
    InvalidateRect(Handle(main), nullptr, 0);
    Paint(Handle(main));
    // The child's {10, 10, 20, 20} moved by the client origin (2, 4).
    const Rect child_on_screen{12, 14, 22, 24};
    for (int y = 4; y < 44; ++y)
      for (int x = 2; x < 62; ++x) {
        bool kept = ex_style && x >= child_on_screen.left && x < child_on_screen.right && y >= child_on_screen.top &&
                    y < child_on_screen.bottom;
        ASSERT_EQ(screen.Pixel(x, y), kept ? kBefore : kPainted) << "exstyle " << ex_style << " at " << x << "," << y;
      }
    // Runs whatever is still pending so that it can't reach into the next pass.
    DispatchPending();
  }
}

TEST_F(BeginPaintTest, WithoutAFreeDCTheRegionWaitsForTheNextPaint) {
  MainWindow* main = Main({8, 8, 56, 40}, {10, 12, 54, 38});
  Rect part{0, 0, 4, 4};
  InvalidateRect(Handle(main), &part, 0);
  std::vector<HDC> taken;
  // Drains the pool until GetClientDC returns 0; the limit of 64 guarantees that the loop ends.
  for (HDC dc; taken.size() < 64 && (dc = GetClientDC(Handle(main))) != 0;) taken.push_back(dc);
  EXPECT_EQ(BeginPaint(Handle(main)), 0u);
  // The failed BeginPaint must leave the region and the flag as they were, or this part would
  // never be painted.
  EXPECT_EQ(UpdateRect(main), part);
  EXPECT_TRUE(main->needs_paint.load());
  for (HDC dc : taken) ReleaseDC(dc);
  screen.Fill(kBefore);
  EXPECT_EQ(DispatchPending(), std::vector<HWND>{Handle(main)});
  ExpectPaintedOnly({{10, 12, 14, 16}}, kBefore, "after the DCs came back");
}

// How many pooled DCs a window can take now; all go back.
size_t FreeDCs(HWND window) {
  std::vector<HDC> taken;
  // All DCs are held until the count is done, since one released early could be handed out and
  // counted again.
  for (HDC dc; taken.size() < 64 && (dc = GetClientDC(window)) != 0;) taken.push_back(dc);
  for (HDC dc : taken) ReleaseDC(dc);
  return taken.size();
}

// A window destroyed while it paints (its procedure closed it, say) still
// gives the pooled DC back when the paint ends.
TEST_F(BeginPaintTest, AWindowDestroyedDuringItsPaintGivesItsDCBack) {
  // This window outlives both destroyed ones, so the pool can be counted through it afterwards.
  MainWindow* counter = Main({0, 0, 8, 8}, {0, 0, 8, 8});
  const size_t free_before = FreeDCs(Handle(counter));
  ASSERT_GT(free_before, 0u);
  MainWindow* main = Main({8, 8, 56, 40}, {10, 12, 54, 38});
  ControlWindow* control = Control(main, {4, 4, 20, 20}, {4, 4, 20, 20});
  // The control goes first, while its parent still exists.
  for (WindowFields* painted : std::initializer_list<WindowFields*>{control, main}) {
    SCOPED_TRACE(painted == main ? "a main window" : "a control");
    // Copied up front because EndPaint needs the handle after the window has been destroyed.
    const HWND window = Handle(painted);
    InvalidateRect(window, nullptr, 0);
    HDC dc = BeginPaint(window);
    ASSERT_NE(dc, 0u);
    windows.Destroy(painted);
    EndPaint(window, dc);
    EXPECT_EQ(FreeDCs(Handle(counter)), free_before);
    EXPECT_EQ(DCFromHandle(dc), nullptr) << "the handle names nothing any more";
  }
}

TEST_F(BeginPaintTest, TheOwnThreadsInvalidationInsideBeginPaintAddsNothing) {
  MainWindow* main = Main({8, 8, 56, 40}, {10, 12, 54, 38});
  const HWND m = Handle(main);
  ControlWindow* child = Control(main, {30, 10, 40, 20}, {30, 10, 40, 20});
  Rect first{0, 0, 10, 10}, inner{2, 2, 6, 6};
  InvalidateRect(m, &first, 0);
  // Neither 0 nor 1, so a result that was never assigned can't pass for a real one.
  int result = -1;
  InsideBeginPaint hook(m, [&] { result = InvalidateRect(m, &inner, 0); });
  screen.Fill(kBefore);
  Paint(m);
  ASSERT_TRUE(hook.ran());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(UpdateRect(main), (Rect{0, 0, 0, 0}));
  EXPECT_FALSE(main->needs_paint.load());
  EXPECT_EQ(UpdateRect(child), (Rect{0, 0, 0, 0})) << "the children are left alone as well";
  ExpectPaintedOnly({{10, 12, 20, 22}}, kBefore, "the first rectangle only");
  EXPECT_TRUE(DispatchPending().empty());
}

TEST_F(BeginPaintTest, AnotherThreadsInvalidationDuringBeginPaintIsPaintedAfterwards) {
  MainWindow* main = Main({8, 8, 56, 40}, {10, 12, 54, 38});
  const HWND m = Handle(main);
  // The two rectangles don't overlap, so pixels of the late one can't be mistaken for the first
  // paint.
  Rect first{0, 0, 10, 10}, late{20, 20, 30, 25};
  InvalidateRect(m, &first, 0);
  std::promise<int> invalidated;
  std::future<int> result = invalidated.get_future();
  // Declared outside the action so that the test can join it; a thread still joinable when
  // destroyed would end the program.
  std::thread other;
  InsideBeginPaint hook(m, [&] {
    other = std::thread([&] { invalidated.set_value(InvalidateRect(m, &late, 0)); });
    // Bounded, so that a BeginPaint that keeps the region locked here only
    // delays the invalidation instead of hanging the test.
    result.wait_for(std::chrono::seconds(10));
  });
  screen.Fill(kBefore);
  Paint(m);
  ASSERT_TRUE(hook.ran());
  // After the join the promise has been set, so get() can't block and the region is no longer
  // changing.
  other.join();
  EXPECT_EQ(result.get(), 1);
  EXPECT_EQ(UpdateRect(main), late) << "kept for the next paint";
  EXPECT_TRUE(main->needs_paint.load());
  ExpectPaintedOnly({{10, 12, 20, 22}}, kBefore, "first paint");
  EXPECT_EQ(DispatchPending(), std::vector<HWND>{m});
  // The screen isn't refilled between the paints, so the first rectangle is still there beside
  // {20, 20, 30, 25} moved by (10, 12).
  ExpectPaintedOnly({{10, 12, 20, 22}, {30, 32, 40, 37}}, kBefore, "second paint");
}

}  // namespace
