// How invalidation reaches windows: regions, the frame and background
// messages, transparent controls and the paint search it feeds.
#include "paint_windows.h"

namespace {

using InvalidationTest = PaintTest;

// The windows are invalidated in a different order from the expected one, so the result can't come
// from the order of the calls. The search takes main first, then its child list newest first and
// depth first, and the hosted main window last. Control a stays valid, yet the search still goes
// through it to find a1.
TEST_F(InvalidationTest, PaintMessagesComeForTheWindowsInSearchOrder) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  // Children are listed newest first: main's list is b, a.
  ControlWindow* a = Control(main, {0, 0, 20, 20}, {0, 0, 20, 20});
  ControlWindow* a1 = Control(a, {2, 2, 10, 10}, {2, 2, 10, 10});
  ControlWindow* b = Control(main, {30, 0, 50, 20}, {30, 0, 50, 20});
  MainWindow* hosted = Main({10, 10, 40, 40}, {10, 10, 40, 40});
  // The hosting link is set by hand in both directions. The hosted window is no child of main, and
  // it is painted after main's own children although it was invalidated first.
  main->first_hosted = hosted;
  hosted->hosting = main;

  Rect part{1, 1, 3, 3};
  InvalidateRect(Handle(hosted), &part, 0);
  InvalidateRect(Handle(a1), &part, 0);
  InvalidateRect(Handle(b), &part, 0);
  EXPECT_FALSE(main->needs_paint.load()) << "no window above the invalidated one is touched";
  EXPECT_FALSE(a->needs_paint.load());
  // This rectangle lies clear of a (x 0 to 20) and b (x 30 to 50, y 0 to 20). One that overlapped
  // a would invalidate a as well and add it to the expected list.
  Rect beside_the_children{50, 30, 55, 35};
  InvalidateRect(Handle(main), &beside_the_children, 0);

  EXPECT_EQ(DispatchPending(), (std::vector<HWND>{Handle(main), Handle(b), Handle(a1), Handle(hosted)}));
  for (WindowFields* w : std::initializer_list<WindowFields*>{main, b, a1, hosted}) {
    EXPECT_FALSE(w->needs_paint.load());
    EXPECT_EQ(UpdateRect(w), (Rect{0, 0, 0, 0}));
  }
  EXPECT_EQ(HavePendingMessage(Handle(main)), 0) << "the paint flag drops once nothing is left";
}

TEST_F(InvalidationTest, TheDrawClientMessageCarriesTheWindowsRegion) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  InvalidateRect(Handle(main), nullptr, 0);
  Message msg;
  ASSERT_EQ(PeekMessage(&msg, Handle(main), 0, 0, 0), 1);
  EXPECT_EQ(msg.message, MSG_DRAW_CLIENT);
  // The message points at the region inside the window record, not at a copy of it.
  EXPECT_EQ(msg.lParam, reinterpret_cast<LPARAM>(&main->invalid_rgn));
  // A null rectangle stands for the whole client area, which is 62 - 2 by 44 - 4 and starts at 0,0
  // in client coordinates.
  EXPECT_EQ(UpdateRect(main), (Rect{0, 0, 60, 40}));
}

