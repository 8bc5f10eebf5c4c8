#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string_view>

#include "gfx/gdi/dc_internal.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/window_records.h"

namespace {

constexpr uint32_t kBackdrop = 0x203040;

class DCHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { screen.Fill(kBackdrop); }

  void ExpectScreenUntouched(const char* what) {
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(screen.Pixel(x, y), kBackdrop) << what << " at " << x << "," << y;
  }
  static void ExpectNoOutputLockHeld(const char* what) {
    EXPECT_TRUE(ScreenLockMain.try_lock()) << what;
    ScreenLockMain.unlock();
    EXPECT_TRUE(CursorLock.try_lock()) << what;
    CursorLock.unlock();
  }
  // A live DC answers its tab stop, 8 from the start.
  static bool Live(HDC dc) { return GetDCAttr(dc, DCA_TAB_STOP) == 8; }

  MemoryScreen screen{32};
  TestWindows windows;
  MainWindow* main = windows.Main({8, 8, 40, 40}, {10, 12, 38, 38});
};

// A call on a handle and the answer it gives when the handle names no DC;
// calls without an answer give 0.
struct Call {
  const char* name;
  intptr_t (*run)(HDC dc);
  intptr_t refused;
};

const Call kCalls[] = {
    {"ReleaseDC", [](HDC dc) -> intptr_t { return ReleaseDC(dc), 0; }, 0},
    {"DeletePrivateDC", [](HDC dc) -> intptr_t { return DeletePrivateDC(dc), 0; }, 0},
    {"DeleteMemDC", [](HDC dc) -> intptr_t { return DeleteMemDC(dc), 0; }, 0},
    {"TerminateSlaveScreen", [](HDC dc) -> intptr_t { return TerminateSlaveScreen(dc), 0; }, 0},
    {"FillBox",
     [](HDC dc) -> intptr_t {
       SetBrushColor(dc, 0xFFFFFF);
       return FillBox(dc, -100, -100, 1000, 1000), 0;
     },
     0},
    {"SetPixel", [](HDC dc) -> intptr_t { return SetPixel(dc, 20, 20, 0xFFFFFF), 0; }, 0},
    {"SetPixelRGB", [](HDC dc) -> intptr_t { return SetPixelRGB(dc, 20, 20, 255, 255, 255); }, 0},
    {"GetPixel", [](HDC dc) -> intptr_t { return GetPixel(dc, 20, 20); }, 0},
    {"LineTo",
     [](HDC dc) -> intptr_t {
       MoveTo(dc, 0, 0);
       return LineTo(dc, 40, 30), 0;
     },
     0},
    {"FillCircle", [](HDC dc) -> intptr_t { return FillCircle(dc, 20, 20, 8), 0; }, 0},
    {"FillPolygon",
     [](HDC dc) -> intptr_t {
       const Point triangle[] = {{0, 0}, {40, 0}, {0, 30}};
       return FillPolygon(dc, triangle, 3);
     },
     FALSE},
    {"GetDCAttr", [](HDC dc) -> intptr_t { return GetDCAttr(dc, DCA_TAB_STOP); }, 0},
    {"SetDCAttr", [](HDC dc) -> intptr_t { return SetDCAttr(dc, DCA_TAB_STOP, 4); }, 0},
    {"GetRasterOperation", [](HDC dc) -> intptr_t { return GetRasterOperation(dc); }, -1},
    {"SetRasterOperation", [](HDC dc) -> intptr_t { return SetRasterOperation(dc, RASTER_XOR); }, -1},
    {"GetGDCapability", [](HDC dc) -> intptr_t { return GetGDCapability(dc, GDCAP_BPP); }, -1},
    {"SelectFont", [](HDC dc) -> intptr_t { return reinterpret_cast<intptr_t>(SelectFont(dc, nullptr)); }, 0},
    {"SelectClipRect", [](HDC dc) -> intptr_t { return SelectClipRect(dc, nullptr), 0; }, 0},
    {"PtVisible", [](HDC dc) -> intptr_t { return PtVisible(dc, 20, 20); }, FALSE},
    {"LockDC",
     [](HDC dc) -> intptr_t { return reinterpret_cast<intptr_t>(LockDC(dc, nullptr, nullptr, nullptr, nullptr)); }, 0},
    {"UnlockDC", [](HDC dc) -> intptr_t { return UnlockDC(dc), 0; }, 0},
    {"CreateCompatibleDC", [](HDC dc) -> intptr_t { return intptr_t(CreateCompatibleDC(dc)); }, 0},
    {"ConvertMemDC", [](HDC dc) -> intptr_t { return ConvertMemDC(dc, 0, 0); }, FALSE},
    {"SetMemDCAlpha", [](HDC dc) -> intptr_t { return SetMemDCAlpha(dc, 0, 128); }, FALSE},
};

// The calls that give a DC up.
const struct Deleter {
  std::string_view name;
  void (*run)(HDC dc);
} kDeleters[] = {
    {"ReleaseDC", ReleaseDC},
    {"DeletePrivateDC", DeletePrivateDC},
    {"DeleteMemDC", DeleteMemDC},
    {"TerminateSlaveScreen", TerminateSlaveScreen},
};

