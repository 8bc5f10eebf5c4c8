// The time spinner: numeric fields with arrow boxes, stepped with wrap
// around, whose joined text goes into the owning combo box's edit.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/spintime_data.h"
#include "lumgui/cursor.h"
#include "lumgui/dialog.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/desktop.h"

namespace {

// Lays out up to four fields with up and down boxes, tracks the pointer over them and steps the
// value under it. Layout runs on MSG_ADJUST_CLIENT_RECT; hover then records the current field, and
// presses, wheel turns and steps act on that record. Values live as text in each field, and a
// refresh message joins them for the owner's edit. Gap, width factor and current field sit in one
// SpintimeShared used by all spinners, so the latest write applies to every one of them.
constexpr int kOwnerNotifies = 0x8;
constexpr int kOwnerEdit = 100;
constexpr uint32_t kCentred = TEXTFMT_CENTER | TEXTFMT_VCENTER | TEXTFMT_SINGLELINE;

// A picture without width or height counts as missing, so callers test only the pointer.
const Bitmap* spintime_stock(const char* name) {
  const Bitmap* picture = GetStockBitmap(name, -1, -1);
  return picture && picture->width && picture->height ? picture : nullptr;
}

// Sizes are given for a screen 1024 wide; one of 1280 scales them by 1.25.
double screen_scale() { return double(g_rcScr.right - g_rcScr.left) / 1024.0; }

// Right and bottom edges are excluded, so the up and down boxes, which meet at the middle, cannot
// both contain a point.
bool contains(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void clear_soft_keyboard_state() {
  for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
}

// ---- layout ----------------------------------------------------------------------------

void spintime_layout(HWND spinner, SpintimeData& d) {
  SpintimeShared& shared = SpintimeState();
  const int n = d.field_count;
  // Two fields read a:b, three a:b:c and four a:b-c:d.
  d.separator_kind = n == 3 ? 2 : n == 4 ? 3 : 1;
  const char kinds[3][3] = {{':', 0, 0}, {':', ':', 0}, {':', '-', ':'}};
  for (int i = 0; i < 3; ++i) d.separators[i] = kinds[d.separator_kind - 1][i];

  Rect c{};
  GetClientRect(spinner, &c);
  const int width = c.right - c.left;
  int field_width = SpintimeFieldWidth(n);
  // Handled apart because the other branches divide by n.
  if (n < 1) {
    shared.gap = width / 2;
  } else if (n * field_width < width) {
    shared.gap = (width - n * field_width) / n;
  } else {
    // Fields that do not fit are shrunk. Two of 150 in a width of 300 at scale 1 give a factor of
    // 300 / 350, then fields of 128 and a gap of 22. The width must be asked for again, since it
    // depends on the factor just stored.
    const int margin = int(std::lround(screen_scale() * 50));
    shared.width_factor = double(width) / double(n * field_width + margin);
    field_width = SpintimeFieldWidth(n);
    shared.gap = (width - n * field_width) / n;
  }
  d.arrow_picture = spintime_stock("updownarrow");
  // Box heights come from the picture, so without it the rectangles keep their former values.
  if (!d.arrow_picture) return;
  const int a = int(d.arrow_picture->height), aw = int(d.arrow_picture->width);
  const int mid = (c.bottom - c.top) / 2, s = shared.gap;
  for (int i = 0; i < n && i < 4; ++i) {
    SpintimeField& f = d.fields[i];
    // Half a gap precedes the first field and a whole one separates neighbours: with gap 50 and
    // width 150, fields start at 25 and 225.
    const int left = c.left + s / 2 + i * (field_width + s);
    const int right = left + field_width;
    f.field = Rect{left, mid - a / 4, right, mid + a / 4};
    // The picture stacks four rows, each a quarter of its height. A box is one row high, and the
    // two together span the field's height at its right end.
    f.up_box = Rect{right - aw, mid - a / 4, right, mid};
    f.down_box = Rect{right - aw, mid, right, mid + a / 4};
  }
}

// ---- hover --------------------------------------------------------------------------------

void hover(HWND spinner, SpintimeData& d, int x, int y) {
  SpintimeShared& shared = SpintimeState();
  // Cleared first, so a pointer outside all fields leaves 0, meaning none.
  shared.current_field = 0;
  for (int i = 0; i < 4; ++i) {
    SpintimeField& f = d.fields[i];
    auto repaint = [&](const Rect& r) { InvalidateRect(spinner, &r, FALSE); };
    if (contains(f.up_box, x, y) && !(f.flags & SPINTIME_FIELD_UP_HOT)) {
      // Heating one box cools the other, and both are repainted because either may have changed. A
      // box already hot is not repainted while the pointer moves within it.
      f.flags = uint16_t((f.flags | SPINTIME_FIELD_UP_HOT) & ~SPINTIME_FIELD_DOWN_HOT);
      repaint(f.up_box);
      repaint(f.down_box);
    } else if (contains(f.down_box, x, y) && !(f.flags & SPINTIME_FIELD_DOWN_HOT)) {
      f.flags = uint16_t((f.flags | SPINTIME_FIELD_DOWN_HOT) & ~SPINTIME_FIELD_UP_HOT);
      repaint(f.up_box);
      repaint(f.down_box);
    } else {
      if ((f.flags & SPINTIME_FIELD_UP_HOT) && !contains(f.up_box, x, y)) {
        f.flags = uint16_t(f.flags & ~SPINTIME_FIELD_UP_HOT);
        repaint(f.up_box);
      }
      if ((f.flags & SPINTIME_FIELD_DOWN_HOT) && !contains(f.down_box, x, y)) {
        f.flags = uint16_t(f.flags & ~SPINTIME_FIELD_DOWN_HOT);
        repaint(f.down_box);
      }
    }
    // The field rectangle includes its arrow boxes, so pointing at an arrow selects the field as
    // well. The number is counted from 1.
    if (contains(f.field, x, y)) shared.current_field = i + 1;
  }
}

// Repaints only boxes that were hot, then forgets the current field, so later steps do nothing
// until the pointer returns.
void leave(HWND spinner, SpintimeData& d) {
  for (SpintimeField& f : d.fields) {
    if (f.flags & SPINTIME_FIELD_UP_HOT) InvalidateRect(spinner, &f.up_box, FALSE);
    if (f.flags & SPINTIME_FIELD_DOWN_HOT) InvalidateRect(spinner, &f.down_box, FALSE);
    f.flags = uint16_t(f.flags & ~(SPINTIME_FIELD_UP_HOT | SPINTIME_FIELD_DOWN_HOT));
  }
  SpintimeState().current_field = 0;
}

// ---- stepping -------------------------------------------------------------------------------

SpintimeField* spintime_current_field(SpintimeData& d) {
  int n = SpintimeState().current_field;
  return n >= 1 && n <= 4 ? &d.fields[n - 1] : nullptr;
}

// Steps the field under the pointer, by page_step or line_step, and does nothing if there is none.
void step(HWND spinner, SpintimeData& d, bool down, bool page) {
  SpintimeField* f = spintime_current_field(d);
  if (!f) return;
  int old = 0;
  // Read with the same format that writes the value back, so format must suit both directions.
  // Unreadable text counts as 0.
  std::sscanf(f->value_text, f->format, &old);
  const int amount = page ? f->page_step : f->line_step;
  // Widened so that adding a step near the int limits cannot overflow before the range is applied.
  long long value = down ? static_cast<long long>(old) - amount : static_cast<long long>(old) + amount;
  // Wrapping jumps to the opposite bound without carrying the excess: in 0 to 23, 23 + 1 gives 0,
  // and so does 20 + 10. Without the style the value stops at the bound.
  if (GetWindowStyle(spinner) & SPINTIME_STYLE_WRAP) {
    if (value > f->maximum) value = f->minimum;
    if (value < f->minimum) value = f->maximum;
  } else {
    value = std::clamp<long long>(value, f->minimum, f->maximum);
  }
  // A value held at its bound causes neither a repaint nor a notification.
  if (value == old) return;
  // At most 9 characters of the value are written.
  std::snprintf(f->value_text, 10, f->format, int(value));
  InvalidateRect(spinner, &f->field, TRUE);
  HWND owner = GetParent(spinner);
  // The notification goes out under the owner's control id, not the spinner's, and only if the
  // owner has the style bit.
  if (GetWindowStyle(owner) & kOwnerNotifies) NotifyParentEx(owner, GetDlgCtrlID(owner), 1, 0);
}

void refresh(HWND spinner, const SpintimeData& d) {
  const SpintimeField* f = d.fields;
  // Stays empty for a field count outside 1 to 4, which then clears the owner's edit.
  char text[64] = "";
  switch (d.field_count) {
    case 1: std::snprintf(text, sizeof text, "%s", f[0].value_text); break;
    case 2: std::snprintf(text, sizeof text, "%s:%s", f[0].value_text, f[1].value_text); break;
    case 3: std::snprintf(text, sizeof text, "%s:%s:%s", f[0].value_text, f[1].value_text, f[2].value_text); break;
    case 4:
      std::snprintf(text, sizeof text, "%s:%s-%s:%s", f[0].value_text, f[1].value_text, f[2].value_text,
                    f[3].value_text);
      break;
  }
  HWND edit = GetDlgItem(GetParent(spinner), kOwnerEdit);
  // The text lives in this stack frame, so it has to be sent, not posted.
  if (edit != HWND_INVALID && edit) SendMessage(edit, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

// ---- painting --------------------------------------------------------------------------------

void spintime_paint(HWND spinner, HDC dc, SpintimeData& d) {
  const Bitmap* arrows = spintime_stock("updownarrow");
  const Bitmap* ed = spintime_stock("ed");
  if (!arrows) return;
  const int quarter = int(arrows->height) / 4, aw = int(arrows->width);
  // Limited to the four fields that layout fills.
  const int n = std::min(d.field_count, 4);
  for (int i = 0; i < n; ++i) {
    const SpintimeField& f = d.fields[i];
    // The picture's rows are up hot, up normal, down hot and down normal, from top to bottom.
    const int up_row = (f.flags & SPINTIME_FIELD_UP_HOT) ? 0 : 1;
    const int down_row = (f.flags & SPINTIME_FIELD_DOWN_HOT) ? 2 : 3;
    FillBoxWithBitmapPiece(dc, f.up_box.left, f.up_box.top, aw, quarter, 0, up_row * quarter, FALSE, arrows);
    FillBoxWithBitmapPiece(dc, f.down_box.left, f.down_box.top, aw, quarter, 0, down_row * quarter, FALSE, arrows);
    if (ed) {
      FillBoxWithBitampCombineEx(dc, f.field.left, f.up_box.top, f.field.right - f.field.left - aw, int(ed->height), ed,
                                 TRUE, TRUE, FALSE, FALSE);
    }
  }
  const int gap = SpintimeState().gap;
  SetBkColor(dc, GetWindowBkColor(spinner));
  SetTextColor(dc, GetWindowElementColorEx(spinner, WE_fc_control_hilite));
  // Separator k - 1 goes into the gap just left of field k, so the first field has none before it.
  for (int k = 1; k < n; ++k) {
    const Rect& f = d.fields[k].field;
    Rect r{f.left - gap, f.top, f.left, f.bottom};
    char separator[2] = {d.separators[k - 1], 0};
    DrawText(dc, separator, -1, &r, kCentred);
  }
  // The values are drawn last and without a background, so the field picture stays visible behind
  // them.
  SetBkMode(dc, BM_TRANSPARENT);
  SetTextColor(dc, GetWindowElementColorEx(spinner, WE_fc_control_selected));
  for (int i = 0; i < n; ++i) {
    const SpintimeField& f = d.fields[i];
    // Leaves out the arrow column, so the value is centred in the remaining width.
    Rect r{f.field.left, f.field.top, f.field.right - aw, f.field.bottom};
    DrawText(dc, f.value_text, -1, &r, kCentred);
  }
}

// The cast keeps the sign: a low word of 0xFFFF is -1, not 65535.
int x_of(LPARAM l) { return int(int16_t(l & 0xFFFF)); }
int y_of(LPARAM l) { return int(int16_t((l >> 16) & 0xFFFF)); }

// Returns 0 when the press is used up and -1 when the default handling should see it, as for a
// disabled spinner or no current field.
LRESULT spintime_press(HWND spinner, SpintimeData& d, LPARAM l) {
  clear_soft_keyboard_state();
  SpintimeField* f = spintime_current_field(d);
  if ((GetWindowStyle(spinner) & STYLE_DISABLED) || !f) return -1;
  const int x = x_of(l), y = y_of(l);
  for (int direction = 0; direction < 2; ++direction) {
    const Rect& box = direction == 0 ? f->up_box : f->down_box;
    if (!contains(box, x, y)) continue;
    // Steps by one line at once, then sets up page steps as the repeating message. Direction 0 is
    // up and 1 is down, as the step messages expect in w.
    SendMessage(spinner, MSG_SPINTIME_LINE, WPARAM(direction), 0);
    SetAutoRepeatMessage(spinner, MSG_SPINTIME_PAGE, WPARAM(direction), 0);
    return 0;
  }
  if (contains(f->field, x, y)) {
    f->flags = uint16_t(f->flags ^ SPINTIME_FIELD_TEXT_CLICKED);
    InvalidateRect(spinner, &f->up_box, FALSE);
  }
  return 0;
}

}  // namespace

// A single object created on first use, not one per window.
SpintimeShared& SpintimeState() {
  static SpintimeShared shared;
  return shared;
}

// Base widths are for factor 1 on a 1024 screen. Two fields at scale 1.25 give 187.5, rounded to
// 188; the factor is then applied and the fraction dropped. Counts outside 1 to 4 give 0.
int SpintimeFieldWidth(int count) {
  static constexpr int kBase[] = {0, 300, 150, 100, 80};
  const int base = count >= 1 && count <= 4 ? kBase[count] : 0;
  const int scaled = int(std::floor(base * screen_scale() + 0.5));
  return int(scaled * SpintimeState().width_factor);
}

LRESULT SpintimeCtrlProc(HWND spinner, int message, WPARAM w, LPARAM l) {
  if (message == MSG_WINDOW_CREATED) {
    // A record that cannot be attached makes creation answer -1.
    if (AttachControlRecord(spinner, new (std::nothrow) SpintimeData) != 0) return -1;
    // Being shared, this also undoes the shrinking that an earlier spinner's layout stored.
    SpintimeState().width_factor = 1.0;
    IncludeWindowStyle(spinner, SPINTIME_STYLE_WRAP);
    ControlRecord<SpintimeData>(spinner)->arrow_picture = spintime_stock("updownarrow");
    return DefaultControlProc(spinner, message, w, l);
  }
  SpintimeData* d = ControlRecord<SpintimeData>(spinner);
  // Messages that arrive while no record is attached get the default handling, so the cases below
  // may use d freely.
  if (!d) return DefaultControlProc(spinner, message, w, l);
  const bool enabled = !(GetWindowStyle(spinner) & STYLE_DISABLED);
  switch (message) {
    // d is dangling after this; the default handling that follows does not use it.
    case MSG_WINDOW_DESTROYING: DeleteControlRecord(spinner, d); break;
    case MSG_LEFT_BUTTON_PRESSED:
      if (spintime_press(spinner, *d, l) == 0) return 0;
      break;
    case MSG_LEFT_BUTTON_RELEASED:
      if (enabled) {
        SpintimeField* f = spintime_current_field(*d);
        if (f && contains(f->field, x_of(l), y_of(l))) SetAutoRepeatMessage(0, 0, 0, 0);
      }
      break;
    case MSG_POINTER_MOVED: hover(spinner, *d, x_of(l), y_of(l)); break;
    case MSG_WHEEL_DOWN:
    case MSG_WHEEL_UP: {
      SpintimeField* f = spintime_current_field(*d);
      // The wheel works only over the field last found by hover, yet the message is consumed in
      // either case.
      if (f && contains(f->field, x_of(l), y_of(l))) {
        HideImeWindow();
        SendMessage(spinner, MSG_SPINTIME_LINE, message == MSG_WHEEL_DOWN ? 1 : 0, 0);
      }
      return 0;
    }
    case MSG_RESIZE_PROPOSED:
      // Accepts the proposed rectangle unchanged.
      if (w && l) *reinterpret_cast<Rect*>(l) = *reinterpret_cast<const Rect*>(w);
      return 0;
    case MSG_ADJUST_CLIENT_RECT: spintime_layout(spinner, *d); return 0;
    case MSG_POINTER_ENTER_LEAVE:
      if (!enabled) break;
      if (w) {
        Point p{};
        // The cursor position is in screen coordinates, while the field rectangles are in client
        // ones.
        GetCursorPos(&p);
        int x = p.x, y = p.y;
        ScreenToClient(spinner, &x, &y);
        hover(spinner, *d, x, y);
      } else {
        leave(spinner, *d);
      }
      break;
    case MSG_ERASE_BACKGROUND:
    case MSG_DRAW_CLIENT:
      if (message == MSG_DRAW_CLIENT) {
        PaintControl(spinner, [&](HDC dc) {
          // Selected before painting, because spintime_paint chooses colours but no font.
          SelectControlFont(spinner, dc);
          spintime_paint(spinner, dc, *d);
        });
        return 0;
      }
      break;
    case MSG_SPINTIME_LINE:
    case MSG_SPINTIME_PAGE: step(spinner, *d, w != 0, message == MSG_SPINTIME_PAGE); break;
    case MSG_SPINTIME_REFRESH: refresh(spinner, *d); break;
  }
  // Cases that end in break arrive here, so the default handling also sees steps, refreshes and
  // pointer moves.
  return DefaultControlProc(spinner, message, w, l);
}

int RegisterSpintimeClass() {
  return RegisterControlClass("spintime", 0, szExtraColors[EC_listbox_bkgnd_fill], SpintimeCtrlProc);
}
