// The combo box's spin kind: a number stepped between a minimum and a
// maximum with two arrows, the wheel or keys; also the arrow layout and
// painting the stepped list kind shares.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "controls/combobox_data.h"
#include "controls/control_conventions.h"
#include "lumgui/cursor.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/input.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/sysres.h"
#include "lumgui/window.h"

namespace {

constexpr int kSpinKeyPageUp = 104, kSpinKeyPageDown = 109;

// A picture with no width or height is treated like a missing one, so callers need to test just
// the pointer.
const Bitmap* spin_stock(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  return picture && picture->width && picture->height ? picture : nullptr;
}

// The shown value; a text the format cannot read counts as 0.
int shown_value(HWND cb, const ComboBoxData& d) {
  const std::string text = ComboEditText(cb, d, 51);
  int value = 0;
  if (std::sscanf(text.c_str(), d.spin_format.c_str(), &value) != 1) return 0;
  return value;
}

// Both sscanf into one int and snprintf of one int read the spin format, so
// it holds exactly one "%d" or "%i", with at most a width ("%02d").
bool reads_one_int(const char* format) {
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    // "%%" prints a percent sign and takes no argument, so "%d%%" is accepted.
    if (*++p == '%') continue;
    p += std::strspn(p, "0123456789");
    // Flags, a precision, '*' and length letters all end here: "%ld" is refused at the 'l'. A lone
    // '%' at the end is refused too, before the loop could step past the terminator.
    if (*p != 'd' && *p != 'i') return false;
    ++conversions;
  }
  return conversions == 1;
}

// The result is cut at 63 characters if the format is longer.
std::string formatted(const ComboBoxData& d, int value) {
  char text[64];
  std::snprintf(text, sizeof text, d.spin_format.c_str(), value);
  return text;
}

// The select-on-set style is switched on just for this one change and removed again, unless the
// edit already had it.
void show_selected_value(HWND cb, const ComboBoxData& d, int value) {
  if (!d.edit) return;
  const bool had = GetWindowStyle(d.edit) & EDIT_STYLE_SELECT_ON_SET;
  IncludeWindowStyle(d.edit, EDIT_STYLE_SELECT_ON_SET);
  ComboSetEditText(cb, d, formatted(d, value));
  if (!had) ExcludeWindowStyle(d.edit, EDIT_STYLE_SELECT_ON_SET);
}

// Takes 64 bits so that a number too large for an int is held to the range before it is narrowed.
int in_range(const ComboBoxData& d, long long value) {
  return int(std::clamp<long long>(value, d.spin_minimum, d.spin_maximum));
}

// Digits build a number that stops at the maximum; Backspace takes the
// last digit back.
void spin_character(HWND cb, ComboBoxData& d, WPARAM c) {
  const bool backspace = c == 127 || c == 8;
  if (!backspace && (c < '0' || c > '9')) return;
  // The first character opens a typing run and records the value shown, which ComboSpinSettle
  // later compares with. Backspace starts from that number, so 45 becomes 4; a digit starts from
  // nothing and replaces it.
  if (!d.spin_typing) {
    d.spin_before_typing = shown_value(cb, d);
    d.spin_typed = backspace ? std::to_string(d.spin_before_typing) : "";
    d.spin_typing = true;
  }
  if (backspace) {
    if (!d.spin_typed.empty()) d.spin_typed.pop_back();
  } else {
    // A lone 0 is dropped, so 0 followed by 7 reads "7".
    std::string longer = d.spin_typed == "0" ? "" : d.spin_typed;
    longer += char(c);
    // With a maximum of 100, "10" and then 5 would be 105 and becomes "100". The comparison is in
    // 64 bits, as one digit more than the maximum may not fit an int. The minimum has to wait,
    // since a number half typed can still be below it.
    d.spin_typed = std::stoll(longer) > d.spin_maximum ? std::to_string(d.spin_maximum) : longer;
  }
  ComboSetEditText(cb, d, d.spin_typed);
}

// The value the spin box stands for: while typing, the typed number held to the range.
int settled_value(HWND cb, const ComboBoxData& d) {
  // Works out the value without ending the run. With a minimum of 10, a typed "3" or an emptied
  // text stands for 10.
  if (!d.spin_typing) return shown_value(cb, d);
  return in_range(d, d.spin_typed.empty() ? d.spin_minimum : std::stoll(d.spin_typed));
}

