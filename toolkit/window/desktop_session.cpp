// The desktop's session: what the desktop thread sets up before its loop
// (the system texts, its private device context and the background picture
// of [bgpicture]), the end of the session once no window is left, and the
// steps the thread runs around its loop.
#include <cstring>

#include "lumgui/dialog.h"
#include "lumgui/etc.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/image.h"
#include "lumgui/region.h"
#include "window/desktop.h"
#include "window/desktop_handlers.h"

namespace {

// In static storage: a thread that is left behind at shut-down never frees
// them, and the process still reaches them at its end.
struct Session {
  HDC private_dc = 0;
  Bitmap picture{};
  bool has_picture = false;
  Point picture_at{};
};
Session g_session;

struct Placement {
  const char* word;
  int horizontal;  // 0 left, 1 centre, 2 right
  int vertical;    // 0 top, 1 centre, 2 bottom
};

constexpr Placement kPlacements[] = {
    {"center", 1, 1},   {"upleft", 0, 0},     {"downleft", 0, 2},    {"upright", 2, 0},      {"downright", 2, 2},
    {"upcenter", 1, 0}, {"downcenter", 1, 2}, {"vcenterleft", 0, 1}, {"vcenterright", 2, 1},
};

const Placement* placement_of(const char* word) {
  for (const Placement& p : kPlacements)
    if (std::strcmp(p.word, word) == 0) return &p;
  return nullptr;
}

// Halves are taken toward minus infinity.
int place(int where, int room) {
  if (where == 0) return 0;
  if (where == 2) return room;
  return room >= 0 ? room / 2 : -((1 - room) / 2);
}

void load_background_picture() {
  char position[21] = "center";
  if (GetValueFromSysConfig("bgpicture", "position", position, sizeof position) != 0) std::strcpy(position, "center");
  char file[129];
  if (!placement_of(position) || GetValueFromSysConfig("bgpicture", "file", file, sizeof file) != 0) return;
  if (LoadBitmapFromFile(0, &g_session.picture, file) != 0) {
    UnloadBitmap(&g_session.picture);
    g_session.picture = Bitmap{};
    return;
  }
  g_session.has_picture = true;
  BackgroundPicturePlacement(position, g_rcScr.right - g_rcScr.left, g_rcScr.bottom - g_rcScr.top,
                             static_cast<int>(g_session.picture.width), static_cast<int>(g_session.picture.height),
                             &g_session.picture_at);
}

void free_session() {
  if (g_session.private_dc) DeletePrivateDC(g_session.private_dc);
  if (g_session.has_picture) UnloadBitmap(&g_session.picture);
  g_session = Session{};
}

}  // namespace

int BackgroundPicturePlacement(const char* position, int screen_w, int screen_h, int w, int h, Point* at) {
  const Placement* placement = placement_of(position ? position : "center");
  if (!placement) return -1;
  *at = Point{place(placement->horizontal, screen_w - w), place(placement->vertical, screen_h - h)};
  return static_cast<int>(placement - kPlacements);
}

LRESULT DesktopStartSession() {
  local_SysText = SysText;
  free_session();
  // Without a screen there is nothing to draw the desktop on.
  if (!ScreenSurface) return 0;
  g_session.private_dc = CreatePrivateDC(desktop_window());
  load_background_picture();
  return 0;
}

LRESULT DesktopErase(const Rect* rect) {
  HDC dc = g_session.private_dc;
  Rect area = rect ? *rect : g_rcScr;
  if (!dc || !IntersectRect(&area, &area, &g_rcScr)) return 0;
  // The private context keeps to the desktop's region: only what no window
  // covers is painted.
  SetBrushColor(dc, RGB2Pixel(dc, 0, 0, 0));
  FillBox(dc, area.left, area.top, area.right - area.left, area.bottom - area.top);
  if (!g_session.has_picture) return 0;
  const Point at = g_session.picture_at;
  Rect picture{at.x, at.y, at.x + static_cast<int>(g_session.picture.width),
               at.y + static_cast<int>(g_session.picture.height)};
  Rect part;
  if (IntersectRect(&part, &picture, &area))
    FillBoxWithBitmapPiece(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, part.left - at.x,
                           part.top - at.y, FALSE, &g_session.picture);
  return 0;
}

bool DesktopBackgroundPicture(Point* at, int* width, int* height) {
  if (!g_session.has_picture) return false;
  *at = g_session.picture_at;
  *width = static_cast<int>(g_session.picture.width);
  *height = static_cast<int>(g_session.picture.height);
  return true;
}

LRESULT DesktopEndSession() {
  if (!DesktopTopmostMainWindows().empty() || !DesktopOutputMainWindows(CurrentOutput()).empty()) return 0;
  free_session();
  PostQuitMessage(desktop_window());
  return 1;
}

LRESULT DesktopRestartSession(WPARAM reset_texts) {
  if (reset_texts) local_SysText = SysText;
  SendMessage(desktop_window(), MSG_DESK_ERASE, 0, 0);
  return 0;
}

void DesktopThreadStarting() {
  DesktopWindowProc(desktop_window(), MSG_DESK_START_SESSION, 0, 0);
  PostMessage(desktop_window(), MSG_DESK_ERASE, 0, 0);
}

void DesktopThreadReady() {
  auto hook = reinterpret_cast<LPARAM>(&DesktopInputHook);
  SendMessage(desktop_window(), MSG_DESK_SET_MOUSE_HOOK, desktop_window(), hook);
  SendMessage(desktop_window(), MSG_DESK_SET_KEY_HOOK, desktop_window(), hook);
  DesktopResetIdleClocks();
}

void DesktopBeforeMessage() { DesktopRunIdleChecks(); }

void DesktopThreadEnding() { free_session(); }
