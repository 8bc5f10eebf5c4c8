// The combined edit-and-list cell: a caption over one value, shown by a
// read-only edit with a mark (value form) or a stepped combo box (list
// form), with a marked state of its own.
#include "lumgui/combine.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "controls/builtin_controls.h"
#include "controls/combobox_data.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/appservices.h"
#include "lumgui/dialog.h"
#include "lumgui/draw.h"
#include "lumgui/font.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/input.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

namespace {

// Runs a cell that draws its own caption and leaves the value to one child window, a sledit in
// value form and a combobox in list form. CombineCtrlProc builds the record when the window is
// created; later messages go first to combine_message, which answers the MSG_COMBINE_ requests
// from the record or through the child, and what it leaves is handled as input, focus, layout or
// painting. The two state bits choose the colours. The answer about key handling is a single
// static value shared by all cells, not part of the record.
constexpr uint16_t kMarked = 0x400, kCombineFocused = 0x800;
constexpr size_t kCaptionBytes = 255;
constexpr int kCombineKeyEnterAlt = 180, kKeyMark = 183;
// Bit 0x4 tells the two answers apart: 16405 (0x4015) has it and 17 (0x11) does not, which is what
// combine_key tests to toggle between them.
constexpr LRESULT kIdle = 17, kEditing = 16405;
constexpr int kMarkPicture = 7;

// The number in value serves the value form; in list form the child holds the selection. A child
// of 0 means its creation failed, so code that sends to it tests for that first.
struct CombineData {
  uint16_t state = 0;
  int32_t value = 0;
  std::string caption;
  HWND child = 0;
};

LRESULT& key_answer() {
  static LRESULT answer = kIdle;
  return answer;
}

bool value_form(HWND c) { return GetWindowStyle(c) & COMBINE_STYLE_VALUE; }
bool has_mark(HWND c) { return !(GetWindowExStyle(c) & COMBINE_EXSTYLE_NO_MARK); }

// Without the notify style the parent hears nothing, so callers can report unconditionally.
void combine_notify(HWND c, int code) {
  if (GetWindowStyle(c) & COMBINE_STYLE_NOTIFY) NotifyParentEx(c, GetDlgCtrlID(c), code, 0);
}

int font_size(int slot) { return g_SysLogFont[slot] ? g_SysLogFont[slot]->size : 16; }

// The width the child allows per character: the system font's average, or
// a digit's width when that is wider. Proportional faces can report an
// average well below their digits, and the values shown are mostly digits
// ("A16"): sized by the average alone they would run under the mark.
int char_room(HWND c) {
  HDC dc = GetClientDC(c);
  Size digits{};
  GetTextExtent(dc, "000000", 6, &digits);
  ReleaseDC(dc);
  // Rounds up: six digits 50 wide give 55 / 6 = 9, where plain division would cut the last digit
  // short with 8.
  return std::max(GetSysCharWidth(), int((digits.cx + 5) / 6));
}

bool on_main_output() {
  const AppServices& s = GetAppServices();
  // An output pointer that is not set counts as the main output, so the system bitmaps are the
  // default.
  return !s.current_output || !s.main_output || *s.current_output == *s.main_output;
}

const Bitmap* mark_picture() {
  const Bitmap* picture = on_main_output() ? &SystemBitmap[kMarkPicture] : &SystemAuxBitmap[kMarkPicture];
  // A picture with a zero side is reported as null, so callers need a single test before drawing
  // or measuring.
  return picture->width && picture->height ? picture : nullptr;
}

Rect child_rect(const CombineData& d) {
  Rect r{};
  if (d.child) GetWindowRect(d.child, &r);
  return r;
}

// The mark sits 2 in from the child's top right corner: a child spanning 40 to 100 with its top at
// 10 puts a 12 by 12 mark at 86 to 98 across and 12 to 24 down. Without a picture the rectangle is
// empty, and inside() then never reports a hit.
Rect mark_rect(const CombineData& d) {
  const Bitmap* mark = mark_picture();
  const Rect child = child_rect(d);
  if (!mark) return Rect{};
  const int right = child.right - 2, top = child.top + 2;
  return Rect{right - int(mark->width), top, right, top + int(mark->height)};
}

bool inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// In value form the colour follows the mark and ignores the focus; in list form it follows the
// focus. focus() must therefore change the state bit before asking for the colour.
DWORD background(HWND c, const CombineData& d) {
  if (value_form(c))
    return (d.state & kMarked) ? szExtraColors[EC_bkc_control_selected_lv] : WinElementColors[WE_bkc_control_disabled];
  return (d.state & kCombineFocused) ? WinElementColors[WE_bkc_control_hilite]
                                     : WinElementColors[WE_bkc_control_disabled];
}

void repaint(HWND c) { InvalidateRect(c, nullptr, value_form(c) ? FALSE : TRUE); }

LRESULT combine_create(HWND c) {
  auto* d = new (std::nothrow) CombineData;
  if (AttachControlRecord(c, d) != 0) return -1;
  const char* caption = GetWindowCaption(c);
  // A null caption becomes an empty one, and a long one is cut at 255 bytes, the same limit
  // MSG_COMBINE_SET_CAPTION applies.
  d->caption = std::string(caption ? caption : "").substr(0, kCaptionBytes);
  key_answer() = kIdle;
  Rect client{};
  GetClientRect(c, &client);
  const int W = client.right - client.left, H = client.bottom - client.top;
  const int w1 = char_room(c), f = font_size(0);
  const DWORD disabled = GetWindowStyle(c) & STYLE_DISABLED;
  if (value_form(c)) {
    // Room for six characters, centred: with W = 100 and w1 = 8 the edit is 54 wide and starts at
    // (100 - 6 - 48) / 2 = 23, leaving 23 on the right as well.
    d->child = CreateWindowEx("sledit", "", 0x48000D00 | disabled, 0, COMBINE_VALUE_CHILD_ID, (W - 6 - 6 * w1) / 2,
                              (H - f + 2) / 2, 6 * w1 + 6, f + 2, c, 0);
  } else {
    // Both styles carry 2 in the low three bits, which the combo box reads as its kind; the notify
    // style adds bit 0x8.
    const DWORD style = ((GetWindowStyle(c) & COMBINE_STYLE_NOTIFY) ? 0x4800000A : 0x48000002) | disabled;
    d->child = CreateWindowEx("combobox", "", style, 0, COMBINE_LIST_CHILD_ID, (W - 20 - 6 * w1) / 2, (H - f + 2) / 2,
                              6 * w1 + 20, f + 2, c, 0);
  }
  // The failure value is turned into 0 so that the plain tests of child elsewhere hold.
  if (d->child == HWND_INVALID) d->child = 0;
  return 0;
}

void combine_paint(HWND c, HDC dc, const CombineData& d) {
  Rect client{};
  GetClientRect(c, &client);
  const int W = client.right - client.left, H = client.bottom - client.top;
  Size size{};
  GetTextExtent(dc, d.caption.c_str(), int(d.caption.size()), &size);
  SetBkMode(dc, BM_TRANSPARENT);
  if (value_form(c)) {
    const bool marked = d.state & kMarked;
    SetBrushColor(dc, GetWindowElementColorEx(c, marked ? WE_bkc_control_selected : WE_bkc_control_normal));
    SetTextColor(dc, GetWindowElementColorEx(c, marked ? WE_fc_control_selected : WE_fc_control_normal));
    FillBox(dc, 0, 0, size.cx + 1, size.cy + 1);
    TextOutLen(dc, 1, 1, d.caption.c_str(), int(d.caption.size()));
    const bool focused = d.state & kCombineFocused;
    SetPenColor(dc, GetWindowElementColorEx(c, focused ? WE_wec_frame_control_hilite : WE_wec_frame_control_normal));
    Rectangle2(dc, 0, 0, W, H);
    if (has_mark(c))
      if (const Bitmap* mark = mark_picture()) {
        // The same rectangle released() tests, so the area that reacts to a click is exactly the
        // area drawn.
        const Rect r = mark_rect(d);
        FillBoxWithBitmapEx(dc, r.left, r.top, int(mark->width), int(mark->height), mark, TRUE);
      }
    return;
  }
  SetTextColor(dc, GetWindowElementColorEx(c, WE_fc_control_normal));
  const int x = (W - size.cx) / 2;
  TextOutLen(dc, x, 4, d.caption.c_str(), int(d.caption.size()));
  SetPenColor(dc, GetWindowElementColorEx(c, WE_fc_control_normal));
  Rectangle(dc, x - 1, 4, x + size.cx + 1, size.cy + 3);
  SetPenColor(dc, SysPixelIndex[SYSCOLOR_BLACK]);
  Rectangle(dc, 0, 0, W + 1, H + 1);
}

// Replaces the text the edit shows but leaves the stored number alone: MSG_COMBINE_GET_VALUE still
// answers the value set before the mark.
void put_mark(HWND c, const CombineData& d) {
  if (d.child) SendMessage(d.child, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("X"));
  combine_notify(c, NOTIFY_COMBINE_MARK_CLICKED);
}

// Enter reports a change in value form; in list form it toggles the shared key answer, from 17 to
// 16405 and back on the next press. The mark key acts in value form with a mark. In list form the
// remaining keys go to the child and stop there, without reaching DefaultControlProc.
LRESULT combine_key(HWND c, CombineData& d, WPARAM w, LPARAM l) {
  const int code = int(w & 0xFFFF);
  if (code == KEY_CODE_ENTER || code == kCombineKeyEnterAlt) {
    if (value_form(c))
      combine_notify(c, NOTIFY_COMBINE_CHANGED);
    else
      key_answer() = (key_answer() & 0x4) ? kIdle : kEditing;
    return DefaultControlProc(c, MSG_KEY_PRESSED, w, l);
  }
  if (code == kKeyMark) {
    if (!value_form(c) || !has_mark(c)) return 0;
    put_mark(c, d);
    return DefaultControlProc(c, MSG_KEY_PRESSED, w, l);
  }
  if (!value_form(c) && d.child) SendMessage(d.child, MSG_KEY_PRESSED, w, l);
  return 0;
}

// The 16-bit halves are sign-extended, so a point left of or above the cell stays negative: 0xFFFB
// reads as -5.
int combine_x_of(LPARAM l) { return int(int16_t(l & 0xFFFF)); }
int combine_y_of(LPARAM l) { return int(int16_t((l >> 16) & 0xFFFF)); }

// A release on the mark returns before NOTIFY_COMBINE_CHANGED, so the parent gets one notification
// for a click, never both.
LRESULT released(HWND c, CombineData& d, WPARAM w, LPARAM l) {
  if (value_form(c) && has_mark(c) && inside(mark_rect(d), combine_x_of(l), combine_y_of(l))) {
    put_mark(c, d);
    return 0;
  }
  combine_notify(c, NOTIFY_COMBINE_CHANGED);
  return DefaultControlProc(c, MSG_LEFT_BUTTON_RELEASED, w, l);
}

void focus(HWND c, CombineData& d, bool gained) {
  // Pointer and focus messages both end up here; a repeated one changes nothing and sends no
  // second notification.
  if (gained == bool(d.state & kCombineFocused)) return;
  if (gained) {
    // Set before SetFocusChild, so that a MSG_FOCUS_GAINED arriving during that call would return
    // at the test above.
    d.state |= kCombineFocused;
    SetFocusChild(c);
  } else {
    d.state &= ~kCombineFocused;
  }
  SetWindowBkColor(c, background(c, d));
  repaint(c);
  // The child gives up its focus before the parent hears of the loss, so the parent's handler
  // finds the child already told.
  if (!gained && d.child) SendMessage(d.child, MSG_FOCUS_LOST, 0, 0);
  combine_notify(c, gained ? NOTIFY_COMBINE_FOCUS_IN : NOTIFY_COMBINE_FOCUS_OUT);
}

LRESULT to_child(const CombineData& d, int message, WPARAM w = 0, LPARAM l = 0) {
  return d.child ? SendMessage(d.child, message, w, l) : 0;
}

// A case that returns answers the message itself; one that breaks lets DefaultControlProc see it
// too. In both cases handled stays true and the caller passes the result on. It is false for
// messages outside the MSG_COMBINE_ set.
LRESULT combine_message(HWND c, CombineData& d, int message, WPARAM w, LPARAM l, bool* handled) {
  *handled = true;
  const bool value = value_form(c);
  switch (message) {
    case MSG_COMBINE_GET_CHILD:
      if (auto* child = reinterpret_cast<HWND*>(l)) *child = d.child;
      return 0;
    case MSG_COMBINE_ADD_STRING: return value ? 0 : to_child(d, MSG_CB_ADD_STRING, w, l);
    case MSG_COMBINE_SET_CUR:
      if (value) {
        // Stores the number without touching the shown text; MSG_COMBINE_SET_VALUE_TEXT sets both.
        d.value = int32_t(w);
        return 0;
      }
      to_child(d, MSG_CB_SET_CUR_SEL, w);
      break;
    case MSG_COMBINE_SET_CAPTION: {
      if (!l) return -1;
      d.caption = std::string(reinterpret_cast<const char*>(l)).substr(0, kCaptionBytes);
      Rect client{};
      GetClientRect(c, &client);
      // The strip holding the caption is erased and redrawn, not the whole cell: a font size of 16
      // gives 20 rows.
      Rect band{0, 0, client.right - client.left, font_size(0) + 4};
      InvalidateRect(c, &band, TRUE);
      break;
    }
    case MSG_COMBINE_GET_CUR: return value ? d.value : to_child(d, MSG_CB_SELECT_EDIT_TEXT);
    case MSG_COMBINE_GET_CAPTION: {
      char* buffer = reinterpret_cast<char*>(l);
      // w is the buffer size. For the caption "Tone", w = 10 copies 4 bytes and a zero and returns
      // 4; w = 3 copies 3 bytes, adds no zero and returns 3.
      const size_t n = std::min<size_t>(w, d.caption.size());
      if (!buffer) return 0;
      std::memcpy(buffer, d.caption.data(), n);
      // The zero goes inside the buffer only.
      if (n < w) buffer[n] = '\0';
      return LRESULT(n);
    }
    case MSG_COMBINE_GET_VALUE: return value ? d.value : to_child(d, MSG_CB_GET_CUR_VALUE);
    case MSG_COMBINE_RESET: return value ? 0 : to_child(d, MSG_CB_RESET_CONTENT);
    case MSG_COMBINE_DELETE_STRING: return value ? 0 : to_child(d, MSG_CB_DELETE_STRING, w);
    case MSG_COMBINE_DELETE_VALUE: return value ? 0 : to_child(d, MSG_CB_DELETE_VALUE, w);
    case MSG_COMBINE_SET_VALUE_TEXT: {
      if (!value) return 0;
      d.value = int32_t(w);
      const LRESULT result = to_child(d, MSG_REPLACE_TEXT, 0, l);
      InvalidateRect(c, nullptr, FALSE);
      return result;
    }
    case MSG_COMBINE_GET_VALUE_TEXT: return value ? to_child(d, MSG_QUERY_TEXT, w, l) : 0;
    case MSG_COMBINE_SET_MARKED: {
      const bool marked = d.state & kMarked;
      // Any nonzero w means marked; comparing as booleans keeps a repeated request from
      // repainting.
      if ((w != 0) != marked) {
        d.state = uint16_t(w ? (d.state | kMarked) : (d.state & ~kMarked));
        SetWindowBkColor(c, w ? szExtraColors[EC_bkc_control_selected_lv] : WinElementColors[WE_bkc_control_disabled]);
        InvalidateRect(c, nullptr, TRUE);
      }
      break;
    }
    case MSG_COMBINE_GET_MARKED: return (d.state & kMarked) ? 1 : 0;
    default: *handled = false; return 0;
  }
  return DefaultControlProc(c, message, w, l);
}

}  // namespace

