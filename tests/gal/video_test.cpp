/*
 * Checks how the toolkit picks a video driver, opens a screen on a back end, flushes rectangles,
 * writes palettes and chooses a mode. Most tests run on an in-memory back end that the fixture
 * installs through a factory before the device starts. Its switches and records are static,
 * because the engine creates the instance itself and the test keeps no handle to it. Mode
 * selection and the second screen buffer are tested on stub devices on the stack, made current by
 * hand and cleared again at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/gal/windib.h"
#include "lumgui.h"
#include "support/test_app.h"

namespace {

// A memory frame buffer in place of the host window; records updates.
class FakeBackend : public host::Backend {
 public:
  // Read by open(), so a test must set it before the device is started.
  static inline int bits = 32;
  static inline bool fail_open = false;
  // Rectangles in the order the engine asked for them. Screen setup may add some of its own, so
  // tests clear the list before counting.
  static inline std::vector<SurfaceRect> updates;
  static inline std::vector<host::PaletteEntry> palette;

  const char* name() const override { return "fake"; }
  // A refused open leaves the format and frame alone and only reports the text in error. With 8
  // bits neither mask line below applies, as the pixels are palette indexes.
  bool open(int width, int height, std::string& error) override {
    if (fail_open) {
      error = "no display";
      return false;
    }
    f_.width = width, f_.height = height, f_.bits_per_pixel = bits;
    f_.bytes_per_pixel = bits / 8;
    // Rows carry no padding, so a 1024 pixel screen has a pitch of 4096 at 32 bits and 2048 at 16.
    f_.pitch = width * f_.bytes_per_pixel;
    if (bits == 16) f_.rmask = 0xF800, f_.gmask = 0x07E0, f_.bmask = 0x001F;
    if (bits == 32) f_.rmask = 0xFF0000, f_.gmask = 0xFF00, f_.bmask = 0xFF;
    frame_.assign(size_t(f_.pitch) * height, 0);
    // Sized to exactly 256 entries so that set_palette below can catch a write outside the
    // palette.
    palette.assign(256, {});
    return true;
  }
  void close() override {}
  host::FrameFormat format() const override { return f_; }
  uint8_t* pixels() override { return frame_.data(); }
  void update(int x, int y, int w, int h) override { updates.push_back({x, y, w, h}); }
  void set_palette(int first, int count, const host::PaletteEntry* colors) override {
    // at() throws for an index past 255, and for a negative one, which turns into a huge unsigned
    // value. A missing bound in the engine therefore fails the test instead of corrupting memory.
    for (int i = 0; i < count; ++i) palette.at(first + i) = colors[i];
  }

 private:
  host::FrameFormat f_;
  std::vector<uint8_t> frame_;
};

// The error argument stays unused: this factory always succeeds, and a failing display is played
// by open() instead.
std::unique_ptr<host::Backend> MakeFake(std::string&) { return std::make_unique<FakeBackend>(); }

class FakeDisplay : public ::testing::Test {
 protected:
  // The static switches outlive a test, so each one starts from known values. The palette needs no
  // reset here because open() does it.
  void SetUp() override {
    FakeBackend::bits = 32;
    FakeBackend::fail_open = false;
    FakeBackend::updates.clear();
    SetWindibBackendFactory(MakeFake);
  }
  // Runs after a failed ASSERT too, so no device is left for the next test. It also runs when no
  // device is current, as after a start that failed.
  void TearDown() override {
    QuitVideoDevice();
    SetWindibBackendFactory(nullptr);
  }
};

// The driver's name has to be a prefix of the request, not the other way round: "WINDIB:0" finds
// windib, while "win" is too short to contain it.
TEST(VideoDriver, SelectByCaseInsensitivePrefix) {
  struct Case {
    const char* name;
    bool found;
  } cases[] = {{"windib", true}, {"WINDIB:0", true}, {"WinDib-extra", true},
               {"win", false},   {"x11", false},     {"", false}};
  for (const Case& c : cases) {
    DisplayDevice* device = SelectVideoDriver(c.name);
    EXPECT_EQ(device != nullptr, c.found) << c.name;
    if (!device) continue;
    EXPECT_STREQ(device->name, "windib");
    EXPECT_EQ(device->screen, nullptr);
    EXPECT_EQ(device->update_rects, nullptr) << "installed by set mode";
    // The engine offers no hardware surfaces, so the callback refuses even without a surface to
    // look at.
    EXPECT_EQ(device->alloc_hw_surface(device, nullptr), -1);
    // A device that was only selected never became the current one, so it is released through its
    // own callback rather than by QuitVideoDevice.
    device->free_device(device);
  }
  // A null name means no preference and yields a driver, whereas the empty string in the table
  // above matches none.
  DisplayDevice* any = SelectVideoDriver(nullptr);
  ASSERT_NE(any, nullptr);
  any->free_device(any);
}

// Does without the fixture, so no fake factory is installed and the back end is chosen by the
// environment variable.
TEST(VideoDriver, InitGraphicsOnTheOffscreenBackEnd) {
  setenv("LUMGUI_HOST", "offscreen", 1);
  ASSERT_EQ(InitGraphics(), 0);
  ASSERT_NE(ScreenSurface, nullptr);
  EXPECT_EQ(ScreenSurface->width, 1024);
  EXPECT_EQ(ScreenSurface->height, 768);
  EXPECT_EQ(ScreenSurface->format->bytes_per_pixel, 4);
  EXPECT_EQ(ScreenSurface->format->red_mask, 0xFF0000u);
  EXPECT_EQ(ScreenSurface->format->green_mask, 0xFF00u);
  EXPECT_EQ(ScreenSurface->format->blue_mask, 0xFFu);
  EXPECT_EQ(ScreenSurface->pitch, 4096);
  EXPECT_EQ(CurrentVideoDevice->screen, ScreenSurface);

  // A fill flushed through the engine reaches the back end's frame.
  SurfaceRect r{10, 20, 3, 2};
  FillSurfaceRect(ScreenSurface, &r, 0x00336699, 3);
  FlushSurfaceRect(ScreenSurface, 10, 20, 3, 2);
  host::Backend* backend = WindibBackend(CurrentVideoDevice);
  ASSERT_NE(backend, nullptr);
  uint32_t px;
  // Row 21, column 12 is the last pixel of the filled box (columns 10 to 12, rows 20 to 21), so a
  // box cut short in either direction would be noticed.
  std::memcpy(&px, backend->pixels() + 21 * 4096 + 12 * 4, 4);
  // The top byte belongs to none of the colour masks and is left out of the comparison.
  EXPECT_EQ(px & 0xFFFFFF, 0x336699u);
  QuitVideoDevice();
  EXPECT_EQ(CurrentVideoDevice, nullptr);
  EXPECT_EQ(ScreenSurface, nullptr);
}

TEST_F(FakeDisplay, InitGraphicsMakesTheScreenAndSystemPixels) {
  ASSERT_EQ(InitGraphics(), 0);
  EXPECT_EQ(ScreenSurface->width, 1024);
  EXPECT_EQ(ScreenSurface->height, 768);
  EXPECT_EQ(ScreenSurface->pitch, 4096);
  EXPECT_EQ(ScreenSurface->device, CurrentVideoDevice);
  // Compares pointers: device and screen share one format object.
  EXPECT_EQ(CurrentVideoDevice->pixel_format, ScreenSurface->format);
  EXPECT_EQ(ScreenSurface->clip_rect.w, 1024);
  // Expected pixels as 0xRRGGBB in the order of the system colour indexes. Surplus values would
  // not compile, but if SYSCOLOR_COUNT grew, the added entries would silently be 0 here.
  const uint32_t want[SYSCOLOR_COUNT] = {0xFF00FF, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                         0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                         0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x000000};
  for (int i = 0; i < SYSCOLOR_COUNT; ++i) EXPECT_EQ(SysPixelIndex[i], want[i]) << "system colour " << i;
}

TEST_F(FakeDisplay, SixteenBitHost) {
  FakeBackend::bits = 16;
  ASSERT_EQ(InitGraphics(), 0);
  EXPECT_EQ(ScreenSurface->format->red_mask, 0xF800u);
  EXPECT_EQ(ScreenSurface->pitch, 2048);
  // Full intensity fills all of the 5, 6 and 5 bits, giving 0xFFFF; red alone fills the top five,
  // 0xF800.
  EXPECT_EQ(SysPixelIndex[SYSCOLOR_LIGHTWHITE], 0xFFFFu);
  EXPECT_EQ(SysPixelIndex[SYSCOLOR_RED], 0xF800u);
}

// The text set by open() has to come out on stderr, and the half-started device must not stay
// current.
TEST_F(FakeDisplay, BackEndThatCannotStartFailsClearly) {
  FakeBackend::fail_open = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(InitGraphics(), -13);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_EQ(CurrentVideoDevice, nullptr);
}

// A rectangle that reaches outside the surface is dropped whole, not clipped: only two of the four
// flushes arrive at the back end.
TEST_F(FakeDisplay, FlushShowsRectanglesInsideTheSurfaceOnly) {
  ASSERT_EQ(InitGraphics(), 0);
  FakeBackend::updates.clear();
  FlushSurfaceRect(ScreenSurface, 5, 6, 7, 8);
  FlushSurfaceRect(ScreenSurface, 0, 0, 0, 0);       // the whole surface
  // 1020 + 10 = 1030 lies past the width of 1024.
  FlushSurfaceRect(ScreenSurface, 1020, 0, 10, 10);  // not inside
  // A width of 0 stands for the full 1024, and 10 + 1024 is again too far.
  FlushSurfaceRect(ScreenSurface, 10, 0, 0, 10);     // whole width from x 10: not inside
  // Must stop the test on a mismatch, since the lines below index both entries.
  ASSERT_EQ(FakeBackend::updates.size(), 2u);
  EXPECT_EQ(FakeBackend::updates[0].x, 5);
  EXPECT_EQ(FakeBackend::updates[0].h, 8);
  EXPECT_EQ(FakeBackend::updates[1].w, 1024);
  EXPECT_EQ(FakeBackend::updates[1].h, 768);
  // A surface that is not the screen has nothing to show, so flushing it must leave the count at
  // 2.
  Surface* memory = CreateSurface(0, 4, 4, 32, 0, 0, 0, 0);
  FlushSurfaceRect(memory, 0, 0, 1, 1);
  EXPECT_EQ(FakeBackend::updates.size(), 2u);
  FreeSurface(memory);
  FreeSurface(ScreenSurface);  // never frees the screen
  EXPECT_EQ(CurrentVideoDevice->screen, ScreenSurface);
}

TEST_F(FakeDisplay, EightBitScreenGetsTheCubeAndBoundedPaletteWrites) {
  FakeBackend::bits = 8;
  // Starts device and mode in separate steps to ask for 8 bits; ScreenSurface is then set by hand
  // for the palette calls below.
  ASSERT_EQ(InitVideoDevice("windib"), 0);
  Surface* screen = SetScreenVideoMode(8, 1024, 768);
  ASSERT_NE(screen, nullptr);
  ScreenSurface = screen;
  EXPECT_TRUE(screen->flags & SURFFLAG_HWPALETTE);
  EXPECT_EQ(screen->format->cube_flag, 1);
  // 0xE3 is 111 000 11 in binary. Read as three bits of red, three of green and two of blue, it is
  // full red and full blue without green.
  EXPECT_EQ(FakeBackend::palette[0xE3].r, 255);
  EXPECT_EQ(FakeBackend::palette[0xE3].b, 255);

  std::vector<ColorEntry> colours(10, ColorEntry{1, 2, 3, 0});
  // A copy, so it still holds the cube's colour after the write below.
  ColorEntry before = screen->format->palette->colors[255];
  // 250 + 10 runs past 256, so entries 250 to 255 are written and the result is 0 because not all
  // ten were. Entry 249, just before the range, keeps its full red.
  EXPECT_EQ(SetSurfaceColors(screen, GAL_PHYSPAL, colours.data(), 250, 10), 0) << "only 6 fit";
  EXPECT_EQ(FakeBackend::palette[255].r, 1);
  EXPECT_EQ(FakeBackend::palette[249].r, 255);
  // Once a colour has been replaced the palette is no longer the cube, and the flag must drop.
  EXPECT_EQ(screen->format->cube_flag, 0);
  EXPECT_NE(before.r, 1);

  // Nothing outside the palette is written, and the call says it failed.
  screen->format->palette->colors[0] = {9, 9, 9, 0};
  // From -1, four entries would reach 0 to 2. The marker 9 in entry 0 shows that such a range is
  // refused, not trimmed to its valid part.
  for (int first : {-1, -300, 256, 1000})
    EXPECT_EQ(SetSurfaceColors(screen, GAL_LOGPAL, colours.data(), first, 4), 0) << first;
  EXPECT_EQ(SetSurfaceColors(screen, GAL_LOGPAL, colours.data(), 0, 0), 0);
  EXPECT_EQ(SetSurfaceColors(screen, GAL_LOGPAL, colours.data(), 0, -5), 0);
  EXPECT_EQ(screen->format->palette->colors[0].r, 9);
  EXPECT_EQ(SetPalette(0, -2, 3, colours.data()), 0);
  // The result is 1 only when the whole range was set. The check below shows that the colours
  // reached the back end as well.
  EXPECT_EQ(SetPalette(0, 0, 3, colours.data()), 1);
  EXPECT_EQ(FakeBackend::palette[2].g, 2);

  ColorEntry out[10];
  // Returns the number of entries copied: 256 - 250 = 6, and 0 for a start past the end or an
  // empty range.
  EXPECT_EQ(GetPalette(0, 250, 10, out), 6);
  EXPECT_EQ(GetPalette(0, 300, 10, out), 0);
  EXPECT_EQ(GetPalette(0, 0, 0, out), 0);
  EXPECT_EQ(GetDefaultPalette(), screen->format->palette);
  // Undoes the assignment made by hand above.
  ScreenSurface = nullptr;
}

// A 32-bit screen has no palette, so each call reports 0 or null, and the null buffer is never
// needed.
TEST_F(FakeDisplay, ColorfulPaletteOnlyTouchesEightBitScreens) {
  ASSERT_EQ(InitGraphics(), 0);
  EXPECT_EQ(SetColorfulPalette(0), 0);
  EXPECT_EQ(GetDefaultPalette(), nullptr);
  EXPECT_EQ(GetPalette(0, 0, 4, nullptr), 0);
}

// An engine that offers a fixed list of sizes per depth.
SurfaceRect vga{0, 0, 640, 480};
// The list ends with a null pointer.
SurfaceRect* vga_list[] = {&vga, nullptr};
// Depths in the order the engine asked about them.
std::vector<int> asked;
// The depth at which the stub accepts any size; 0 matches none that the engine asks for.
int any_size_depth = 0;

// Gives the three possible answers: any size, a list of sizes, or null for a depth without modes.
SurfaceRect** StubListModes(DisplayDevice*, PixelFormat* format, uint32_t) {
  asked.push_back(format->bits_per_pixel);
  if (format->bits_per_pixel == any_size_depth) return VIDEO_ANY_MODE;
  return format->bits_per_pixel == 15 ? vga_list : nullptr;
}

TEST(VideoDriver, CheckVideoModeDepthFollowsItsRows) {
  // The other callbacks are null, so the check may rely on list_modes alone.
  DisplayDevice stub{};
  stub.list_modes = StubListModes;
  CurrentVideoDevice = &stub;
  // The requested depth is asked first, then the depths of its row, which may start with the same
  // depth again. 12 bits has no modes and neither has 16, but 15 lists 640 x 480, so the result is
  // 15. For 800 x 600 that list does not fit, the whole row is tried and the result is 0. Depths 7
  // and 33 and a width of 0 are refused without asking.
  struct Case {
    int depth, width, height, any;
    int result;
    std::vector<int> order;
  } cases[] = {
      {12, 640, 480, 0, 15, {12, 16, 15}},
      {8, 800, 600, 0, 0, {8, 8, 16, 15, 32, 24}},
      {16, 800, 600, 0, 0, {16, 16, 15, 32, 24, 8}},
      {24, 800, 600, 0, 0, {24, 24, 32, 16, 15, 8}},
      {32, 800, 600, 0, 0, {32, 32, 16, 15, 24, 8}},
      {32, 800, 600, 24, 24, {32, 32, 16, 15, 24}},
      {20, 123, 45, 20, 20, {20}},
      {7, 640, 480, 0, 0, {}},
      {33, 640, 480, 0, 0, {}},
      {16, 0, 480, 0, 0, {}},
  };
  for (const Case& c : cases) {
    asked.clear();
    any_size_depth = c.any;
    // Only EXPECT is used in this loop, so the reset of CurrentVideoDevice below is always reached
    // before the stub goes out of scope.
    EXPECT_EQ(CheckVideoModeDepth(c.depth, c.width, c.height, 0), c.result) << c.depth;
    EXPECT_EQ(asked, c.order) << c.depth;
  }
  CurrentVideoDevice = nullptr;
}

// The mode string is width x height - depth. Leaving out the x, leaving out the depth, or a depth
// of 0 gives no screen.
TEST_F(FakeDisplay, SlaveScreen) {
  Surface* s = InitSlaveScreenMode("windib", "720x576-8");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, 720);
  EXPECT_EQ(s->height, 576);
  EXPECT_EQ(s->device->screen, s);
  // The slave device belongs to the caller, so the test destroys it itself.
  DestroyVideoDevice(s->device);
  EXPECT_EQ(InitSlaveScreenMode("windib", "720576-8"), nullptr);
  EXPECT_EQ(InitSlaveScreenMode("windib", "720x576"), nullptr);
  EXPECT_EQ(InitSlaveScreenMode("windib", "720x576-0"), nullptr);
}

}  // namespace

namespace {

// An engine whose screen has a second buffer, as a device with an
// auxiliary output would give.
Surface* TwoBufferSetMode(DisplayDevice*, Surface* current, int width, int height, int, uint32_t) {
  // Both buffers get the same geometry and start as zeros, so any other pixel found later was
  // written by SetScreenVideoMode.
  current->width = current->second_width = width;
  current->height = current->second_height = height;
  current->pitch = current->second_pitch = width * 4;
  current->pixels = calloc(size_t(width) * height, 4);
  current->second_pixels = calloc(size_t(width) * height, 4);
  return current;
}

SurfaceRect** AnySize(DisplayDevice*, PixelFormat*, uint32_t) { return VIDEO_ANY_MODE; }

TEST(VideoDriver, AuxiliaryAreaStartsTransparent) {
  DisplayDevice stub{};
  stub.list_modes = AnySize;
  stub.set_mode = TwoBufferSetMode;
  // Starts without a size; the set_mode callback gives it its dimensions and buffers.
  stub.screen = CreateSurface(0, 0, 0, 32, 0, 0, 0, 0);
  CurrentVideoDevice = &stub;
  uint8_t saved = test_app::caps().local_outputs;
  for (uint8_t outputs : {1, 2}) {
    SCOPED_TRACE(int(outputs));
    // Has to be set before the mode, because the number of outputs decides whether the second
    // buffer is filled.
    test_app::caps().local_outputs = outputs;
    Surface* screen = SetScreenVideoMode(32, 8, 4);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->device, &stub);
    auto* aux = static_cast<uint32_t*>(screen->second_pixels);
    auto* main = static_cast<uint32_t*>(screen->pixels);
    for (int i = 0; i < 32; ++i) {
      // With two outputs the second buffer is filled with 0xFF00FF. With one it keeps the zeros
      // from calloc, and the main buffer keeps them in both cases.
      EXPECT_EQ(aux[i], outputs == 2 ? 0xFF00FFu : 0u) << i;
      EXPECT_EQ(main[i], 0u) << i;
    }
    free(screen->pixels);
    free(screen->second_pixels);
    // The buffers came from the stub, so the test frees them. Clearing the pointers keeps
    // FreeVideoSurface from meeting freed memory.
    screen->pixels = screen->second_pixels = nullptr;
  }
  test_app::caps().local_outputs = saved;
  FreeVideoSurface(stub.screen);
  CurrentVideoDevice = nullptr;
}

}  // namespace
