// Making and freeing the four keyboards, their pictures and windows, and
// the typing state every keyboard shares.
#include <cstdio>
#include <cstring>
#include <new>

#include "ime/soft_keyboards.h"
#include "ime/typing_state.h"
#include "lumgui/image.h"

// Builds the keyboard records, keeps them in a shared table and frees them again.
// CreateSoftKeyboards runs one initialiser per slot; each sets the handler pointers, then makes
// the key window and background, with candidate and stroke lines for EN and PinYin. The first
// failure ends the run, and DestroySoftKeyboards copes with a half-filled table. Typing keeps raw
// pointers into the keys of these records, so it has to be cleared before they are freed.
SoftKeyboardTable SoftKeyboards;
int CapsState = CAPS_OFF;
TypingState Typing;

namespace {

constexpr char kPictureFolder[] = "../guiRes/tarsaRes/sysres/skb/";
constexpr const char* kPictureNames[SOFT_KBD_PICTURE_COUNT] = {
    "en_kdb_bkg.png",         "num_kdb_bkg.png",        "punct_kdb_bkg.png",       "pinyin_kdb_bkg.png",
    "char_key_mask.png",      "func_key_mask.png",      "func_key_caps.png",       "left_arrow_enbale.png",
    "left_arrow_disable.png", "right_arrow_enable.png", "right_arrow_disable.png",
};
// These are positions in kPictureNames, as are the literals 0 to 3 passed for the backgrounds, so
// a name inserted in the middle shifts those after it. The arrows take four places from 7: left
// enabled, left disabled, right enabled, right disabled.
enum { kCharMask = 4, kFuncMask = 5, kCaps = 6, kFirstArrow = 7 };
constexpr int kStrokeFont = 7;

int fail(const char* reason) {
  std::printf("%s", reason);
  return -1;
}

// Left and top edges belong to a key, right and bottom do not: with keys spanning 0 to 30 and 30
// to 60, x = 30 hits only the second. Where keys overlap, the first in the vector wins. A miss
// gives nullptr and index -1; index may be null.
SoftKey* hit_test(KeyWindow* window, int x, int y, int* index) {
  for (size_t i = 0; i < window->keys.size(); ++i) {
    SoftKey& k = window->keys[i];
    if (x >= k.left && x < k.right && y >= k.top && y < k.bottom) {
      if (index) *index = static_cast<int>(i);
      return &k;
    }
  }
  if (index) *index = -1;
  return nullptr;
}

struct MaskMessages {
  const char* char_mask;
  const char* func_mask;
  const char* caps;
};

int init_key_window(SoftKeyboard* kb, const Rect& rect, std::vector<SoftKey> keys, const MaskMessages& fails) {
  kb->key_window = std::make_unique<KeyWindow>();
  KeyWindow& w = *kb->key_window;
  w.rect = rect;
  w.keys = std::move(keys);
  w.hit_test = hit_test;
  if (!w.char_mask.load(kCharMask)) return fail(fails.char_mask);
  if (!w.func_mask.load(kFuncMask)) return fail(fails.func_mask);
  if (!w.caps.load(kCaps)) return fail(fails.caps);
  for (SoftKey& k : w.keys) {
    // Keys point at bitmaps inside their own KeyWindow, which must therefore stay at one address
    // as long as the keys are used. A key without KEY_CHAR gets the function mask.
    k.mask_picture = (k.kind_state & KEY_CHAR) ? &w.char_mask.bitmap : &w.func_mask.bitmap;
    k.caps_picture = k.key_code == KEY_CAPS ? &w.caps.bitmap : nullptr;
  }
  return 0;
}

int init_background(SoftKeyboard* kb, int picture, const char* failure) {
  kb->background = std::make_unique<OwnedBitmap>();
  return kb->background->load(picture) ? 0 : fail(failure);
}

void common_operations(SoftKeyboard* kb, int index, KeyboardHandler handler) {
  kb->index = index;
  kb->draw_background = DrawKeyboardBackground;
  kb->reset = ResetKeyboard;
  kb->handle_message = handler;
  kb->output = KeyOutput{};
}

// The candidate and stroke lines; EN keeps both with empty rectangles.
int init_lines(SoftKeyboard* kb, bool shown) {
  kb->view = std::make_unique<CandidateViewWindow>();
  CandidateViewWindow& v = *kb->view;
  if (!g_SysLogFont[0]) return fail("create logfont for view window error.\n");
  v.font = g_SysLogFont[0];
  // With shown false the area stays empty, which makes the window's paint skip both lines, so no
  // arrow pictures are loaded.
  if (shown) {
    v.owned_font = CreateLogFont(nullptr, "hei", "GB2312-0", 'r', 'r', 'n', 'c', 'n', 'n', v.font->size, 0);
    // If no such font can be made, the system font stays in use. The view destroys owned_font
    // only; font merely borrows.
    if (v.owned_font) v.font = v.owned_font;
    v.area = Rect{2, 0, 272, 18};
    v.prev_arrow = Rect{276, 4, 300, 16};
    v.next_arrow = Rect{276, 20, 300, 32};
    if (!v.arrows[0].load(kFirstArrow) || !v.arrows[1].load(kFirstArrow + 1))
      return fail("Fail to get page-up mask bitmap.\n");
    if (!v.arrows[2].load(kFirstArrow + 2) || !v.arrows[3].load(kFirstArrow + 3))
      return fail("Fail to get page-down mask bitmap.\n");
  }
  kb->stroke = std::make_unique<StrokeWindow>();
  if (!g_SysLogFont[kStrokeFont]) return fail("create logfont for stroke window error.\n");
  kb->stroke->font = g_SysLogFont[kStrokeFont];
  if (shown) kb->stroke->rect = Rect{2, 18, 272, 34};
  return 0;
}

}  // namespace