void spin_step(HWND cb, ComboBoxData& d, bool down, int amount) {
  // Ends a typing run first, so that the step starts from the typed number.
  ComboSpinSettle(cb, d);
  const int old = shown_value(cb, d);
  // Calculated in 64 bits, so a step near the limits of int cannot overflow before it is held to
  // the range.
  long long value = down ? static_cast<long long>(old) - amount : static_cast<long long>(old) + amount;
  if (GetWindowStyle(cb) & COMBOBOX_STYLE_WRAP) {
    // Wrapping goes to the opposite end and drops the excess: in 0 to 59, 58 plus 5 gives 0, not
    // 4.
    if (value > d.spin_maximum) value = d.spin_minimum;
    if (value < d.spin_minimum) value = d.spin_maximum;
  } else {
    value = std::clamp<long long>(value, d.spin_minimum, d.spin_maximum);
  }
  // A step that changes nothing, as at the end of the range without wrapping, sends no
  // notification.
  if (value == old) return;
  show_selected_value(cb, d, int(value));
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_CHANGED);
}

void highlight(HWND cb, ComboBoxData& d, int x, int y) {
  const uint16_t before = d.state;
  d.state &= ~(CB_STATE_FIRST_HOT | CB_STATE_SECOND_HOT);
  if (PointIn(d.first_arrow, x, y)) d.state |= CB_STATE_FIRST_HOT;
  if (PointIn(d.second_arrow, x, y)) d.state |= CB_STATE_SECOND_HOT;
  // The exclusive or leaves the bits that changed, so an arrow is repainted only when the pointer
  // enters or leaves it.
  if ((before ^ d.state) & CB_STATE_FIRST_HOT) InvalidateRect(cb, &d.first_arrow, TRUE);
  if ((before ^ d.state) & CB_STATE_SECOND_HOT) InvalidateRect(cb, &d.second_arrow, TRUE);
}

// The 16-bit cast keeps the sign, so positions left of or above the origin come out negative.
int spin_x_of(LPARAM l) { return int(int16_t(l & 0xFFFF)); }
int spin_y_of(LPARAM l) { return int(int16_t((l >> 16) & 0xFFFF)); }

LRESULT spin_key(HWND cb, ComboBoxData& d, WPARAM w, LPARAM l) {
  const int key = int(w & 0xFFFF);
  // Settled before ComboAnswerKey, because that call may end the handling and leave the typed
  // number unfinished.
  if (key == KEY_CODE_ENTER || key == KEY_CODE_ESCAPE) ComboSpinSettle(cb, d);
  if (ComboAnswerKey(key)) return 0;
  switch (key) {
    case KEY_CODE_UP:
      // Sent as a message and not called directly, because both spin kinds share this key handler
      // and spin_step serves just the number kind. 0 steps up and 1 steps down.
      SendMessage(cb, MSG_CB_SPIN_LINE, 0, 0);
      ComboNotify(cb, NOTIFY_CB_SPIN_KEY);
      break;
    case KEY_CODE_DOWN:
      SendMessage(cb, MSG_CB_SPIN_LINE, 1, 0);
      ComboNotify(cb, NOTIFY_CB_SPIN_KEY);
      break;
    case kSpinKeyPageUp: SendMessage(cb, MSG_CB_SPIN_PAGE, 0, 0); break;
    case kSpinKeyPageDown: SendMessage(cb, MSG_CB_SPIN_PAGE, 1, 0); break;
  }
  return DefaultControlProc(cb, MSG_KEY_PRESSED, w, l);
}

// A press on an arrow: w 1 the first arrow, 0 the second.
LRESULT arrow_pressed(HWND cb, WPARAM w) {
  const bool list_kind = ComboKind(cb) == COMBOBOX_KIND_SPIN_LIST;
  // The number kind counts up on its first arrow; the list kind moves on.
  const WPARAM direction = list_kind ? w : (w ? 0 : 1);
  SetCapture(cb);
  // The press itself makes one line step; the repeat set up after it uses the page message, so
  // holding the arrow moves by the page step.
  SendMessage(cb, MSG_CB_SPIN_LINE, direction, 0);
  SetAutoRepeatMessage(cb, MSG_CB_SPIN_PAGE, direction, 0);
  // Only for the list kind, since spin_step already notifies for the number kind.
  if (list_kind && ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_CHANGED);
  return 0;
}

}  // namespace

