// Text output and measuring in a device context's logical font: plain,
// tabbed and formatted strings, and strings cut off with "...". A null DC
// means the screen DC; a length of -1 means up to the NUL byte.
#pragma once
#include <cstdint>

#include "lumgui/font.h"
#include "lumgui/types.h"

// Format bits of DrawTextEx2.
#define TEXTFMT_CENTER 0x1
#define TEXTFMT_RIGHT 0x2
#define TEXTFMT_VCENTER 0x4
#define TEXTFMT_BOTTOM 0x8
#define TEXTFMT_WORDBREAK 0x10
#define TEXTFMT_SINGLELINE 0x20
#define TEXTFMT_EXPANDTABS 0x40
#define TEXTFMT_TABSTOP 0x80  // tab width in average characters in bits 16-31
#define TEXTFMT_NOCLIP 0x100
#define TEXTFMT_CALCRECT 0x400
#define TEXTFMT_CHARBREAK 0x2000

// The first line of a formatted text, logical coordinates.
struct TextLineInfo {
  int32_t bytes;
  int32_t x, y;
  int32_t width;
  int32_t line_height;
};

struct Size {
  int32_t cx, cy;
};

int GetFontHeight(HDC dc);
// Size plus the larger descent of the two device fonts.
int GetFontMaxHeight(HDC dc);
int GetMaxFontWidth(HDC dc);

void GetTextExtent(HDC dc, const char* text, int length, Size* size);
// Tabs, carriage returns and line feeds laid out; the height counts the line feeds only.
void GetTabbedTextExtent(HDC dc, const char* text, int length, Size* size);
void GetLastTextOutPos(HDC dc, Point* point);
// The rows a one-line text's glyphs cover, from the line's top: *top the
// first, *bottom one past the last. 1; 0 when nothing would be drawn (fonts
// without glyph boxes count their whole cell); -1 for a null argument.
// Marks of some scripts reach well above the capitals.
int GetTextInkRows(HDC dc, const char* text, int length, int* top, int* bottom);

// Draws the text with its top at (x, y); its width, 0 for a null text or length 0.
int TextOutLen(HDC dc, int x, int y, const char* text, int length);
// With tabs, carriage returns and line feeds; the widest line's width.
int TabbedTextOutLen(HDC dc, int x, int y, const char* text, int length);
// With explicit tab stops from tab_origin (the last width repeats; none:
// the DC's tab stop); the farthest stop reached minus x. Widths below 1 count as 1.
int TabbedTextOutEx(HDC dc, int x, int y, const char* text, int length, int tab_count, const int* tab_widths,
                    int tab_origin);
// Measures character by character up to max_extent (0 or less: no limit);
// the number of bytes that fit. offsets and x_positions (when given) hold one
// entry per character measured: room for one entry per byte is enough.
int GetTextExtentPoint(HDC dc, const char* text, int length, int max_extent, int* fit, int* offsets, int* x_positions,
                       Size* size);
int GetTabbedTextExtentPoint(HDC dc, const char* text, int length, int max_extent, int* fit, int* offsets,
                             int* x_positions, Size* size);

// Lays the text out in the rectangle (logical coordinates) and draws it;
// line height x lines, 0 when line_info was filled, -1 for a null or empty
// text or rectangle.
int DrawTextEx2(HDC dc, const char* text, int length, Rect* rect, int indent, uint32_t format, TextLineInfo* line_info);
#define DrawText(dc, text, length, rect, format) DrawTextEx2(dc, text, length, rect, 0, format, nullptr)
// The text, or its longest prefix that fits followed by "...", or "..."
// alone; the width drawn, 0 when nothing fits.
int TextOutOmitted(HDC dc, int x, int y, const char* text, int length, int max_width);
int DrawTextOmitted(HDC dc, const char* text, int length, Rect* rect, uint32_t format, int max_width);
