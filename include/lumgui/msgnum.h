// The toolkit's message numbers. Everything below 0x800 belongs to the
// toolkit; the application's private messages start at 0x800 and the
// control messages at 0xF000.
#pragma once

// The table of every toolkit message: name and number.
#define LUMGUI_TOOLKIT_MESSAGES(X)             \
  /* pointer input, client area (1-9) */       \
  X(MSG_LEFT_BUTTON_PRESSED, 1)                \
  X(MSG_LEFT_BUTTON_RELEASED, 2)               \
  X(MSG_LEFT_BUTTON_DOUBLE_CLICK, 3)           \
  X(MSG_POINTER_MOVED, 4)                      \
  X(MSG_RIGHT_BUTTON_PRESSED, 5)               \
  X(MSG_RIGHT_BUTTON_RELEASED, 6)              \
  X(MSG_RIGHT_BUTTON_DOUBLE_CLICK, 7)          \
  X(MSG_WHEEL_DOWN, 8)                         \
  X(MSG_WHEEL_UP, 9)                           \
  /* pointer input outside the client area */  \
  X(MSG_FRAME_LEFT_PRESSED, 10)                \
  X(MSG_FRAME_LEFT_RELEASED, 11)               \
  X(MSG_FRAME_LEFT_DOUBLE_CLICK, 12)           \
  X(MSG_FRAME_POINTER_MOVED, 13)               \
  X(MSG_FRAME_RIGHT_PRESSED, 14)               \
  X(MSG_FRAME_RIGHT_RELEASED, 15)              \
  X(MSG_FRAME_RIGHT_DOUBLE_CLICK, 16)          \
  /* keys and characters */                    \
  X(MSG_KEY_PRESSED, 18)                       \
  X(MSG_CHARACTER, 19)                         \
  X(MSG_KEY_RELEASED, 20)                      \
  X(MSG_ALT_KEY_PRESSED, 21)                   \
  X(MSG_ALT_CHARACTER, 22)                     \
  X(MSG_ALT_KEY_RELEASED, 23)                  \
  X(MSG_CHARACTER_BYTE, 24)                    \
  X(MSG_KEY_HELD, 25)                          \
  X(MSG_KEY_REPEATED, 26)                      \
  /* pointer shape, geometry, soft keyboard */ \
  X(MSG_SET_POINTER_SHAPE, 32)                 \
  X(MSG_LOCATE_POINT, 33)                      \
  X(MSG_WINDOW_RECT_CHANGED, 34)               \
  X(MSG_QUERY_WINDOW_RECT, 35)                 \
  X(MSG_QUERY_CLIENT_RECT, 36)                 \
  X(MSG_RESIZE_PROPOSED, 37)                   \
  X(MSG_ADJUST_CLIENT_RECT, 38)                \
  X(MSG_CLIENT_SIZE_CHANGED, 39)               \
  X(MSG_SHOW_SOFT_KEYBOARD, 40)                \
  X(MSG_DESK_REPAINT_PREVIEW, 41)              \
  /* focus, activation, questions */           \
  X(MSG_FOCUS_GAINED, 48)                      \
  X(MSG_FOCUS_LOST, 49)                        \
  X(MSG_CHILD_CLICKED, 50)                     \
  X(MSG_ACTIVATION_CHANGED, 51)                \
  X(MSG_FLOATING_CHILD_HIDDEN, 52)             \
  X(MSG_ASK_SHUTDOWN, 53)                      \
  X(MSG_ASK_OUTPUT_SWITCH, 54)                 \
  /* menus and scrolling */                    \
  X(MSG_POPUP_MENU_OPENING, 64)                \
  X(MSG_POPUP_MENU_CLOSED, 65)                 \
  X(MSG_HORZ_SCROLL, 66)                       \
  X(MSG_VERT_SCROLL, 67)                       \
  X(MSG_SET_FRAME_POINTER_SHAPE, 68)           \
  /* pointer crossing and moves */             \
  X(MSG_POINTER_ENTER_LEAVE, 80)               \
  X(MSG_MOVE_WINDOW_TO, 81)                    \
  /* creation, destruction, close */           \
  X(MSG_WINDOW_CREATED, 96)                    \
  X(MSG_FRAME_CREATED, 97)                     \
  X(MSG_WINDOW_DESTROYING, 100)                \
  X(MSG_CLOSE_REQUEST, 102)                    \
  X(MSG_MAXIMISE_REQUEST, 104)                 \
  X(MSG_MINIMISE_REQUEST, 105)                 \
  /* showing, painting, refreshing */          \
  X(MSG_SHOW_STATE, 160)                       \
  X(MSG_ERASE_BACKGROUND, 176)                 \
  X(MSG_DRAW_CLIENT, 177)                      \
  X(MSG_DRAW_FRAME, 178)                       \
  X(MSG_FRAME_ACTIVATION, 179)                 \
  X(MSG_REDRAW_FRAME_AND_BACKGROUND, 180)      \
  X(MSG_REFRESH_AREA, 181)                     \
  X(MSG_IPEDIT_FIELD_DONE, 182)                \
  X(MSG_VIDEO_AREA_OVERLAID, 183)              \
  /* desktop session and raw pointer input */  \
  X(MSG_DESK_START_SESSION, 208)               \
  X(MSG_DESK_END_SESSION, 210)                 \
  X(MSG_DESK_RESTART_SESSION, 211)             \
  X(MSG_DESK_ERASE, 223)                       \
  X(MSG_RAW_LEFT_PRESSED, 225)                 \
  X(MSG_RAW_LEFT_RELEASED, 226)                \
  X(MSG_RAW_LEFT_DOUBLE_CLICK, 227)            \
  X(MSG_RAW_POINTER_MOVED, 228)                \
  X(MSG_RAW_RIGHT_PRESSED, 229)                \
  X(MSG_RAW_RIGHT_RELEASED, 230)               \
  X(MSG_RAW_RIGHT_DOUBLE_CLICK, 231)           \
  X(MSG_RAW_WHEEL_DOWN, 232)                   \
  X(MSG_RAW_WHEEL_UP, 233)                     \
  /* desktop window management */              \
  X(MSG_DESK_ADD_MAIN_WINDOW, 240)             \
  X(MSG_DESK_REMOVE_MAIN_WINDOW, 241)          \
  X(MSG_DESK_SHOW_AND_ACTIVATE, 242)           \
  X(MSG_DESK_ACTIVATE_WINDOW, 243)             \
  X(MSG_DESK_GET_ACTIVE_WINDOW, 244)           \
  X(MSG_DESK_SHOW_WINDOW, 245)                 \
  X(MSG_DESK_HIDE_WINDOW, 246)                 \
  X(MSG_DESK_MOVE_WINDOW, 247)                 \
  X(MSG_DESK_SET_CAPTURE, 248)                 \
  X(MSG_DESK_GET_CAPTURE, 249)                 \
  X(MSG_DESK_END_MENU_TRACKING, 250)           \
  X(MSG_DESK_TRACK_POPUP_MENU, 251)            \
  X(MSG_DESK_CLOSE_MENU, 252)                  \
  X(MSG_DESK_SCROLL_WINDOW, 253)               \
  X(MSG_DESK_CARET_ACTIVE, 254)                \
  X(MSG_DESK_CARET_REMOVED, 255)               \
  X(MSG_DESK_ENABLE_WINDOW, 256)               \
  X(MSG_DESK_IS_WINDOW_ENABLED, 257)           \
  X(MSG_DESK_SET_WINDOW_CURSOR, 258)           \
  X(MSG_DESK_NEXT_MAIN_WINDOW, 259)            \
  X(MSG_DESK_SHOW_FLOATING_CONTROL, 266)       \
  X(MSG_DESK_HIDE_FLOATING_CONTROL, 267)       \
  /* commands, dialogs, texts */               \
  X(MSG_ITEM_COMMAND, 288)                     \
  X(MSG_FRAME_COMMAND, 289)                    \
  X(MSG_QUERY_KEY_HANDLING, 290)               \
  X(MSG_DIALOG_START, 291)                     \
  X(MSG_GET_DEFAULT_BUTTON_ID, 294)            \
  X(MSG_SET_DEFAULT_BUTTON, 295)               \
  X(MSG_QUERY_IS_DIALOG, 296)                  \
  X(MSG_PAGE_CREATED, 297)                     \
  X(MSG_PAGE_VISIBILITY, 298)                  \
  X(MSG_PAGE_COMMAND, 299)                     \
  X(MSG_CONTAINER_READY, 300)                  \
  X(MSG_CONTAINER_COMMAND, 301)                \
  X(MSG_SET_KEY_HANDLING, 303)                 \
  X(MSG_FONT_ABOUT_TO_CHANGE, 304)             \
  X(MSG_FONT_REPLACED, 305)                    \
  X(MSG_QUERY_TEXT_LENGTH, 306)                \
  X(MSG_QUERY_TEXT, 307)                       \
  X(MSG_REPLACE_TEXT, 308)                     \
  X(MSG_SET_ENABLED, 309)                      \
  X(MSG_STATIC_SET_COLOR, 310)                 \
  /* system, timers, soft keyboard */          \
  X(MSG_STOP_LOOP, 320)                        \
  X(MSG_NO_INPUT_TICK, 322)                    \
  X(MSG_DESK_INPUT_TIMEOUT, 323)               \
  X(MSG_TIMER_FIRED, 324)                      \
  X(MSG_CARET_TICK, 325)                       \
  X(MSG_DESK_CLOSE_MENUS, 330)                 \
  X(MSG_INPUT_RESUMED, 331)                    \
  X(MSG_STARTUP_IDLE, 332)                     \
  X(MSG_QUERY_SOFT_KEYBOARD, 336)              \
  X(MSG_DESK_REGISTER_SOFT_KEYBOARD, 337)      \
  X(MSG_DESK_UNREGISTER_SOFT_KEYBOARD, 338)    \
  X(MSG_SOFT_KEYBOARD_SHOW, 339)               \
  X(MSG_SOFT_KEYBOARD_HIDE, 340)               \
  X(MSG_SOFT_KEYBOARD_SET, 342)                \
  X(MSG_SOFT_KEYBOARD_GET, 343)                \
  X(MSG_SOFT_KEYBOARD_SET_TARGET, 344)         \
  X(MSG_SOFT_KEYBOARD_GET_TARGET, 345)         \
  X(MSG_SOFT_KEYBOARD_QUERY, 346)              \
  X(MSG_SOFT_KEYBOARD_SET_TARGET_INFO, 348)    \
  X(MSG_SOFT_KEYBOARD_GET_TARGET_INFO, 349)    \
  /* menu window, classes, hooks */            \
  X(MSG_MENU_WINDOW_SHOW, 368)                 \
  X(MSG_MENU_WINDOW_HIDE, 369)                 \
  X(MSG_DESK_BROADCAST, 374)                   \
  X(MSG_DESK_REGISTER_CLASS, 375)              \
  X(MSG_DESK_UNREGISTER_CLASS, 376)            \
  X(MSG_DESK_CONTROL_CREATED, 377)             \
  X(MSG_DESK_CONTROL_DESTROYED, 378)           \
  X(MSG_DESK_FIND_CLASS, 379)                  \
  X(MSG_DESK_CLASS_INFO, 380)                  \
  X(MSG_DESK_SET_KEY_HOOK, 381)                \
  X(MSG_DESK_SET_MOUSE_HOOK, 382)              \
  X(MSG_MENU_WINDOW_LAYOUT, 384)               \
  /* tips and special windows */               \
  X(MSG_TIP_SHOW, 400)                         \
  X(MSG_TIP_HIDE, 401)                         \
  X(MSG_DESK_REGISTER_TIP_WINDOW, 402)         \
  X(MSG_DESK_UNREGISTER_TIP_WINDOW, 403)       \
  X(MSG_QUERY_TIP_AT, 404)                     \
  X(MSG_QUERY_TIP_TEXT, 405)                   \
  X(MSG_KEY_FOCUS_MARK, 406)                   \
  X(MSG_TIP_GET_CONTROL, 407)                  \
  X(MSG_EXTRA_WINDOW_CLOSE, 409)               \
  X(MSG_DESK_REGISTER_EXTRA_WINDOW, 410)       \
  X(MSG_DESK_UNREGISTER_EXTRA_WINDOW, 411)

