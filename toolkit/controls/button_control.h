// What the button's procedure and its painter share: the private record,
// the style fields and the layout of glyph and caption.
#pragma once
#include <cstdint>

#include "lumgui/controls.h"
#include "lumgui/types.h"

struct Bitmap;

struct ButtonData {
  uint32_t status;                // BUTTON_STATUS_* bits
  uintptr_t image;                // the creation's additional data, later MSG_BTN_SET_IMAGE's
  HWND focus_before_pointer = 0;  // the sibling the entering pointer took the focus from
};

namespace button {

constexpr DWORD kKindMask = 0xF;
constexpr DWORD kContentMask = 0xF0;
constexpr DWORD kAlignMask = 0xF00;
constexpr DWORD kContentCaption = 0x70;
constexpr DWORD kContentReserveRight = 0x20;
constexpr DWORD kContentPlainCaption = 0x60;
constexpr DWORD kContentKeyed = 0x10;
constexpr DWORD kAlignTopGlyph = 0x400;
constexpr DWORD kAlignSecondColumn = 0x700;
constexpr DWORD kAlignNoOutline = 0x900;
constexpr DWORD kAlignBeside = 0xA00;
constexpr DWORD kAlignOverBottom = 0xB00;
constexpr DWORD kAlignOver = 0xC00;
constexpr DWORD kAlignPictureOnly = 0xD00;
constexpr LPARAM kHiliteCaptionData = 15;

ButtonData* DataOf(HWND button);
inline int KindOf(DWORD style) { return int(style & kKindMask); }
// The kinds whose picture is cut into check, radio and switch cells.
bool IsCellKind(int kind);

struct Cells {
  const Bitmap* picture;
  int columns, rows;
  int width() const;
  int height() const;
};
// The cell picture of a check, radio, switch or arrow kind; picture null
// when the kind has none or it is missing.
Cells CellsOf(int kind);

struct Layout {
  Rect caption;
  Rect glyph;     // the cell, picture or check mark position
  Rect backdrop;  // picture kinds: the strip or skin background
};
Layout LayOut(HWND button, const Rect& client);

// The skin pair of state 1 (normal), 2 (focused) or 3 (disabled).
struct SkinPair {
  const Bitmap* foreground;
  const Bitmap* background;
};
SkinPair SkinPairOf(HWND button, int state);

// The check mark of the frame kind; null when it could not be built.
const Bitmap* CheckMark();

void Paint(HWND button);

}  // namespace button
