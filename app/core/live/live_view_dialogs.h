// The small windows over the live picture: the output-mode and the
// live-view strategy dialogs (modal, dragged by their caption) and the PTZ
// status picture. Live view's thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

enum LiveViewDialogId {
  OUTMODE_ID_STANDARD = 12576,
  OUTMODE_ID_BRIGHT = 12577,
  OUTMODE_ID_SOFT = 12578,
  OUTMODE_ID_GLARING = 12579,
  STRATEGY_ID_REALTIME = 20672,
  STRATEGY_ID_BALANCED = 20673,
  STRATEGY_ID_FLUENCY = 20674,
};

// The strategy chosen by the last OK (1 real-time, 3 balanced, 5 fluency).
extern int32_t preview_strategy_value;

// Each returns the dialog's end value (0).
int open_outmodeset(HWND parent);
int open_previewstrategy(HWND parent);
// The output's PTZ status window hosted by host; HWND_INVALID on failure.
HWND open_ptzstatus(int output, HWND host);
void open_ptzstatus_from_preview(int output, HWND toolbar);