// Turns one table row into one enumerator: X(MSG_TIMER_FIRED, 324) becomes "MSG_TIMER_FIRED =
// 324,". The comma left after the last row is legal in an enumerator list, so the last row needs
// no special form.
#define LUMGUI_MESSAGE_ENUMERATOR(name, number) name = number,
// The enum is unnamed and unscoped, so the names are plain constants that convert to int and can
// serve as case labels. The group headings inside the table have to stay block comments: its lines
// are joined by backslashes, so a // comment there would swallow every row after it. An enum
// accepts two names with the same number without complaint, which is why the rows are expanded a
// second time below and checked.
enum : int { LUMGUI_TOOLKIT_MESSAGES(LUMGUI_MESSAGE_ENUMERATOR) };
#undef LUMGUI_MESSAGE_ENUMERATOR

// Pointer input (1-17) is refused for a window of the other output; 1-16
// and the first two key messages are dropped for a disabled window.
#define MSG_FIRST_POINTER_MESSAGE 1
// No row has the number 17. The highest pointer row is MSG_FRAME_RIGHT_DOUBLE_CLICK, 16, and the
// key messages begin at 18, so a range test up to and including 17 still leaves out every key
// message.
#define MSG_LAST_POINTER_MESSAGE 17
// Also the exclusive upper bound of the compile-time check below: a toolkit row may be numbered up
// to 0x7FF (2047), while 0x800 (2048) itself already fails the build.
#define MSG_FIRST_APP_MESSAGE 0x800
// Leaves 0x800 to 0xEFFF for the application's private messages. Control numbers, such as the
// month calendar's 0xF2FE to 0xF31D, are defined in the controls' own headers and take no part in
// the checks below, which see the toolkit table only.
#define MSG_FIRST_CONTROL_MESSAGE 0xF000

