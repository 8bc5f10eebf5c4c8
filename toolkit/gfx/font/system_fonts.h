// The system logical fonts and the language selection list's fonts, made
// from the configuration's "systemfont" and "extrafontsize" sections.
#pragma once
#include <cstdint>

#include "lumgui/font.h"

// Whether configured system font `entry` is read with these languages
// available: 0 always, 1 with Simplified Chinese, 2 with a UTF-8 language,
// 3 to 6 with one double-byte or the Thai language each, 7 on with English.
bool SystemFontAvailable(uint64_t language_mask, int entry);

// Makes the system fonts for the language and fills the ten slots; 1 on
// success. When system fonts exist already (a language switch), the new
// fonts are moved into the records the slots held, so every pointer taken
// from a slot stays usable; on failure the old fonts stay in the slots and
// 0 is answered.
int CreateSystemFonts(int language_code, uint64_t language_mask);
// CreateSystemFonts for a language switch, with the languages the font
// system was started with: 1 on success, 0 with the old fonts kept.
int RecreateSystemFonts(int language_code);
// Frees every system font and empties the slots.
void DestroySystemFonts();
// Shut-down: frees what the slots hold, and every other system font.
void ReleaseSystemFontSlots();

// One font per available language index 0 to 29 at font0's height; 1 on
// success, 0 with none kept.
int InitLangBoxFont(uint64_t language_mask);
void DestroyLangBoxFonts();

// The languages the font system was started with.
uint64_t FontLanguageMask();