// The first switch serves both spin kinds. After it the list kind leaves with *handled false, so
// the value messages below reach the number kind alone.
LRESULT ComboSpinProc(HWND cb, ComboBoxData& d, int message, WPARAM w, LPARAM l, bool* handled) {
  *handled = true;
  const bool number = ComboKind(cb) == COMBOBOX_KIND_SPIN;
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: return arrow_pressed(cb, w);
    case MSG_POINTER_MOVED: highlight(cb, d, spin_x_of(l), spin_y_of(l)); return 0;
    case MSG_POINTER_ENTER_LEAVE:
      if (w) {
        SetFocusChild(cb);
        SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
        Point p{};
        GetCursorPos(&p);
        int x = p.x, y = p.y;
        ScreenToClient(cb, &x, &y);
        highlight(cb, d, x, y);
      } else {
        SendMessage(cb, MSG_FOCUS_LOST, 0, 0);
        // A point far outside both arrows clears both highlights and repaints those that were lit.
        highlight(cb, d, -10000, -10000);
      }
      return 0;
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP: {
      Rect edit{};
      if (d.edit) GetWindowRect(d.edit, &edit);
      // The wheel counts only over the edit, whose rectangle is in screen coordinates.
      if (!PointIn(edit, spin_x_of(l), spin_y_of(l))) return 0;
      HideImeWindow();
      SetFocusChild(cb);
      // The two kinds take opposite directions: wheel down lowers the number with 1 but sends 0 to
      // the list kind.
      if (number)
        SendMessage(cb, MSG_CB_SPIN_LINE, message == MSG_WHEEL_DOWN ? 1 : 0, 0);
      else
        SendMessage(cb, MSG_CB_SPIN_LINE, message == MSG_WHEEL_DOWN ? 0 : 1, 0);
      return 0;
    }
    case MSG_KEY_PRESSED: return spin_key(cb, d, w, l);
  }
  if (!number) {
    *handled = false;
    return 0;
  }
  switch (message) {
    case MSG_CB_SPIN_SET_FORMAT:
      // Checked before it is stored, because every later read and print of the value relies on
      // this format.
      if (!l || !reads_one_int(reinterpret_cast<const char*>(l))) return -3;
      d.spin_format = reinterpret_cast<const char*>(l);
      return 0;
    case MSG_CB_SPIN_SET_RANGE: {
      const int low = int(w), high = int(l);
      if (high < low) return -3;
      d.spin_minimum = low;
      d.spin_maximum = high;
      // The shown number is pulled to the nearer end of the new range: 5 under 10 to 20 becomes
      // 10.
      const int value = shown_value(cb, d);
      if (value < low) ComboSetEditText(cb, d, formatted(d, low));
      if (value > high) ComboSetEditText(cb, d, formatted(d, high));
      return 0;
    }
    case MSG_CB_SPIN_GET_RANGE:
      if (auto* low = reinterpret_cast<int*>(w)) *low = d.spin_minimum;
      if (auto* high = reinterpret_cast<int*>(l)) *high = d.spin_maximum;
      return 0;
    case MSG_CB_SPIN_SET_VALUE:
      // A value out of range is refused with -3 and not clamped; an accepted one drops any
      // unfinished typing.
      if (int(w) < d.spin_minimum || int(w) > d.spin_maximum) return -3;
      d.spin_typing = false;
      ComboSetEditText(cb, d, formatted(d, int(w)));
      return 0;
    case MSG_CB_SPIN_GET_VALUE: return settled_value(cb, d);
    case MSG_CHARACTER: spin_character(cb, d, w); return 0;
    case MSG_CB_SPIN_SET_STEPS:
      // Zero leaves that step as it is, so one can be changed without the other.
      if (w) d.line_step = int(w);
      if (l) d.page_step = int(l);
      return 0;
    case MSG_CB_SPIN_GET_STEPS:
      if (auto* line = reinterpret_cast<int*>(w)) *line = d.line_step;
      if (auto* page = reinterpret_cast<int*>(l)) *page = d.page_step;
      return 0;
    case MSG_CB_SPIN_LINE:
    case MSG_CB_SPIN_PAGE:
      spin_step(cb, d, w != 0, message == MSG_CB_SPIN_LINE ? d.line_step : d.page_step);
      return DefaultControlProc(cb, message, w, l);
    case MSG_CB_SPIN_CLEAR:
      d.spin_typing = false;
      // The empty text reads back as 0 through shown_value until a new value is set or typed.
      ComboSetEditText(cb, d, "");
      return 0;
    case MSG_QUERY_TEXT_LENGTH:
    case MSG_QUERY_TEXT:
    case MSG_REPLACE_TEXT: return d.edit ? SendMessage(d.edit, message, w, l) : 0;
  }
  *handled = false;
  return 0;
}

void ComboSpinSettle(HWND cb, ComboBoxData& d) {
  if (!d.spin_typing) return;
  // Taken before the run is closed; with spin_typing false, settled_value would read the edit
  // instead of the typed digits.
  const int value = settled_value(cb, d);
  d.spin_typing = false;
  d.spin_typed.clear();
  show_selected_value(cb, d, value);
  // Typing the same number again still rewrites the text in the spin format but tells the parent
  // nothing.
  if (value == d.spin_before_typing) return;
  // As a step by the arrow keys tells it.
  if (ComboNotifies(cb)) ComboNotify(cb, NOTIFY_CB_CHANGED);
  ComboNotify(cb, NOTIFY_CB_SPIN_KEY);
}