// Released, deleted and foreign handles: every call answers its refusal and
// nothing is read through them (a freed record or the four bytes of the
// foreign block would show as an ASan report). The released and deleted
// handles also cover a second ReleaseDC, DeletePrivateDC and DeleteMemDC.
TEST_F(DCHandleTest, CallsRefuseHandlesThatNameNoDC) {
  HDC released = GetDC(Handle(main));
  ASSERT_NE(released, 0u);
  ReleaseDC(released);
  HDC private_dc = CreatePrivateDC(Handle(main));
  ASSERT_NE(private_dc, 0u);
  DeletePrivateDC(private_dc);
  HDC memory = CreateMemDC(8, 8, 32, 0, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  ASSERT_NE(memory, 0u);
  DeleteMemDC(memory);
  auto foreign = std::make_unique<uint32_t>(0);

  const struct {
    const char* name;
    HDC dc;
  } handles[] = {
      {"released pooled DC", released},     {"deleted private DC", private_dc},
      {"deleted memory DC", memory},        {"foreign pointer", reinterpret_cast<HDC>(foreign.get())},
      {"window handle", HDC(Handle(main))}, {"-1", HDC(-1)},
  };
  for (const auto& h : handles)
    for (const Call& c : kCalls) {
      EXPECT_EQ(c.run(h.dc), c.refused) << c.name << " on a " << h.name;
      ExpectNoOutputLockHeld(c.name);
    }
  ExpectScreenUntouched("after the refused calls");
  EXPECT_FALSE(TestWindows::ClipLocked(main));

  // The pool hands its 16 records out again, then none; the record that was
  // released comes back under a new handle, and the old one stays refused.
  std::set<HDC> taken;
  for (int i = 0; i < 16; ++i) taken.insert(GetDC(Handle(main)));
  EXPECT_EQ(taken.size(), 16u);
  EXPECT_FALSE(taken.count(0));
  EXPECT_EQ(GetDC(Handle(main)), 0u);
  EXPECT_FALSE(taken.count(released));
  EXPECT_FALSE(Live(released));
  for (const Call& c : kCalls) EXPECT_EQ(c.run(released), c.refused) << c.name << " on the released handle";
  for (HDC dc : taken) ReleaseDC(dc);
}

// A private or memory DC made after one was deleted may sit at the same
// address; the deleted handle names neither it nor anything after it.
TEST_F(DCHandleTest, DeletedHandlesStayRefusedWhenRecordsAreMadeAgain) {
  const struct {
    const char* name;
    HDC (*make)(HWND window);
    void (*remove)(HDC dc);
  } kinds[] = {
      {"private", CreatePrivateDC, DeletePrivateDC},
      {"memory", [](HWND) { return CreateMemDC(8, 8, 32, 0, 0xFF0000, 0x00FF00, 0x0000FF, 0); }, DeleteMemDC},
  };
  for (const auto& kind : kinds) {
    HDC first = kind.make(Handle(main));
    kind.remove(first);
    for (int round = 0; round < 8; ++round) {
      HDC next = kind.make(Handle(main));
      ASSERT_NE(next, 0u) << kind.name;
      EXPECT_NE(next, first) << kind.name;
      EXPECT_FALSE(Live(first)) << kind.name;
      EXPECT_EQ(GetRasterOperation(first), -1) << kind.name;
      kind.remove(first);
      EXPECT_TRUE(Live(next)) << kind.name << ": a second delete of the old handle leaves the new DC";
      kind.remove(next);
    }
  }
}

// 0 and the screen DC's handle name the screen, which no release or
// deletion takes away.
TEST_F(DCHandleTest, TheScreenDCOutlivesEveryDeleter) {
  for (HDC screen_dc : {HDC(0), HandleOf(&ScreenDC)})
    for (const Deleter& d : kDeleters) {
      d.run(screen_dc);
      EXPECT_TRUE(Live(screen_dc)) << d.name << " on " << screen_dc;
      EXPECT_EQ(GetGDCapability(screen_dc, GDCAP_BPP), 4) << d.name << " on " << screen_dc;
    }
  SetBrushColor(0, 0xFFFFFF);
  FillBox(HandleOf(&ScreenDC), 1, 2, 3, 4);
  EXPECT_EQ(screen.Pixel(1, 2), 0xFFFFFFu);
  EXPECT_EQ(screen.Pixel(3, 5), 0xFFFFFFu);
}

// A deleter handed a live DC of another kind leaves it live and registered.
TEST_F(DCHandleTest, DeletersRefuseLiveDCsOfAnotherKind) {
  HDC pooled = GetDC(Handle(main));
  HDC private_dc = CreatePrivateDC(Handle(main));
  HDC memory = CreateMemDC(8, 8, 32, 0, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  ASSERT_NE(pooled, 0u);
  ASSERT_NE(private_dc, 0u);
  ASSERT_NE(memory, 0u);
  const struct {
    const char* name;
    HDC dc;
    std::set<std::string_view> wrong;
  } cases[] = {
      {"pooled DC", pooled, {"DeletePrivateDC", "DeleteMemDC", "TerminateSlaveScreen"}},
      {"private DC", private_dc, {"DeleteMemDC", "TerminateSlaveScreen"}},
      {"memory DC", memory, {"ReleaseDC", "DeletePrivateDC", "TerminateSlaveScreen"}},
  };
  for (const auto& k : cases)
    for (const Deleter& d : kDeleters) {
      if (!k.wrong.count(d.name)) continue;
      d.run(k.dc);
      EXPECT_TRUE(Live(k.dc)) << d.name << " on a " << k.name;
    }
  ReleaseDC(pooled);
  DeletePrivateDC(private_dc);
  DeleteMemDC(memory);
  for (const auto& k : cases) EXPECT_FALSE(Live(k.dc)) << k.name << " after its own deleter";
}

}  // namespace
