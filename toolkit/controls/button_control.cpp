// "button": push buttons, check boxes, radio buttons, three-state boxes,
// switches, picture buttons and the arrow button. One status word per
// button; how it cycles on a click depends on the kind.
#include "controls/button_control.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "lumgui/bitmap.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/input.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

namespace button {

// Runs every kind of button from one window procedure, ButtonCtrlProc, which sends each message to
// a small handler. The handlers share the ButtonData record that create() allocates and destroy()
// frees; its status word holds the check state, the pushed bit and the focus bits. A press takes
// the capture, and a release counts only while the button still holds it. Check changes from
// clicks go back through MSG_BTN_SET_CHECK, so set_check() does the storing and repainting.
ButtonData* DataOf(HWND button) { return reinterpret_cast<ButtonData*>(GetWindowAdditionalData2(button)); }

namespace {

// The key that presses the self-toggling check kinds besides Enter and space.
constexpr int kSelectKey = 147;
constexpr int kCheckMarkWidth = 16, kCheckMarkHeight = 12;

// '+' clear, '.' black.
constexpr const char* kCheckMarkRows[kCheckMarkHeight] = {
    "++++++++++++++++", "++++++++++++++++", "++++....++++++++", "+++++....+++++++",
    "++++++....++++++", "+++++++....+++++", "+++++++....+++++", "++++++....++++++",
    "+++++....+++++++", "++++....++++++++", "++++++++++++++++", "++++++++++++++++",
};

Bitmap check_mark{};

DWORD style_of(HWND b) { return GetWindowStyle(b); }
int kind_of(HWND b) { return KindOf(style_of(b)); }
bool disabled(HWND b) { return style_of(b) & STYLE_DISABLED; }
bool notify_style(HWND b) { return style_of(b) & BUTTON_STYLE_NOTIFY; }

// Reaches the parent whatever the button's style. Clicks are reported this way, while pushes,
// releases, focus changes and double clicks go through notify_optional and need
// BUTTON_STYLE_NOTIFY.
void notify(HWND b, int code) { NotifyParentEx(b, GetDlgCtrlID(b), code, 0); }
void notify_optional(HWND b, int code) {
  if (notify_style(b)) notify(b, code);
}

void repaint(HWND b, bool erase) { InvalidateRect(b, nullptr, erase); }

bool is_two_state(int kind) {
  return kind == BUTTON_STYLE_CHECKBOX || kind == BUTTON_STYLE_AUTO_CHECKBOX || kind == BUTTON_STYLE_RADIO ||
         kind == BUTTON_STYLE_AUTO_RADIO || kind == BUTTON_STYLE_ONOFF;
}
bool is_three_state(int kind) {
  return kind == BUTTON_STYLE_THREE_STATE || kind == BUTTON_STYLE_AUTO_THREE_STATE ||
         kind == BUTTON_STYLE_ONOFF_THREE_STATE;
}
// The kinds whose click flips bit 0 of the status. BUTTON_STYLE_CHECKBOX and BUTTON_STYLE_RADIO
// are left out: they hold a check state, but a click only notifies the parent.
bool toggles_bit(int kind) {
  return kind == BUTTON_STYLE_AUTO_CHECKBOX || kind == BUTTON_STYLE_AUTO_RADIO || kind == BUTTON_STYLE_ONOFF;
}

bool blends(const Bitmap* picture) { return picture && (picture->type & (BMF_PIXEL_ALPHA | BMF_CONST_ALPHA)); }

// Whether any picture of a picture button is partly see-through: drawn
// again over its own pixels it would darken its soft edges.
bool has_soft_pictures(HWND b) {
  // The window's first data word is the button's own picture; the skin pairs of states 1 to 3 are
  // looked at after it.
  if (blends(reinterpret_cast<const Bitmap*>(GetWindowAdditionalData(b)))) return true;
  for (int state = 1; state <= 3; ++state) {
    const SkinPair pair = SkinPairOf(b, state);
    if (blends(pair.foreground) || blends(pair.background)) return true;
  }
  return false;
}

// A picture button whose backgrounds cover it alike in both looks needs no
// repaint of its parent underneath, unless its pictures have soft edges:
// those must be blended over the parent's pixels every time, never over the
// button's own. A framed button has its own background instead.
bool keep_soft_pictures_see_through(HWND b) {
  if (!has_soft_pictures(b) || (style_of(b) & BUTTON_STYLE_FRAMED)) return false;
  IncludeWindowExStyle(b, EXSTYLE_TRANSPARENT);
  return true;
}

// Run again whenever the look may have changed, such as on focus, a key press, new text or
// enabling. Kinds other than skinned keep the transparency that create() gave them.
void update_transparency(HWND b) {
  if (kind_of(b) != BUTTON_STYLE_SKINNED || keep_soft_pictures_see_through(b)) return;
  const bool normal = SkinPairOf(b, 1).background != nullptr;
  const bool focused = SkinPairOf(b, 2).background != nullptr;
  // When only one of the two looks has a background, the flag stays as it is.
  if (normal == focused) ExcludeWindowExStyle(b, EXSTYLE_TRANSPARENT);
}

LRESULT get_check(HWND b) {
  const uint32_t status = DataOf(b)->status;
  const int kind = kind_of(b);
  if (is_two_state(kind)) return status & 1;
  // Bit 1 outranks bit 0 here, so the answer is 0, 1 or 2 and never 3.
  if (is_three_state(kind)) return (status & 2) ? 2 : status & 1;
  return 0;
}

// Returns the whole previous status word, not just the check state; get_check() gives the state
// alone.
LRESULT set_check(HWND b, WPARAM state) {
  ButtonData* data = DataOf(b);
  const uint32_t old = data->status;
  const int kind = kind_of(b);
  // Only the lowest bit of the request counts for two-state kinds, so asking for 2 clears the
  // check. The other status bits are kept.
  if (is_two_state(kind) && !disabled(b)) data->status = (old & ~1u) | uint32_t(state & 1);
  // A request above 2 is ignored, as it would spill into bits outside the check state.
  if (is_three_state(kind) && state <= 2) data->status = (old & ~BUTTON_STATUS_CHECK_MASK) | uint32_t(state);
  if (data->status != old) repaint(b, false);
  return LRESULT(old);
}

// The state a click leaves on the self-toggling kinds.
void change_on_click(HWND b) {
  const int kind = kind_of(b);
  const uint32_t state = DataOf(b)->status & BUTTON_STATUS_CHECK_MASK;
  if (toggles_bit(kind)) {
    SendMessage(b, MSG_BTN_SET_CHECK, (state & 1) ^ 1, 0);
  } else if (kind == BUTTON_STYLE_AUTO_THREE_STATE) {
    // Cycles 0, 1, 2 and back to 0.
    SendMessage(b, MSG_BTN_SET_CHECK, (state + 1) % 3, 0);
  } else if (kind == BUTTON_STYLE_ONOFF_THREE_STATE) {
    // Any state but 0 goes to 0, so a click never leaves this kind in state 2.
    SendMessage(b, MSG_BTN_SET_CHECK, state == 0 ? 1 : 0, 0);
  }
}

void press(HWND b, bool by_key) {
  // A button that already has the capture is already pressed, so a repeating key does not send
  // NOTIFY_BTN_PUSHED again.
  if (disabled(b) || GetCapture() == b) return;
  SetCapture(b);
  // Forgets the control that had the focus before the pointer came, so pointer_crossed() lets the
  // button keep the focus after a press.
  DataOf(b)->focus_before_pointer = 0;
  DataOf(b)->status |= BUTTON_STATUS_PUSHED | BUTTON_STATUS_FOCUSED;
  notify_optional(b, NOTIFY_BTN_PUSHED);
  if (by_key) {
    update_transparency(b);
    repaint(b, false);
  } else if (kind_of(b) != BUTTON_STYLE_SKINNED) {
    repaint(b, false);
  }
}

bool inside_client(HWND b, int x, int y) {
  ScreenToClient(b, &x, &y);
  Rect client{};
  GetClientRect(b, &client);
  // The right and bottom edges are outside: a client 100 wide takes x from 0 to 99.
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

LRESULT release(HWND b, LPARAM point) {
  // Without the capture the press began elsewhere or was cancelled by a focus loss, so it must not
  // click.
  if (GetCapture() != b || disabled(b)) return 0;
  ReleaseCapture();
  ButtonData* data = DataOf(b);
  // The two halves are cast to short to keep their sign: with the capture the pointer can be left
  // of or above the origin, and 0xFFFB must read as -5, not 65531.
  const int x = int(short(point & 0xFFFF)), y = int(short(point >> 16 & 0xFFFF));
  if (inside_client(b, x, y)) {
    // The new check state is set before the parent hears of the click, so a handler that asks for
    // the state gets the new one.
    change_on_click(b);
    data->status &= ~BUTTON_STATUS_PUSHED;
    notify_optional(b, NOTIFY_BTN_RELEASED);
    // The pointer reports the release before the click; key_release() reports them the other way
    // round.
    notify(b, NOTIFY_BTN_CLICKED);
  } else if (data->status & BUTTON_STATUS_PUSHED) {
    // Released outside the client: the button comes up without a click and its check state stays.
    data->status &= ~BUTTON_STATUS_PUSHED;
    notify_optional(b, NOTIFY_BTN_RELEASED);
  } else {
    return 0;
  }
  if (kind_of(b) != BUTTON_STYLE_SKINNED) repaint(b, false);
  return 0;
}

// The extra key works only on the kinds that a click toggles, except
// BUTTON_STYLE_AUTO_THREE_STATE, which takes Enter and space alone.
bool is_press_key(HWND b, WPARAM key) {
  if (key == KEY_CODE_ENTER || key == KEY_CODE_SPACE) return true;
  const int kind = kind_of(b);
  return key == kSelectKey && (toggles_bit(kind) || kind == BUTTON_STYLE_ONOFF_THREE_STATE);
}

void key_release(HWND b) {
  // press() took the capture on the key's way down. A key that went down in another window
  // therefore does not click here when it comes up.
  if (GetCapture() != b) return;
  DataOf(b)->status &= ~BUTTON_STATUS_PUSHED;
  ReleaseCapture();
  update_transparency(b);
  repaint(b, false);
  change_on_click(b);
  notify(b, NOTIFY_BTN_CLICKED);
  notify_optional(b, NOTIFY_BTN_RELEASED);
}

// Plus or equals sets the check and minus clears it. The status is written directly, so the parent
// gets no notification.
void character(HWND b, WPARAM ch) {
  const int kind = kind_of(b);
  const bool takes = kind == BUTTON_STYLE_CHECKBOX || kind == BUTTON_STYLE_AUTO_CHECKBOX ||
                     kind == BUTTON_STYLE_AUTO_RADIO || kind == BUTTON_STYLE_ONOFF;
  if (!takes || ch > 0xFF) return;
  ButtonData* data = DataOf(b);
  const uint32_t old = data->status;
  if (ch == '+' || ch == '=') data->status |= 1;
  if (ch == '-') data->status &= ~1u;
  if (data->status != old) repaint(b, false);
}

void repaint_after_focus_change(HWND b) {
  if (style_of(b) & BUTTON_STYLE_FRAMED) return repaint(b, true);
  // A flat box has no glyph: its whole face shows the focus.
  if (kind_of(b) == BUTTON_STYLE_AUTO_CHECKBOX && !(style_of(b) & BUTTON_STYLE_FLAT)) {
    Rect client{};
    GetClientRect(b, &client);
    Rect glyph = LayOut(b, client).glyph;
    // Adds two pixels on each side of the glyph, so a 16 by 16 glyph repaints 20 by 20 and the
    // caption is left alone.
    glyph = Rect{glyph.left - 2, glyph.top - 2, glyph.right + 2, glyph.bottom + 2};
    InvalidateRect(b, &glyph, 1);
    return;
  }
  update_transparency(b);
  repaint(b, false);
}

void focus_gained(HWND b) {
  ButtonData* data = DataOf(b);
  constexpr uint32_t kBoth = BUTTON_STATUS_FOCUSED | BUTTON_STATUS_POINTER_FOCUS;
  // Both bits together mean that pointer_crossed() caused this message and sends the notification
  // itself. Clearing the pointer bit makes the next focus change count as an ordinary one.
  if ((data->status & kBoth) == kBoth) {
    data->status &= ~BUTTON_STATUS_POINTER_FOCUS;
  } else {
    data->status |= BUTTON_STATUS_FOCUSED;
    notify_optional(b, NOTIFY_BTN_FOCUS_IN);
  }
  repaint_after_focus_change(b);
}

void focus_lost(HWND b) {
  ButtonData* data = DataOf(b);
  // Only the pointer's mark is left and the button does not count as focused, so the loss is taken
  // off without telling the parent.
  if (!(data->status & BUTTON_STATUS_FOCUSED) && (data->status & BUTTON_STATUS_POINTER_FOCUS)) {
    data->status &= ~BUTTON_STATUS_POINTER_FOCUS;
  } else {
    data->status &= ~BUTTON_STATUS_FOCUSED;
    // Losing the focus in mid-press cancels it: with the capture gone, neither release() nor
    // key_release() will click.
    if (GetCapture() == b) {
      ReleaseCapture();
      data->status &= ~BUTTON_STATUS_PUSHED;
    }
    notify_optional(b, NOTIFY_BTN_FOCUS_OUT);
  }
  repaint_after_focus_change(b);
}

// The pointer's own focus change is marked before the focus messages it
// causes arrive, so that they do not announce it a second time. A pointer
// that only passed over the button gives the focus back to the control that
// had it; after a press, or with none to give it to, the button keeps it and
// shows it, so that the focus is never held out of sight.
void pointer_crossed(HWND b, bool entered) {
  ButtonData* data = DataOf(b);
  const HWND parent = GetParent(b);
  if (entered) {
    const HWND before = GetFocusChild(parent);
    // A button that already had the focus stores 0, so there is no other control to give it back
    // to.
    data->focus_before_pointer = before != b ? before : 0;
    // Both bits must be set before SetFocusChild, because focus_gained() recognises the pointer's
    // change by them.
    data->status |= BUTTON_STATUS_POINTER_FOCUS | BUTTON_STATUS_FOCUSED;
    SetFocusChild(b);
    notify_optional(b, NOTIFY_BTN_FOCUS_IN);
    repaint_after_focus_change(b);
    return;
  }
  // The stored window is cleared as it is read, so one crossing can give the focus back once at
  // most.
  const HWND back = std::exchange(data->focus_before_pointer, HWND(0));
  // If the focus has moved to a third control in the meantime, it is left there.
  if (GetFocusChild(parent) == b && CanTakeFocusBack(back, parent)) SetFocusChild(back);
}

LRESULT create(HWND b) {
  // The first data word given at creation also becomes the starting image. The record goes in the
  // second word, so the first stays readable as the picture.
  auto* data = new (std::nothrow) ButtonData{0, uintptr_t(GetWindowAdditionalData(b))};
  // The -1 is passed on as the answer to MSG_WINDOW_CREATED.
  if (!data) return -1;
  SetWindowAdditionalData2(b, LPARAM(data));
  const DWORD style = style_of(b);
  const int kind = KindOf(style);
  // These kinds draw a caption as their content whatever content bits the creator asked for.
  if (kind == BUTTON_STYLE_PUSH || kind == BUTTON_STYLE_PICTURE_PUSH || kind == BUTTON_STYLE_PICTURE_FRAME) {
    ExcludeWindowStyle(b, kContentMask);
    IncludeWindowStyle(b, kContentCaption);
  }
  const DWORD align = style & kAlignMask;
  // A frame or one of these alignments withholds the transparent style that the kind would
  // otherwise get.
  const bool opaque_layout =
      (style & BUTTON_STYLE_FRAMED) || align == kAlignBeside || align == kAlignOverBottom || align == kAlignOver;
  // The strips of the push and picture kinds have rounded, see-through
  // corners like the glyphs of the others: such a button repaints through
  // its parent, which first restores what lies under it.
  const bool strip_kind = kind == BUTTON_STYLE_PUSH || kind == BUTTON_STYLE_PUSH_HILITE ||
                          kind == BUTTON_STYLE_PICTURE_PUSH || kind == BUTTON_STYLE_PICTURE_FRAME;
  const bool see_through = IsCellKind(kind) || kind == BUTTON_STYLE_SKINNED || kind == BUTTON_STYLE_ARROW || strip_kind;
  if (see_through && !opaque_layout) IncludeWindowExStyle(b, EXSTYLE_TRANSPARENT);
  // Comes after the general rule, so a skinned button with soft pictures is transparent even in
  // those layouts, unless it is framed.
  if (kind == BUTTON_STYLE_SKINNED) keep_soft_pictures_see_through(b);
  IncludeWindowExStyle(b, EXSTYLE_ELLIPSIS_TIP);
  return 0;
}

void destroy(HWND b) {
  std::unique_ptr<ButtonData> data(DataOf(b));
  // The record is freed when data goes out of scope just after this. With the word cleared first,
  // later messages find no record and go to the default procedure.
  SetWindowAdditionalData2(b, 0);
}

// Tells the asker which keys the button wants, judged by its kind. A default push button without
// an outline says it is not a target.
LRESULT key_handling(HWND b) {
  switch (kind_of(b)) {
    case BUTTON_STYLE_PUSH:
    case BUTTON_STYLE_ARROW:
    case BUTTON_STYLE_PUSH_HILITE: return KEY_HANDLING_PUSH_BUTTON;
    case BUTTON_STYLE_DEFAULT_PUSH:
      return (style_of(b) & kAlignMask) == kAlignNoOutline ? KEY_HANDLING_NOT_TARGET : KEY_HANDLING_DEFAULT_PUSH;
    case BUTTON_STYLE_CHECKBOX:
    case BUTTON_STYLE_AUTO_CHECKBOX:
    case BUTTON_STYLE_ONOFF_THREE_STATE:
    case BUTTON_STYLE_ONOFF: return KEY_HANDLING_RADIO | 0x8;
    case BUTTON_STYLE_RADIO:
    case BUTTON_STYLE_AUTO_RADIO: return KEY_HANDLING_RADIO | 0x400;
    case BUTTON_STYLE_THREE_STATE:
    case BUTTON_STYLE_AUTO_THREE_STATE: return KEY_HANDLING_CHECK_BOX;
    default: return 0;
  }
}

LRESULT set_enabled(HWND b, WPARAM enable) {
  const bool was_enabled = !disabled(b);
  // Repeating the current state changes nothing and does not repaint.
  if (was_enabled == (enable != 0)) return 0;
  if (enable) {
    ExcludeWindowStyle(b, STYLE_DISABLED);
  } else {
    IncludeWindowStyle(b, STYLE_DISABLED);
    // Needed here because the procedure skips MSG_FOCUS_LOST for a disabled button, so the bit
    // would otherwise stay set.
    DataOf(b)->status &= ~BUTTON_STATUS_FOCUSED;
  }
  update_transparency(b);
  repaint(b, true);
  return 0;
}

// Auto-size: the rectangle the pictures (and the caption) need.
LRESULT resize_proposed(HWND b, const Rect* proposed, Rect* accepted) {
  if (!proposed || !accepted) return 0;
  *accepted = *proposed;
  const DWORD style = style_of(b);
  const int kind = KindOf(style);
  const bool picture_kind =
      kind == BUTTON_STYLE_PICTURE_PUSH || kind == BUTTON_STYLE_PICTURE_FRAME || kind == BUTTON_STYLE_SKINNED;
  // A picture kind without its picture refuses any size; MSG_ADJUST_CLIENT_RECT answers -1 in the
  // same way for skinned buttons.
  if (picture_kind && !GetWindowAdditionalData(b)) return -1;
  const bool auto_size = style & BUTTON_STYLE_AUTO_SIZE;
  // The arrow takes the size of its cell even without the auto-size style. If the picture is
  // missing, the proposed size stands.
  if (kind == BUTTON_STYLE_ARROW) {
    const Cells cells = CellsOf(kind);
    if (cells.picture) {
      accepted->right = accepted->left + cells.width();
      accepted->bottom = accepted->top + cells.height();
    }
    return 0;
  }
  // The on/off kind is always sized to its content; the others need BUTTON_STYLE_AUTO_SIZE.
  if (!auto_size && kind != BUTTON_STYLE_ONOFF) return 0;
  if (kind == BUTTON_STYLE_PUSH || kind == BUTTON_STYLE_PUSH_HILITE) {
    if (const Bitmap* strip = GetStockBitmap("pushbutton_hilite", 0, 0))
      accepted->bottom = accepted->top + int(strip->height);
    return 0;
  }
  if (kind == BUTTON_STYLE_PICTURE_PUSH || kind == BUTTON_STYLE_PICTURE_FRAME) {
    const char* name = kind == BUTTON_STYLE_PICTURE_FRAME ? "framebutton_hilite" : "pushbutton_hilite";
    // The strip's height is a minimum here: with a strip of 30, a proposal of 40 stays 40 and one
    // of 20 becomes 30. The plain push kinds above take the strip's height exactly.
    if (const Bitmap* strip = GetStockBitmap(name, 0, 0))
      accepted->bottom = accepted->top + std::max(accepted->bottom - accepted->top, int(strip->height));
    return 0;
  }
  // The first test is a numeric range, so a new kind numbered between these two constants would
  // count as a check kind.
  const bool check_kind = (kind >= BUTTON_STYLE_CHECKBOX && kind <= BUTTON_STYLE_AUTO_THREE_STATE) ||
                          kind == BUTTON_STYLE_AUTO_RADIO || kind == BUTTON_STYLE_ONOFF_THREE_STATE ||
                          kind == BUTTON_STYLE_ONOFF;
  if (!check_kind || (style & BUTTON_STYLE_FRAMED)) return 0;
  const Cells cells = CellsOf(kind);
  int width = cells.width(), height = cells.height();
  const char* caption = GetWindowCaption(b);
  if (caption && *caption) {
    HDC dc = GetClientDC(0);
    Size size{};
    if (style & BUTTON_STYLE_MULTILINE) {
      // The caption wraps in what the glyph leaves over: a proposed width of 120 with a 20-wide
      // glyph gives lines of 98.
      Rect block{0, 0, proposed->right - proposed->left - width - 2, 0};
      DrawTextEx2(dc, caption, -1, &block, 0, TEXTFMT_WORDBREAK | TEXTFMT_CALCRECT, nullptr);
      size = Size{block.right - block.left, block.bottom - block.top};
      height = std::max(height, size.cy);
    } else {
      GetTextExtent(dc, caption, -1, &size);
    }
    ReleaseDC(dc);
    // The 2 is the gap between glyph and caption: a 20-wide glyph and a 50-wide caption make 72.
    width += size.cx + 2;
  }
  accepted->right = accepted->left + width;
  accepted->bottom = accepted->top + height;
  return 0;
}

// Answers 3 when the caption does not fit its room, 1 for a skinned button that shows only its
// picture, and 0 when no tip is needed.
LRESULT tip_at(HWND b) {
  if (!(GetWindowExStyle(b) & EXSTYLE_ELLIPSIS_TIP)) return 0;
  const DWORD style = style_of(b);
  LRESULT answer = 0;
  const char* caption = GetWindowCaption(b);
  if (caption && *caption) {
    Rect client{};
    GetClientRect(b, &client);
    const Rect room = LayOut(b, client).caption;
    HDC dc = GetClientDC(b);
    // The font must be selected before measuring, or the widths would belong to another font.
    SelectControlFont(b, dc);
    Size size{};
    GetTextExtent(dc, caption, -1, &size);
    bool cut = size.cx > room.right - room.left;
    // A multiline caption may be wider than its room and still fit. It is wrapped to the room's
    // width and counts as cut only if the lines are too tall.
    if (cut && (style & BUTTON_STYLE_MULTILINE)) {
      Rect block{0, 0, room.right - room.left, 0};
      DrawTextEx2(dc, caption, -1, &block, 0, TEXTFMT_WORDBREAK | TEXTFMT_CALCRECT, nullptr);
      cut = block.bottom - block.top > room.bottom - room.top;
    }
    ReleaseDC(dc);
    if (cut) answer = 3;
  }
  if (KindOf(style) == BUTTON_STYLE_SKINNED && (style & kAlignMask) == kAlignPictureOnly)
    answer = std::max<LRESULT>(answer, 1);
  return answer;
}

LRESULT tip_text(HWND b, LPARAM record) {
  int placement = TipPlacement(record);
  // Sets the two lowest bits and clears the next two, keeping the rest: 0x14 becomes 0x13.
  if (GetWindowExStyle(b) & EXSTYLE_ELLIPSIS_TIP) placement = (placement | 0x3) & ~0xC;
  return AnswerTipText(GetWindowCaption(b), record, placement);
}

// Changes only the look: no capture is taken and the parent is not told. The old value is the
// status bit itself or 0, not 1 or 0.
LRESULT set_pushed(HWND b, WPARAM pushed) {
  ButtonData* data = DataOf(b);
  const uint32_t old = data->status & BUTTON_STATUS_PUSHED;
  if (pushed)
    data->status |= BUTTON_STATUS_PUSHED;
  else
    data->status &= ~BUTTON_STATUS_PUSHED;
  if ((data->status & BUTTON_STATUS_PUSHED) != old) repaint(b, false);
  return LRESULT(old);
}

void set_style(HWND b, WPARAM style, LPARAM redraw) {
  // Only the low 16 style bits are the button's own to replace; the upper half of the window style
  // is kept.
  ExcludeWindowStyle(b, 0xFFFF);
  IncludeWindowStyle(b, DWORD(style & 0xFFFF));
  if (redraw & 0xFFFF) repaint(b, false);
}

// A click made by a message: it takes no capture and sends neither NOTIFY_BTN_PUSHED nor
// NOTIFY_BTN_RELEASED, only the click.
void click(HWND b) {
  const int kind = kind_of(b);
  const uint32_t state = DataOf(b)->status & BUTTON_STATUS_CHECK_MASK;
  if (toggles_bit(kind)) SendMessage(b, MSG_BTN_SET_CHECK, (state & 1) ^ 1, 0);
  if (kind == BUTTON_STYLE_AUTO_THREE_STATE || kind == BUTTON_STYLE_ONOFF_THREE_STATE)
    SendMessage(b, MSG_BTN_SET_CHECK, 2 - state, 0);
  notify(b, NOTIFY_BTN_CLICKED);
  update_transparency(b);
  repaint(b, false);
}

LRESULT get_image(HWND b, WPARAM out) {
  if ((style_of(b) & kContentMask) != BUTTON_STYLE_IMAGE) return 0;
  // Reports the same number that set_image() takes as its mode for image content; out may be null.
  if (out) *reinterpret_cast<int*>(out) = 1;
  return LRESULT(DataOf(b)->image);
}

// Mode 1 turns image content on and mode 2 turns it off; any other mode leaves the style alone. A
// null image keeps the present one, and the previous image is returned in either case, not freed.
LRESULT set_image(HWND b, WPARAM mode, LPARAM image) {
  ButtonData* data = DataOf(b);
  const uintptr_t old = data->image;
  if (mode == 1) {
    ExcludeWindowStyle(b, kContentMask);
    IncludeWindowStyle(b, BUTTON_STYLE_IMAGE);
  } else if (mode == 2) {
    ExcludeWindowStyle(b, BUTTON_STYLE_IMAGE);
  }
  if (image) {
    data->image = uintptr_t(image);
    repaint(b, false);
  }
  return LRESULT(old);
}

// Cases that break go on to DefaultControlProc as well, while those that return are answered here
// alone. A handler moved from one form to the other changes what the default procedure sees.
LRESULT ButtonCtrlProc(HWND b, int message, WPARAM wParam, LPARAM lParam) {
  // Only a created button has its record; anything before goes on.
  if (message != MSG_WINDOW_CREATED && !DataOf(b)) return DefaultControlProc(b, message, wParam, lParam);
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: press(b, false); break;
    case MSG_LEFT_BUTTON_RELEASED: return release(b, lParam);
    case MSG_LEFT_BUTTON_DOUBLE_CLICK: notify_optional(b, NOTIFY_BTN_DBLCLK); break;
    case MSG_KEY_PRESSED:
      if (is_press_key(b, wParam)) press(b, true);
      break;
    case MSG_CHARACTER: character(b, wParam); break;
    case MSG_KEY_RELEASED:
      if (is_press_key(b, wParam)) key_release(b);
      break;
    case MSG_LOCATE_POINT: {
      int x = int(wParam), y = int(lParam);
      HWND parent = GetParent(b);
      // The point comes in the parent's client coordinates, but inside_client() expects screen
      // coordinates. With no real parent it is taken as a screen point already.
      if (parent && parent != HWND_INVALID) ClientToScreen(parent, &x, &y);
      return inside_client(b, x, y) ? HIT_CLIENT : HIT_OUTSIDE;
    }
    case MSG_RESIZE_PROPOSED:
      return resize_proposed(b, reinterpret_cast<const Rect*>(wParam), reinterpret_cast<Rect*>(lParam));
    case MSG_ADJUST_CLIENT_RECT: return kind_of(b) == BUTTON_STYLE_SKINNED && !GetWindowAdditionalData(b) ? -1 : 0;
    case MSG_FOCUS_GAINED:
      // A disabled button ignores focus and pointer changes, so its focus bits are not updated
      // until it is enabled again.
      if (!disabled(b)) focus_gained(b);
      break;
    case MSG_FOCUS_LOST:
      if (!disabled(b)) focus_lost(b);
      break;
    case MSG_POINTER_ENTER_LEAVE:
      if (!disabled(b)) pointer_crossed(b, wParam != 0);
      break;
    case MSG_WINDOW_CREATED:
      if (create(b) != 0) return -1;
      break;
    case MSG_WINDOW_DESTROYING: destroy(b); break;
    case MSG_ERASE_BACKGROUND:
      // Only framed buttons paint a background of their own; for the rest the message is answered
      // with nothing drawn.
      if (style_of(b) & BUTTON_STYLE_FRAMED)
        EraseFramedBackground(b, HDC(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: Paint(b); return 0;
    case MSG_QUERY_KEY_HANDLING: return key_handling(b);
    case MSG_REPLACE_TEXT:
      SetWindowCaption(b, reinterpret_cast<const char*>(lParam));
      update_transparency(b);
      repaint(b, false);
      break;
    case MSG_SET_ENABLED: return set_enabled(b, wParam);
    case MSG_QUERY_TIP_AT: return tip_at(b);
    case MSG_QUERY_TIP_TEXT: return tip_text(b, lParam);
    case MSG_BTN_GET_CHECK: return get_check(b);
    case MSG_BTN_SET_CHECK: return set_check(b, wParam);
    case MSG_BTN_GET_STATE: return LRESULT(DataOf(b)->status);
    case MSG_BTN_SET_PUSHED: return set_pushed(b, wParam);
    case MSG_BTN_SET_STYLE: set_style(b, wParam, lParam); break;
    case MSG_BTN_CLICK: click(b); break;
    case MSG_BTN_GET_IMAGE: return get_image(b, wParam);
    case MSG_BTN_SET_IMAGE: return set_image(b, wParam, lParam);
    default: break;
  }
  return DefaultControlProc(b, message, wParam, lParam);
}

}  // namespace

// Null until BuildCheckMarkBitmap has succeeded, so users must allow for a missing mark. Either
// kind of storage, pixels or a luma plane, counts as built.
const Bitmap* CheckMark() { return check_mark.pixels || check_mark.y_plane ? &check_mark : nullptr; }

}  // namespace button

void BuildCheckMarkBitmap() {
  Bitmap& mark = button::check_mark;
  // A second call keeps the mark that exists, so the bitmap is not allocated twice.
  if (mark.pixels || mark.y_plane) return;
  if (!InitBitmap(0, button::kCheckMarkWidth, button::kCheckMarkHeight, 0, nullptr, &mark)) {
    // Clears whatever a failed start left behind, so CheckMark() keeps returning null and a later
    // call can try again.
    mark = Bitmap{};
    return;
  }
  for (int y = 0; y < button::kCheckMarkHeight; ++y)
    for (int x = 0; x < button::kCheckMarkWidth; ++x) {
      const bool black = button::kCheckMarkRows[y][x] == '.';
      // Clear cells get the same colour that becomes the colour key below, which is what makes
      // them see-through. In row 2, columns 4 to 7 are black and the others clear.
      SetPixelInBitmap(&mark, x, y, SysPixelIndex[black ? SYSCOLOR_BLACK : SYSCOLOR_TRANSPARENT]);
    }
  mark.type |= BMF_COLOR_KEY;
  mark.color_key = SysPixelIndex[SYSCOLOR_TRANSPARENT];
  // Comes last, once the pixels, the type and the colour key are final.
  LoadGetYUVFromBitmap(&mark);
}

int RegisterButtonClass() {
  // The background colour is read from the table at this moment, so the colours must be loaded
  // before the class is registered; a later load does not change the value passed here.
  return RegisterControlClass("button", 0, WinElementColors[WE_bkc_control_normal], button::ButtonCtrlProc);
}
