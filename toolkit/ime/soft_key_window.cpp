// The soft-keyboard window: its thread, its procedure, switching keyboards,
// showing it beside its target and the settings the desktop relays.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <semaphore>

#include "ime/soft_keyboard_window.h"
#include "ime/soft_keyboards.h"
#include "lumgui/controls.h"
#include "lumgui/cursor.h"
#include "lumgui/edit.h"
#include "lumgui/gal.h"
#include "lumgui/ime.h"
#include "lumgui/keyboard.h"
#include "lumgui/language.h"
#include "lumgui/message.h"
#include "lumgui/paint.h"
#include "lumgui/region.h"
#include "lumgui/window.h"
#include "window/desktop.h"

namespace {

// Runs the soft-keyboard window on a thread of its own and turns its input into text, messages or
// keyboard switches. GBIMEWindow starts the thread and waits for the window; creation builds the
// keyboards and hangs an ImeWindowData on the window. Pointer and key messages go to the current
// keyboard's handler, whose returned kind tells act_on_output what to do with the output record.
// Other requests, such as show, hide, settings and target, end in ImeWindowHandleMessage. Closing
// frees the keyboards and the data before the window is destroyed.
constexpr DWORD kStyle = 0x80000000u;
constexpr int kBadValue = 0;

// Cells: the keyboard shown for (current, requested), -1 none.
constexpr int kSwitchTable[KEYBOARD_COUNT][KEYBOARD_COUNT] = {
    {-1, 1, -1, 3},
    {0, -1, 2, 3},
    {0, 1, -1, 3},
    {0, 1, -1, -1},
};

bool pinyin_allowed(HWND target) {
  return IsSimpChineseSelected() && !IsDigitsOnlyEdit(target) && !IsNoPinyinEdit(target) && !IsPasswordEdit(target);
}

// Null before on_created has stored the record and again once on_close has taken it back, so
// message handling has to test it.
ImeWindowData* data_of(HWND window) { return reinterpret_cast<ImeWindowData*>(GetWindowAdditionalData(window)); }

// Where the target's messages go: an ipedit field's go to the ipedit.
HWND delivery_window(HWND target) { return GetEditHostKind(target) == EDIT_HOST_IPEDIT ? GetParent(target) : target; }

// An ipedit field and its parent are both told, whereas delivery_window picks the parent alone for
// output.
void post_key_handling(HWND target, int answer) {
  if (!IsWindow(target)) return;
  PostMessage(target, MSG_SET_KEY_HANDLING, static_cast<WPARAM>(answer), 0);
  if (GetEditHostKind(target) == EDIT_HOST_IPEDIT)
    PostMessage(GetParent(target), MSG_SET_KEY_HANDLING, static_cast<WPARAM>(answer), 0);
}

int screen_width() { return g_rcScr.right - g_rcScr.left; }
int screen_height() { return g_rcScr.bottom - g_rcScr.top; }

void place_beside_target(HWND window) {
  if (!GetIMEStatus(2)) return;
  ImeTargetInfo info{};
  if (GetIMETargetInfo(&info) != 0) return;
  Rect own{};
  GetWindowRect(window, &own);
  const int w = own.right - own.left, h = own.bottom - own.top;
  const int sw = ScreenSurface ? ScreenSurface->width : screen_width();
  const int sh = ScreenSurface ? ScreenSurface->height : screen_height();
  const Rect& t = info.target_rect;
  // Prefers the spot just under the target, left edges aligned. On an 800 by 480 screen, a 300 by
  // 120 keyboard for a target at left 600, top 380, bottom 400 gets x = 500, as 900 > 800, and y =
  // 260, as 522 > 480 puts it above.
  const int x = t.left + w > sw ? sw - w : t.left;
  const int y = t.bottom + h + 2 > sh ? t.top - h : t.bottom + 2;
  MoveWindow(window, x, y, w, h, TRUE);
}

void show_keyboard(HWND window, ImeWindowData* data, int show) {
  // A repeated show or hide stops here, so it neither wipes half-typed input nor moves the window.
  if (show == data->shown) return;
  data->shown = show;
  ResetSoftKeyboardInput();
  if (show) {
    place_beside_target(window);
    post_key_handling(data->target, EDIT_KEYS_SOFT_KEYBOARD);
    std::atomic_ref<int32_t>(SoftKeyboardState[0]).store(1);
    ShowWindow(window, SHOW_CMD_SHOW);
    return;
  }
  post_key_handling(data->target, EDIT_KEYS_NORMAL);
  // Showing sets only the first word, but hiding clears them all.
  for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
  data->current->reset(data->current);
  ShowWindow(window, SHOW_CMD_HIDE);
}

// Makes the cell's keyboard current; false for a -1 cell.
bool switch_to(ImeWindowData* data, int requested) {
  if (requested < 0 || requested >= KEYBOARD_COUNT) return false;
  // Some moves are refused: EN asking for PUNCT reads [0][2] = -1, while NUM asking for it reads
  // [1][2] = 2. From EN or PinYin, PUNCT is thus reached by way of NUM. The range check above
  // keeps the column inside the table.
  const int next = kSwitchTable[data->current_index][requested];
  if (next < 0) return false;
  data->input_language = next == KEYBOARD_PINYIN ? IME_LANG_GB2312 : IME_LANG_SINGLE_BYTE;
  // Has to come before current changes, so that the keyboard being left loses its marks, output
  // and candidate text.
  data->current->reset(data->current);
  data->current_index = next;
  data->current = SoftKeyboards[static_cast<size_t>(next)].get();
  return true;
}

void switch_and_paint(HWND window, ImeWindowData* data, int requested) {
  if (!switch_to(data, requested)) return;
  // The erase makes the procedure draw the background of the keyboard just made current. A refused
  // switch has already returned, leaving typing state and picture untouched.
  SendMessage(window, MSG_ERASE_BACKGROUND, 0, 0);
  ResetSoftKeyboardInput();
}

// The key that a switch request names.
const SoftKey* switch_key_for(ImeWindowData* data, int message, WPARAM wParam, LPARAM lParam) {
  SoftKeyboard* kb = data->current;
  // The hardware switch key walks EN, NUM, PUNCT, then PinYin if the target allows it, and back to
  // EN. For a digits-only target NUM yields nullptr, so the keyboard stays. Other messages name
  // the key under the pointer.
  if (message == MSG_KEY_PRESSED && wParam == KEY_CODE_SOFTKBD_SWITCH) {
    switch (data->current_index) {
      case KEYBOARD_EN: return FindKeyByCode(kb, KEY_TO_NUM);
      case KEYBOARD_NUM: return IsDigitsOnlyEdit(data->target) ? nullptr : FindKeyByCode(kb, KEY_TO_PUNCT);
      case KEYBOARD_PUNCT: return FindKeyByCode(kb, pinyin_allowed(data->target) ? KEY_TO_PINYIN : KEY_TO_EN);
      default: return FindKeyByCode(kb, KEY_TO_EN);
    }
  }
  int index = -1;
  // Each coordinate is a signed 16-bit half of lParam: 0xFFFF has to become -1, not 65535, for
  // points left of or above the window.
  const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
  return kb->key_window->hit_test(kb->key_window.get(), x, y, &index);
}

LRESULT act_on_switch(HWND window, ImeWindowData* data, int message, WPARAM wParam, LPARAM lParam) {
  const SoftKey* key = switch_key_for(data, message, wParam, lParam);
  if (!key) return ImeWindowHandleMessage(window, message, wParam, lParam);
  // The target's limits are tested here as well, because a pointer can hit a switch key directly.
  // A refused key leaves -1 and the message still counts as handled.
  int requested = -1;
  switch (key->key_code) {
    case KEY_TO_EN:
      if (!IsDigitsOnlyEdit(data->target)) requested = KEYBOARD_EN;
      break;
    case KEY_TO_NUM: requested = KEYBOARD_NUM; break;
    case KEY_TO_PUNCT:
      if (!IsDigitsOnlyEdit(data->target)) requested = KEYBOARD_PUNCT;
      break;
    case KEY_TO_PINYIN:
      if (pinyin_allowed(data->target)) requested = KEYBOARD_PINYIN;
      break;
    default: break;
  }
  if (requested >= 0) switch_and_paint(window, data, requested);
  return 0;
}

LRESULT act_on_output(HWND window, ImeWindowData* data, int kind, int message, WPARAM wParam, LPARAM lParam) {
  const KeyOutput& out = data->current->output;
  switch (kind) {
    case KEY_OUTPUT_MESSAGE:
      if (IsWindow(data->target))
        PostMessage(delivery_window(data->target), out.message, static_cast<WPARAM>(out.code), out.lParam);
      return 0;
    case KEY_OUTPUT_STRING:
    case KEY_OUTPUT_CANDIDATE:
      // Sent rather than posted, so that the string is read from the current output record before
      // a later key can overwrite it.
      if (GetIMEStatus(1) > 0)
        SendMessage(window, MSG_IME_SEND_STRING, 0, 0);
      else
        std::printf("IME_STATUS_ENABLED == FALSE\n");
      return ImeWindowHandleMessage(window, message, wParam, lParam);
    case KEY_OUTPUT_SWITCH: return act_on_switch(window, data, message, wParam, lParam);
    case KEY_OUTPUT_HIDE: SendMessage(window, MSG_SOFT_KEYBOARD_HIDE, 0, 0); return 0;
    default: return ImeWindowHandleMessage(window, message, wParam, lParam);
  }
}

// NUM and PUNCT also count as single-byte, so asking for that language while one of them is
// current changes nothing. A real change picks PinYin for GB2312 and EN for single-byte.
void set_language(HWND window, ImeWindowData* data, LPARAM value) {
  (void)window;
  if (value == 0) {
    std::printf("error \n");
  } else if (value == IME_LANG_BIG5) {
    std::printf("not implemented\n");
  } else if ((value == IME_LANG_SINGLE_BYTE || value == IME_LANG_GB2312) &&
             static_cast<int>(value) != data->input_language) {
    switch_to(data, value == IME_LANG_GB2312 ? KEYBOARD_PINYIN : KEYBOARD_EN);
  }
}

void set_caps(HWND window, ImeWindowData* data, LPARAM value) {
  if (data->current_index != KEYBOARD_EN && data->current_index != KEYBOARD_PINYIN) return;
  if (value != 0 && value != 1) return;
  // CAPS_OFF is 3, not 0, so the flag has to be mapped: 1 gives 1 and 0 gives 3. CapsState is set
  // before the key is drawn.
  const int wanted = value ? CAPS_ON : CAPS_OFF;
  if (wanted == CapsState) return;
  CapsState = wanted;
  if (SoftKey* caps = FindKeyByCode(data->current, KEY_CAPS)) caps->draw(caps, window);
}

LRESULT set_setting(HWND window, ImeWindowData* data, WPARAM kind, LPARAM value) {
  switch (kind) {
    case IME_SET_LANGUAGE: set_language(window, data, value); break;
    case IME_SET_OUTPUT_MODE: data->output_mode = static_cast<int>(value); break;
    case IME_SET_KEYBOARD:
      if (value == KEYBOARD_PINYIN && !IsSimpChineseSelected()) break;
      // A negative value passes this test but is turned away by switch_to.
      if (value < KEYBOARD_COUNT && static_cast<int>(value) != data->current_index)
        switch_and_paint(window, data, static_cast<int>(value));
      break;
    case IME_SET_CAPS: set_caps(window, data, value); break;
    default: break;
  }
  return 0;
}

LRESULT get_setting(ImeWindowData* data, WPARAM kind) {
  switch (kind) {
    case IME_SET_LANGUAGE: return data->input_language;
    case IME_SET_OUTPUT_MODE: return data->output_mode;
    case IME_GET_PRESENT: return 1;
    case IME_GET_SHOWN: return data->shown;
    case IME_SET_KEYBOARD: return data->current_index;
    case IME_SET_CAPS: return CapsState != CAPS_OFF ? 1 : 0;
    // An unknown kind answers 0, which a caller cannot tell from caps being off.
    default: return kBadValue;
  }
}

// The unique_ptr owns the record until every keyboard is made, then release hands it to the
// window, from which on_close takes it back. On failure the keyboards made so far are destroyed
// and -1 makes the procedure unregister the window.
LRESULT on_created(HWND window) {
  std::unique_ptr<ImeWindowData> data(new (std::nothrow) ImeWindowData);
  SoftKeyboard* en = data ? CreateSoftKeyboards() : nullptr;
  if (!en) {
    std::printf("Soft Key Window init failed\n");
    DestroySoftKeyboards();
    return -1;
  }
  data->current = en;
  SetWindowAdditionalData(window, reinterpret_cast<LPARAM>(data.release()));
  return 0;
}

LRESULT on_close(HWND window) {
  UnregisterIMEWindow(window);
  DestroySoftKeyboards();
  std::unique_ptr<ImeWindowData> data(data_of(window));
  // Cleared before the window is destroyed, so messages arriving during destruction find no data
  // and go to DefaultWindowProc instead of using freed keyboards.
  SetWindowAdditionalData(window, 0);
  data.reset();
  DestroyMainWindow(window);
  PostQuitMessage(window);
  return 0;
}

// The erase draws the bare face: keys that carry a mark are drawn again, so
// a mark made while a repaint was on its way stays.
void redraw_marked_keys(SoftKeyboard* kb, HWND window) {
  for (SoftKey& key : kb->key_window->keys) {
    // Caps is marked by the shared CapsState, not by a bit in the key's own kind_state.
    const bool caps = key.key_code == KEY_CAPS && CapsState == CAPS_ON;
    if (caps || (key.kind_state & (KEY_PRESSED | KEY_FOCUSED))) key.draw(&key, window);
  }
}

void paint(HWND window, ImeWindowData* data) {
  HDC dc = BeginPaint(window);
  SoftKeyboard* kb = data->current;
  // NUM and PUNCT have no lines at all and EN has an empty area, so only PinYin draws them.
  if (kb->view && kb->stroke && !IsRectEmpty(&kb->view->area)) {
    kb->view->flags = (kb->view->flags | VIEW_REDRAW) & ~VIEW_HIGHLIGHT;
    DrawCandidateView(kb->view.get(), window, nullptr);
    DrawStrokeWindow(kb->stroke.get(), window);
  }
  redraw_marked_keys(kb, window);
  EndPaint(window, dc);
}

// The two creation messages are handled before the data lookup because no data exists yet. From
// then on a message without data gets default handling, and whatever the switch does not finish
// falls through to ImeWindowHandleMessage.
LRESULT SoftKeyWindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_FRAME_CREATED) {
    // The desktop's hide and target arrive as notifications, after creation.
    RegisterIMEWindow(window);
    return DefaultWindowProc(window, message, wParam, lParam);
  }
  if (message == MSG_WINDOW_CREATED) {
    if (on_created(window) != 0) {
      UnregisterIMEWindow(window);
      return -1;
    }
    return ImeWindowHandleMessage(window, message, wParam, lParam);
  }
  // Invalidation erases from the thread that invalidates; the keyboards
  // belong to this window's thread, which repaints the whole face instead.
  if (message == MSG_ERASE_BACKGROUND && !pthread_equal(pthread_self(), GetMainWinThread(window))) {
    // The parameters are dropped: lParam may point to a Rect of the calling thread, and zeros ask
    // for the whole face.
    SendNotifyMessage(window, MSG_ERASE_BACKGROUND, 0, 0);
    return 0;
  }
  ImeWindowData* data = data_of(window);
  if (!data) return DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED:
    // The earlier key is released before the handler runs, so a new press starts with no key held.
    case MSG_LEFT_BUTTON_RELEASED: ReleaseLastSoftKey(window); [[fallthrough]];
    case MSG_POINTER_MOVED:
    case MSG_FRAME_POINTER_MOVED:
    case MSG_KEY_PRESSED:
    case MSG_CHARACTER: {
      SoftKeyboard* kb = data->current;
      const int kind = kb->handle_message(kb, window, message, wParam, lParam);
      return act_on_output(window, data, kind, message, wParam, lParam);
    }
    case MSG_CLOSE_REQUEST: return on_close(window);
    case MSG_ERASE_BACKGROUND:
      data->current->draw_background(data->current, window, static_cast<HDC>(wParam),
                                     reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: paint(window, data); break;
    default: break;
  }
  return ImeWindowHandleMessage(window, message, wParam, lParam);
}

