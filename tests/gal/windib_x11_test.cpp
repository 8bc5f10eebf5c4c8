// The "windib" engine on the X11 back end (the test command's Xvfb): what a
// fill flushed through the engine puts on the X screen.
#include <gtest/gtest.h>
// X names its pointer shape type as the toolkit names its cursor record.
#define Cursor XCursor
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Cursor

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "gfx/gal/windib.h"
#include "host/x11_backend.h"
#include "lumgui.h"

namespace {

TEST(WindibOnX11, FlushedFillReachesTheWindow) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set";
  const char* saved = std::getenv("LUMGUI_HOST");
  std::string saved_host = saved ? saved : "";
  setenv("LUMGUI_HOST", "x11", 1);
  ASSERT_EQ(InitGraphics(), 0);
  auto* backend = dynamic_cast<host::X11Backend*>(WindibBackend(CurrentVideoDevice));
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(ScreenSurface->width, 1024);
  EXPECT_EQ(ScreenSurface->height, 768);

  uint32_t green = MapRGBToPixel(ScreenSurface->format, 0, 255, 0);
  SurfaceRect r{200, 100, 40, 30};
  FillSurfaceRect(ScreenSurface, &r, green, 3);
  FlushSurfaceRect(ScreenSurface, r.x, r.y, r.w, r.h);

  Display* probe = XOpenDisplay(nullptr);
  ASSERT_NE(probe, nullptr);
  auto shows = [&](int x, int y, unsigned long want) {
    XImage* image = XGetImage(probe, Window(backend->window()), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    bool ok = XGetPixel(image, 0, 0) == want;
    XDestroyImage(image);
    return ok;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!(shows(200, 100, green) && shows(239, 129, green)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(shows(200, 100, green));
  EXPECT_TRUE(shows(239, 129, green));
  EXPECT_TRUE(shows(240, 130, 0));
  EXPECT_TRUE(shows(199, 99, 0));
  XCloseDisplay(probe);
  QuitVideoDevice();
  if (saved)
    setenv("LUMGUI_HOST", saved_host.c_str(), 1);
  else
    unsetenv("LUMGUI_HOST");
}

}  // namespace