// Main window client (2, 4)-(62, 44); child a: window (10, 10)-(30, 30),
// client (12, 14)-(28, 28); its child g: window (0, 0)-(8, 8), client
// (1, 1)-(7, 7). A hidden and a floating child get nothing.
TEST_F(InvalidationTest, ChildrenGetTheirFrameThenTheirBackgroundInTheirOwnCoordinates) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  ControlWindow* hidden = Control(main, {0, 0, 64, 48}, {0, 0, 64, 48});
  set_visible_style(hidden, false);
  // This child covers all of main, so any message sent to it would show up as an extra entry in
  // the compared log.
  Control(main, {0, 0, 64, 48}, {0, 0, 64, 48}, EXSTYLE_FLOATING);
  ControlWindow* a = Control(main, {10, 10, 30, 30}, {12, 14, 28, 28});
  ControlWindow* g = Control(a, {0, 0, 8, 8}, {1, 1, 7, 7});
  const HWND m = Handle(main), ha = Handle(a), hg = Handle(g);

  // The rectangles passed in are in main's client coordinates. For "part", (0, 0)-(20, 20) meets
  // a's window in (10, 10)-(20, 20), which is {0, 0, 10, 10} from a's window corner, and a's
  // client area in (12, 14)-(20, 20), which is {0, 0, 8, 6} from its client corner. That 8 x 6
  // piece is then cut the same way for g: its client area keeps (1, 1)-(7, 6), giving {0, 0, 6,
  // 5}. Main's own erase rectangle is in screen coordinates, shifted by (2, 4).
  struct Case {
    const char* name;
    std::optional<Rect> rect;
    int erase;
    std::vector<Sent> sent;
    Rect a_region, g_region;
  } cases[] = {
      {"part",
       Rect{0, 0, 20, 20},
       0,
       {{ha, MSG_DRAW_FRAME, Rect{0, 0, 10, 10}},
        {ha, MSG_ERASE_BACKGROUND, Rect{0, 0, 8, 6}},
        {hg, MSG_DRAW_FRAME, Rect{0, 0, 8, 6}},
        {hg, MSG_ERASE_BACKGROUND, Rect{0, 0, 6, 5}}},
       {0, 0, 8, 6},
       {0, 0, 6, 5}},
      {"part with erase, given the wrong way round",
       Rect{20, 20, 0, 0},
       1,
       {{m, MSG_ERASE_BACKGROUND, Rect{2, 4, 22, 24}},
        {ha, MSG_DRAW_FRAME, Rect{0, 0, 10, 10}},
        {ha, MSG_ERASE_BACKGROUND, Rect{0, 0, 8, 6}},
        {hg, MSG_DRAW_FRAME, Rect{0, 0, 8, 6}},
        {hg, MSG_ERASE_BACKGROUND, Rect{0, 0, 6, 5}}},
       {0, 0, 8, 6},
       {0, 0, 6, 5}},
      {"frame only", Rect{0, 0, 11, 11}, 0, {{ha, MSG_DRAW_FRAME, Rect{0, 0, 1, 1}}}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"beside the children", Rect{40, 30, 50, 40}, 0, {}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"everything",
       std::nullopt,
       0,
       {{ha, MSG_DRAW_FRAME, std::nullopt},
        {ha, MSG_ERASE_BACKGROUND, std::nullopt},
        {hg, MSG_DRAW_FRAME, std::nullopt},
        {hg, MSG_ERASE_BACKGROUND, std::nullopt}},
       {0, 0, 16, 14},
       {0, 0, 6, 6}},
      {"everything with erase",
       std::nullopt,
       1,
       {{m, MSG_ERASE_BACKGROUND, Rect{2, 4, 62, 44}},
        {ha, MSG_DRAW_FRAME, std::nullopt},
        {ha, MSG_ERASE_BACKGROUND, std::nullopt},
        {hg, MSG_DRAW_FRAME, std::nullopt},
        {hg, MSG_ERASE_BACKGROUND, std::nullopt}},
       {0, 0, 16, 14},
       {0, 0, 6, 6}},
  };
  for (const Case& c : cases) {
    // Regions accumulate, so the three windows start each case empty. This has to drop needs_paint
    // too: "frame only" expects it false on a straight after a case that raised it.
    for (WindowFields* w : std::initializer_list<WindowFields*>{main, a, g}) EmptyInvalidRegion(Handle(w));
    TakeLog();
    EXPECT_EQ(InvalidateRect(m, c.rect ? &*c.rect : nullptr, c.erase), 1) << c.name;
    // The whole log is compared, so the order counts as well: a window's frame comes before its
    // background, and a parent comes before its child.
    EXPECT_EQ(TakeLog(), c.sent) << c.name;
    EXPECT_EQ(UpdateRect(a), c.a_region) << c.name;
    EXPECT_EQ(UpdateRect(g), c.g_region) << c.name;
    // "frame only" reaches one pixel of a's frame but stops short of its client area at (12, 14),
    // so a gets a frame message and no pending paint.
    EXPECT_EQ(a->needs_paint.load(), !IsRectEmpty(&c.a_region)) << c.name;
    EXPECT_EQ(UpdateRect(hidden), (Rect{0, 0, 0, 0})) << c.name;
  }
}

