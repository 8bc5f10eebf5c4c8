// Words and calls the application shares with the desktop's input routing
// and idle handling. The words are written by any thread and read by the
// desktop thread.
#pragma once
#include <atomic>

#include "lumgui/types.h"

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

// Tests of the application's per-output view mode, from any thread. The
// mode is that of the current output unless an output is named; an output
// other than the main and the auxiliary one has mode 0.
//
// 1 when the mode is neither 0 (live view), 2 (PTZ control) nor 9
// (playback).
int IsOutputViewModeOther();
// 1 in playback (mode 9), and in PTZ control (mode 2) when the window is
// the live view's PTZ status window and no PTZ settings window is open.
int IsOutputViewModePlayback(HWND window);
// 1 when the window is the playback window of the main or the auxiliary
// output.
int IsOutputHeldWindow(HWND window);
// 1 unless the mode is 1 or 11 (start-up prompt, idle timed out); in those
// modes 1 only while a held scroll arrow repeats its message.
int IsOutputViewModeNot1Or11();
// 1 when the output's mode is one of 2, 4, 6, 7, 8, 9, 10 and 13.
int IsOutputViewModeListed(int output);
// 1 when no visible main window but a preview window is on the output and
// its mode is not one IsOutputViewModeListed names; else 0. Any thread but
// one the desktop waits on.
int IsNoWinsOnPreview(int output);
