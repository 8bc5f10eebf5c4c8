// A running toolkit with the bubble tip window started, a full-screen host
// window of the test thread, and controls that answer the tip's question as
// a test tells them. Time does not run by itself: a test fires the tip's
// timer or sets the tick period.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "support/gui_session.h"

namespace tiptest {

// What a "tipped" control answers to MSG_QUERY_TIP_TEXT: it writes placement
// and text into the record it is given (also when it declines) and answers
// result. It notes how often it was asked and on which thread.
struct TipAnswer {
  LRESULT result = 1;
  int placement = TIP_CENTRED_ABOVE;
  std::string text = "Tip";
  // A tip window the control closes while it answers.
  HWND close_tip = 0;
  // Takes the pointer on a left press and lets it go on the release, as a
  // button does.
  bool takes_pointer = false;
  std::atomic<int> left_releases{0};
  std::atomic<int> asked{0};
  std::atomic<pthread_t> thread{};
};

// The fake "static" draws its caption in this colour, broken into lines by
// words in its client area.
inline constexpr uint32_t kTextColour = 0xFFFFFF;

// "tipped", and with_static a "static" that keeps and draws its caption.
void RegisterTipClasses(bool with_static);

struct TipSize {
  int width, height;
};
// The box a text needs: the text laid out in 200 pixels of the control font,
// plus 16 by 8. Measured on the screen DC of the calling thread, so not
// while the tip's thread draws text.
TipSize MeasuredTip(const char* text);

class TipTest : public GuiSessionTest {
 protected:
  static void SetUpTestSuite() { StartSuite(true); }
  static void TearDownTestSuite();
  static void StartSuite(bool with_static);
  void SetUp() override;
  void TearDown() override;

  HWND Control(const Rect& r, TipAnswer* answer);
  // Asks as the control's own thread may: a send, which serves the tip's
  // question while it waits.
  void Request(HWND control, Point pointer);
  // The tip's timer message, as its timer would raise it.
  void Tick();
  bool Shown() { return IsWindowVisible(tip_) != 0; }
  // Moves the pointer through the off-screen host and settles the input.
  void MovePointer(Point to);
  Rect TipRect();
  // Waits until the desktop has routed every input injected so far and the
  // tip has served the hides that routing told it of: a sent request is
  // served before queued notifications, so a late hide would undo it.
  void SettleInput();
  // Moves the pointer and waits until the toolkit's cursor is there.
  void PointerTo(Point to);
  // Dispatches the test thread's messages until done() holds; false after
  // ten seconds.
  bool PumpUntil(const std::function<bool()>& done);

  HWND host_ = HWND_INVALID;
  HWND tip_ = HWND_INVALID;
};

// Sends the tip its close request and waits for its thread to end.
void CloseTip(HWND tip);

}  // namespace tiptest
