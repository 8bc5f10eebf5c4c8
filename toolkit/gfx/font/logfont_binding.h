// Binding a logical font to device fonts: the device font of the right type,
// family and charset whose FitSize comes nearest to the asked size.
#pragma once
#include "lumgui/font.h"

// The common body of the logical-font creators; style -1 is invalid.
LogFont* NewLogFont(const char* type, const char* family, const char* charset, int style, int size, int rotation);
// While the system fonts are made, the new font 0 that binding falls back on
// before it takes slot 0; null otherwise. Under TextOutLock.
void SetSystemFont0InMaking(LogFont* font);
// The single-byte device font for the font's charset, falling back on
// system font 0's; null when neither exists. FitSize has been called on it.
DevFont* MatchSingleByteDevFont(LogFont* font);
// The multi-byte device font; null for a single-byte charset or no match.
DevFont* MatchMultiByteDevFont(LogFont* font);
