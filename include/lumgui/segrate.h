// The segment rate bar ("segrate"): 2 to 10 coloured segments whose widths
// are percentages adding up to 100, split by draggable dividers.
// Its messages are sent on the thread that owns the control; a refused
// argument changes nothing and still answers 0.
#pragma once

// Style bits.
#define SEGRATE_STYLE_FRAMED 0x2  // erased with a skin frame

// Messages; the numbers mean other things to a track bar.
#define MSG_SEG_SET_SEGMENTS 0xF090        // w count 2..10; labels and dividers stay
#define MSG_SEG_SET_DIVIDER_LIMITS 0xF091  // w min | max << 16, l divider; the position is not re-clamped
#define MSG_SEG_SET_DIVIDER 0xF092         // w percent (clamped to the limits), l divider
#define MSG_SEG_SET_SEGMENT_DATA 0xF093    // w fill pixel, l segment
#define MSG_SEG_GET_DIVIDER 0xF094         // w divider; its percent, -1 for no such divider

// Notification codes.
#define NOTIFY_SEG_CHANGING 6  // after every pointer move of a drag
#define NOTIFY_SEG_CHANGED 7   // when the drag ends
