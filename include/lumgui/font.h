// Logical fonts and device fonts. A logical font is what a device context, a
// window or a control holds; it is bound to one single-byte device font and,
// for multi-byte charsets, to one multi-byte device font, each serving one
// charset. The records hold so far the fields the text functions read.
#pragma once

struct Charset;

struct DevFont {
  const Charset* charset;  // the one charset this device font serves
};

struct LogFont {
  DevFont* single_byte_dev_font;  // never null for a created logical font
  DevFont* multi_byte_dev_font;   // null for single-byte charsets
};
