// The "ipedit" class: an IPv4 or hardware address edited as a row of small
// single-line fields with read-only separators between them. Only one
// address edit holds the focus at a time, so the current field is shared.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/sledit_data.h"
#include "lumgui/caret.h"
#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/edit.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/input.h"
#include "lumgui/keyboard.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

// Builds an address from child windows: fields at even child indexes, separators at odd ones.
// IpeditCtrlProc finds the record and IpeditHandle routes messages, mostly to the field that
// current_child names, while texts are split over the fields and joined again from them. The
// current field, the key handling and the full-field flag are shared by the address edits, so
// gaining the focus must set them up before a press or key uses them. A move ends the focus in the
// fields first and then gives it to one of them.
constexpr int kMaxChildren = 11;
constexpr int kFirstChildId = 100;
constexpr int kIpeditTextCursor = 1;
constexpr DWORD kChildBase = 0x48011400;
constexpr DWORD kFieldIpv4 = 0x240, kFieldMac = 0x50;
constexpr DWORD kSeparator = 0x4A00, kSeparatorFlat = 0x5A00;
constexpr uint16_t kFocused = 0x10;
constexpr int kIpeditAltEnter = 147, kIpeditHome = 102, kIpeditEnd = 107;
constexpr int kIpeditSetKeyboardKind = 7, kIpeditKeyboardEnglish = 0;
constexpr int kFieldTextSize = 5;
constexpr LRESULT kInitialKeys = 17;

// children is indexed by child, fields by field number, so child 4 has its box in fields[2].
struct IpeditData {
  uint16_t state = 0;
  HWND children[kMaxChildren] = {};
  // Entry s is the separator to the left of field s, so entry 0 stays empty. IpeditPress relies on
  // this to send a press on a separator to the field after it.
  Rect separators[kMaxChildren] = {};
  Rect fields[kMaxChildren] = {};
};

// Shared by all address edits (GUI thread only).
int current_field = -1;
// Kept even, so that it names a field: current_field 2 goes with child 4.
int current_child = 0;
// One value for the address edits together: creating another one sets it back, and
// MSG_SET_KEY_HANDLING on one changes it for the others.
LRESULT ip_key_handling = kInitialKeys;
// The current field was entered because the one before it filled up: a
// separator typed next only ends what the full field already ended.
bool entered_by_full_field = false;

int Kind(DWORD style) { return int(style & 7); }
bool Ipv4(DWORD style) { return Kind(style) == IPEDIT_STYLE_IPV4; }
// Other kinds have 0 fields. LastChild is then -1, so loops over the children do not run and the
// control works without any.
int FieldCount(DWORD style) { return Ipv4(style) ? 4 : Kind(style) == IPEDIT_STYLE_MAC ? 6 : 0; }
// Four fields have three separators between them, 7 children; six fields make 11, which is the
// size of the arrays.
int ChildCount(DWORD style) { return FieldCount(style) ? FieldCount(style) * 2 - 1 : 0; }
int LastChild(DWORD style) { return ChildCount(style) - 1; }
char Separator(DWORD style) { return Ipv4(style) ? '.' : ':'; }
int FieldLimit(DWORD style) { return Ipv4(style) ? 3 : 2; }
bool HostAddress(DWORD style) { return (style & 0xF0) == 0x20 || (style & 0xF0) == 0x80; }

IpeditData* DataOf(HWND ipedit) { return ControlRecord<IpeditData>(ipedit); }

// An index outside the array gives 0, so callers can test the handle instead of the range.
HWND Child(const IpeditData& d, int index) { return index >= 0 && index < kMaxChildren ? d.children[index] : 0; }
HWND CurrentField(const IpeditData& d) { return Child(d, current_child); }

template <class Each>
void ForEachField(HWND ipedit, const IpeditData& d, Each each) {
  // Steps of two skip the separators, and k is the child index, not the field number.
  for (int k = 0; k <= LastChild(GetWindowStyle(ipedit)); k += 2)
    if (d.children[k]) each(d.children[k], k);
}

void SetKeyboardTarget(HWND field) {
  if (HWND keyboard = SoftKeyboardIfAny()) SendNotifyMessage(keyboard, MSG_SOFT_KEYBOARD_SET_TARGET, field, 0);
}

