// Captions of the layout used as printf formats. A caption is text a
// translator wrote, so it is checked before it is handed to the formatter.
#pragma once
#include <cstddef>

// Formats caption into out (size bytes, always terminated) with the
// arguments when its conversions are exactly those of expected, one letter
// per conversion in order: 's' a text, 'd' an int; flags, a width and a
// precision are allowed, "%%" is a percent sign. Anything else (another
// count, another type, %n, '*', length modifiers) gives the caption as
// plain text. Returns the length written. Any thread.
int format_caption(char* out, size_t size, const char* caption, const char* expected, ...);
// Whether caption's conversions are exactly those of expected.
bool caption_conversions_match(const char* caption, const char* expected);
