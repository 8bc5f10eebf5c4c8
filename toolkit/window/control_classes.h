// The registry of control classes, kept by the desktop thread, and the
// per-window element data (metric and colour overrides).
#pragma once
#include "lumgui/window_class.h"
#include "window/control_class.h"

// Null for a null name, a name not beginning with a letter or no match.
ControlClassEntry* FindControlClass(const char* name);
// The same, with one more window counted for the control about to be made;
// the count holds the entry until ReleaseControlClass.
ControlClassEntry* UseControlClass(const char* name);
void ReleaseControlClass(ControlClassEntry* entry);
// operation 1 gets the masked fields into info, any other value sets them;
// ERR_CLASS_INVALID_NAME when the class is not found, else 0.
int ControlClassInfo(WindowClassInfo* info, int operation);
// Only while no window of the class exists; 0 or ERR_CLASS_INVALID_NAME.
int RemoveControlClass(const char* name);
void TermControlClasses();

inline constexpr int kElementMetric = 1;
inline constexpr int kElementColor = 2;
// 0 and the value; -1 no window, -2 no list, -3 no such node.
int FindWindowElementData(HWND window, int index, int kind, DWORD* value);
// 1 added, 0 replaced (old value out), 2 unchanged, -1 no window, -4 no memory.
int StoreWindowElementData(HWND window, DWORD value, int kind, int index, DWORD* old_value);
// -1 no window, else 0.
int FreeWindowElementData(HWND window);