// ---- the MAC fields' character filter ----

bool HexOrBackspace(WPARAM c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == 127;
}

LRESULT MacFieldProc(HWND field, int message, WPARAM wParam, LPARAM lParam) {
  // MakeChildren stores the field's earlier procedure in this word after putting the filter in
  // place. A message arriving between the two steps finds no procedure here and goes to the
  // default one.
  auto own = reinterpret_cast<WNDPROC>(GetWindowAdditionalData(field));
  // A refused character is answered with 0 and does not reach the field; other messages pass
  // through unchanged.
  if (message == MSG_CHARACTER && !HexOrBackspace(wParam)) return 0;
  return own ? own(field, message, wParam, lParam) : DefaultControlProc(field, message, wParam, lParam);
}

// ---- creation ----

int TextWidth(const char* text) {
  Size size{};
  GetTextExtent(HDC(0), text, int(std::strlen(text)), &size);
  return size.cx;
}

DWORD FieldStyle(DWORD style, int k, int last) {
  DWORD field = kChildBase | (Ipv4(style) ? kFieldIpv4 : kFieldMac);
  if (style & IPEDIT_STYLE_FLAT) {
    // Clears the bits 0x4000, 0x2000 and 0x80 first, so that the next line leaves exactly one of
    // them set, chosen by whether the field is first, last or in between.
    field &= ~DWORD(0x6080);
    field |= 0x1000 | (k == 0 ? 0x80 : k == last ? 0x2000 : 0x4000);
  }
  return field;
}

DWORD ChildStyle(DWORD style, int k, int last) {
  DWORD child =
      k % 2 ? kChildBase | ((style & IPEDIT_STYLE_FLAT) ? kSeparatorFlat : kSeparator) : FieldStyle(style, k, last);
  // Children are created in the state of the whole edit; later changes of the disabled style reach
  // them through IpeditSetEnabled.
  if (style & STYLE_DISABLED) child |= STYLE_DISABLED;
  if (style & IPEDIT_STYLE_READONLY) child |= EDIT_STYLE_READONLY;
  return child;
}

// The parts of an address for each field: cut at the separator, the last
// field taking what is left, up to its limit.
std::string PartFor(const char*& rest, bool last, DWORD style) {
  if (!*rest) return "";
  if (last) return std::string(rest, std::min<size_t>(std::strlen(rest), size_t(FieldLimit(style))));
  const char* end = std::strchr(rest, Separator(style));
  std::string part = end ? std::string(rest, size_t(end - rest)) : std::string(rest);
  rest = end ? end + 1 : rest + std::strlen(rest);
  return part;
}

constexpr int kFocusFrameWidth = 2;  // the 2-pixel frame of a focused, framed edit

