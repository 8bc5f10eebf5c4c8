// Key messages into characters, and accelerator tables that turn key
// presses or characters of one window into commands.
#pragma once
#include "lumgui/message.h"
#include "lumgui/window.h"

// 1 for "default" (the US layout), 0 for any other name (nothing changes).
int SetKeyboardLayout(const char* name);
// Sends the characters of a key message to its window as notify messages:
// one byte as MSG_CHARACTER, several as MSG_CHARACTER_BYTE (index << 8 |
// byte). Each thread keeps its own dead key and Alt-digit state. Always 0.
int TranslateMessage(const Message* msg);
// One key message translated with a fresh state: 1 and the byte in *out
// when exactly one byte results, else 0.
int TranslateKeyMsgToChar(int message, int key_code, DWORD key_status, WORD* out);

HACCEL CreateAcceleratorTable(HWND window);
int DestroyAcceleratorTable(HACCEL table);
// key: a key code + 0x100 for key presses, a character 0-255 for characters;
// modifiers: key status bits (both bits of a pair: either key).
int AddAccelerators(HACCEL table, int key, int modifiers, int id, LPARAM data);
int DeleteAccelerators(HACCEL table, int key, int modifiers);
HACCEL CopyAcceleratorTable(HACCEL table);
// The command's send result, -13 when nothing matches, -14 when the message
// is for another window.
int TranslateAccelerator(HACCEL table, const Message* msg);
int InitAcceleratorHeaps();
void TerminateAcceleratorHeaps();
