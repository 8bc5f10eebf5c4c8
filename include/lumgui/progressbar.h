// The progress bar ("progressbar"): a framed box filled in proportion to a
// position within a range, as one bar with its percentage or as blocks.
// Its messages are sent on the thread that owns the control.
#pragma once

// Style bits.
#define PROGRESSBAR_STYLE_NOTIFY 0x1    // sends the reached-end notifications
#define PROGRESSBAR_STYLE_VERTICAL 0x2  // fills from the bottom, without text

// Messages; each answers 0, or -1 for a refused argument.
#define MSG_PB_SET_RANGE 0xF0A0  // w, l the two ends in any order; -1 when equal
#define MSG_PB_SET_STEP 0xF0A1   // w; -1 when larger than the range
#define MSG_PB_SET_POS 0xF0A2    // w, clamped into the range
#define MSG_PB_DELTA_POS 0xF0A3  // w added to the position
#define MSG_PB_STEP_IT 0xF0A4    // the step added to the position

// Notification codes.
#define NOTIFY_PB_REACHED_MAX 1
#define NOTIFY_PB_REACHED_MIN 2