// Places the edit and both arrow rectangles, which highlight and ComboSpinPaint then use. Without
// the up-down picture nothing is placed.
void ComboSpinLayout(HWND cb, ComboBoxData& d) {
  Rect c{};
  GetClientRect(cb, &c);
  const int w = c.right - c.left, h = c.bottom - c.top;
  const Bitmap* p = spin_stock("spin_updown_arrow");
  const Bitmap* lr = spin_stock("leftrightarrow");
  if (!p) return;
  const int pw = int(p->width), ph = int(p->height);
  const DWORD style = GetWindowStyle(cb);
  Rect edit{};
  if (style & COMBOBOX_STYLE_ARROWS_VERTICAL) {
    d.arrow_picture = p;
    // First arrow on top, second at the bottom, the edit between them with a gap of 2: a height of
    // 60 and a picture 20 high give arrows at 0 to 10 and 50 to 60 and the edit from 12 to 48.
    edit = Rect{0, ph / 2 + 2, w, h - ph / 2 - 2};
    const int x = (w - pw) / 2;
    d.first_arrow = Rect{x, 0, x + pw, ph / 2};
    d.second_arrow = Rect{x, h - ph / 2, x + pw, h};
  } else if ((style & COMBOBOX_STYLE_ARROWS_SIDES) && lr) {
    d.arrow_picture = lr;
    edit = Rect{pw / 2 + 4, 0, w - pw / 2 - 4, h};
    const int y = (h - int(lr->height)) / 2;
    // In this layout the first arrow is on the right and the second on the left.
    d.first_arrow = Rect{w - pw / 2 - 2, y, w - 2, y + ph};
    d.second_arrow = Rect{0, y, int(lr->width) / 2, y + ph};
  } else {
    d.arrow_picture = p;
    edit = Rect{0, 0, w - pw, h};
    // The arrows meet at the middle line, each a quarter of the picture high: height 30 and
    // picture 40 give 5 to 15 and 15 to 25.
    const int m = h / 2;
    d.first_arrow = Rect{w - pw, m - ph / 4, w, m};
    d.second_arrow = Rect{w - pw, m, w, m + ph / 4};
  }
  if (d.edit) MoveWindow(d.edit, edit.left, edit.top, edit.right - edit.left, edit.bottom - edit.top, FALSE);
  // The list kind's steps are fixed here on each layout; the message that sets steps does not
  // reach that kind.
  if (ComboKind(cb) == COMBOBOX_KIND_SPIN_LIST) {
    d.line_step = 1;
    d.page_step = 5;
  }
}

void ComboSpinPaint(HWND cb, HDC dc, const ComboBoxData& d) {
  const DWORD style = GetWindowStyle(cb);
  // A disabled box shows no arrows unless it has the flat style.
  if ((style & STYLE_DISABLED) && !(style & COMBOBOX_STYLE_FLAT)) return;
  const Bitmap* p = d.arrow_picture;
  // Null until ComboSpinLayout has found a picture.
  if (!p) return;
  const int pw = int(p->width), ph = int(p->height);
  if ((style & COMBOBOX_STYLE_ARROWS_SIDES) && !(style & COMBOBOX_STYLE_ARROWS_VERTICAL)) {
    // The first arrow is cut from the right half of the picture, the second from the left half.
    FillBoxWithBitmapPiece(dc, d.first_arrow.left, d.first_arrow.top, pw / 2, ph, pw / 2, 0, TRUE, p);
    FillBoxWithBitmapPiece(dc, d.second_arrow.left, d.second_arrow.top, pw / 2, ph, 0, 0, TRUE, p);
  } else {
    // The picture is four rows: first arrow hot, first plain, second hot, second plain. At a
    // height of 40, a plain second arrow is cut from row 30.
    const int quarter = ph / 4;
    const int first = (d.state & CB_STATE_FIRST_HOT) ? 0 : 1;
    const int second = (d.state & CB_STATE_SECOND_HOT) ? 2 : 3;
    FillBoxWithBitmapPiece(dc, d.first_arrow.left, d.first_arrow.top, pw, quarter, 0, first * quarter, TRUE, p);
    FillBoxWithBitmapPiece(dc, d.second_arrow.left, d.second_arrow.top, pw, quarter, 0, second * quarter, TRUE, p);
  }
}
