// The questions the toolkit asks the user through the application. Until
// the application's message boxes exist no box is shown, and each question
// answers as a box that was closed without a choice.
#include "core/questions.h"

int show_hint_box(const char*, const char*, HWND, int) { return 0; }

int ask_shutdown(HWND) { return 0; }

int ask_output_switch(HWND) { return 0; }

void open_shutdownhint(HWND, int) {}
