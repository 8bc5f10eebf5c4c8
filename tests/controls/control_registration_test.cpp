// Start-up's registration of the built-in classes: the order, the entries,
// and where a failure or a missing picture stops it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "gfx/image/stock_bitmaps.h"
#include "support/gui_session.h"

namespace {

// Listed in the order of registration. ExpectRegisteredUpTo depends on it: the names before a
// failing one must be there and the later ones must not, so a new class belongs at its true place.
const char* const kClasses[] = {"static",   "button",        "edit",       "sledit",     "progressbar", "listbox",
                                "toolbar",  "newtoolbar",    "menubutton", "trackbar",   "segrate",     "combobox",
                                "ipedit",   "combine",       "propsheet",  "scrollview", "container",   "scrollwnd",
                                "spintime", "monthcalendar", "ListView"};

// -1 means that the registration has not run, which keeps it apart from the answers 0 for stopped
// and 1 for done.
int registration_result = -1;
std::string refused_picture;
bool trackbar_first = false;

// Fails for the one refused key and hands every other key to the system loader, so that a single
// picture goes missing.
int RefusingLoader(Bitmap* bitmap, const char* key, int x, int y) {
  if (refused_picture == key) return 0;
  return LoadSystemBitmapEx(bitmap, key, x, y);
}

// Start-up runs the registration; its answer is kept and the toolkit goes
// on starting, so that the registry can be looked at.
void RegisterAtStartUp(StartupSteps& steps) {
  // The lambda captures nothing. Its setting and its result pass through the variables above,
  // which a test must set before Start.
  steps.RegisterBuiltinControls = [] {
    // Takes the name beforehand, so that the toolkit's own registration meets a class that is
    // already there.
    if (trackbar_first) RegisterControlClass("trackbar", 0, 0, DefaultControlProc);
    registration_result = RegisterBuiltinControls();
    return true;
  };
}

bool Registered(const char* name) {
  WindowClassInfo info{};
  info.name = name;
  info.mask = WCI_CURSOR | WCI_BACKGROUND;
  return GetWindowClassInfo(&info) == 1;
}

// The lookup's answer is not checked here, so call it for classes already known to be registered.
WindowClassInfo InfoOf(const char* name) {
  WindowClassInfo info{};
  info.name = name;
  info.mask = WCI_CURSOR | WCI_BACKGROUND;
  GetWindowClassInfo(&info);
  return info;
}

// The classes present after a run that stopped at `failing` (none: all).
void ExpectRegisteredUpTo(const std::string& failing) {
  // With "listbox" failing, "static" to "progressbar" are expected and everything from "listbox"
  // on is not. An empty name matches no class, so the flag stays true to the end.
  bool before = true;
  for (const char* name : kClasses) {
    if (name == failing) before = false;
    // "trackbar" is the exception: it fails because it was registered beforehand, so the name is
    // found although the run stopped at it.
    EXPECT_EQ(Registered(name), before || (name == failing && failing == "trackbar")) << name;
  }
}

class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Start-up fills this global, so each test puts back what it found.
    saved_skin_ = skin_pictures;
    registration_result = -1;
    refused_picture.clear();
    trackbar_first = false;
  }
  void TearDown() override {
    // The session ends before its loader and pictures are taken away, as the running toolkit may
    // still use them.
    session_.reset();
    SetStockBitmapLoader(nullptr);
    UnloadStockBitmaps();
    skin_pictures = saved_skin_;
  }
  void Start() {
    UnloadStockBitmaps();  // pictures of an earlier session would answer for the loader
    // The loader must be in place before the session is made, because the registration already
    // runs during start-up.
    if (!refused_picture.empty()) SetStockBitmapLoader(RefusingLoader);
    session_ = std::make_unique<GuiSession>(1, RegisterAtStartUp);
    // A failed assertion here leaves Start, not the test that called it.
    ASSERT_TRUE(session_->started());
  }

  std::unique_ptr<GuiSession> session_;

 private:
  SkinPictures saved_skin_{};
};

TEST_F(RegistrationTest, EveryClassRegistersWithItsEntry) {
  Start();
  EXPECT_EQ(registration_result, 1);
  ExpectRegisteredUpTo("");
  // The table is filled after Start, so the expected colours are those of the running toolkit.
  struct Case {
    const char* name;
    int cursor;
    DWORD background;
  } cases[] = {
      {"static", 0, WinElementColors[WE_bkc_control_normal]},
      {"button", 0, WinElementColors[WE_bkc_control_normal]},
      {"edit", 1, WinElementColors[WE_bkc_control_normal]},
      {"sledit", 1, WinElementColors[WE_bkc_control_normal]},
      {"ipedit", 1, WinElementColors[WE_bkc_control_normal]},
      {"listbox", 0, szExtraColors[EC_listbox_bkgnd_fill]},
      {"spintime", 0, szExtraColors[EC_listbox_bkgnd_fill]},
      {"menubutton", 0, WinElementColors[WE_bkc_control_selected]},
      {"combine", 0, WinElementColors[WE_bkc_control_disabled]},
      {"container", 0, WinElementColors[WE_bkc_defcontrol_normal]},
      {"scrollwnd", 0, WinElementColors[WE_bkc_defcontrol_normal]},
      {"ListView", 0, szExtraColors[EC_bkc_control_normal_lv]},
  };
  for (const Case& c : cases) {
    const WindowClassInfo info = InfoOf(c.name);
    EXPECT_EQ(info.cursor, HCURSOR(GetSystemCursor(c.cursor))) << c.name;
    EXPECT_EQ(info.background_pixel, c.background) << c.name;
  }
  EXPECT_NE(skin_pictures.edit_corner, nullptr) << "the edit skin is fetched";

  // The class was registered in lower case. Creating it as "MonthCalendar" shows that the lookup
  // ignores case.
  HWND main = MakeMainWindow(Rect{0, 0, 300, 300});
  HWND calendar = CreateWindowEx("MonthCalendar", "", STYLE_VISIBLE, 0, 1, 10, 10, 100, 100, main, 0);
  EXPECT_NE(calendar, HWND_INVALID);
  EXPECT_TRUE(IsControlOfClass(calendar, "monthcalendar"));
  DestroyAndCleanUp(main);
}

// The registration does not skip the taken name and carry on: "segrate" and the classes after it
// must be missing.
TEST_F(RegistrationTest, AClassAlreadyThereStopsTheRegistrationAtIt) {
  trackbar_first = true;
  Start();
  EXPECT_EQ(registration_result, 0);
  ExpectRegisteredUpTo("trackbar");
}

TEST_F(RegistrationTest, AMissingPictureStopsItsClass) {
  const struct {
    const char* picture;
    const char* stops;
  } cases[] = {{"checkmark", "listbox"}, {"downarrow", "menubutton"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    refused_picture = c.picture;
    Start();
    EXPECT_EQ(registration_result, 0);
    ExpectRegisteredUpTo(c.stops);
    // Ends this session before the next Start. The assignment there would build the new session
    // while the old one was still alive.
    session_.reset();
  }
}

// Unlike the two pictures above, this one is optional: the run goes to its end and answers 1.
TEST_F(RegistrationTest, MissingFoldPicturesDoNotStopTheListView) {
  refused_picture = "lvfold";
  Start();
  EXPECT_EQ(registration_result, 1);
  EXPECT_TRUE(Registered("ListView"));
}

}  // namespace
