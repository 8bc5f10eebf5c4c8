// The parts of the default procedures that the window manager also calls.
#pragma once
#include "window/window_record.h"

void InstallDefaultProcs();
// With a new rectangle it becomes the window rectangle; the client area is
// computed from the window rectangle and copied out when asked.
void ComputeClientArea(const Rect* new_rect, WindowFields* window, Rect* out);
// The caption becomes a copy of text (the empty string for null).
void ReplaceCaption(WindowFields* window, const char* text);
