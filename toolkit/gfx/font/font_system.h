// Start and end of the whole font system: the font engines, the system
// fonts and the language selection list's fonts.
#pragma once
#include <cstdint>

// Loads the raw bitmap and TrueType fonts of the available languages, then
// makes the system fonts for the device's language and the language list's
// fonts; stops at the first failure. 1 on success, else 0 (what was made is
// left for TerminateFontSystem).
int InitFontSystem(uint64_t language_mask);
// Frees every logical font the font system made, the engines and the lists.
void TerminateFontSystem();