bool MakeChildren(HWND ipedit, IpeditData& d, DWORD style) {
  const char* caption = GetWindowCaption(ipedit);
  const char* rest = caption ? caption : "";
  Rect client{};
  GetClientRect(ipedit, &client);
  // Fields are as wide as a sample text plus 4 pixels, separators as wide as their sign plus 2, so
  // the layout follows the font in use.
  const int fw = TextWidth(Ipv4(style) ? "999" : "991") + 4;
  const int sw = TextWidth(Ipv4(style) ? "." : ":") + 2;
  const int o = (style & IPEDIT_STYLE_FLAT) ? 0 : 4;
  // The fields stand inside the focus frame (drawn up to the last row and
  // column but one), so that a field repainting alone never paints over it.
  const int frame = (style & IPEDIT_STYLE_FLAT) ? 0 : kFocusFrameWidth;
  const int inner_right = frame ? client.right - 1 - frame : client.right;
  const int top = client.top + frame, h = (frame ? client.bottom - 1 - frame : client.bottom) - top;
  const int last = LastChild(style), n = FieldCount(style) - 1;
  const char separator[2] = {Separator(style), 0};
  for (int k = 0; k <= last; ++k) {
    const bool is_separator = k % 2;
    // Each child starts where the one before it ends. With fw 28, sw 6 and o 4, field 0 starts at
    // 4, its separator at 32, field 1 at 38 and the next separator at 66.
    int x = is_separator ? ((k + 1) / 2) * fw + (k / 2) * sw + o : (k / 2) * (fw + sw) + o;
    int w = is_separator ? sw : fw;
    if (k == last) {
      // The last field takes whatever width is left up to the inner edge; the max gives it width 0
      // in a window that is too narrow.
      x = n * (fw + sw) + o;
      w = std::max(0, inner_right - x);
    }
    const std::string text = is_separator ? separator : PartFor(rest, k == last, style);
    HWND child = CreateWindowEx("sledit", text.c_str(), ChildStyle(style, k, last), 0, kFirstChildId + k, x, top, w, h,
                                ipedit, 0);
    // Children already made are left for IpeditCreated to destroy.
    if (child == HWND_INVALID) return false;
    d.children[k] = child;
    (is_separator ? d.separators[(k + 1) / 2] : d.fields[k / 2]) = Rect{x, top, x + w, top + h};
    if (is_separator) continue;
    SendMessage(child, MSG_EDIT_SET_LIMIT, WPARAM(FieldLimit(style)), 0);
    if (Ipv4(style)) {
      // With a host address style the first field accepts 1 to 223; the other fields, and the
      // first one otherwise, accept 0 to 255.
      const bool host = k == 0 && HostAddress(style);
      SendMessage(child, MSG_EDIT_SET_RANGE, host ? 1 : 0, host ? 223 : 255);
    } else {
      // Puts the hex filter in front of the field's procedure and keeps the old one where
      // MacFieldProc looks for it. The field's first additional data word must therefore not be
      // used for anything else.
      SetWindowAdditionalData(child, LPARAM(SetWindowCallbackProc(child, MacFieldProc)));
    }
  }
  return true;
}

LRESULT IpeditCreated(HWND ipedit) {
  auto* d = new (std::nothrow) IpeditData{};
  // A failed allocation ends here too, since a null record is answered with -1. The record is
  // attached before the children are made, so messages that reach the edit meanwhile already find
  // it.
  if (AttachControlRecord(ipedit, d) < 0) return -1;
  ip_key_handling = kInitialKeys;
  const DWORD style = GetWindowStyle(ipedit);
  if (FieldCount(style) && !MakeChildren(ipedit, *d, style)) {
    // The same order as in MSG_WINDOW_DESTROYING: children first, then the record they may still
    // cause to be read.
    DestroyAllControls(ipedit);
    DeleteControlRecord(ipedit, d);
    return -1;
  }
  return 0;
}

// ---- texts ----

std::string FieldText(HWND field) {
  // One byte longer than the size asked for, so the text stays terminated even when the field
  // fills all 5 bytes.
  char text[kFieldTextSize + 1] = {};
  const LRESULT n = SendMessage(field, MSG_QUERY_TEXT, kFieldTextSize, LPARAM(text));
  // The clamp turns a negative answer into an empty text and keeps the length within the buffer.
  return std::string(text, size_t(std::clamp<LRESULT>(n, 0, kFieldTextSize)));
}

// An IPv4 address whose fields are all empty reads "", one with some empty
// fields keeps them empty ("1.2.3."), so no check takes either for a whole
// address.
std::string Address(HWND ipedit, const IpeditData& d) {
  const DWORD style = GetWindowStyle(ipedit);
  std::string address;
  bool any_number = false;
  ForEachField(ipedit, d, [&](HWND field, int k) {
    if (k) address += Separator(style);
    const std::string text = FieldText(field);
    if (!Ipv4(style)) {
      // Hardware parts are padded to two digits, "a" becoming "0a" and an empty field "00".
      address += std::string(size_t(std::max(0, 2 - int(text.size()))), '0') + text;
    } else if (!text.empty()) {
      // Going through a number drops leading zeros: "007" is read as "7".
      address += std::to_string(std::atoi(text.c_str()));
      any_number = true;
    }
  });
  return Ipv4(style) && !any_number ? std::string() : address;
}

LRESULT QueryAddress(HWND ipedit, const IpeditData& d, WPARAM size, char* out) {
  if (!out || !FieldCount(GetWindowStyle(ipedit))) return 0;
  if (size == 0) size = Ipv4(GetWindowStyle(ipedit)) ? 16 : 18;
  const std::string address = Address(ipedit, d);
  const size_t n = std::min<size_t>(size_t(size), address.size());
  std::memcpy(out, address.data(), n);
  // An address that fills the given size is returned without a terminator, so the count must be
  // used then.
  if (n < size_t(size)) out[n] = 0;
  return LRESULT(n);
}

