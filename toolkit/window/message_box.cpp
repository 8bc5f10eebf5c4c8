// The message box: a modal dialog laid out at run time around its text,
// with the standard buttons of its style, and the state word that tells
// the rest of the system a box is open.
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "base/app_services.h"
#include "lumgui/controls.h"
#include "lumgui/desktop.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/layout.h"
#include "lumgui/message.h"
#include "lumgui/metrics.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "window/desktop.h"
#include "window/dialog_internal.h"

namespace {

constexpr DWORD kBoxStyle = 0xB0400000;
constexpr DWORD kBoxExStyle = 0x20000000;
constexpr DWORD kFirstButtonStyle = 0x08038000;
constexpr DWORD kOtherButtonStyle = 0x08018000;
constexpr DWORD kIconStyle = 0x08020003;
constexpr DWORD kTextStyle = 0x08030000;
constexpr DWORD kTextStyleRightToLeft = 0x08030002;
constexpr uint32_t kTextFormat = TEXTFMT_CALCRECT | TEXTFMT_EXPANDTABS | TEXTFMT_WORDBREAK;
constexpr int kTextRoom = 320;
constexpr int kIconSize = 32;
constexpr int kButtonRoom = 100;
constexpr int kButtonStep = 90;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;

struct ButtonKind {
  int id;
  const char* text;  // the English text, also its key in "commons"
};

struct ButtonSet {
  int count;
  ButtonKind buttons[3];
};

// By the style's bits 0-2.
constexpr ButtonSet kButtonSets[8] = {
    {1, {{DLG_ID_OK, "OK"}}},
    {2, {{DLG_ID_OK, "OK"}, {DLG_ID_CANCEL, "Cancel"}}},
    {2, {{DLG_ID_YES, "Yes"}, {DLG_ID_NO, "No"}}},
    {2, {{DLG_ID_RETRY, "Retry"}, {DLG_ID_CANCEL, "Cancel"}}},
    {3, {{DLG_ID_ABORT, "Abort"}, {DLG_ID_RETRY, "Retry"}, {DLG_ID_IGNORE, "Ignore"}}},
    {3, {{DLG_ID_YES, "Yes"}, {DLG_ID_NO, "No"}, {DLG_ID_CANCEL, "Cancel"}}},
    {0, {}},
    {0, {}},
};

// What a close request ends the box with, the first that it has.
constexpr int kCloseAnswers[] = {DLG_ID_CANCEL, DLG_ID_IGNORE, DLG_ID_NO, DLG_ID_OK};

// A box that disabled its grand-host gives it back when it ends. Each open
// box keeps its own record, so a box over a box cannot lose the other's.
struct OpenBox {
  HWND box;
  HWND disabled_grand_host;  // 0 when nothing was disabled
};
std::mutex open_boxes_lock;
std::vector<OpenBox> open_boxes;

int half_down(int value) { return value >> 1; }

const char* button_caption(const ButtonKind& kind, DWORD style) {
  const char* text = kind.id == DLG_ID_CANCEL && (style & MSGBOX_PREVIOUS) ? "Previous" : kind.text;
  ControlLayout* entry = nullptr;
  return GetControlLayout("commons", GetSysText(text), &entry) ? entry->caption : nullptr;
}

LogFont* text_font() {
  LogFont* font = g_SysLogFont[CurrentOutput() == MainOutput() ? 5 : 6];
  if (!font) font = g_SysLogFont[1];
  return font ? font : g_SysLogFont[0];
}

struct TextSize {
  int width;
  int height;
};

// The room the text takes when broken into lines of the given width; at
// least kTextRoom wide. Measured on a DC of its own: the screen DC's font and
// tables are the desktop thread's, which draws popups with them meanwhile.
TextSize measure_text(const char* text, int room) {
  HDC dc = CreateMemDC(1, 1, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
  if (!dc) return TextSize{kTextRoom, 0};
  SelectFont(dc, text_font());
  uint32_t format = kTextFormat | (App().is_rtl_language() ? TEXTFMT_RIGHT : 0);
  Rect box{0, 0, room, std::max(g_rcScr.bottom, 1)};
  int measured = DrawTextEx2(dc, text, -1, &box, 0, format, nullptr);
  DeleteMemDC(dc);
  if (measured <= 0) return TextSize{kTextRoom, 0};
  return TextSize{std::max(box.right, kTextRoom) - box.left, box.bottom - box.top};
}

LPARAM icon_of(DWORD style) {
  unsigned kind = (style & MSGBOX_ICON_MASK) >> 4;
  return kind >= 1 && kind <= 4 ? reinterpret_cast<LPARAM>(LargeSystemIcon[kind]) : 0;
}

// The box's top-left corner in its base area, kept inside the screen's
// right and bottom edges.
Point place_box(HWND owner, DWORD style, int width, int height) {
  Rect area{0, 0, g_rcScr.right, g_rcScr.bottom};
  Rect owner_rect;
  if ((style & MSGBOX_ON_OWNER) && IsWindow(owner) && GetWindowRect(owner, &owner_rect)) area = owner_rect;
  Point at{0, 0};
  switch (style & MSGBOX_PLACE_MASK) {
    case 0:
      at = Point{area.left + (area.right - width - area.left) / 2, area.top + (area.bottom - height - area.top) / 2};
      break;
    case MSGBOX_AT_TOP_LEFT: at = Point{area.left, area.top}; break;
    case MSGBOX_AT_BOTTOM_LEFT: at = Point{area.left, area.bottom - height}; break;
    case MSGBOX_AT_TOP_RIGHT: at = Point{area.right - width, area.top}; break;
    case MSGBOX_AT_BOTTOM_RIGHT: at = Point{area.right - width, area.bottom - height}; break;
    default: break;
  }
  if (at.x + width > g_rcScr.right) at.x = g_rcScr.right - width;
  if (at.y + height > g_rcScr.bottom) at.y = g_rcScr.bottom - height;
  return at;
}

HWND first_push_button(HWND box) {
  for (HWND child = GetNextChild(box, 0); child && child != HWND_INVALID; child = GetNextChild(box, child))
    if (DialogKeyHandling(child) & KEY_HANDLING_PUSH_BUTTON) return child;
  return 0;
}

// A sub-menu under the box's host takes no input while the box is open.
HWND hold_grand_host(HWND box) {
  HWND host = GetHosting(box);
  if (!IsMainWindow(host)) return 0;
  HWND grand_host = GetHosting(host);
  if (!IsMainWindow(grand_host) || !(GetWindowExStyle(grand_host) & EXSTYLE_SUBMENU) || !IsWindowEnabled(grand_host))
    return 0;
  EnableWindow(grand_host, 0);
  return grand_host;
}

void start_box(HWND box, LPARAM style) {
  if (HWND button = first_push_button(box)) SetFocusChild(button);
  HWND grand_host = hold_grand_host(box);
  {
    std::lock_guard guard(open_boxes_lock);
    open_boxes.push_back(OpenBox{box, grand_host});
  }
  HideImeWindow();
  SetMsgBoxState(1);
  SetWindowAdditionalData(box, style);
}

// Undoes what the box's start did, once, however the box ends.
void release_box(HWND box) {
  HWND grand_host = 0;
  {
    std::lock_guard guard(open_boxes_lock);
    auto it = std::find_if(open_boxes.begin(), open_boxes.end(), [box](const OpenBox& b) { return b.box == box; });
    if (it == open_boxes.end()) return;
    grand_host = it->disabled_grand_host;
    open_boxes.erase(it);
  }
  SetMsgBoxState(0);
  if (grand_host) EnableWindow(grand_host, 1);
}

void end_box(HWND box, int id) {
  release_box(box);
  EndDialog(box, id);
}

int answer_for_character(WPARAM character) {
  switch (character) {
    case 'A':
    case 'a': return DLG_ID_ABORT;
    case 'I':
    case 'i': return DLG_ID_IGNORE;
    case 'N':
    case 'n': return DLG_ID_NO;
    case 'R':
    case 'r': return DLG_ID_RETRY;
    case 'Y':
    case 'y': return DLG_ID_YES;
    default: return 0;
  }
}

void end_if_button(HWND box, int id) {
  if (id && GetDlgItem(box, id)) end_box(box, id);
}

LRESULT MessageBoxProc(HWND box, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_box(box, lParam); return 0;
    case MSG_FRAME_LEFT_DOUBLE_CLICK: return 0;
    case MSG_CHARACTER: end_if_button(box, answer_for_character(wParam)); break;
    case MSG_CLOSE_REQUEST:
      for (int id : kCloseAnswers)
        if (GetDlgItem(box, id)) {
          end_box(box, id);
          break;
        }
      break;
    case MSG_ITEM_COMMAND:
      if (wParam >= DLG_ID_OK && wParam <= DLG_ID_NO) end_if_button(box, static_cast<int>(wParam));
      break;
    case MSG_WINDOW_DESTROYING: release_box(box); break;
    default: break;
  }
  WNDPROC dialog_default = __gui_def_proc[1];
  return dialog_default ? dialog_default(box, message, wParam, lParam) : 0;
}

struct BoxLayout {
  int width;
  int height;
  std::vector<ControlTemplate> controls;
};

// The buttons in a row under the text, the icon at the top left and the
// text beside it; the box as large as they need.
BoxLayout lay_out_box(const char* text, DWORD style) {
  const ButtonSet& buttons = kButtonSets[style & MSGBOX_BUTTON_MASK];
  const int icon = style & MSGBOX_ICON_MASK ? kIconSize : 0;
  const TextSize size = measure_text(text, std::max(kTextRoom, buttons.count * kButtonRoom));
  const int button_span = buttons.count * kButtonRoom - 20;
  const int border = WinMainMetrics[MWM_border];
  const int content_height = std::max(icon, size.height);
  BoxLayout layout{std::max(size.width, button_span) + 2 * border + icon + 40,
                   content_height + 2 * border + 56 + WinMainMetrics[MWM_captiony],
                   {}};
  for (int i = 0; i < buttons.count; ++i) {
    const ButtonKind& kind = buttons.buttons[i];
    layout.controls.push_back(ControlTemplate{"button", i == 0 ? kFirstButtonStyle : kOtherButtonStyle,
                                              half_down(layout.width - button_span) + kButtonStep * i,
                                              content_height + 20, kButtonWidth, kButtonHeight,
                                              static_cast<LPARAM>(kind.id), button_caption(kind, style), 0, 0});
  }
  if (icon)
    layout.controls.push_back(ControlTemplate{"static", kIconStyle, 10, 10, kIconSize, kIconSize, 0, "Hello",
                                              icon_of(style), EXSTYLE_TRANSPARENT});
  layout.controls.push_back(ControlTemplate{"static", App().is_rtl_language() ? kTextStyleRightToLeft : kTextStyle,
                                            icon + 20, 10, size.width, size.height, 0, text, 0, EXSTYLE_TRANSPARENT});
  return layout;
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, DWORD style) {
  BoxLayout layout = lay_out_box(text ? text : "", style);
  const Point at = place_box(owner, style, layout.width, layout.height);
  DialogTemplate box{kBoxStyle,
                     kBoxExStyle,
                     at.x,
                     at.y,
                     layout.width,
                     layout.height,
                     caption ? caption : "LumGUI",
                     0,
                     0,
                     static_cast<int>(layout.controls.size()),
                     layout.controls.data(),
                     0};
  return DialogBoxIndirectParam(&box, owner, MessageBoxProc, static_cast<LPARAM>(style));
}

void MessageBeep(DWORD) {
  std::putchar(7);
  std::fflush(stdout);
}

int GetMsgBoxState() { return MsgBoxState.load(); }

int SetMsgBoxState(int value) {
  MsgBoxState.store(value);
  return value;
}
