// The records of the four soft keyboards and what the window and the
// keyboards share. Everything here is touched on the soft keyboard's thread
// only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "lumgui/bitmap.h"
#include "lumgui/font.h"
#include "lumgui/soft_keyboard.h"

enum : uint32_t { KEY_CHAR = 0x1, KEY_FUNCTION = 0x2, KEY_PRESSED = 0x4, KEY_REPEATING = 0x8, KEY_FOCUSED = 0x10 };

enum {
  KEY_OUTPUT_NONE = 0,
  KEY_OUTPUT_MESSAGE = 1,
  KEY_OUTPUT_STRING = 2,
  KEY_OUTPUT_CANDIDATE = 3,
  KEY_OUTPUT_SWITCH = 4,
  KEY_OUTPUT_HIDE = 5,
};

// Key codes of the keyboards' own keys.
enum {
  KEY_BACKSPACE = 14,
  KEY_ENTER = 28,
  KEY_CAPS = 42,
  KEY_SPACE = 57,
  KEY_PREVIOUS = 104,
  KEY_NEXT = 109,
  KEY_TO_NUM = 230,
  KEY_TO_PINYIN = 231,
  KEY_TO_EN = 232,
  KEY_TO_PUNCT = 233,
  KEY_STRING_FIRST = 234,
  KEY_STRING_LAST = 237,
};

constexpr int CAPS_ON = 1;
constexpr int CAPS_OFF = 3;

// A picture loaded from the keyboard folder, unloaded with its owner.
struct OwnedBitmap {
  Bitmap bitmap{};
  bool loaded = false;
  OwnedBitmap() = default;
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  ~OwnedBitmap();
  bool load(int n);
};

struct SoftKey {
  int32_t left, top, right, bottom;
  int32_t character;
  int32_t key_code;
  uint32_t kind_state;
  const Bitmap* mask_picture;
  const Bitmap* caps_picture;
  int32_t left_key, up_key, right_key, down_key;
  int32_t edge;  // PinYin: 1 top letter row, 2 bottom row
  void (*draw)(SoftKey* key, HWND window);
};

struct KeyWindow {
  Rect rect{};
  std::vector<SoftKey> keys;
  SoftKey* (*hit_test)(KeyWindow* window, int x, int y, int* index) = nullptr;
  OwnedBitmap char_mask, func_mask, caps;
};

constexpr int STROKE_MAX_LETTERS = 20;

struct StrokeWindow {
  Rect rect{};
  char text[STROKE_MAX_LETTERS + 1] = {};
  LogFont* font = nullptr;
};

enum : uint32_t {
  VIEW_PREV_PRESSED = 0x01,
  VIEW_NEXT_PRESSED = 0x02,
  VIEW_HIGHLIGHT = 0x04,
  VIEW_HAS_PREV = 0x10,
  VIEW_HAS_NEXT = 0x20,
  VIEW_REDRAW = 0x40,
};

constexpr int CANDIDATE_CELLS = 16;
constexpr int CELL_TEXT_MAX = 15;
constexpr int CANDIDATE_TEXT_SIZE = 128;
constexpr int CANDIDATE_CAPACITY = 32;

struct CandidateCell {
  Rect rect;
  char text[CELL_TEXT_MAX + 1];
  int32_t length;
  int32_t position;  // where the candidate starts in the candidate text
};

struct CandidateViewWindow {
  Rect area{}, prev_arrow{}, next_arrow{};
  char text[CANDIDATE_TEXT_SIZE] = {};
  LogFont* font = nullptr;
  int32_t capacity = CANDIDATE_CAPACITY;
  CandidateCell cells[CANDIDATE_CELLS] = {};
  int32_t cell_count = 0;
  uint32_t flags = 0;
  uint32_t drawn_flags = 0;           // the flags of the previous drawing
  std::array<OwnedBitmap, 4> arrows;  // previous, previous dimmed, next, next dimmed
  // A GB2312 font of the system font's size, which draws the candidates
  // whatever the system language.
  LogFont* owned_font = nullptr;
  CandidateViewWindow() = default;
  CandidateViewWindow(const CandidateViewWindow&) = delete;
  CandidateViewWindow& operator=(const CandidateViewWindow&) = delete;
  ~CandidateViewWindow() { DestroyLogFont(owned_font); }
};

struct KeyOutput {
  int32_t kind;
  int32_t message;
  int32_t code;
  int32_t lParam;
  const char* string;
};

struct SoftKeyboard;
using KeyboardHandler = int (*)(SoftKeyboard* keyboard, HWND window, int message, WPARAM wParam, LPARAM lParam);

struct SoftKeyboard {
  std::unique_ptr<CandidateViewWindow> view;
  std::unique_ptr<StrokeWindow> stroke;
  std::unique_ptr<KeyWindow> key_window;
  std::unique_ptr<OwnedBitmap> background;
  void (*draw_background)(SoftKeyboard* keyboard, HWND window, HDC dc, const Rect* rect) = nullptr;
  const ImeMethodTable* method = nullptr;
  KeyOutput output{};
  KeyboardHandler handle_message = nullptr;
  void (*reset)(SoftKeyboard* keyboard) = nullptr;
  int index = 0;  // KEYBOARD_EN ...
};

using SoftKeyboardTable = std::array<std::unique_ptr<SoftKeyboard>, KEYBOARD_COUNT>;
extern SoftKeyboardTable SoftKeyboards;
extern int CapsState;

// Window side.
// The EN keyboard; nullptr after printing why (a picture missing, memory
// short), with what was made left for DestroySoftKeyboards. Never throws.
SoftKeyboard* CreateSoftKeyboards();
void DestroySoftKeyboards();
void ResetSoftKeyboardInput();
void ReleaseLastSoftKey(HWND window);
SoftKey* FindKeyByCode(SoftKeyboard* keyboard, int code);

// Keyboard initialisers; 0 or -1 after printing why.
int InitEnglishKeyboard(SoftKeyboard* keyboard);
int InitNumKeyboard(SoftKeyboard* keyboard);
int InitPunctKeyboard(SoftKeyboard* keyboard);
int InitPinyinKeyboard(SoftKeyboard* keyboard);
void FreePinyinKeyboard(SoftKeyboard* keyboard);

// Drawing.
void DrawKeyboardBackground(SoftKeyboard* keyboard, HWND window, HDC dc, const Rect* rect);
void DrawSoftKey(SoftKey* key, HWND window);
void DrawStrokeWindow(StrokeWindow* stroke, HWND window);
void DrawCandidateView(CandidateViewWindow* view, HWND window, CandidateCell* cell);
void ResetKeyboard(SoftKeyboard* keyboard);

// Handlers.
int EnglishKeyboardHandler(SoftKeyboard* keyboard, HWND window, int message, WPARAM wParam, LPARAM lParam);
int PinyinKeyboardHandler(SoftKeyboard* keyboard, HWND window, int message, WPARAM wParam, LPARAM lParam);
int NumPunctKeyboardHandler(SoftKeyboard* keyboard, HWND window, int message, WPARAM wParam, LPARAM lParam);

// The key tables, built once.
std::vector<SoftKey> EnglishKeys();
std::vector<SoftKey> PunctKeys();
std::vector<SoftKey> NumKeys();
std::vector<SoftKey> PinyinKeys();
