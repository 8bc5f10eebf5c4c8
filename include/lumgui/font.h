// Logical fonts and device fonts. A logical font is what a device context, a
// window or a control holds: a request for a type, family, charset, style
// and size, bound at creation to one single-byte device font and, for
// multi-byte charsets, to one multi-byte device font. A device font is one
// loaded face in one charset, reached only through its operation table.
//
// Device fonts are loaded once at start-up and stay until the font system
// ends; the lists are only read afterwards. Creating and destroying logical
// fonts takes no lock, and a logical font is used by one thread at a time.
#pragma once
#include <cstdint>

#include "lumgui/types.h"

struct Charset;
struct LogFont;
struct DevFont;

// Device-font types, the first field of a font name.
#define FONTTYPE_RBF 1    // "rbf": raw bitmap font
#define FONTTYPE_VBF 2    // "vbf"
#define FONTTYPE_TTF 16   // "ttf": TrueType
#define FONTTYPE_T1F 17   // "t1f"
#define FONTTYPE_ANY 255  // "*"

// Style bits, one group per style letter of a font name.
#define FONTSTYLE_WEIGHT_MASK 0x000000FF
#define FONTSTYLE_WEIGHT_BOLD 0x02     // 'b': emboldened at output
#define FONTSTYLE_WEIGHT_GREY 0x04     // 'k': grey (anti-aliased) glyphs
#define FONTSTYLE_WEIGHT_OUTLINE 0x10  // 'l': outlined glyphs
#define FONTSTYLE_SLANT_MASK 0x00000F00
#define FONTSTYLE_SLANT_ITALIC 0x100
#define FONTSTYLE_SLANT_OBLIQUE 0x200
#define FONTSTYLE_FLIP_MASK 0x0000F000
#define FONTSTYLE_FLIP_HORZ 0x1000
#define FONTSTYLE_FLIP_VERT 0x2000
#define FONTSTYLE_OTHER_MASK 0x000F0000
#define FONTSTYLE_OTHER_SCALE 0x10000    // 'S': raw fonts scale by whole factors
#define FONTSTYLE_OTHER_KERNING 0x40000  // 'K': TrueType kerning
#define FONTSTYLE_UNDERLINE 0x100000
#define FONTSTYLE_UNDERLINE_MASK 0x00F00000
#define FONTSTYLE_STRUCKOUT 0x1000000
#define FONTSTYLE_STRUCKOUT_MASK 0x0F000000

constexpr int LOGFONT_NAME_SIZE = 16;  // type, family and charset: 15 characters kept
constexpr int DEVFONT_NAME_SIZE = 128;
constexpr int FONT_MIN_SIZE = 4;
constexpr int FONT_MAX_SIZE = 256;

// Every operation takes the logical font and the device font first; a
// character is a byte pointer and the count of bytes available. A slot may
// be null; callers test the slots marked "may be null".
struct DevFontOps {
  int (*CharWidth)(LogFont* font, DevFont* dev, const uint8_t* character, int length);
  int (*AverageWidth)(LogFont* font, DevFont* dev);
  int (*MaxWidth)(LogFont* font, DevFont* dev);
  int (*FontHeight)(LogFont* font, DevFont* dev);
  // The height reached for the asked size; raw fonts store their scale in
  // the logical font.
  int (*FitSize)(LogFont* font, DevFont* dev, int size);
  int (*Ascent)(LogFont* font, DevFont* dev);
  int (*Descent)(LogFont* font, DevFont* dev);  // positive
  // One-bit rows, most significant bit first, pitch (width + 7) / 8; null
  // when there is no glyph. The scale the glyph is drawn at goes to *scale.
  const uint8_t* (*CharBitmap)(LogFont* font, DevFont* dev, const uint8_t* character, int length, uint16_t* scale);
  // May be null. Grey rows (0, 32, 64, 128, 255), their pitch in *pitch.
  const uint8_t* (*CharPixmap)(LogFont* font, DevFont* dev, const uint8_t* character, int length, int* pitch,
                               uint16_t* scale);
  // May be null. Resets the kerning state before a string.
  void (*BeginOutput)(LogFont* font, DevFont* dev);
  // May be null. Loads the glyph, moves (*x, *y) to its top-left and gives
  // its box; answers the width, 0 when the glyph does not load. Any out
  // pointer may be null.
  int (*CharBox)(LogFont* font, DevFont* dev, const uint8_t* character, int length, int* x, int* y, int* width,
                 int* height);
  // May be null. Adds the advance of the glyph CharBox loaded last.
  void (*CharAdvance)(LogFont* font, DevFont* dev, int* x, int* y);
  // May be null: the device font is then shared by every logical font bound
  // to it. Otherwise a copy of it for this logical font, or null.
  DevFont* (*NewInstance)(LogFont* font, DevFont* dev, int need_single_byte);
  // May be null. Frees what NewInstance made.
  void (*DeleteInstance)(DevFont* dev);
};