// Lives on the stack of GBIMEWindow; the semaphore makes the written handle visible to the waiting
// thread.
struct SoftKeyWindowStart {
  std::binary_semaphore created{0};
  HWND window = HWND_INVALID;
};

// Starts centred at the bottom edge. For a screen 800 wide and a keyboard 320 wide, left is 240
// and right 560.
void InitSoftKeyWindowInfo(MainWindowCreateInfo* info) {
  const int w = screen_width(), h = screen_height();
  *info = MainWindowCreateInfo{kStyle,
                               EXSTYLE_ANY_OUTPUT,
                               "Soft Key Window",
                               0,
                               reinterpret_cast<HCURSOR>(GetSystemCursor(0)),
                               0,
                               __gui_hwnd_desktop,
                               SoftKeyWindowProc,
                               (w - SOFT_KBD_WIDTH) / 2,
                               h - SOFT_KBD_HEIGHT,
                               (w + SOFT_KBD_WIDTH) / 2,
                               h,
                               SysPixelIndex[SYSCOLOR_LIGHTWHITE],
                               0};
}

void* SoftKeyWindowThread(void* argument) {
  auto* start = static_cast<SoftKeyWindowStart*>(argument);
  MainWindowCreateInfo info{};
  InitSoftKeyWindowInfo(&info);
  const HWND window = CreateMainWindow(&info);
  start->window = window;
  start->created.release();  // the start record is the starter's from here on
  if (window == HWND_INVALID) return nullptr;
  Message msg;
  while (PeekMessageEx(&msg, window, 0, 0, 1, 1)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  MainWindowThreadCleanup(window);
  return nullptr;
}

}  // namespace

