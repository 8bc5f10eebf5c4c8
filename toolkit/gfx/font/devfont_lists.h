// The two device-font lists the font engines fill at start-up, in load
// order: raw bitmap fonts first, then TrueType fonts, each in configuration
// order. They are only read once start-up is over.
#pragma once
#include "lumgui/font.h"

struct DevFontList {
  DevFont* head;
  DevFont* tail;
  int count;
};

extern DevFontList SingleByteDevFonts;
extern DevFontList MultiByteDevFonts;

// Appends to the single-byte list when the font's charset has fewer than 2
// bytes per character at most, else to the multi-byte list.
void AddDevFont(DevFont* dev);
void AddSingleByteDevFont(DevFont* dev);
void AddMultiByteDevFont(DevFont* dev);
// Forgets both lists (the engines free the fonts).
void EmptyDevFontLists();

// The field of a device font's name, empty when the name lacks it.
void DevFontFamily(const DevFont* dev, char family[LOGFONT_NAME_SIZE]);
// FONTTYPE_* of the name's type field; -1 for a name without '-'.
int DevFontType(const DevFont* dev);
// Frees a device font copied for one logical font; shared ones stay.
inline void DeleteDevFontInstance(DevFont* dev) {
  if (dev && dev->operations->DeleteInstance) dev->operations->DeleteInstance(dev);
}

// The scale a device font of this logical font is drawn at: the single-byte
// scale for charsets of one byte per character, else the multi-byte scale.
uint16_t& DevFontScale(LogFont* font, const DevFont* dev);