struct DevFont {
  char name[DEVFONT_NAME_SIZE];  // type-family-style-width-height-charsets
  uint32_t style;                // parsed from the name's style field
  const DevFontOps* operations;
  const Charset* charset;  // the one charset this device font serves
  DevFont* next_single_byte;
  DevFont* next_multi_byte;
  void* data;  // the engine's own record
};

struct LogFont {
  char type[LOGFONT_NAME_SIZE];     // "rbf", "vbf", "ttf", "t1f" or "*"
  char family[LOGFONT_NAME_SIZE];   // after creation: the bound device font's
  char charset[LOGFONT_NAME_SIZE];  // after creation: the bound charset's canonical name
  uint32_t style;
  int32_t size;                   // after creation: the height the device fonts reach
  int32_t rotation;               // tenths of a degree
  uint16_t multi_byte_scale;      // whole-factor magnification of the multi-byte font
  uint16_t single_byte_scale;     // the same for the single-byte font
  DevFont* single_byte_dev_font;  // never null for a created logical font
  DevFont* multi_byte_dev_font;   // null for single-byte charsets or no match
};

struct FontMetrics {
  int32_t size;
  int32_t ascent;
  int32_t descent;
  int32_t max_width;
  int32_t average_width;
};

struct GlyphBitmap {
  int32_t box_x, box_y, box_width, box_height;
  int32_t advance_x, advance_y;
  int32_t size;         // bytes
  int32_t pitch;        // bytes
  const uint8_t* bits;  // one-bit rows, most significant bit first
};

constexpr int SYSLOGFONT_COUNT = 10;
// The ten system logical fonts, filled at start-up. Slots 0 to 6 are the
// roles "default", "wchar_def", "fixed", "caption", "menu", "control" and
// "cvbs"; 7 to 9 the extra control sizes. A language switch rebuilds the
// fonts in the same records, so a pointer taken from a slot stays usable.
// Slot 0 is the binding's last resort.
extern LogFont* g_SysLogFont[SYSLOGFONT_COUNT];
// The language selection list's fonts: entry 1 + language index, one for
// each available language, each able to show its language's own name.
constexpr int LANGBOX_FONT_COUNT = 31;
extern LogFont* langbox_font[LANGBOX_FONT_COUNT];

// ---- System font queries ---------------------------------------------------------
// Empty slots answer 0 (null for the charset).

// The charset of slot 0's single-byte font; with the flag, of slot 1's
// multi-byte font (null when it has none).
const char* GetSysCharset(BOOL multi_byte);
// Average width of slot 0's single-byte font.
int GetSysCharWidth();
// Average width of slot 1's multi-byte font, else twice GetSysCharWidth.
int GetSysCCharWidth();
// Size of slot 0.
int GetSysCharHeight();
// Of a slot 0 to 9; 0 for any other slot.
int GetSysFontMaxWidth(int slot);
int GetSysFontAveWidth(int slot);
int GetSysFontHeight(int slot);

// ---- Logical fonts --------------------------------------------------------------

// A new logical font, or null for an invalid style letter, a charset no
// charset accepts, no memory, or when no single-byte device font binds. The
// six letters are weight, slant, flip, other, underline and struck-out; the
// size is clamped to 4..256. Any thread.
LogFont* CreateLogFont(const char* type, const char* family, const char* charset, char weight, char slant, char flip,
                       char other, char underline, char struckout, int size, int rotation);
// With the type, family, charset, style, size and rotation of the record;
// null for null and as CreateLogFont.
LogFont* CreateLogFontIndirect(const LogFont* font);
// From type, family, style, height and first charset of a device-font name
// (width ignored, rotation 0); null when a field is missing or invalid.
LogFont* CreateLogFontByName(const char* name);
// Frees the font and its device-font instances; null is ignored.
void DestroyLogFont(LogFont* font);

// Copies the DC's logical font record (a null DC is the screen); nothing for
// a null out pointer or a DC without a font.
void GetLogFontInfo(HDC dc, LogFont* font);
// Nothing when either pointer is null.
void GetFontMetrics(LogFont* font, FontMetrics* metrics);
// The glyph of the text's first character; nothing when a pointer is null.
// TrueType bits live in the engine's shared render buffer until the next
// glyph is rendered: copy them at once.
void GetGlyphBitmap(LogFont* font, const char* text, int length, GlyphBitmap* glyph);

// Walks every device font: null gives the first single-byte font, the last
// single-byte font gives the first multi-byte font, the last gives null.
DevFont* GetNextDevFont(const DevFont* dev);
