// The default procedures and the parts of them that the window manager and
// the dialogs also call.
#pragma once
#include "window/auto_repeat.h"
#include "window/pointer_routing.h"
#include "window/soft_keyboard_hand_off.h"
#include "window/window_frame.h"

void InstallDefaultProcs();
// The caption becomes a copy of text (the empty string for null).
void ReplaceCaption(WindowFields* window, const char* text);
