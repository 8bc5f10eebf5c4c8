// The soft-keyboard window's own data and what its keyboards hand it.
#pragma once
#include "ime/soft_keyboards.h"
#include "lumgui/window.h"

// Asks the window to deliver the current keyboard's output string.
constexpr int MSG_IME_SEND_STRING = 8000;

struct ImeWindowData {
  SoftKeyboard* current = nullptr;
  int shown = 0;
  int input_language = IME_LANG_SINGLE_BYTE;
  int output_mode = IME_OUTPUT_UTF8;
  HWND target = 0;
  int current_index = KEYBOARD_EN;
};

// The window's handling of the desktop's soft-keyboard messages, and the
// fall-back of its procedure.
LRESULT ImeWindowHandleMessage(HWND window, int message, WPARAM wParam, LPARAM lParam);

// Posts text to the target in the window's input language and output mode.
void ImeSendString(const char* text, const ImeWindowData* data, int length);
// text in charset ("gb2312" or "big5") as UTF-8 into out (1024 bytes); the byte count.
int ImeConvertToUtf8(char* out, const char* text, int length, const char* charset);