void SplitIntoFields(HWND ipedit, const IpeditData& d, const char* text) {
  const DWORD style = GetWindowStyle(ipedit);
  // Shared by the calls below and moved on by PartFor. Fields beyond the end of the text get an
  // empty part, so an old number does not stay behind: "1.2" clears the last two.
  const char* rest = text;
  ForEachField(ipedit, d, [&](HWND field, int k) {
    const std::string part = PartFor(rest, k == LastChild(style), style);
    SendMessage(field, MSG_REPLACE_TEXT, 0, LPARAM(part.c_str()));
  });
}

// ---- focus and moves between the fields ----

void AllFieldsLoseFocus(HWND ipedit, const IpeditData& d) {
  // Sent whether or not a field had the focus. Callers that move the focus follow it with
  // MSG_FOCUS_GAINED for a single field.
  ForEachField(ipedit, d, [](HWND field, int) {
    HideCaret(field);
    SendMessage(field, MSG_FOCUS_LOST, 0, 0);
  });
}

void OthersLoseFocus(HWND ipedit, const IpeditData& d, HWND keep) {
  ForEachField(ipedit, d, [keep](HWND field, int) {
    if (field != keep) SendMessage(field, MSG_FOCUS_LOST, 0, 0);
  });
}

// The field's whole text selected, the caret at its end: what is typed
// next replaces the part.
void SelectWholeField(HWND field) {
  const std::string text = FieldText(field);
  // The caret goes to the end first, and the selection then runs from there back to 0.
  SendMessage(field, MSG_EDIT_SET_CARET_POS, 0, LPARAM(text.size()));
  SendMessage(field, MSG_EDIT_SELECT_TO, 0, 0);
}

void MoveBetweenFields(HWND ipedit, const IpeditData& d, bool next, bool filled) {
  const int last = LastChild(GetWindowStyle(ipedit));
  // Without fields last is -1 and nothing happens; at either end the current field simply stays,
  // with no wrapping round.
  if (last < 0 || (next && current_child >= last) || (!next && current_child <= 0)) return;
  AllFieldsLoseFocus(ipedit, d);
  // Two children further is the next field: from child 2 to child 4, field 2.
  current_child += next ? 2 : -2;
  current_field = current_child / 2;
  // Set only for a forward move caused by a full field; other moves clear it, so a separator typed
  // after them reaches the field.
  entered_by_full_field = filled && next;
  HWND field = CurrentField(d);
  SelectWholeField(field);
  SendMessage(field, MSG_FOCUS_GAINED, 0, 0);
  SetKeyboardTarget(field);
  ShowCaret(field);
}

void FocusGained(HWND ipedit, IpeditData& d) {
  // While RangeErrorShown is set, the edit does not start again at the first field. The flag is
  // used up here, so the next gain of the focus is an ordinary one.
  if (Ipv4(GetWindowStyle(ipedit)) && RangeErrorShown) {
    if (current_child > 0 && GetFocusChild(ipedit) != CurrentField(d)) current_child -= 2;
    RangeErrorShown = 0;
  } else {
    if (GetFocusChild(ipedit) != d.children[0] && d.children[0]) SetFocusChild(d.children[0]);
    current_child = 0;
    current_field = 0;
    entered_by_full_field = false;
    if (d.children[0]) SelectWholeField(d.children[0]);
  }
  // Set before the mark message, whose repaint draws the focus frame only when it finds this flag.
  d.state |= kFocused;
  SendMessage(ipedit, MSG_KEY_FOCUS_MARK, 1, 0);
}

void IpeditFocusLost(HWND ipedit, IpeditData& d) {
  // After a range error the soft keyboard's state is kept, as FocusGained is expected to carry on
  // with the same entry.
  if (!(Ipv4(GetWindowStyle(ipedit)) && RangeErrorShown))
    for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
  AllFieldsLoseFocus(ipedit, d);
  if (d.children[0]) SendMessage(d.children[0], MSG_FOCUS_LOST, 0, 0);
  // Cleared before the mark message, so that the repaint it asks for leaves the frame out.
  d.state &= uint16_t(~kFocused);
  SendMessage(ipedit, MSG_KEY_FOCUS_MARK, 0, 0);
}

