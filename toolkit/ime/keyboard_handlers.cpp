// What the keyboards do with the pointer and the remote's keys: pressing and
// releasing keys, typing PinYin, choosing candidates and moving the focus.
#include <cctype>
#include <cstring>

#include "ime/candidate_line.h"
#include "ime/typing_state.h"
#include "lumgui/message.h"
#include "lumgui/nonclient.h"

namespace {

// Turns pointer, remote and host keyboard messages into key actions, and reports the result as a
// return kind plus details in kb->output. The three public handlers share handle, which clears the
// output, finds the candidate line or key concerned and calls either typing_key or num_punct_key.
// A press marks the key and a release performs its action, except for Backspace, which acts on the
// press so that it can repeat. The global Typing state links the calls: it holds the pressed key,
// the focus, the running search and the text being sent. PinYin letters gather in the stroke line
// until a candidate, Space or Enter ends them.
enum class Typist { kPinyin, kEnglish };

constexpr int kKeyEscape = 1;
constexpr int kKeyUp = 103, kKeyLeft = 105, kKeyRight = 106, kKeyDown = 108;
constexpr int kFrameLeft = 1;
constexpr char kDelete = 127;
// Indexed by key code minus KEY_STRING_FIRST, so the order must match the string keys in the key
// table.
constexpr const char* kStringKeys[] = {"...", "www.", ".com", ".cn"};

// The cast to int16_t keeps the sign: a low half of 0xFFFF is -1, not 65535, for a pointer left of
// the window.
int point_x(LPARAM lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
int point_y(LPARAM lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

int output_message(SoftKeyboard* kb, int message, int code, int lParam = 0) {
  kb->output = KeyOutput{KEY_OUTPUT_MESSAGE, message, code, lParam, nullptr};
  return KEY_OUTPUT_MESSAGE;
}

int output_text(SoftKeyboard* kb, int kind, const char* text) {
  // Callers pass local buffers, so the text is copied into Typing, where it outlives the call. The
  // next text output overwrites it, and text too long for the buffer is cut.
  std::snprintf(Typing.output_text, sizeof Typing.output_text, "%s", text);
  kb->output = KeyOutput{kind, 0, 0, 0, Typing.output_text};
  return kind;
}

void stop_repeat(SoftKey* key) {
  // The repeat message is one global setting, so only a key that started it may switch it off.
  if (!(key->kind_state & KEY_REPEATING)) return;
  key->kind_state &= ~KEY_REPEATING;
  SetAutoRepeatMessage(0, 0, 0, 0);
}

// Has the same press sent again while the key is held. Each repeat comes back through the press
// code, and the flag keeps it from registering a second time.
void start_repeat(SoftKey* key, HWND window, WPARAM wParam, LPARAM lParam) {
  if (key->kind_state & KEY_REPEATING) return;
  key->kind_state |= KEY_REPEATING;
  SetAutoRepeatMessage(window, MSG_LEFT_BUTTON_PRESSED, wParam, lParam);
}

void mark_pressed(SoftKey* key, HWND window) {
  key->kind_state |= KEY_PRESSED;
  key->draw(key, window);
  Typing.last_pressed = key;
}

bool has_lines(const SoftKeyboard* kb) { return kb->view && kb->stroke; }

// The stroke line keeps the case as typed, while key_buffer gets a lowercase copy. It must be
// refreshed after each change of the stroke.
void copy_stroke_to_keys(StrokeWindow* stroke) {
  size_t i = 0;
  for (; stroke->text[i]; ++i)
    Typing.key_buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(stroke->text[i])));
  Typing.key_buffer[i] = '\0';
}

// Needs both the view and the stroke. Any text still wanted from them must be copied out before
// this call.
void clear_lines(SoftKeyboard* kb, HWND window) {
  ClearCandidates(kb->view.get());
  RedrawCandidates(kb->view.get(), window);
  kb->stroke->text[0] = '\0';
  Typing.key_buffer[0] = '\0';
  DrawStrokeWindow(kb->stroke.get(), window);
}

void search_and_draw(SoftKeyboard* kb, HWND window) {
  NewCandidateSearch(kb->view.get(), window);
  RedrawCandidates(kb->view.get(), window);
  DrawStrokeWindow(kb->stroke.get(), window);
}

// --- EN and PinYin ---------------------------------------------------------

int backspace_press(SoftKeyboard* kb, SoftKey* key, HWND window, WPARAM wParam, LPARAM lParam) {
  mark_pressed(key, window);
  start_repeat(key, window, wParam, lParam);
  StrokeWindow* stroke = kb->stroke.get();
  if (stroke->text[0]) {
    stroke->text[std::strlen(stroke->text) - 1] = '\0';
    copy_stroke_to_keys(stroke);
    search_and_draw(kb, window);
    return KEY_OUTPUT_NONE;
  }
  if (kb->view->text[0]) {
    ClearCandidates(kb->view.get());
    RedrawCandidates(kb->view.get(), window);
    return KEY_OUTPUT_NONE;
  }
  return output_message(kb, MSG_CHARACTER, kDelete);
}

int add_to_stroke(SoftKeyboard* kb, HWND window, int c) {
  StrokeWindow* stroke = kb->stroke.get();
  // After a choice the line shows associations, which the next letter does not continue. It starts
  // a new stroke and switches back to the translating search.
  if (!Typing.search || Typing.search == kb->method->associate) {
    stroke->text[0] = '\0';
    Typing.search = kb->method->translate;
  }
  const size_t length = std::strlen(stroke->text);
  // A letter beyond the limit is dropped, which leaves room for the closing zero.
  if (length >= STROKE_MAX_LETTERS) return KEY_OUTPUT_NONE;
  stroke->text[length] = static_cast<char>(c);
  stroke->text[length + 1] = '\0';
  copy_stroke_to_keys(stroke);
  search_and_draw(kb, window);
  return KEY_OUTPUT_NONE;
}

int type_character(SoftKeyboard* kb, SoftKey* key, HWND window, Typist typist) {
  int c = key->character;
  if (CapsState == CAPS_ON) c = std::toupper(c);
  // English letters go straight to the target; PinYin letters are collected and searched.
  if (typist == Typist::kEnglish) return output_message(kb, MSG_CHARACTER, c);
  return add_to_stroke(kb, window, c);
}

int typing_release(SoftKeyboard* kb, SoftKey* key, HWND window, Typist typist) {
  StrokeWindow* stroke = kb->stroke.get();
  // Read before the switch, because clear_lines empties the stroke. It decides whether Enter,
  // Space and the arrow keys serve the typed letters or the target.
  const bool typed = stroke->text[0] != '\0';
  // Cleared before each branch draws the key, so that the drawing removes the pressed mark.
  key->kind_state &= ~KEY_PRESSED;
  switch (key->key_code) {
    case KEY_BACKSPACE:
      key->draw(key, window);
      stop_repeat(key);
      return KEY_OUTPUT_NONE;
    case KEY_ENTER:
      key->draw(key, window);
      // With no letters waiting Enter hides the keyboard; otherwise it sends the letters as typed,
      // without choosing a candidate.
      if (!typed) return KEY_OUTPUT_HIDE;
      {
        char letters[STROKE_MAX_LETTERS + 1];
        // Copies the full array size, so the stroke's text must hold at least STROKE_MAX_LETTERS +
        // 1 bytes.
        std::memcpy(letters, stroke->text, sizeof letters);
        clear_lines(kb, window);
        return output_text(kb, KEY_OUTPUT_STRING, letters);
      }
    case KEY_CAPS:
      CapsState = CapsState == CAPS_ON ? CAPS_OFF : CAPS_ON;
      key->draw(key, window);
      return KEY_OUTPUT_NONE;
    case KEY_PREVIOUS:
      key->draw(key, window);
      // The key turns candidate pages while there is one before this. Otherwise it moves the
      // target's cursor, but not while letters are waiting. KEY_NEXT follows the same rule.
      if (kb->view->flags & VIEW_HAS_PREV) {
        PreviousCandidatePage(kb->view.get(), window);
        return KEY_OUTPUT_NONE;
      }
      return typed ? KEY_OUTPUT_NONE : output_message(kb, MSG_KEY_PRESSED, kKeyLeft);
    case KEY_NEXT:
      key->draw(key, window);
      if (kb->view->flags & VIEW_HAS_NEXT) {
        NextCandidatePage(kb->view.get(), window);
        return KEY_OUTPUT_NONE;
      }
      return typed ? KEY_OUTPUT_NONE : output_message(kb, MSG_KEY_PRESSED, kKeyRight);
    case KEY_TO_NUM:
    case KEY_TO_PINYIN:
    case KEY_TO_EN:
    case KEY_TO_PUNCT: key->draw(key, window); return KEY_OUTPUT_SWITCH;
    default: break;
  }
  key->draw(key, window);
  // Tested before KEY_CHAR, since Space carries that bit too and would be typed as a plain
  // character.
  if (key->key_code == KEY_SPACE) {
    if (!typed) return output_message(kb, MSG_CHARACTER, ' ');
    char chosen[OUTPUT_TEXT_SIZE];
    // Space takes the first candidate, or the raw letters when there is none. The copy comes first
    // because clear_lines empties both sources.
    std::snprintf(chosen, sizeof chosen, "%s", kb->view->cell_count ? kb->view->cells[0].text : stroke->text);
    clear_lines(kb, window);
    return output_text(kb, typist == Typist::kPinyin ? KEY_OUTPUT_CANDIDATE : KEY_OUTPUT_STRING, chosen);
  }
  if (key->kind_state & KEY_CHAR) return type_character(kb, key, window, typist);
  return KEY_OUTPUT_NONE;
}

int click_candidate(SoftKeyboard* kb, HWND window, int x, int y, bool press, Typist typist) {
  CandidateViewWindow* v = kb->view.get();
  const auto inside = [x, y](const Rect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
  // Arrows are tested before cells. An arrow with no page behind it ignores the click; otherwise
  // the press shows it pressed and the release turns the page.
  if (inside(v->next_arrow) || inside(v->prev_arrow)) {
    const bool next = inside(v->next_arrow);
    if (!(v->flags & (next ? VIEW_HAS_NEXT : VIEW_HAS_PREV))) return KEY_OUTPUT_NONE;
    const uint32_t pressed = next ? VIEW_NEXT_PRESSED : VIEW_PREV_PRESSED;
    if (press) {
      v->flags |= pressed;
      DrawCandidateView(v, window, nullptr);
    } else {
      v->flags &= ~pressed;
      next ? NextCandidatePage(v, window) : PreviousCandidatePage(v, window);
    }
    return KEY_OUTPUT_NONE;
  }
  const int cell = HitTestCandidate(v, x, y);
  if (cell < 0) return KEY_OUTPUT_NONE;
  if (press) {
    Typing.pressed_cell = cell;
    v->flags |= VIEW_HIGHLIGHT | VIEW_REDRAW;
    DrawCandidateView(v, window, &v->cells[cell]);
    return KEY_OUTPUT_NONE;
  }
  // Takes the highlight off this cell before the choice is handled. Without VIEW_REDRAW the view
  // would not draw the cell.
  v->flags = (v->flags & ~VIEW_HIGHLIGHT) | VIEW_REDRAW;
  DrawCandidateView(v, window, &v->cells[cell]);
  Typing.pressed_cell = -1;
  Typing.page_start = Typing.next_index = Typing.history_counter = 0;
  char chosen[CELL_TEXT_MAX + 1];
  // Copied before the new search, which refills the view the text comes from.
  std::memcpy(chosen, v->cells[cell].text, sizeof chosen);
  if (typist == Typist::kEnglish) {
    clear_lines(kb, window);
    return output_text(kb, KEY_OUTPUT_STRING, chosen);
  }
  kb->stroke->text[0] = '\0';
  DrawStrokeWindow(kb->stroke.get(), window);
  // The last character of the choice is what an association follows.
  const size_t length = std::strlen(chosen);
  // Keeps the last two bytes, one character in a two-byte encoding: a choice of six bytes is
  // copied from offset 4. A shorter text is taken whole.
  std::snprintf(Typing.key_buffer, sizeof Typing.key_buffer, "%s", chosen + (length >= 2 ? length - 2 : 0));
  // The line now offers what may follow the choice. add_to_stroke recognises this search and
  // starts afresh on the next letter.
  Typing.search = kb->method->associate;
  NewCandidateSearch(v, window);
  RedrawCandidates(v, window);
  return output_text(kb, KEY_OUTPUT_CANDIDATE, chosen);
}

// --- focus -----------------------------------------------------------------

void show_key_focus(SoftKeyboard* kb, HWND window, int index) {
  std::vector<SoftKey>& keys = kb->key_window->keys;
  if (SoftKey* previous = Typing.focused_key) {
    previous->kind_state &= ~KEY_FOCUSED;
    // A key that loses the focus must not go on repeating.
    stop_repeat(previous);
    previous->draw(previous, window);
  }
  Typing.focused_key = nullptr;
  if (index < 0 || index >= static_cast<int>(keys.size())) {
    Typing.focused[kb->index] = -1;
    return;
  }
  SoftKey* key = &keys[static_cast<size_t>(index)];
  key->kind_state |= KEY_FOCUSED;
  key->draw(key, window);
  Typing.focused_key = key;
  Typing.focused[kb->index] = index;
}

// Redraws the old cell without the highlight and then the new one with it, in that order, as both
// use the view's one flag. A cell of -1 only removes the highlight; any other value must be below
// cell_count.
void highlight_cell(CandidateViewWindow* v, HWND window, int cell) {
  const int previous = Typing.focused_cell;
  if (previous == cell) return;
  // A new page may hold fewer cells than the one the old index came from.
  if (previous >= 0 && previous < v->cell_count) {
    v->flags = (v->flags & ~VIEW_HIGHLIGHT) | VIEW_REDRAW;
    DrawCandidateView(v, window, &v->cells[previous]);
  }
  Typing.focused_cell = cell;
  if (cell >= 0) {
    v->flags |= VIEW_HIGHLIGHT | VIEW_REDRAW;
    DrawCandidateView(v, window, &v->cells[cell]);
  }
}

void leave_candidates(SoftKeyboard* kb, HWND window, int key) {
  highlight_cell(kb->view.get(), window, -1);
  show_key_focus(kb, window, key);
}

// Left and right wrap around, so with five cells left of 0 is (0 + 5 - 1) % 5 = 4. The caller must
// make sure there is at least one cell, or the remainder would divide by zero.
void move_in_candidates(SoftKeyboard* kb, HWND window, int direction) {
  CandidateViewWindow* v = kb->view.get();
  const int count = v->cell_count;
  const int cell = Typing.focused_cell;
  const SoftKey& origin = kb->key_window->keys[static_cast<size_t>(Typing.candidate_origin)];
  switch (direction) {
    case kKeyLeft: highlight_cell(v, window, (cell + count - 1) % count); return;
    case kKeyRight: highlight_cell(v, window, (cell + 1) % count); return;
    // The line lies between the bottom and top rows of the wrapped layout. Entered from the bottom
    // row (edge 2), up returns to the key it came from; entered from the top row, up goes on to
    // that key's upper neighbour. Down mirrors this with edge 1.
    case kKeyUp: leave_candidates(kb, window, origin.edge == 2 ? Typing.candidate_origin : origin.up_key); return;
    default: leave_candidates(kb, window, origin.edge == 1 ? Typing.candidate_origin : origin.down_key); return;
  }
}

void MoveKeyFocus(SoftKeyboard* kb, HWND window, int direction) {
  CandidateViewWindow* v = kb->view.get();
  if (v && Typing.focused_cell >= 0 && v->cell_count > 0) {
    move_in_candidates(kb, window, direction);
    return;
  }
  const std::vector<SoftKey>& keys = kb->key_window->keys;
  const int focused = Typing.focused[kb->index];
  // With nothing focused yet, left and up start at the last key, right and down at the first.
  if (focused < 0 || focused >= static_cast<int>(keys.size())) {
    const bool backward = direction == kKeyLeft || direction == kKeyUp;
    show_key_focus(kb, window, backward ? static_cast<int>(keys.size()) - 1 : 0);
    return;
  }
  const SoftKey& key = keys[static_cast<size_t>(focused)];
  const bool into_line =
      v && v->cell_count > 0 && ((direction == kKeyUp && key.edge == 1) || (direction == kKeyDown && key.edge == 2));
  if (into_line) {
    // Saved first, because removing the key focus sets the keyboard's stored position to -1.
    Typing.candidate_origin = focused;
    show_key_focus(kb, window, -1);
    highlight_cell(v, window, 0);
    return;
  }
  switch (direction) {
    case kKeyLeft: show_key_focus(kb, window, key.left_key); break;
    case kKeyRight: show_key_focus(kb, window, key.right_key); break;
    case kKeyUp: show_key_focus(kb, window, key.up_key); break;
    default: show_key_focus(kb, window, key.down_key); break;
  }
}

// Enter from the remote: a click at the middle of the focused cell or key.
void click_focused(SoftKeyboard* kb, HWND window) {
  Rect r{};
  if (kb->view && Typing.focused_cell >= 0 && Typing.focused_cell < kb->view->cell_count)
    r = kb->view->cells[Typing.focused_cell].rect;
  else if (Typing.focused_key)
    r = Rect{Typing.focused_key->left, Typing.focused_key->top, Typing.focused_key->right, Typing.focused_key->bottom};
  else
    return;
  // For a key from 2 to 31 across and 38 to 69 down this gives the point 16, 53. Sending a press
  // and a release there takes the same path as a real click, so remote and pointer behave alike.
  const LPARAM point = MAKE_POINT_PARAM(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
  SendNotifyMessage(window, MSG_LEFT_BUTTON_PRESSED, 0, point);
  SendNotifyMessage(window, MSG_LEFT_BUTTON_RELEASED, 0, point);
}

int switch_code_of(int keyboard) {
  // Indexed by the keyboard's own number, so the order must follow that numbering.
  constexpr int kCodes[KEYBOARD_COUNT] = {KEY_TO_NUM, KEY_TO_PUNCT, KEY_TO_PINYIN, KEY_TO_EN};
  return kCodes[keyboard];
}

int handle_key_message(SoftKeyboard* kb, HWND window, WPARAM code, LPARAM lParam) {
  switch (code) {
    case kKeyEscape: SendMessage(window, MSG_SOFT_KEYBOARD_HIDE, 0, 0); return KEY_OUTPUT_NONE;
    case KEY_BACKSPACE: return output_message(kb, MSG_KEY_PRESSED, KEY_BACKSPACE, static_cast<int>(lParam));
    case KEY_ENTER: click_focused(kb, window); return KEY_OUTPUT_NONE;
    case kKeyUp:
    case kKeyLeft:
    case kKeyRight:
    case kKeyDown: MoveKeyFocus(kb, window, static_cast<int>(code)); return KEY_OUTPUT_NONE;
    case KEY_CODE_SOFTKBD_SWITCH:
      // The switch key of the remote works only if this keyboard shows the matching key.
      return FindKeyByCode(kb, switch_code_of(kb->index)) ? KEY_OUTPUT_SWITCH : KEY_OUTPUT_NONE;
    default: return KEY_OUTPUT_NONE;
  }
}

// The pointer left the window: nothing stays pressed or framed.
void pointer_left(HWND window) {
  // Both pointers may name the same key; handling it twice does no harm. The stored focus index is
  // kept, so the cursor keys can go on from there.
  for (SoftKey* key : {Typing.last_pressed, Typing.focused_key}) {
    if (!key) continue;
    stop_repeat(key);
    key->kind_state &= ~(KEY_PRESSED | KEY_FOCUSED);
    key->draw(key, window);
  }
  Typing.focused_key = nullptr;
  // A release that arrives after this is ignored by handle, so leaving the window cancels the
  // press.
  Typing.button_down = false;
}

// Press and release of one key: the typing keyboards' or NUM/PUNCT's.
using KeyAction = int (*)(SoftKeyboard*, SoftKey*, HWND, WPARAM, LPARAM, bool press, Typist);

int typing_key(SoftKeyboard* kb, SoftKey* key, HWND window, WPARAM wParam, LPARAM lParam, bool press, Typist t) {
  if (!press) return typing_release(kb, key, window, t);
  // Backspace acts at once; other keys are only marked, so the user can still slide to another
  // before letting go.
  if (key->key_code == KEY_BACKSPACE) return backspace_press(kb, key, window, wParam, lParam);
  mark_pressed(key, window);
  return KEY_OUTPUT_NONE;
}

int num_punct_key(SoftKeyboard* kb, SoftKey* key, HWND window, WPARAM wParam, LPARAM lParam, bool press, Typist) {
  if (press) {
    mark_pressed(key, window);
    if (key->key_code != KEY_BACKSPACE) return KEY_OUTPUT_NONE;
    start_repeat(key, window, wParam, lParam);
    // Sent on the press and on each repeat. The release below only ends the repeat.
    return output_message(kb, MSG_CHARACTER, kDelete);
  }
  key->kind_state &= ~KEY_PRESSED;
  key->draw(key, window);
  const int code = key->key_code;
  if (code == KEY_PREVIOUS) return output_message(kb, MSG_KEY_PRESSED, kKeyLeft);
  if (code == KEY_NEXT) return output_message(kb, MSG_KEY_PRESSED, kKeyRight);
  // Must come before the KEY_CHAR test, as the string keys have that bit but a character of 0.
  if (code >= KEY_STRING_FIRST && code <= KEY_STRING_LAST)
    return output_text(kb, KEY_OUTPUT_STRING, kStringKeys[code - KEY_STRING_FIRST]);
  if (code == KEY_BACKSPACE) {
    stop_repeat(key);
    return KEY_OUTPUT_NONE;
  }
  if (code == KEY_ENTER) return KEY_OUTPUT_HIDE;
  // Relies on the switch codes being consecutive, with KEY_TO_NUM lowest and KEY_TO_PUNCT highest.
  if (code >= KEY_TO_NUM && code <= KEY_TO_PUNCT) return KEY_OUTPUT_SWITCH;
  if (key->kind_state & KEY_CHAR) return output_message(kb, MSG_CHARACTER, key->character);
  return KEY_OUTPUT_NONE;
}

void pointer_moved(SoftKeyboard* kb, HWND window, int x, int y, KeyAction action, Typist t, WPARAM wParam,
                   LPARAM lParam) {
  // Over a candidate the pointer moves the highlight and leaves the keys alone.
  if (has_lines(kb) && action == typing_key) {
    const int cell = HitTestCandidate(kb->view.get(), x, y);
    if (cell >= 0) {
      highlight_cell(kb->view.get(), window, cell);
      return;
    }
  }
  if (kb->view && Typing.focused_cell >= 0) highlight_cell(kb->view.get(), window, -1);
  int index = -1;
  SoftKey* key = kb->key_window->hit_test(kb->key_window.get(), x, y, &index);
  // The frame follows the pointer even with no button down; off the keys it is removed.
  if (key != Typing.focused_key) show_key_focus(kb, window, index);
  // From here on the pointer is dragging: the mark leaves the old key and passes to the one now
  // under it, if there is one.
  if (!Typing.button_down || key == Typing.last_pressed) return;
  if (SoftKey* previous = Typing.last_pressed) {
    previous->kind_state &= ~KEY_PRESSED;
    stop_repeat(previous);
    previous->draw(previous, window);
    Typing.last_pressed = nullptr;
  }
  if (!key) return;
  if (action == num_punct_key)
    action(kb, key, window, wParam, lParam, true, t);
  else
    mark_pressed(key, window);
}

// A character typed on the host's keyboard, as if typed on this one: PinYin
// letters go to the stroke, space is the space key, the rest go to the
// target. Backspace, Enter and Escape arrive as keys.
int host_character(SoftKeyboard* kb, HWND window, WPARAM c, KeyAction action, Typist t) {
  // Only the printable characters 32 to 126 are taken.
  if (c < ' ' || c > '~') return KEY_OUTPUT_NONE;
  // The letter keeps the case the host sent; CapsState is not applied.
  if (action == typing_key && t == Typist::kPinyin && std::isalpha(static_cast<int>(c)))
    return add_to_stroke(kb, window, static_cast<int>(c));
  if (c == ' ') {
    if (SoftKey* space = FindKeyByCode(kb, KEY_SPACE)) {
      // Press and release together run the full path of the space key, so a waiting stroke is
      // replaced by its first candidate. Without such a key the space goes to the target as a
      // character.
      action(kb, space, window, 0, 0, true, t);
      return action(kb, space, window, 0, 0, false, t);
    }
  }
  return output_message(kb, MSG_CHARACTER, static_cast<int>(c));
}

int handle(SoftKeyboard* kb, HWND window, int message, WPARAM wParam, LPARAM lParam, KeyAction action, Typist t) {
  // Cleared for each message, so the details of an earlier one cannot be taken for this one's.
  kb->output = KeyOutput{};
  const int x = point_x(lParam), y = point_y(lParam);
  const bool lines = has_lines(kb) && action == typing_key;
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED:
    case MSG_LEFT_BUTTON_RELEASED: {
      const bool press = message == MSG_LEFT_BUTTON_PRESSED;
      // A release counts only after a press seen here; pointer_left clears the flag to cancel one.
      if (!press && !Typing.button_down) return KEY_OUTPUT_NONE;
      Typing.button_down = press;
      // The candidate line is tried before the keys, and a click inside it never reaches them.
      if (lines && InCandidateLine(kb->view.get(), x, y)) return click_candidate(kb, window, x, y, press, t);
      SoftKey* key = kb->key_window->hit_test(kb->key_window.get(), x, y, nullptr);
      return key ? action(kb, key, window, wParam, lParam, press, t) : KEY_OUTPUT_NONE;
    }
    case MSG_POINTER_MOVED: pointer_moved(kb, window, x, y, action, t, wParam, lParam); return KEY_OUTPUT_NONE;
    case MSG_FRAME_POINTER_MOVED:
      if (wParam == kFrameLeft) pointer_left(window);
      return KEY_OUTPUT_NONE;
    case MSG_KEY_PRESSED: return handle_key_message(kb, window, wParam, lParam);
    case MSG_CHARACTER: return host_character(kb, window, wParam, action, t);
    default: return KEY_OUTPUT_NONE;
  }
}

}  // namespace

int PinyinKeyboardHandler(SoftKeyboard* kb, HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return handle(kb, window, message, wParam, lParam, typing_key, Typist::kPinyin);
}

int EnglishKeyboardHandler(SoftKeyboard* kb, HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return handle(kb, window, message, wParam, lParam, typing_key, Typist::kEnglish);
}

// The typist has no effect here: num_punct_key ignores it, and the other places that read it first
// require typing_key.
int NumPunctKeyboardHandler(SoftKeyboard* kb, HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return handle(kb, window, message, wParam, lParam, num_punct_key, Typist::kEnglish);
}
