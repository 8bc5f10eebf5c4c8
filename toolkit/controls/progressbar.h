// The private record of a "progressbar" control, kept in its second
// additional data word.
#pragma once
#include "lumgui/types.h"

struct ProgressBarData {
  int min;
  int max;
  int position;  // within min..max
  int step;      // added by MSG_PB_STEP_IT
};

LRESULT ProgressbarCtrlProc(HWND control, int message, WPARAM wParam, LPARAM lParam);