// A press on the frame above or below a field is a press on the field.
bool InColumn(const Rect& r, int x) { return x >= r.left && x < r.right; }

void IpeditPress(HWND ipedit, IpeditData& d, WPARAM status, LPARAM position) {
  const DWORD style = GetWindowStyle(ipedit);
  SetFocusChild(ipedit);
  // The focus gain resets the current field, so it comes before the press
  // picks one; its queued notification then finds the edit focused.
  if (!(d.state & kFocused)) FocusGained(ipedit, d);
  if (Kind(style) == IPEDIT_STYLE_MAC)
    if (HWND keyboard = SoftKeyboardIfAny())
      SendMessage(keyboard, MSG_SOFT_KEYBOARD_SET, kIpeditSetKeyboardKind, kIpeditKeyboardEnglish);
  const int x = PositionX(position), y = PositionY(position);
  for (int s = 1; s < FieldCount(style); ++s)
    if (InColumn(d.separators[s], x)) current_field = s;
  // A column belonging to a field is looked up after the separators and wins. A press on neither
  // keeps the field that was current.
  for (int f = 0; f < FieldCount(style); ++f)
    if (InColumn(d.fields[f], x)) current_field = f;
  if (current_field < 0) return;
  current_child = std::min(2 * current_field, LastChild(style));
  HWND field = CurrentField(d);
  OthersLoseFocus(ipedit, d, field);
  const Rect& box = d.fields[current_child / 2];
  // Field coordinates are needed from here on. The clamp turns a press on the frame above the
  // field into row 0 and one below it into the last row.
  const int fx = x - box.left, fy = std::clamp(y - box.top, 0, std::max(0, box.bottom - box.top - 1));
  // Packs y into the high and x into the low 16 bits: x 10 and y 3 give 0x3000A.
  SendMessage(field, MSG_LEFT_BUTTON_PRESSED, status, LPARAM((fy & 0xFFFF) << 16 | (fx & 0xFFFF)));
  SetCapture(field);
  SetKeyboardTarget(field);
  AllFieldsLoseFocus(ipedit, d);
  SendMessage(field, MSG_FOCUS_GAINED, 0, 0);
  SendMessage(field, MSG_CHILD_CLICKED, 12, 0);
  // A field chosen by a press was not entered by filling the one before it, so a separator typed
  // next must not be swallowed.
  entered_by_full_field = false;
  // Comes last, because the forwarded press has put the caret under the pointer and the whole part
  // is to be selected instead.
  SelectWholeField(field);
}

// ---- keys ----

void OpenKeyboardForLastField(HWND ipedit, IpeditData& d, int key, LPARAM status) {
  HWND keyboard = SoftKeyboardIfAny();
  // With no keyboard, or one already on screen, the key has no further effect here and the current
  // field stays.
  if (!keyboard || IsWindowVisible(keyboard)) return;
  // Done before the last field is chosen, since gaining the focus goes back to the first one.
  SetFocusChild(ipedit);
  current_child = LastChild(GetWindowStyle(ipedit));
  current_field = current_child / 2;
  HWND last = CurrentField(d);
  OthersLoseFocus(ipedit, d, last);
  SendMessage(last, MSG_KEY_PRESSED, WPARAM(key), status);
  ForEachField(ipedit, d, [last](HWND field, int) {
    if (field != last) HideCaret(field);
  });
  AllFieldsLoseFocus(ipedit, d);
  SendMessage(last, MSG_FOCUS_GAINED, 0, 0);
}

void StepToNeighbour(HWND ipedit, IpeditData& d, bool next) {
  AllFieldsLoseFocus(ipedit, d);
  // No range test here: the caller must have checked that there is a neighbour on that side.
  current_child += next ? 2 : -2;
  current_field = current_child / 2;
  HWND field = CurrentField(d);
  SendMessage(field, MSG_FOCUS_GAINED, 0, 0);
  SetKeyboardTarget(field);
  // Going right enters at the start of the next field, going left at the end of the previous one,
  // so the caret seems to run on through the separator. Unlike MoveBetweenFields, nothing is
  // selected.
  SendMessage(field, MSG_KEY_PRESSED, next ? kIpeditHome : kIpeditEnd, 0);
}

