// Toolkit start-up and shut-down. InitGUI and TerminateGUI run on the
// process's main thread, once each, around the application's message loop.
#pragma once
#include <pthread.h>

#include "lumgui/types.h"

// Failure codes of InitGUI, one per start-up step.
enum InitGUIResult {
  INITGUI_OK = 0,
  INITGUI_GRAPHICS = 1,         // also: configuration, when there is no local output
  INITGUI_HEADLESS_LAYOUT = 2,  // no local output: layout, captions or language names
  INITGUI_CONFIGURATION = 3,
  INITGUI_FONTS = 5,
  INITGUI_DEVICE_CONTEXTS = 6,
  INITGUI_ELEMENT_COLORS = 7,
  INITGUI_EXTRA_COLORS = 8,
  INITGUI_IME_CONFIG = 9,
  INITGUI_LAYOUT = 10,
  INITGUI_EVENT_SYSTEM = 11,
  INITGUI_CURSOR = 12,
  INITGUI_MENU_HEAPS = 13,
  INITGUI_CONTROLS = 14,
  INITGUI_ACCELERATORS = 15,
  INITGUI_SYSTEM_THREADS = 16,
  INITGUI_LATE_STEP = 17,  // refresh queue, caption reload or language names
  INITGUI_STRING_HEAP = 18,
};

// Brings the toolkit up in its fixed order: 0 on success, else the code of
// the step that failed, after that step's clean-up. Main thread only.
int InitGUI();
// Shuts the toolkit down. The threads that produce work stop first; with a
// code of 0 or more the desktop thread's loop is ended and waited for, with
// a negative code it is told to end but not waited for. Main thread, or the
// desktop thread with a negative code.
void TerminateGUI(int code);
// Ends the process with status |code| after stopping the toolkit's threads,
// without freeing tables that another thread may still be using. Any thread.
[[noreturn]] void ExitGUISafely(int code);
// Starts the desktop, tick and event threads, each ready before the next
// starts. 1 on success, 0 when the desktop manager could not start.
int StartSystemThreads();

// Locks created first by InitGUI and destroyed by TerminateGUI.
extern pthread_mutex_t OutputSwitchLock;   // moving the menus to the other output
extern pthread_mutex_t SwitchRequestLock;  // raising an output switch request
extern pthread_mutex_t TextOutLock;        // drawing one text string
extern pthread_mutex_t GlyphLoadLock;      // loading one TrueType glyph

// Asks the desktop to restart its session (wParam reset_texts); 1 when it
// answered 0, else 0. Any thread.
int ReinitDesktopEx(int reset_texts);

// Always 1.
int GetMouseState();
// Per output (0-3): set while its event-hint icon is shown. Nothing in the
// toolkit sets them.
extern int EventHintShown[4];
// The place of the output's event-hint icon at the bottom left of the
// screen, or the empty rectangle when the output's flag is clear. Null does
// nothing.
void GetEventHintRect(int output, Rect* rect);
// Reads an integer of the main configuration (the loaded object during
// start-up, else the file); the read's result code.
int GetLayoutIntValue(const char* section, const char* key, int* out);
