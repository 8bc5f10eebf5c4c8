// What the text operations share inside the graphics layer: choosing the
// device font of a character, measuring through the width cache, and the
// character and string drawing under TextOutLock.
#pragma once
#include <cstdint>
#include <mutex>
#include <shared_mutex>

#include "lumgui/gdi.h"
#include "lumgui/startup.h"
#include "lumgui/text.h"

// Measuring and drawing both step a font's glyph state (current glyph,
// kerning pair, glyph cache), so both hold TextOutLock; it is recursive
// because drawing measures.
struct TextOutGuard {
  TextOutGuard() { pthread_mutex_lock(&TextOutLock); }
  ~TextOutGuard() { pthread_mutex_unlock(&TextOutLock); }
  TextOutGuard(const TextOutGuard&) = delete;
  TextOutGuard& operator=(const TextOutGuard&) = delete;
};

// The device font of the character at text and its byte length; a length
// below 1 ends the string.
int NextTextChar(LogFont* font, const uint8_t* text, int length, DevFont** dev);
// The byte count of a text with length -1 (up to the NUL byte).
int TextLength(const char* text, int length);
// Line height without the descent: size + above- and below-line extras.
int TextLineStep(const DeviceContext* dc);
// The larger of the two device fonts' ascents and descents, and max widths.
int LargerAscent(LogFont* font);
int LargerDescent(LogFont* font);
// Single-byte average width x tab stop.
int DefaultTabWidth(DeviceContext* dc, int tab_stop);

void BeginFontOutput(LogFont* font);
int GetCachedCharWidth(const uint8_t* character, LogFont* font, DevFont* dev, int length);
void BuildCharWidthCache();
void ResetCharWidthCache();

void MeasureTextExtent(const uint8_t* text, LogFont* font, DeviceContext* dc, int length, Size* size);
void MeasureTabbedTextExtent(DeviceContext* dc, LogFont* font, int tab_width, const uint8_t* text, int length,
                             Size* size, Point* position);

// Screen coordinates; the pen advance. Draw into the DC's operation rectangle.
// With measured, also the width MeasureTextExtent gives, from the same
// look-ups.
int DrawTextString(const uint8_t* text, DeviceContext* dc, int x, int y, int length, int* measured = nullptr);
int DrawTabbedTextString(DeviceContext* dc, int x, int y, const uint8_t* text, int length);

class HeldScreenDraw;

// The width cache held for reading over a whole string.
std::shared_lock<std::shared_mutex> ReadCharWidthCache();
// With the cache held: the width a character measures, as MeasureTextExtent
// counts it (less the character extra); drawn_advance, when not null, is the
// pen advance drawing it made, which for glyph-box engines is that width.
int DrawnCharWidth(const uint8_t* character, LogFont* font, DevFont* dev, int length, const int* drawn_advance);

// Inside TextOutLock: one character at the pen (moved by its advance),
// drawn inside the string's held bracket; false when the pen did not move
// (no glyph).
bool DrawTextChar(HeldScreenDraw& hold, int* pen_x, DevFont* dev, DeviceContext* dc, LogFont* font, int* baseline,
                  int font_height, int ascent, const uint8_t* character, int length);
void DrawTextDecorations(DeviceContext* dc, LogFont* font, int start_x, int baseline, int end_x, int end_baseline);

// A screen point back in the DC's logical coordinates.
void ScreenToLogical(const DeviceContext* dc, int* x, int* y);
// The current language ids that change text layout.
int CurrentLanguageId();
bool IsRtlLanguage();
// Rows the current language's glyphs are drawn above their baseline.
inline int GlyphLift() { return CurrentLanguageId() == 8 ? 2 : 0; }