bool TypedAsCharacter(int key, DWORD style) {
  // These keys go to a field as characters for either kind of address; the letter keys below do so
  // only for hardware addresses.
  if ((key >= 2 && key <= 11) || key == KEY_CODE_BACKSPACE) return true;
  if (Kind(style) != IPEDIT_STYLE_MAC) return false;
  for (int letter : {18, 30, 32, 33, 46, 48})
    if (key == letter) return true;
  return false;
}

void SoftKeyboardKey(HWND ipedit, IpeditData& d, int key, LPARAM status) {
  const DWORD style = GetWindowStyle(ipedit);
  HWND field = CurrentField(d);
  if (!field) return;
  if (key == KEY_CODE_LEFT || key == KEY_CODE_RIGHT) {
    const bool next = key == KEY_CODE_RIGHT;
    // The field tries the key first. A negative answer is taken to mean that its caret could not
    // move, and only then does the focus step to the neighbour, if there is one.
    const LRESULT moved = SendMessage(field, MSG_KEY_PRESSED, WPARAM(key), status);
    const bool can_step = next ? current_child < LastChild(style) : current_child > 0;
    if (moved < 0 && can_step) StepToNeighbour(ipedit, d, next);
  } else if (key == KEY_CODE_UP || key == KEY_CODE_DOWN) {
    return;
  } else if (TypedAsCharacter(key, style)) {
    WORD c = 0;
    // The character goes straight to the field, so it passes the hex filter of a hardware address
    // but not the separator handling in IpeditHandle. A key without a character is dropped.
    if (TranslateKeyMsgToChar(MSG_KEY_PRESSED, key, DWORD(status), &c)) SendMessage(field, MSG_CHARACTER, c, 0);
  } else {
    SendMessage(field, MSG_KEY_PRESSED, WPARAM(key), status);
  }
}

// The answer; 2 hands the key to the default procedure.
LRESULT IpeditKey(HWND ipedit, IpeditData& d, int key, LPARAM status) {
  const DWORD style = GetWindowStyle(ipedit);
  if (key == KEY_CODE_ENTER || key == kIpeditAltEnter) {
    // Enter works in two stages. Without the all-keys bit it switches the handling to the soft
    // keyboard and, unless the edit is read-only, opens it. With the bit set it tells the parent
    // and then runs on to SoftKeyboardKey like other keys.
    if (!(ip_key_handling & KEY_HANDLING_ALL_KEYS)) {
      ip_key_handling = EDIT_KEYS_SOFT_KEYBOARD;
      if (!(style & IPEDIT_STYLE_READONLY)) OpenKeyboardForLastField(ipedit, d, key, status);
      return 0;
    }
    NotifyParentEx(ipedit, GetDlgCtrlID(ipedit), NOTIFY_EDIT_ENTER, 0);
  } else if (key == KEY_CODE_ESCAPE) {
    // Escape goes back to the first stage, so the next Enter opens the keyboard again.
    ip_key_handling = EDIT_KEYS_NORMAL;
    HideImeWindow();
    return 0;
  }
  if (key == 127 || key == KEY_CODE_SOFTKBD_SWITCH) return 2;
  // Without the all-keys bit other keys are answered with 0 and reach no field from here.
  if (ip_key_handling & KEY_HANDLING_ALL_KEYS) SoftKeyboardKey(ipedit, d, key, status);
  return 0;
}

// ---- the rest of the messages ----

