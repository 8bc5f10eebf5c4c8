// The key tables of the four keyboards: rectangles, what each key sends,
// and the neighbours the cursor keys move to.
#include <initializer_list>
#include <string_view>

#include "ime/soft_keyboards.h"

namespace {

// Builds the key list of each keyboard, row by row from the top, as plain data for drawing, hit
// testing and focus movement. A row is first described by short specs, then add_row turns these
// into SoftKeys with a rectangle and left and right neighbours, and set_vertical fills in the up
// and down neighbours. Neighbours are absolute positions in the finished vector, so the order in
// which rows are appended fixes every number in the neighbour lists.
constexpr int kRowTop[] = {2, 38, 74, 110, 146};
constexpr int kRowHeight = 31;

// The part of a key that differs inside a row. kind becomes the start value of kind_state, where
// the pressed, focused and repeating bits are added later.
struct KeySpec {
  int left, right;
  int character;
  int code;
  uint32_t kind;
};

KeySpec ch(int left, int right, char c, int code) {
  return {left, right, static_cast<unsigned char>(c), code, KEY_CHAR};
}
KeySpec fn(int left, int right, int code) { return {left, right, 0, code, KEY_FUNCTION}; }

// Ten keys 30 pixels apart from x0, sending the characters of text with codes.
std::vector<KeySpec> spaced(int x0, std::string_view text, std::initializer_list<int> codes) {
  // The number of codes sets the number of keys, so text must be at least as long. With x0 = 2 the
  // first key spans 2 to 31 and the tenth 272 to 301.
  std::vector<KeySpec> out;
  int i = 0;
  for (int code : codes) {
    out.push_back(ch(x0 + 30 * i, x0 + 29 + 30 * i, text[static_cast<size_t>(i)], code));
    ++i;
  }
  return out;
}

// Appends a row; left and right move around inside it.
void add_row(std::vector<SoftKey>& keys, int row, const std::vector<KeySpec>& specs, int edge = 0) {
  // Counting from the current size makes the neighbours absolute: a ten-key row added after ten
  // keys gets first 10 and last 19, so left of 10 is 19 and right of 19 is 10.
  const int first = static_cast<int>(keys.size());
  const int last = first + static_cast<int>(specs.size()) - 1;
  for (size_t j = 0; j < specs.size(); ++j) {
    const KeySpec& s = specs[j];
    const int i = first + static_cast<int>(j);
    SoftKey k{};
    k.left = s.left;
    k.right = s.right;
    k.top = kRowTop[row];
    k.bottom = kRowTop[row] + kRowHeight;
    k.character = s.character;
    k.key_code = s.code;
    k.kind_state = s.kind;
    k.left_key = i == first ? last : i - 1;
    k.right_key = i == last ? first : i + 1;
    // An edge of 1 lets the up key enter the candidate line from this row, 2 lets the down key do
    // so, and 0 gives no access.
    k.edge = edge;
    k.draw = DrawSoftKey;
    keys.push_back(k);
  }
}

// Fills neighbours by position from index first, so the rows concerned must already be in keys.
// Both lists start at the same key.
void set_vertical(std::vector<SoftKey>& keys, int first, std::initializer_list<int> up,
                  std::initializer_list<int> down) {
  int i = first;
  for (int u : up) keys[static_cast<size_t>(i++)].up_key = u;
  i = first;
  for (int d : down) keys[static_cast<size_t>(i++)].down_key = d;
}

// Puts b in front of a, unlike then, which puts it behind.
std::vector<KeySpec> concat(std::vector<KeySpec> a, std::initializer_list<KeySpec> b) {
  a.insert(a.begin(), b.begin(), b.end());
  return a;
}

std::vector<KeySpec> then(std::vector<KeySpec> a, std::initializer_list<KeySpec> b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::initializer_list<int> kQwertyCodes = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
const std::initializer_list<int> kHomeCodes = {30, 31, 32, 33, 34, 35, 36, 37, 38};
const std::initializer_list<int> kBottomCodes = {44, 45, 46, 47, 48, 49, 50};

// The letter rows shared by EN and PinYin, rows 1 to 3 (caps to backspace).
void add_letter_rows(std::vector<SoftKey>& keys, int top_edge) {
  // The three rows hold 10, 9 and 9 keys, Caps and Backspace included. The neighbour lists of the
  // callers depend on these counts.
  add_row(keys, 1, spaced(2, "qwertyuiop", kQwertyCodes), top_edge);
  add_row(keys, 2, spaced(16, "asdfghjkl", kHomeCodes));
  add_row(keys, 3,
          then(concat(spaced(32, "zxcvbnm", kBottomCodes), {fn(2, 31, KEY_CAPS)}), {fn(242, 301, KEY_BACKSPACE)}));
}

KeySpec space_key(int left, int right) { return ch(left, right, ' ', KEY_SPACE); }

// EN and PUNCT share rectangles and neighbours.
void set_wide_neighbours(std::vector<SoftKey>& keys) {
  // Rows start at 0, 10, 20, 29 and 38. Where a row is shorter, several keys share a target: 18
  // and 19 both go down to 28, and 31 to 34 all go down to Space at 40. Space goes back up to 31,
  // so down and up need not return to the same key.
  set_vertical(keys, 0, {38, 39, 40, 40, 40, 40, 41, 42, 43, 43}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
  set_vertical(keys, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {20, 21, 22, 23, 24, 25, 26, 27, 28, 28});
  set_vertical(keys, 20, {10, 11, 12, 13, 14, 15, 16, 17, 18}, {29, 30, 31, 32, 33, 34, 35, 36, 37});
  set_vertical(keys, 29, {20, 21, 22, 23, 24, 25, 26, 27, 28}, {38, 39, 40, 40, 40, 40, 41, 42, 43});
  set_vertical(keys, 38, {29, 30, 31, 35, 36, 37}, {0, 1, 2, 6, 7, 8});
}

void add_wide_bottom_row(std::vector<SoftKey>& keys, int second_code_left, int second_code_right) {
  add_row(keys, 4,
          {fn(2, 39, second_code_left), fn(40, 77, second_code_right), space_key(78, 165), fn(166, 203, KEY_PREVIOUS),
           fn(204, 241, KEY_NEXT), fn(242, 301, KEY_ENTER)});
}

}  // namespace

std::vector<SoftKey> EnglishKeys() {
  std::vector<SoftKey> keys;
  add_row(keys, 0, spaced(2, "1234567890", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // Edge 0, because this keyboard's rows do not lead into a candidate line.
  add_letter_rows(keys, 0);
  add_wide_bottom_row(keys, KEY_TO_NUM, KEY_TO_PINYIN);
  set_wide_neighbours(keys);
  return keys;
}

std::vector<SoftKey> PunctKeys() {
  std::vector<SoftKey> keys;
  // Two characters may share a key code, such as - and _ with 12; the character field tells them
  // apart.
  add_row(keys, 0, spaced(2, ".-_:/@,?!'", {52, 12, 12, 39, 53, 3, 51, 53, 2, 40}));
  add_row(keys, 1, spaced(2, ";()$&\"[]{}", {39, 10, 11, 5, 8, 40, 26, 27, 26, 27}));
  add_row(keys, 2, spaced(16, "#%^*+=\\|~", {4, 6, 7, 9, 13, 13, 43, 43, 41}));
  std::vector<KeySpec> row3 = spaced(32, "<>`", {51, 52, 41});
  // These four keys send whole strings. They carry no character, and their codes count up from
  // KEY_STRING_FIRST, which the handler uses as an index. With the three characters and the two
  // function keys the row has nine keys, as set_wide_neighbours expects.
  for (int i = 0; i < 4; ++i) row3.push_back({122 + 30 * i, 151 + 30 * i, 0, KEY_STRING_FIRST + i, KEY_CHAR});
  add_row(keys, 3, then(concat(row3, {fn(2, 31, KEY_TO_EN)}), {fn(242, 301, KEY_BACKSPACE)}));
  add_wide_bottom_row(keys, KEY_TO_NUM, KEY_TO_PINYIN);
  set_wide_neighbours(keys);
  return keys;
}

std::vector<SoftKey> NumKeys() {
  // Left and right edges of the five columns: three wide ones and two narrow ones. A list passed
  // to five may not hold more than five codes.
  constexpr int x[] = {2, 77, 152, 227, 265};
  constexpr int r[] = {77, 152, 227, 264, 302};
  auto five = [&](const char* text, std::initializer_list<int> codes) {
    std::vector<KeySpec> out;
    int i = 0;
    for (int code : codes) {
      out.push_back(ch(x[i], r[i], text[i], code));
      ++i;
    }
    return out;
  };
  std::vector<SoftKey> keys;
  add_row(keys, 0, five("123.-", {2, 3, 4, 52, 12}));
  add_row(keys, 1, five("456_:", {5, 6, 7, 12, 39}));
  add_row(keys, 2, five("789/@", {8, 9, 10, 53, 3}));
  add_row(keys, 3,
          {fn(2, 77, KEY_TO_PINYIN), ch(77, 152, '0', 11), fn(152, 227, KEY_TO_PUNCT), fn(227, 302, KEY_BACKSPACE)});
  add_row(keys, 4,
          {fn(2, 77, KEY_TO_EN), space_key(77, 152), fn(152, 189, KEY_PREVIOUS), fn(190, 227, KEY_NEXT),
           fn(227, 302, KEY_ENTER)});
  // Rows start at 0, 5, 10, 15 and 19. The fourth row has four keys, so 13 and 14 both go down to
  // Backspace at 18, and in the bottom row Previous and Next (21 and 22) both go up to 17.
  set_vertical(keys, 0, {19, 20, 21, 23, 23}, {5, 6, 7, 8, 9});
  set_vertical(keys, 5, {0, 1, 2, 3, 4}, {10, 11, 12, 13, 14});
  set_vertical(keys, 10, {5, 6, 7, 8, 9}, {15, 16, 17, 18, 18});
  set_vertical(keys, 15, {10, 11, 12, 13}, {19, 20, 21, 23});
  set_vertical(keys, 19, {15, 16, 17, 17, 18}, {0, 1, 2, 2, 3});
  return keys;
}

std::vector<SoftKey> PinyinKeys() {
  std::vector<SoftKey> keys;
  // Without a digit row the letters still begin at row 1, y = 38, while their indices begin at 0.
  // Edge 1 marks the top letter row as the one below the candidate line.
  add_letter_rows(keys, 1);
  add_row(keys, 4,
          {fn(2, 39, KEY_TO_NUM), fn(40, 77, KEY_TO_EN), space_key(78, 165), fn(166, 203, KEY_PREVIOUS),
           fn(204, 241, KEY_NEXT), fn(242, 301, KEY_ENTER)},
          2);
  // These links wrap between the top and bottom rows, and apply there while no candidates are
  // shown. Rows start at 0, 10, 19 and 28.
  set_vertical(keys, 0, {28, 29, 30, 30, 30, 30, 31, 32, 33, 33}, {10, 11, 12, 13, 14, 15, 16, 17, 18, 18});
  set_vertical(keys, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {19, 20, 21, 22, 23, 24, 25, 26, 27});
  set_vertical(keys, 19, {10, 11, 12, 13, 14, 15, 16, 17, 18}, {28, 29, 30, 30, 30, 30, 31, 32, 33});
  set_vertical(keys, 28, {19, 20, 21, 25, 26, 27}, {0, 1, 2, 6, 7, 8});
  return keys;
}
