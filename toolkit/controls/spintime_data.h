// The time spinner's private record, which its combo box fills directly,
// and the state all spinners share.
#pragma once
#include <cstdint>

#include "lumgui/bitmap.h"
#include "lumgui/spintime.h"
#include "lumgui/types.h"

#define SPINTIME_FIELD_UP_HOT 0x40
#define SPINTIME_FIELD_DOWN_HOT 0x80
#define SPINTIME_FIELD_TEXT_CLICKED 0x100

struct SpintimeField {
  uint16_t flags = 0;
  int32_t minimum = 0;
  int32_t maximum = 100;
  int32_t line_step = 1;
  int32_t page_step = 5;
  char format[8] = "%02d";
  char value_text[12] = "0";
  Rect field{};
  Rect up_box{};
  Rect down_box{};
};

struct SpintimeData {
  int32_t field_count = 0;
  int32_t separator_kind = 0;
  SpintimeField fields[4];
  char separators[3] = {};
  const Bitmap* arrow_picture = nullptr;
};

// Shared by all spinners, which live on one GUI thread.
struct SpintimeShared {
  int current_field = 0;  // 1..4, 0 none
  int gap = 0;
  double width_factor = 1.0;
};
SpintimeShared& SpintimeState();

// The field width for a field count on the current screen.
int SpintimeFieldWidth(int count);

LRESULT SpintimeCtrlProc(HWND spinner, int message, WPARAM w, LPARAM l);