void ItemCommand(HWND ipedit, WPARAM wParam) {
  const int id = int(wParam & 0xFFFF), code = int(wParam >> 16);
  // Fields have even distances from the first id: 102 is field 1, while 103 is a separator and is
  // ignored. Notices of unrelated ids end here as well.
  if (id < kFirstChildId || id > kFirstChildId + kMaxChildren || (id - kFirstChildId) % 2) return;
  const DWORD style = GetWindowStyle(ipedit);
  const LPARAM own = GetDlgCtrlID(ipedit);
  // A click is reported in any case; double clicks and changes need the notify style. The parent
  // sees the edit's own id, not that of the field.
  if (code == NOTIFY_EDIT_CLICKED)
    NotifyParentEx(ipedit, own, NOTIFY_IPEDIT_FIELD_CLICKED, 0);
  else if (code == NOTIFY_EDIT_DBLCLK && (style & IPEDIT_STYLE_NOTIFY))
    NotifyParentEx(ipedit, own, NOTIFY_IPEDIT_FIELD_DBLCLK, 0);
  else if (code == NOTIFY_EDIT_CHANGED_SLE && (style & IPEDIT_STYLE_NOTIFY))
    NotifyParentEx(ipedit, own, NOTIFY_IPEDIT_FIELD_CHANGED, 0);
}

LRESULT IpeditSetEnabled(HWND ipedit, const IpeditData& d, WPARAM enable) {
  // The children, separators included, get the message even when the edit itself is already in the
  // wanted state.
  for (HWND child : d.children)
    if (child) SendMessage(child, MSG_SET_ENABLED, enable, 0);
  const bool disabled = GetWindowStyle(ipedit) & STYLE_DISABLED;
  // True when nothing has to change: an enabled edit asked to enable compares false with false and
  // returns without a repaint.
  if (disabled == !enable) return 0;
  enable ? ExcludeWindowStyle(ipedit, STYLE_DISABLED) : IncludeWindowStyle(ipedit, STYLE_DISABLED);
  InvalidateRect(ipedit, nullptr, 1);
  return 0;
}

void IpeditPaint(HWND ipedit, const IpeditData& d) {
  PaintControl(ipedit, [&](HDC dc) {
    if ((GetWindowStyle(ipedit) & IPEDIT_STYLE_FLAT) || !(d.state & kFocused)) return;
    Rect client{};
    GetClientRect(ipedit, &client);
    SetPenColor(dc, GetWindowElementColorEx(ipedit, WE_wec_frame_control_hilite));
    Rectangle2(dc, client.left, client.top, client.right - 1, client.bottom - 1);
  });
}

