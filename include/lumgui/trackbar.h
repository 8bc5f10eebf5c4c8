// The "trackbar" control: a slider holding an integer position within a
// range, with a block mode (a row of cells) and a time-bar mode (a 24-hour
// scale whose positions are pixels, with optional zoom buttons). Messages go
// to the control on its own thread; answers are 0 or the value asked for,
// -1 for a refused argument.
#pragma once
#include <cstdint>

// Style bits (low word of the style).
#define TRACKBAR_STYLE_NOTIFY 0x1
#define TRACKBAR_STYLE_VERTICAL 0x2
#define TRACKBAR_STYLE_FULL_REPAINT 0x8
#define TRACKBAR_STYLE_BLOCKS 0x40
#define TRACKBAR_STYLE_TICKS 0x80
#define TRACKBAR_STYLE_NO_FOCUS_REPAINT 0x100
#define TRACKBAR_STYLE_TIMEBAR_BOTTOM 0x200
#define TRACKBAR_STYLE_TIMEBAR_TOP 0x800
#define TRACKBAR_STYLE_ZOOM_LEFT 0x2000
#define TRACKBAR_STYLE_ZOOM_RIGHT 0x4000
#define TRACKBAR_STYLE_FRAMED 0x01000000

// Messages.
#define MSG_TB_SET_RANGE 0xF090
#define MSG_TB_GET_MIN 0xF091
#define MSG_TB_SET_POS 0xF092
#define MSG_TB_GET_POS 0xF093
#define MSG_TB_SET_LINE_SIZE 0xF094
#define MSG_TB_GET_LINE_SIZE 0xF095
#define MSG_TB_SET_PAGE_SIZE 0xF096
#define MSG_TB_GET_PAGE_SIZE 0xF097
#define MSG_TB_SET_HOUR_SPAN 0xF098  // w start text, l end text
#define MSG_TB_SET_TIME 0xF099       // w "hh:mm:ss" or 0, l seconds of the day
#define MSG_TB_GET_HOUR_SPAN 0xF09A  // w int*, l int*
#define MSG_TB_SET_TICK_FREQ 0xF09B  // a time bar refuses it (-1): the word is its zoom level
#define MSG_TB_GET_TICK_FREQ 0xF09C
#define MSG_TB_SET_MIN 0xF09D
#define MSG_TB_SET_MAX 0xF09E
#define MSG_TB_GET_MAX 0xF09F
#define MSG_TB_GET_TIME 0xF110           // w char[32] or 0, l int* seconds or 0; answers 32
#define MSG_TB_SET_ZOOM_CAPTIONS 0xF111  // w zoom-in text, l zoom-out text

// Notification codes.
#define NOTIFY_TB_REACHED_MIN 1
#define NOTIFY_TB_REACHED_MAX 2
#define NOTIFY_TB_CHANGED 3
#define NOTIFY_TB_DRAG_START 4
#define NOTIFY_TB_DRAG_END 5
#define NOTIFY_TB_DRAGGING 6
#define NOTIFY_TB_KEY_MOVE 7
#define NOTIFY_TB_FOCUS_IN 8
#define NOTIFY_TB_FOCUS_OUT 9
#define NOTIFY_TB_ZOOM_CHANGED 10  // additional data: end hour << 16 | start hour
#define NOTIFY_TB_DAY_END 11
#define NOTIFY_TB_DAY_START 12

// Ids of a time bar's zoom buttons.
#define TRACKBAR_ZOOM_IN_ID 100
#define TRACKBAR_ZOOM_OUT_ID 200

// 1 normally, 0 while a control holds its inner key mode (GUI thread only).
extern int32_t InnerKeyModeIdle;