LRESULT CombineCtrlProc(HWND c, int message, WPARAM w, LPARAM l) {
  if (message == MSG_WINDOW_CREATED) {
    if (combine_create(c) != 0) return -1;
    return DefaultControlProc(c, message, w, l);
  }
  CombineData* d = ControlRecord<CombineData>(c);
  if (!d) return DefaultControlProc(c, message, w, l);
  bool handled = false;
  const LRESULT result = combine_message(c, *d, message, w, l, &handled);
  if (handled) return result;
  switch (message) {
    case MSG_WINDOW_DESTROYING:
      // The children go while the record still exists, since a message one of them sends to the
      // cell on its way out would look it up.
      DestroyAllControls(c);
      DeleteControlRecord(c, d);
      return 0;
    // A cell gives a double click no meaning: a quick second click on its
    // list's arrows steps again.
    case MSG_LEFT_BUTTON_DOUBLE_CLICK:
    case MSG_LEFT_BUTTON_PRESSED: {
      if (value_form(c)) return 0;
      Rect edit{};
      HWND combo_edit = 0;
      if (d->child) SendMessage(d->child, MSG_CB_GET_CHILDREN, reinterpret_cast<WPARAM>(&combo_edit), 0);
      if (combo_edit) {
        GetWindowRect(combo_edit, &edit);
        const Rect child = child_rect(*d);
        // The edit's rectangle is relative to the combo box, the pointer to the cell. With the
        // child at 16 and the edit from 0 to 48, the edit covers 16 to 64 here.
        edit = Rect{child.left + edit.left, child.top + edit.top, child.left + edit.right, child.top + edit.bottom};
        if (inside(edit, combine_x_of(l), combine_y_of(l))) return 0;
      }
      break;
    }
    case MSG_LEFT_BUTTON_RELEASED: return released(c, *d, w, l);
    case MSG_POINTER_MOVED:
    case MSG_RIGHT_BUTTON_PRESSED:
    case MSG_RIGHT_BUTTON_DOUBLE_CLICK: return 0;
    case MSG_KEY_PRESSED: return combine_key(c, *d, w, l);
    // Centres the child but keeps it clear of the caption. With g = 16 and a child 18 high, a cell
    // of 60 gives y = 21, which stands; a cell of 40 gives 11, less than 19, so y becomes 22.
    case MSG_ADJUST_CLIENT_RECT: {
      const auto* r = reinterpret_cast<const Rect*>(l);
      if (!r || !d->child) return 0;
      const Rect child = child_rect(*d);
      const int cw = child.right - child.left, ch = child.bottom - child.top;
      const int g = font_size(on_main_output() ? 0 : 6);
      int y = (r->bottom - r->top - ch) / 2;
      if (y < g + 3) y = g + 6;
      MoveWindow(d->child, (r->right - r->left - cw) / 2, y, cw, ch, FALSE);
      return 0;
    }
    case MSG_FOCUS_GAINED:
    case MSG_FOCUS_LOST: focus(c, *d, message == MSG_FOCUS_GAINED); break;
    case MSG_POINTER_ENTER_LEAVE:
      SetFocusChild(c);
      if (!value_form(c))
        SetWindowBkColor(c, w ? WinElementColors[WE_bkc_control_hilite] : WinElementColors[WE_bkc_control_disabled]);
      else
        SetWindowBkColor(c, background(c, *d));
      // Hovering counts as focus: the message sent to itself runs focus(), which also notifies the
      // parent.
      SendMessage(c, w ? MSG_FOCUS_GAINED : MSG_FOCUS_LOST, 0, 0);
      repaint(c);
      return 0;
    case MSG_DRAW_CLIENT:
      PaintControl(c, [&](HDC dc) {
        SelectControlFont(c, dc);
        combine_paint(c, dc, *d);
      });
      return 0;
    case MSG_ITEM_COMMAND: {
      // The low half of w names the child, the high half says what happened to it.
      const int id = int(w & 0xFFFF), code = int(w >> 16);
      if (id == COMBINE_LIST_CHILD_ID && code == NOTIFY_CB_CHANGED) combine_notify(c, NOTIFY_COMBINE_EDIT_DONE);
      if (id == COMBINE_VALUE_CHILD_ID && code == 1) combine_notify(c, NOTIFY_COMBINE_CHANGED);
      break;
    }
    case MSG_QUERY_KEY_HANDLING: return key_answer();
    case MSG_FONT_REPLACED:
      if (d->child) SetWindowFont(d->child, GetWindowFont(c));
      return 0;
    case MSG_SET_ENABLED:
      if (d->child) SendMessage(d->child, MSG_SET_ENABLED, w, l);
      break;
  }
  return DefaultControlProc(c, message, w, l);
}

int RegisterCombineClass() {
  return RegisterControlClass("combine", 0, WinElementColors[WE_bkc_control_disabled], CombineCtrlProc);
}
