// What the window system shares with the input method and the soft
// keyboard: the input-method configuration and the soft keyboard's state.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

constexpr int IME_MAX_TABLES = 5;
constexpr int IME_PATH_MAX = 1024;
constexpr int IME_NAME_MAX = 256;

// The input-method tables named in the configuration's [imeinfo].
struct ImeConfig {
  char table_path[IME_PATH_MAX + 1];  // directory of the table files
  int table_count;                    // 0: no input method
  char table_names[IME_MAX_TABLES][IME_NAME_MAX + 1];
};
extern ImeConfig ImeTables;

// Reads [imeinfo] (imetabpath, imenumber, ime0 ...) through the system
// configuration. 1 on success, also for imenumber 0 or less; 0 after
// printing the reason. Start-up only.
int LoadImeConfig();

// The soft-keyboard window, -1 while none is registered.
extern HWND SoftKeyboardWindow;
// The soft keyboard's three state words, which edits and the keyboard read,
// and a fourth word that only HideImeWindowEx clears.
extern int32_t SoftKeyboardState[3];
extern int32_t SoftKeyboardShowPending;

// Hides the soft-keyboard window when it is shown (it tells its target) and
// clears the three state words. Any thread.
void HideImeWindow();
// The same for a box edited in place without the keyboard: the first state
// word is set (the pages' tab keys leave Left and Right to the box) and a
// pending show is dropped.
void HideImeWindowEx();
