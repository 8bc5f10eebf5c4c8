// Words and calls the application shares with the desktop's input routing
// and idle handling. The words are written by any thread and read by the
// desktop thread.
#pragma once
#include <atomic>

// Set while a question box is open: the desktop ignores the power key.
extern std::atomic<int> PowerKeyDownFlag;
// Set while a drag runs; the next left-button release clears it and shows
// system cursor 0 again.
extern std::atomic<int> PointerDragFlag;
// Non-zero while a message box is shown; the output-switch key then closes it.
extern std::atomic<int> MsgBoxState;

// Stores value in PowerKeyDownFlag and returns it.
int SetPowerKeyDownFlag(int value);
// Closes the menus of both outputs for a language change, makes the current
// output's preview window the active one and sets both view modes to 0.
// Returns the main output's id. Any thread.
int CloseAllWinsByChangeLang();