OwnedBitmap::~OwnedBitmap() {
  if (loaded) UnloadBitmap(&bitmap);
}

// May be called again: the old picture is unloaded first. After a failed load, loaded is false, so
// neither the destructor nor a later load unloads the bitmap.
bool OwnedBitmap::load(int n) {
  if (loaded) UnloadBitmap(&bitmap);
  bitmap = Bitmap{};
  loaded = LoadSoftKeyboardPicture(&bitmap, n) == 0;
  return loaded;
}

int LoadSoftKeyboardPicture(Bitmap* bitmap, int n) {
  if (n < 0 || n >= SOFT_KBD_PICTURE_COUNT) return -1;
  char path[1024];
  std::snprintf(path, sizeof path, "%s%s", kPictureFolder, kPictureNames[n]);
  if (LoadBitmapFromFile(0, bitmap, path) != 0) {
    std::printf("Load image error.\n");
    return -1;
  }
  return 0;
}

int InitEnglishKeyboard(SoftKeyboard* kb) {
  common_operations(kb, KEYBOARD_EN, EnglishKeyboardHandler);
  if (init_lines(kb, false) != 0) return -1;
  if (init_key_window(kb, Rect{0, 0, SOFT_KBD_WIDTH, SOFT_KBD_HEIGHT}, EnglishKeys(),
                      {"Fail to get en char key mask bitmap.\n", "Fail to get en func key mask bitmap.\n",
                       "Fail to get en func key caps bitmap.\n"}) != 0)
    return fail("error for initalizing key window.\n");
  kb->method = &GuiptiImeMethod;
  return init_background(kb, 0, "Fail to get en keyboard back ground bitmap.\n");
}

namespace {

// The view, stroke and method pointers stay null here, so code that serves all four keyboards has
// to test them, as ResetKeyboard does for the lines.
int init_num_punct(SoftKeyboard* kb, int index, std::vector<SoftKey> keys, int picture) {
  common_operations(kb, index, NumPunctKeyboardHandler);
  if (init_key_window(
          kb, Rect{0, 0, SOFT_KBD_WIDTH, SOFT_KBD_HEIGHT}, std::move(keys),
          {"Fail to get key mask bitmap.\n", "Fail to get key mask bitmap.\n", "Fail to get key caps bitmap.\n"}) != 0)
    return fail("error for initalizing key window.\n");
  return init_background(kb, picture, "Fail to get key mask bitmap.\n");
}

}  // namespace

int InitNumKeyboard(SoftKeyboard* kb) { return init_num_punct(kb, KEYBOARD_NUM, NumKeys(), 1); }

int InitPunctKeyboard(SoftKeyboard* kb) { return init_num_punct(kb, KEYBOARD_PUNCT, PunctKeys(), 2); }

int InitPinyinKeyboard(SoftKeyboard* kb) {
  common_operations(kb, KEYBOARD_PINYIN, PinyinKeyboardHandler);
  if (init_lines(kb, true) != 0) return -1;
  // The keys begin at y = 36, below the candidate line (0 to 18) and the stroke line (18 to 34).
  if (init_key_window(kb, Rect{0, 36, SOFT_KBD_WIDTH, SOFT_KBD_HEIGHT}, PinyinKeys(),
                      {"Fail to get py char key mask bitmap.\n", "Fail to get py func key mask bitmap.\n",
                       "Fail to get py func key caps bitmap.\n"}) != 0)
    return fail("error for initalizing key window.\n");
  if (init_background(kb, 3, "Fail to get pinyin kbd bkgnd bitmap.\n") != 0) return -1;
  kb->method = &PinyinImeMethod;
  // Without tables the keyboard still types letters; it only lists nothing.
  kb->method->init();
  return 0;
}

