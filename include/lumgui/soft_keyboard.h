// The soft keyboard: an on-screen keyboard in a main window of its own GUI
// thread ("Soft Key Window", 304 x 180), with English, number, punctuation
// and PinYin keyboards. It types into its target window by posting key (18)
// and character (19) messages; the desktop shows, hides and aims it
// (MSG_SOFT_KEYBOARD_* 339-349).
#pragma once
#include <cstdint>

#include "lumgui/bitmap.h"
#include "lumgui/input.h"
#include "lumgui/input_method.h"
#include "lumgui/types.h"

constexpr int SOFT_KBD_WIDTH = 304;
constexpr int SOFT_KBD_HEIGHT = 180;
constexpr int SOFT_KBD_PICTURE_COUNT = 11;

enum { KEYBOARD_EN = 0, KEYBOARD_NUM = 1, KEYBOARD_PUNCT = 2, KEYBOARD_PINYIN = 3, KEYBOARD_COUNT = 4 };
enum { IME_LANG_SINGLE_BYTE = 1, IME_LANG_GB2312 = 2, IME_LANG_BIG5 = 3 };
enum { IME_OUTPUT_RAW = 0, IME_OUTPUT_UTF8 = 1 };

// Kinds of MSG_SOFT_KEYBOARD_SET (342) and _GET (343) the window answers.
enum {
  IME_SET_LANGUAGE = 3,
  IME_SET_OUTPUT_MODE = 4,
  IME_GET_PRESENT = 5,
  IME_GET_SHOWN = 6,
  IME_SET_KEYBOARD = 7,
  IME_SET_CAPS = 8,
};

// KEY_CODE_SOFTKBD_SWITCH (lumgui/input.h) asks for the next keyboard.
// Showing and hiding set the target's key-handling answer
// (MSG_SET_KEY_HANDLING) to EDIT_KEYS_SOFT_KEYBOARD and EDIT_KEYS_NORMAL of
// lumgui/edit.h.

// Starts the soft keyboard's thread and answers its window once it exists,
// -1 when the window could not be made (a picture missing among others).
// Any thread; blocks until the window exists or failed. The thread ends
// after MSG_CLOSE_REQUEST to the window and is joinable (WaitMainWindowClose).
HWND GBIMEWindow();

// Loads soft-keyboard picture n (0-10) from "../guiRes/tarsaRes/sysres/skb/"
// into a caller-owned bitmap: 0, or -1 for n above 10 or a failed load.
int LoadSoftKeyboardPicture(Bitmap* bitmap, int n);

// Posts the characters of text to target: one MSG_CHARACTER per UTF-8
// sequence (first bytes in wParam, fifth and sixth in lParam); continuation
// bytes without a lead and sequences cut off at the end post nothing.
void ImeSendUtf8Chars(HWND target, const char* text, int length);
// Posts each two-byte code (first byte low) as one MSG_CHARACTER.
void ImeSendDoubleByteCodes(HWND target, const char* text, int length);

// The focused key of a keyboard (-1 none), and setting it; -1 for a keyboard
// index above 3. Soft-keyboard thread only.
int GetFocusedKeyIndex(int keyboard);
int SetFocusedKeyIndex(int keyboard, int value);