TEST_F(InvalidationTest, RegionsGrowByTheOverlapWithTheClientAreaUntilCovered) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  // Cut to the 60 x 40 client area, these become (0, 0)-(10, 10) and (50, 30)-(60, 40). They don't
  // touch, so a region kept as one bounding box would fail the point by point check.
  Rect first{-5, -5, 10, 10}, second{50, 30, 70, 50};
  InvalidateRect(Handle(main), &first, 0);
  InvalidateRect(Handle(main), &second, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      bool expected = (x < 10 && y < 10) || (x >= 50 && y >= 30);
      ASSERT_EQ(Invalid(main, x, y), expected) << x << "," << y;
    }
  Rect covering{-1, -1, 100, 100};
  InvalidateRect(Handle(main), &covering, 0);
  EXPECT_EQ(main->invalid_rgn.type, CLIPRGN_SIMPLE) << "a covering rectangle sets the client area";
  EXPECT_EQ(UpdateRect(main), (Rect{0, 0, 60, 40}));
}

TEST_F(InvalidationTest, ATransparentControlHandsItsInvalidationToItsParent) {
  MainWindow* main = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  ControlWindow* glass = Control(main, {10, 10, 30, 30}, {12, 14, 28, 28}, EXSTYLE_TRANSPARENT);
  // The rectangle is in the control's client coordinates and parent_region in main's, so the two
  // differ by (12, 14). In the second case {-5, 10, 5, 40} is first cut to the 16 x 14 client
  // area, giving {0, 10, 5, 14}, and then moved to {12, 24, 17, 28}. Right and bottom edges are
  // exclusive, which is why a rectangle starting at x = 16 overlaps nothing.
  struct Case {
    const char* name;
    std::optional<Rect> rect;
    int result;
    Rect parent_region;
  } cases[] = {
      {"inside", Rect{2, 2, 6, 6}, 1, {14, 16, 18, 20}},
      {"cut to the client area", Rect{-5, 10, 5, 40}, 1, {12, 24, 17, 28}},
      {"whole", std::nullopt, 1, {12, 14, 28, 28}},
      {"outside", Rect{20, 0, 30, 10}, 0, {0, 0, 0, 0}},
      {"touching only", Rect{16, 0, 20, 14}, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EmptyInvalidRegion(Handle(main));
    EmptyInvalidRegion(Handle(glass));
    // Draining the queue lowers a paint flag left by the previous case; otherwise the "nothing
    // posted" check could see the old one.
    DispatchPending();
    TakeLog();
    EXPECT_EQ(InvalidateRect(Handle(glass), c.rect ? &*c.rect : nullptr, 0), c.result) << c.name;
    EXPECT_EQ(UpdateRect(main), c.parent_region) << c.name;
    std::vector<Sent> erased = TakeLog({MSG_ERASE_BACKGROUND});
    if (c.result == 0) {
      EXPECT_TRUE(erased.empty()) << c.name;
      EXPECT_EQ(HavePendingMessage(Handle(main)), 0) << c.name << ": nothing posted";
      continue;
    }
    ASSERT_FALSE(erased.empty()) << c.name;
    const Rect& p = c.parent_region;
    const Rect on_screen{p.left + 2, p.top + 4, p.right + 2, p.bottom + 4};
    // The call passed 0 for erase, but the parent still gets its background message, because it
    // has to redraw what shows through the control. Just the first entry is compared.
    EXPECT_EQ(erased[0], (Sent{Handle(main), MSG_ERASE_BACKGROUND, on_screen})) << c.name << ": always erased";
    EXPECT_EQ(HavePendingMessage(Handle(main)), 1) << c.name;
  }
}

TEST_F(InvalidationTest, HandlesThatNameNoWindowAreRefused) {
  MainWindow* gone = Main({0, 0, 64, 48}, {2, 4, 62, 44});
  // The test goes on reading gone for its old handle and its region, and the fixture's destructor
  // empties that region once more, so the record has to outlive Destroy.
  windows.Destroy(gone);
  Rect r{0, 0, 5, 5};
  for (HWND bad : {HWND(0), HWND_INVALID, Handle(gone), desktop_window()}) {
    EXPECT_EQ(InvalidateRect(bad, &r, 1), 0) << bad;
    EXPECT_EQ(InvalidateWindowArea(bad, &r, 1), 0) << bad;
    EXPECT_EQ(GetUpdateRect(bad, &r), 0) << bad;
    EXPECT_EQ(BeginPaint(bad), 0u) << bad;
    // These three calls give no result to check here. That they sent nothing to a window procedure
    // shows in the empty log after the loop.
    EndPaint(bad, 0);
    UpdateWindow(bad, 1);
    ScrollWindow(bad, 1, 1, nullptr, nullptr);
  }
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_TRUE(IsEmptyClipRgn(&gone->invalid_rgn)) << "never touched";
}

TEST_F(InvalidationTest, PrivateDCsRebuildTheirClippingAfterwards) {
  MainWindow* main = Main({8, 8, 40, 40}, {8, 8, 40, 40}, EXSTYLE_OWN_DC);
  // The child covers main's whole client area, so the same two probe points serve both windows.
  ControlWindow* own = Control(main, {0, 0, 32, 32}, {0, 0, 32, 32}, EXSTYLE_OWN_DC);
  TestWindows::SetVisible(main, {{8, 8, 40, 40}});  // an age the DCs can keep
  main->private_dc = CreatePrivateClientDC(Handle(main));
  own->private_dc = CreatePrivateClientDC(Handle(own));
  // Wipes the screen, fills a 32 x 32 box through the window's private DC and looks at one screen
  // pixel. The box covers (8, 8)-(40, 40) on the screen, so whether the pixel is painted depends
  // on the DC's clipping alone.
  auto fill_reaches = [&](WindowFields* w, int x, int y) {
    screen.Fill(0);
    SetBrushColor(w->private_dc, kPainted);
    FillBox(w->private_dc, 0, 0, 32, 32);
    return screen.Pixel(x, y) == kPainted;
  };
  // The first fill also makes the DCs compute and keep their clipping, which the stale check
  // further down depends on.
  for (WindowFields* w : std::initializer_list<WindowFields*>{main, own}) ASSERT_TRUE(fill_reaches(w, 30, 30));

  // The visible region shrinks without its age moving: the cached clipping
  // stands until the DCs are told.
  pthread_mutex_lock(&main->clip_info->lock);
  // This keeps (10, 10) visible and drops (30, 30), the two points probed below.
  Rect left{8, 8, 20, 40};
  SetClipRgn(&main->clip_info->rgn, &left);
  pthread_mutex_unlock(&main->clip_info->lock);
  EXPECT_TRUE(fill_reaches(main, 30, 30));
  // The call names main, but the child's private DC must rebuild its clipping too, as the loop
  // checks.
  InvalidatePrivateDCs(Handle(main));
  for (WindowFields* w : std::initializer_list<WindowFields*>{main, own}) {
    EXPECT_FALSE(fill_reaches(w, 30, 30));
    EXPECT_TRUE(fill_reaches(w, 10, 10));
  }
  DeletePrivateDC(own->private_dc);
  DeletePrivateDC(main->private_dc);
}

}  // namespace
