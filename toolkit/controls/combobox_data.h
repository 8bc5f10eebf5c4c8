// The combo box's private record and what its kinds share between their
// files: the children, the edit's text, the shared key-handling answer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lumgui/bitmap.h"
#include "lumgui/combobox.h"
#include "lumgui/edit.h"
#include "lumgui/types.h"

// State bits.
#define CB_STATE_FOCUSED 0x10
#define CB_STATE_OPEN 0x20
#define CB_STATE_FIRST_HOT 0x40
#define CB_STATE_SECOND_HOT 0x80
#define CB_STATE_ARROW_HOT 0x100

struct ComboBoxData {
  uint16_t state = 0;
  HWND edit = 0;
  HWND list = 0;
  HWND calendar = 0;
  HWND spinner = 0;
  const Bitmap* arrow_picture = nullptr;
  Rect first_arrow{};
  Rect second_arrow{};
  Rect drop_down{};
  Rect popup{};
  int32_t list_height = 0;
  int32_t popup_height = 0;
  // The drop-down list's entry when it opened: a cancel puts it back.
  int32_t opened_entry = -1;
  int32_t entry_count = 0;
  // Appends to a closed drop-down list wait to size it until it is needed:
  // the entry count after each append and the width its text needs.
  struct UnsizedAppend {
    int32_t count;
    int32_t needed;
  };
  std::vector<UnsizedAppend> unsized_appends;
  int32_t spin_minimum = 0, spin_maximum = 100;
  int32_t line_step = 1, page_step = 5;
  std::string spin_format;
  // The digits typed into a spin box since its value was last settled; the
  // first digit replaces the shown value.
  std::string spin_typed;
  bool spin_typing = false;
  int32_t spin_before_typing = 0;
  // A digit has been typed into the time since its editing began: digits
  // past the last field are dropped, while a first one typed where Enter
  // left the caret (the end) starts at the first field.
  bool time_typed = false;
};

// The answer all combo boxes give to MSG_QUERY_KEY_HANDLING.
inline constexpr LRESULT kComboIdle = 17, kComboListOpen = 16401, kComboEditing = 16405;
LRESULT& ComboKeyHandling();

int ComboKind(HWND cb);
bool ComboNotifies(HWND cb);
void ComboNotify(HWND cb, int code);
// A drop-down closed: the outcome (select-ok or cancel), then "closed", with
// the notify style.
void ComboNotifyClosed(HWND cb, int outcome);
// Escape and Enter of the kinds edited in place toggle the shared answer;
// true when the key was one of them.
bool ComboAnswerKey(int key);
// The edit's text (at most size - 1 bytes).
std::string ComboEditText(HWND cb, const ComboBoxData& d, int size = 128);
void ComboSetEditText(HWND cb, const ComboBoxData& d, const std::string& text);
void ClearSoftKeyboardState();
bool PointIn(const Rect& r, int x, int y);

// The kinds' own handling; *handled says whether the message was theirs.
LRESULT ComboSpinProc(HWND cb, ComboBoxData& d, int message, WPARAM w, LPARAM l, bool* handled);
void ComboSpinLayout(HWND cb, ComboBoxData& d);
// Ends typing into a spin box: the typed number, held to the range, is shown
// (and notified when it changed).
void ComboSpinSettle(HWND cb, ComboBoxData& d);
void ComboSpinPaint(HWND cb, HDC dc, const ComboBoxData& d);
LRESULT ComboDateProc(HWND cb, ComboBoxData& d, int message, WPARAM w, LPARAM l, bool* handled);
LRESULT ComboTimeProc(HWND cb, ComboBoxData& d, int message, WPARAM w, LPARAM l, bool* handled);
// Date and time kinds: creation, a press on the arrow or edit, keys, focus loss.
std::string ComboTodayText();
void ComboDateCreated(HWND cb, ComboBoxData& d);
void ComboDatePress(HWND cb, ComboBoxData& d);
LRESULT ComboDateKey(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l);
void ComboDateFocusLost(HWND cb, ComboBoxData& d);
void ComboDateCommand(HWND cb, ComboBoxData& d, int code);
void ComboTimePress(HWND cb, ComboBoxData& d);
LRESULT ComboTimeKey(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l);
void ComboTimeFocusLost(HWND cb, ComboBoxData& d);

LRESULT ComboboxCtrlProc(HWND cb, int message, WPARAM w, LPARAM l);
