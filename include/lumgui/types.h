// Basic records and scalar types shared by every part of the toolkit.
#pragma once
#include <cstddef>
#include <cstdint>

typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t Uint32;

// Message parameters carry pointers on this machine, so they are pointer-sized.
typedef uintptr_t WPARAM;
typedef uintptr_t LPARAM;

// A window procedure's answer: pointer-sized, since many answers are handles.
typedef intptr_t LRESULT;

// A window handle names one window record for as long as it lives, and no
// record after it; 0 is no window.
typedef uintptr_t HWND;
#define HWND_INVALID ((HWND)-1)
// A device-context handle, named the same way; 0 is the screen.
typedef uintptr_t HDC;

// Positions in pointer messages: lParam = y << 16 | x, 16 bits each.
#define MAKE_POINT_PARAM(x, y) ((LPARAM)((((uint32_t)(y)&0xFFFF) << 16) | ((uint32_t)(x)&0xFFFF)))
#define POINT_PARAM_X(l) ((int)(int16_t)((l)&0xFFFF))
#define POINT_PARAM_Y(l) ((int)(int16_t)(((l) >> 16) & 0xFFFF))

// Right and bottom are exclusive.
struct Rect {
  int left, top, right, bottom;
};

struct Point {
  int x, y;
};
