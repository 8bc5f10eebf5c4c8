// The message repeated while a scroll arrow is held (SetAutoRepeatMessage in
// nonclient.h sets it).
#pragma once
#include "lumgui/window.h"

// Sends the message again, as a notification, when it names a live window
// of main_window.
void RepeatAutoRepeatMessage(HWND main_window);
// Forgets the window of the message when it is this one, which is going.
void ForgetAutoRepeatWindow(HWND window);
// 1 while a message is set, else 0.
int IsAutoRepeatMessageSet();