// A raw pointer message minus 224 is its client message, minus 215 (for
// 225-231) its frame message.
#define MSG_RAW_TO_CLIENT_OFFSET 224
// Valid for the button and move messages only: 225 becomes 10 and 231 becomes 16. The wheel
// messages have no frame twin and must not be put through this offset, since 232 would give the
// unassigned 17 and 233 would give 18, which is MSG_KEY_PRESSED.
#define MSG_RAW_TO_FRAME_OFFSET 215

namespace lumgui_detail {
// Keeps the number and drops the name, so the same rows that made the enum now make a list of
// array elements.
#define LUMGUI_MESSAGE_NUMBER(name, number) number,
// The values of an enum can't be looped over, so the numbers are laid out again as an array, in
// table order and with its length taken from the rows. Being inline, it is one and the same object
// in every source file that includes this header, with no clash at link time.
inline constexpr int kToolkitMessages[] = {LUMGUI_TOOLKIT_MESSAGES(LUMGUI_MESSAGE_NUMBER)};
#undef LUMGUI_MESSAGE_NUMBER

// Tests each number against the allowed range and then against all numbers after it, and gives up
// at the first failure. As a consteval function it can only run during compilation, so comparing
// every pair costs nothing in the running program.
consteval bool toolkit_numbers_unique_and_below_app_range() {
  // Dividing the sizes gives the number of rows because kToolkitMessages is a real array here;
  // passed through a pointer, the same expression would give a wrong count.
  constexpr int count = sizeof(kToolkitMessages) / sizeof(kToolkitMessages[0]);
  for (int i = 0; i < count; ++i) {
    // Both ends are refused: 0 and negative numbers at the bottom, 0x800 at the top. The present
    // table runs from 1 to 411.
    if (kToolkitMessages[i] <= 0 || kToolkitMessages[i] >= MSG_FIRST_APP_MESSAGE) return false;
    // Starting at i + 1 compares each pair once and never a row with itself, which would always
    // match. A new row numbered 324, for example, would meet MSG_TIMER_FIRED here and make the
    // result false. For the last row the inner loop has nothing left to do.
    for (int j = i + 1; j < count; ++j)
      if (kToolkitMessages[i] == kToolkitMessages[j]) return false;
  }
  // Reached only when no row was out of range and no two rows were equal.
  return true;
}
// The error doesn't say which row is at fault, so after a failure look first at the rows just
// added or renumbered.
static_assert(toolkit_numbers_unique_and_below_app_range(), "toolkit message numbers must be unique and below 0x800");
// Catches a row that was dropped or added by accident, which the check above can't notice because
// the remaining numbers are still unique. A deliberate change in the number of rows has to change
// 162 in the same edit. Renumbering a row, or swapping one row for another, leaves the count as it
// is and passes.
static_assert(sizeof(kToolkitMessages) / sizeof(kToolkitMessages[0]) == 162,
              "a toolkit message number is missing or extra");
// Ties the two offsets to the table at the ends of each range: 225 - 224 = 1 and 233 - 224 = 9 for
// the client messages, 225 - 215 = 10 and 231 - 215 = 16 for the frame messages. The rows in
// between must keep the same order in all three groups; MSG_RAW_POINTER_MOVED, 228, for instance,
// has to land on 4 and on 13. Renumbering one group therefore means moving the others or the
// offsets with it.
static_assert(MSG_RAW_LEFT_PRESSED - MSG_RAW_TO_CLIENT_OFFSET == MSG_LEFT_BUTTON_PRESSED &&
              MSG_RAW_WHEEL_UP - MSG_RAW_TO_CLIENT_OFFSET == MSG_WHEEL_UP &&
              MSG_RAW_LEFT_PRESSED - MSG_RAW_TO_FRAME_OFFSET == MSG_FRAME_LEFT_PRESSED &&
              MSG_RAW_RIGHT_DOUBLE_CLICK - MSG_RAW_TO_FRAME_OFFSET == MSG_FRAME_RIGHT_DOUBLE_CLICK);
}  // namespace lumgui_detail