// True when answered without the default procedure.
bool IpeditHandle(HWND ipedit, IpeditData& d, int message, WPARAM w, LPARAM l, LRESULT* answer) {
  const DWORD style = GetWindowStyle(ipedit);
  *answer = 0;
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED:
      if (!FieldCount(style)) {
        SetFocusChild(ipedit);
        return false;
      }
      IpeditPress(ipedit, d, w, l);
      return true;
    case MSG_LEFT_BUTTON_RELEASED:
      if (HWND field = CurrentField(d)) SendMessage(field, message, w, l);
      return false;
    case MSG_POINTER_MOVED: return true;
    case MSG_KEY_PRESSED: {
      const LRESULT r = IpeditKey(ipedit, d, int(w), l);
      // 2 is no answer for the sender but the sign to let the default procedure have the key.
      return r == 2 ? false : (*answer = r, true);
    }
    case MSG_CHARACTER: {
      const bool ends_part = w == WPARAM(Separator(style)) || w == ' ';
      // Typing "192" fills the first field and moves on, so the "." typed next is swallowed
      // instead of ending the empty second field. The flag is cleared by each character, and a
      // second "." gets through.
      const bool swallowed = ends_part && entered_by_full_field;
      entered_by_full_field = false;
      if (HWND field = CurrentField(d); field && !swallowed) SendMessage(field, message, w, l);
      return true;
    }
    case MSG_FOCUS_GAINED:
      // The flag makes a repeated gain harmless; without the test it would throw the user back to
      // the first field.
      if (!(d.state & kFocused)) FocusGained(ipedit, d);
      return false;
    case MSG_FOCUS_LOST:
      if (d.state & kFocused) IpeditFocusLost(ipedit, d);
      return false;
    case MSG_POINTER_ENTER_LEAVE:
      if (style & STYLE_DISABLED) return false;
      if (w) {
        SetFocusChild(ipedit);
        // Sent directly, without waiting for a notification. If SetFocusChild brings a gain of its
        // own, the focused flag turns the second one into nothing.
        SendMessage(ipedit, MSG_FOCUS_GAINED, 0, 0);
      } else {
        SendMessage(ipedit, MSG_FOCUS_LOST, 0, 0);
      }
      return false;
    case MSG_ERASE_BACKGROUND:
      if (!(style & IPEDIT_STYLE_FLAT)) EraseFramedBackground(ipedit, HDC(w), reinterpret_cast<const Rect*>(l));
      return true;
    case MSG_DRAW_CLIENT: IpeditPaint(ipedit, d); return true;
    // l tells the direction, 1 for the next field, and w whether the field was left because it is
    // full.
    case MSG_IPEDIT_FIELD_DONE: MoveBetweenFields(ipedit, d, l == 1, w == 1); return false;
    case MSG_ITEM_COMMAND: ItemCommand(ipedit, w); return false;
    case MSG_QUERY_KEY_HANDLING: return *answer = ip_key_handling, true;
    case MSG_SET_KEY_HANDLING: ip_key_handling = LRESULT(w); return false;
    case MSG_QUERY_TEXT_LENGTH:
      *answer = CurrentField(d) ? SendMessage(CurrentField(d), message, 0, 0) : 0;
      return true;
    case MSG_QUERY_TEXT: return *answer = QueryAddress(ipedit, d, w, reinterpret_cast<char*>(l)), true;
    case MSG_REPLACE_TEXT:
      if (!l) return *answer = -1, true;
      SplitIntoFields(ipedit, d, reinterpret_cast<const char*>(l));
      return false;
    case MSG_SET_ENABLED: return *answer = IpeditSetEnabled(ipedit, d, w), true;
    case MSG_QUERY_SOFT_KEYBOARD:
      // An IPv4 address wants the keyboard with digits and the dot.
      if (style & IPEDIT_STYLE_READONLY) return *answer = 2, true;
      return *answer = Ipv4(style) ? SOFT_KEYBOARD_NUMERIC : SOFT_KEYBOARD_TEXT, true;
    case MSG_KEY_FOCUS_MARK:
      if (!(style & IPEDIT_STYLE_FLAT)) InvalidateRect(ipedit, nullptr, 1);
      return false;
    case MSG_EDIT_SELECT_TO:
    case MSG_EDIT_GET_CARET_POS:
    case MSG_EDIT_SET_CARET_POS:
    // These work inside the current field, so a caret position counts from that field's start and
    // not from that of the address. Without a current field the answer is -1.
    case MSG_EDIT_GET_LIMIT: *answer = CurrentField(d) ? SendMessage(CurrentField(d), message, w, l) : -1; return true;
    case MSG_IPEDIT_GET_WORD: *answer = FieldCount(style) ? LRESULT(d.children[LastChild(style)]) : -1; return true;
    case MSG_IPEDIT_GET_FIELD_TEXT:
      // w is a child index, so the third field is 4 and an odd number reads a separator. The
      // buffer at l must hold 5 bytes.
      if (Child(d, int(w)) && l) SendMessage(Child(d, int(w)), MSG_QUERY_TEXT, kFieldTextSize, l);
      return false;
    case MSG_IPEDIT_SHOW_CARET:
      if (HWND field = CurrentField(d)) ShowCaret(field);
      return true;
    default: return false;
  }
}

LRESULT IpeditCtrlProc(HWND ipedit, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    if (IpeditCreated(ipedit) < 0) return -1;
    return DefaultControlProc(ipedit, message, wParam, lParam);
  }
  IpeditData* d = DataOf(ipedit);
  if (message == MSG_WINDOW_DESTROYING) {
    // The children go while the record still exists, so messages they cause on the way find valid
    // data. The record is deleted after that, and the message ends here.
    DestroyAllControls(ipedit);
    DeleteControlRecord(ipedit, d);
    return 0;
  }
  LRESULT answer = 0;
  if (d && IpeditHandle(ipedit, *d, message, wParam, lParam, &answer)) return answer;
  return DefaultControlProc(ipedit, message, wParam, lParam);
}

}  // namespace

// The background colour is taken from the element table at the time of the call, so the table has
// to be filled by then.
int RegisterIpeditClass() {
  return RegisterControlClass("ipedit", kIpeditTextCursor, WinElementColors[WE_bkc_control_normal], IpeditCtrlProc);
}
