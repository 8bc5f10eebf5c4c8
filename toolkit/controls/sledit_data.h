// The single-line edit's private record and the operations its procedure,
// painter and soft-keyboard hand-off share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "lumgui/edit.h"
#include "lumgui/types.h"

struct LogFont;

// Message words carrying signed numbers.
inline long SignedWord(uintptr_t word) { return static_cast<long>(word); }

// Frees an edit's text wiped: no typed text, a password above all, is left
// behind in freed memory.
struct SleditWipedDelete {
  size_t size = 0;
  void operator()(char* text) const;
};
using SleditBuffer = std::unique_ptr<char[], SleditWipedDelete>;

struct SleditData {
  uint32_t status = 0;  // kSleditFocused, kSleditOverwrite
  int caret = 0;
  int selection_start = 0, selection_end = 0;
  int scroll = 0;      // pixels
  int text_width = 0;  // at least the visible width
  Rect text_area{};
  int visible_width = 0;
  int text_start = 0;  // alignment offset within the text area
  int text_y = 0;
  int left_margin = 6, top_margin = 1, right_margin = 2, bottom_margin = 1;
  uint32_t block_size = 32;
  SleditBuffer text;
  int text_length = 0;
  uint32_t buffer_step = 32;
  uint32_t buffer_size = 0;
  char* hint_text = nullptr;  // 64 bytes from the string pool, EDIT_STYLE_HINT only
  int text_limit = -1;
  int range_minimum = -1, range_maximum = -1;
  uint32_t password_char = '*';
  int modified = 0;
  // A range correction whose box is still to be shown after the paint.
  bool range_error_pending = false;
  int range_error_value = 0, range_error_minimum = 0, range_error_maximum = 0;

  bool has_selection() const { return selection_start != selection_end; }
};

constexpr uint32_t kSleditFocused = 0x1;
constexpr uint32_t kSleditOverwrite = 0x8;
constexpr int kSleditHintSize = 64;
// Posted to itself after a paint that corrected an out-of-range value.
constexpr int MSG_SLEDIT_RANGE_ERROR = 0xF0E0;

// The one key-handling answer of all single-line edits (GUI thread only).
extern LRESULT SleditKeyHandling;

SleditData* SleditOf(HWND edit);
// Fetches the four edit-skin pictures into the painters' slots; 0 at the
// first one missing.
int LoadEditSkinPictures();

// ---- text storage (sledit_text.cpp) ----
// The buffer size that holds n bytes of text and its zero.
uint32_t SleditBufferSizeFor(const SleditData& d, int n);
// Resizes the buffer for n bytes, keeping what fits; false without memory.
bool SleditResizeBuffer(SleditData& d, int n);
// Stores text as the whole content (cut to the limit); false without memory,
// which leaves the field empty.
bool SleditStoreText(SleditData& d, const char* text, int n);
// Zeroes the buffer from the text's end on: what a deletion left there.
void SleditWipeTail(SleditData& d);
// Cuts the text to the limit at a character boundary, keeping caret and
// selection inside it; true when it was cut.
bool SleditCutToLimit(HWND edit, SleditData& d, int limit);

// ---- measuring and layout (sledit_text.cpp) ----
const LogFont* SleditMeasureFont();
LogFont* SleditDefaultFont();
int SleditDefaultFontSize();
// Width of the first n bytes as caret positions count them.
int SleditWidthBefore(HWND edit, const SleditData& d, int n);
void SleditLayOut(HWND edit, SleditData& d, bool reset);
void SleditMeasure(HWND edit, SleditData& d);
// Scrolls so that byte position pos is visible; moves the caret image when
// caret is set. True when the scroll changed (the control then repaints).
bool SleditBringIntoView(HWND edit, SleditData& d, int pos, bool caret);
int SleditHitTest(HWND edit, const SleditData& d, int x);
int SleditPreviousCharLen(const SleditData& d, int pos);
int SleditNextCharLen(const SleditData& d, int pos);
// Byte position of character index; -1 when index is outside 0..count.
int SleditBytePosOfChar(const SleditData& d, int index);
int SleditCharIndexOf(const SleditData& d, int pos);
int SleditCharCount(const SleditData& d);

// ---- editing (sledit_editing.cpp) ----
// n > 0 inserts bytes at the caret, n < 0 deletes -n bytes before it, 0
// only removes the selection.
void SleditEdit(HWND edit, SleditData& d, const char* bytes, int n);
LRESULT SleditCharacter(HWND edit, SleditData& d, WPARAM c);
// Sets the text as MSG_REPLACE_TEXT does.
void SleditReplaceText(HWND edit, SleditData& d, const char* text, bool caret_at_end);
bool SleditIsIpField(HWND edit);

// ---- painting and the range check (sledit_paint.cpp) ----
void SleditPaint(HWND edit, SleditData& d);
LRESULT SleditErase(HWND edit, SleditData& d, WPARAM dc, LPARAM clip);
void SleditShowRangeError(HWND edit, SleditData& d);
// Writes format with exactly three %d (or %i) conversions; a format of any
// other shape is copied as it stands.
void FormatThreeIntegers(char* out, int size, const char* format, int a, int b, int c);

// ---- soft-keyboard hand-off (sledit_keyboard.cpp) ----
LRESULT SleditEnter(HWND edit, SleditData& d);
HWND SoftKeyboardIfAny();