LRESULT ImeWindowHandleMessage(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  ImeWindowData* data = data_of(window);
  if (!data) return DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case MSG_SOFT_KEYBOARD_SHOW: show_keyboard(window, data, 1); break;
    case MSG_SOFT_KEYBOARD_HIDE: show_keyboard(window, data, 0); break;
    case MSG_SOFT_KEYBOARD_SET: return set_setting(window, data, wParam, lParam);
    case MSG_SOFT_KEYBOARD_GET: return get_setting(data, wParam);
    case MSG_SOFT_KEYBOARD_SET_TARGET:
      // The window refuses itself as target, since its own output would otherwise come back to it.
      // Whether the handle is still a window is tested on use.
      if (static_cast<HWND>(wParam) != window) data->target = static_cast<HWND>(wParam);
      return 0;
    case MSG_SOFT_KEYBOARD_GET_TARGET: return static_cast<LRESULT>(data->target);
    case MSG_SOFT_KEYBOARD_QUERY: return 1;
    case MSG_SOFT_KEYBOARD_SET_TARGET_INFO: return 0;
    case MSG_IME_SEND_STRING: {
      const KeyOutput& out = data->current->output;
      // Without a string nothing is sent.
      if (out.string) ImeSendString(out.string, data, static_cast<int>(std::strlen(out.string)));
      break;
    }
    default: break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

// Blocks until the thread has created its window or failed to. After a failure the thread is
// joined, as it returns without entering its loop; after success it runs on until the window
// closes. HWND_INVALID reports either kind of failure.
HWND GBIMEWindow() {
  SoftKeyWindowStart start;
  pthread_t thread;
  if (CreateThreadForMainWindow(&thread, nullptr, SoftKeyWindowThread, &start) != 0) return HWND_INVALID;
  start.created.acquire();
  if (start.window == HWND_INVALID) pthread_join(thread, nullptr);
  return start.window;
}
