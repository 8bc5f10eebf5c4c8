// The start-up wizard: the language dialog, the guide and the steps after
// it, each a modal dialog opened on top of the one before. GUI thread.
#pragma once
#include "lumgui.h"

// Set once the language dialog or the guide has been shown; the output
// switch and the idle time-out wait for it.
extern int32_t startup_prompt_shown;

constexpr int WIZARD_NEXT_ID = 0x1010;
constexpr int WIZARD_PREVIOUS_ID = 0x1011;

int open_langsel(HWND host);
// Runs a step after the guide over the step that opens it (host), which is
// hidden while the new step is up.
int run_wizard_step(const char* section, const char* win_key, HWND host, WNDPROC proc, int visit_page);
int open_startguide(HWND host);
// Logs the main output's user out, puts the output back to the live view
// and closes every step.
void end_startup_wizard();
// Messages every step handles alike; true with *result when handled.
bool wizard_common_message(HWND step, int message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// The common messages, then the default procedure.
LRESULT wizard_default(HWND step, int message, WPARAM wParam, LPARAM lParam);
// Asks whether to leave the wizard; true on yes.
bool ask_leave_wizard(HWND step);
// Counts the visit of the step below and closes this one.
void wizard_previous(HWND step, int visit_page);
// Sets the output's view mode to the wizard's and holds its idle lock off.
void enter_wizard_mode(int output);
// The view mode of the live view and the idle lock on.
void leave_wizard_mode(int output);