void FreePinyinKeyboard(SoftKeyboard* kb) {
  (void)kb;
  FreeImeTables();
}

namespace {

// Short of memory the keyboard is not made; the program goes on without it.
bool init_keyboard(size_t index, int (*init)(SoftKeyboard*)) {
  try {
    // The record goes into the table before init runs, so a keyboard that fails halfway can still
    // be reached by DestroySoftKeyboards.
    SoftKeyboards[index] = std::make_unique<SoftKeyboard>();
    return init(SoftKeyboards[index].get()) == 0;
  } catch (const std::bad_alloc&) {
    std::printf("Out of memory for the soft keyboard.\n");
    return false;
  }
}

}  // namespace

SoftKeyboard* CreateSoftKeyboards() {
  using Init = int (*)(SoftKeyboard*);
  struct Step {
    Init init;
    const char* failure;
  };
  // A step's position is the slot it fills, so the order has to match the KEYBOARD_ indices that
  // the initialisers store.
  const Step steps[KEYBOARD_COUNT] = {
      {InitEnglishKeyboard, "error for initalize En-keyboard.\n"},
      {InitNumKeyboard, "error for initalize num-keyboard.\n"},
      {InitPunctKeyboard, "error for initalize Puctuation-keyboard.\n"},
      {InitPinyinKeyboard, "error for initalize PinYin-keyboard.\n"},
  };
  for (size_t i = 0; i < KEYBOARD_COUNT; ++i) {
    if (!init_keyboard(i, steps[i].init)) {
      std::printf("%s", steps[i].failure);
      return nullptr;
    }
  }
  ResetSoftKeyboardInput();
  return SoftKeyboards[KEYBOARD_EN].get();
}

// Works on a partly filled table too, since resetting an empty slot has no effect. Typing is
// cleared before the records go because focused_key and last_pressed point into their keys.
void DestroySoftKeyboards() {
  if (SoftKeyboards[KEYBOARD_PINYIN]) FreePinyinKeyboard(SoftKeyboards[KEYBOARD_PINYIN].get());
  Typing = TypingState{};
  for (auto& kb : SoftKeyboards) kb.reset();
}

SoftKey* FindKeyByCode(SoftKeyboard* kb, int code) {
  if (!kb || !kb->key_window) return nullptr;
  for (SoftKey& k : kb->key_window->keys)
    if (k.key_code == code) return &k;
  return nullptr;
}

void ResetKeyboard(SoftKeyboard* kb) {
  kb->output = KeyOutput{};
  // Only state bits are cleared, the kind bits stay: 0x15, a focused and pressed character key,
  // becomes 0x01.
  if (kb->key_window)
    for (SoftKey& k : kb->key_window->keys) k.kind_state &= ~(KEY_PRESSED | KEY_REPEATING | KEY_FOCUSED);
  if (kb->view) {
    CandidateViewWindow& v = *kb->view;
    std::memset(v.text, 0, sizeof v.text);
    v.flags = 0;
    std::memset(v.cells, 0, sizeof v.cells);
    v.cell_count = 0;
  }
  if (kb->stroke) std::memset(kb->stroke->text, 0, sizeof kb->stroke->text);
}

void ResetSoftKeyboardInput() {
  // Saved first because the next line wipes last_pressed, and the key would then keep its pressed
  // bit. Nothing is drawn here.
  SoftKey* last = Typing.last_pressed;
  Typing = TypingState{};
  CapsState = CAPS_OFF;
  if (last) last->kind_state &= ~KEY_PRESSED;
}

// Forgets the key before testing it, so a second call does nothing. The bit is cleared before
// draw, which thus sees the key released.
void ReleaseLastSoftKey(HWND window) {
  SoftKey* last = Typing.last_pressed;
  Typing.last_pressed = nullptr;
  if (!last || !(last->kind_state & KEY_PRESSED)) return;
  last->kind_state &= ~KEY_PRESSED;
  last->draw(last, window);
}

// The answer -1 means either no focused key or a keyboard number out of range.
int GetFocusedKeyIndex(int keyboard) {
  if (keyboard < 0 || keyboard >= KEYBOARD_COUNT) return -1;
  return Typing.focused[keyboard];
}

int SetFocusedKeyIndex(int keyboard, int value) {
  if (keyboard < 0 || keyboard >= KEYBOARD_COUNT) return -1;
  Typing.focused[keyboard] = value;
  return 0;
}
