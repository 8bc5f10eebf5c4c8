// The software cursor: a 32 x 32 pointer the toolkit draws into the frame
// buffer through an AND mask and an XOR image, keeping the screen beneath it
// so it can be put back. Every drawing operation on the screen takes it off
// where it meets the operation and puts it back afterwards.
//
// Locks: the main output's screen lock, then CursorLock (declared in gdi.h).
// Any GUI thread may change, show or hide the cursor; the event thread moves it.
#pragma once
#include <cstdint>
#include <cstdio>

#include "lumgui/types.h"

struct DeviceContext;

#define CURSOR_SIZE 32
#define MAX_SYSTEM_CURSORS 21

// Both images are 32 x 32 in the screen's pixel format, rows top-down with
// the cursor pitch (32 screen pixels rounded up to 4 bytes).
struct Cursor {
  int32_t hot_x, hot_y;
  int32_t width, height;
  uint8_t* and_mask;
  uint8_t* xor_image;
};

// Start-up, after the screen exists: the buffers and the system cursors named
// by [cursorinfo]. 0 when memory fails, cursornumber is missing or a system
// cursor cannot be loaded (everything taken is freed again).
int InitCursorSystem();
void TerminateCursorSystem();

// Reads a cursor file (type 2, 32 x 32, 1 or 4 bits per pixel) and closes it.
// Null for a null file, a failed check, a short read or an image size too
// small for the images it must hold.
Cursor* ReadCursorFile(FILE* file);
// Null unless 32 x 32 with 1 or 4 bits per pixel, or when memory fails. The
// bit rows run bottom row first: 4 bytes each for the AND mask and 1-bit
// images, 16 bytes for 4-bit images.
Cursor* CreateCursorFromMasks(int hot_x, int hot_y, int width, int height, const uint8_t* and_bits,
                              const uint8_t* xor_bits, int bits_per_pixel);
void DestroyCursor(Cursor* cursor);
// [cursorinfo] cursorpath joined to cursor<n>, read with ReadCursorFile; null
// when a key is missing or the file cannot be opened or read.
Cursor* LoadSystemCursor(int n);

// System cursor 0-20 (null above, or when not loaded).
Cursor* GetSystemCursor(int index);
Cursor* GetDefaultCursor();
Cursor* GetCurrentCursor();
// Shows the cursor (null hides the pointer). Returns the previous current
// cursor, or with make_default the previous default, which cursor replaces.
Cursor* SetCursorEx(Cursor* cursor, int make_default);
#define SetCursor(cursor) SetCursorEx(cursor, 0)
#define SetDefaultCursor(cursor) SetCursorEx(cursor, 1)
// Counts shows up and hides down; the cursor shows while the count is >= 0.
// Returns the new count.
int ShowCursor(int show);
// The index (0-19) of the current cursor among the system cursors, else -1.
int GetSystemCursorIndex();

void GetCursorPos(Point* point);
void SetCursorPos(int x, int y);
// Null resets the range to the whole screen.
void ClipCursor(const Rect* rect);
// Inclusive corners; empty (all 0) until first set.
void GetClipCursor(Rect* rect);
// Reads the pointer of the input source, clamped to the screen. 1 when it
// moved (the cursor is redrawn there), 0 when unchanged.
int UpdateCursorPosition(int* x, int* y, int* buttons);

// Caller holds CursorLock. With the cursor shown over (x, y): the address of
// the saved screen pixel there, its value in *pixel. Otherwise null.
const uint8_t* CursorSavedPixel(int x, int y, uint32_t* pixel);
// A screen point in the DC's logical coordinates.
void ScreenPointToDC(DeviceContext* dc, int* x, int* y);
