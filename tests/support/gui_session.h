// A running toolkit for window tests: InitGUI on the off-screen host with
// the real steps, main windows made from a rectangle, and a log of what
// window procedures received.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "lumgui.h"
#include "support/startup_fakes.h"

struct LoggedMessage {
  HWND window;
  int message;
  WPARAM wParam;
  LPARAM lParam;
};

// Every window procedure of a test may log here, from any thread.
class MessageLog {
 public:
  void add(HWND window, int message, WPARAM wParam, LPARAM lParam);
  std::vector<LoggedMessage> take();
  // The messages of one window, in order, from those logged so far.
  std::vector<int> of(HWND window);
  std::vector<LoggedMessage> entries(HWND window);
  void clear();

 private:
  std::mutex lock_;
  std::vector<LoggedMessage> entries_;
};
MessageLog& message_log();

// Logs every message, then leaves it to the default procedure.
LRESULT LoggingProc(HWND window, int message, WPARAM wParam, LPARAM lParam);

// Starts the toolkit when it is made and shuts it down when it goes.
class GuiSession {
 public:
  // adjust may change the start-up steps before the toolkit starts.
  explicit GuiSession(int outputs = 1, void (*adjust)(StartupSteps&) = nullptr);
  ~GuiSession();
  GuiSession(const GuiSession&) = delete;
  GuiSession& operator=(const GuiSession&) = delete;
  bool started() const { return started_; }

 private:
  startup_fakes::StartupStateGuard guard_;
  bool started_ = false;
};

// For GuiSession's adjust: the toolkit's own built-in control classes.
void RealBuiltinControls(StartupSteps& steps);

// Tests of one suite share a running toolkit and start with an empty log.
class GuiSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { session_ = new GuiSession(); }
  static void TearDownTestSuite() {
    delete session_;
    session_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(session_->started());
    message_log().clear();
  }
  static inline GuiSession* session_ = nullptr;
};

// The same over the built-in control classes.
class RealControlsSessionTest : public GuiSessionTest {
 protected:
  static void SetUpTestSuite() { session_ = new GuiSession(1, RealBuiltinControls); }
};

// A main window of the calling thread; visible unless style says otherwise.
HWND MakeMainWindow(const Rect& rect, DWORD style = STYLE_VISIBLE, DWORD ex_style = 0, WNDPROC proc = LoggingProc,
                    HWND hosting = 0);
// Destroys a main window and frees its record.
void DestroyAndCleanUp(HWND window);
// Dispatches what is waiting in the calling thread's queue.
void PumpMessages(HWND window);
// A message the desktop broadcasts to mark that it routed its input.
inline constexpr int kRoutedMarker = MSG_FIRST_APP_MESSAGE + 0x77;
// Posts the marker behind whatever waits in the desktop's queue and
// dispatches the probe's messages (a logging main window of the calling
// thread) until it hears it; false after ten seconds.
bool AwaitDesktopRouted(HWND probe);

// Waits until the thread of a main window has served every notification
// queued for it so far (a send is served before them, so a later send does
// not tell); false after ten seconds.
bool AwaitNotificationsServed(HWND main_window);

// Registers a control class whose procedure logs; the class stays for the
// session.
void RegisterLoggingClass(const char* name);
