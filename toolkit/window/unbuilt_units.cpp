#include "window/unbuilt_units.h"

int TrackMenuBar(HWND, int) { return -3; }
int GetMenuBarItemAtPoint(HWND, int, int) { return -1; }
int HiliteMenuBarItem(HWND, int, int) { return 0; }
void DrawMenuBarItems(HWND, HDC) {}
int TrackPopupMenu(HMENU, DWORD, int, int, HWND) { return -3; }
int IsMenuPopup(int) { return 0; }

void HideImeWindow() {}
