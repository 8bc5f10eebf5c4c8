// The control styles and item helpers the alarm and network pages share.
// GUI thread.
#pragma once
#include "lumgui.h"

inline constexpr DWORD kPushButton = 0x48008000;
inline constexpr DWORD kApplyButton = 0x4C008000;
inline constexpr DWORD kCheckBox = 0x49000003;
inline constexpr DWORD kDropList = 0x4800000B;
inline constexpr DWORD kEdit = 0x48000000;
inline constexpr DWORD kPassword = 0x48000020;
inline constexpr DWORD kDigits = 0x200;
inline constexpr DWORD kStatic = 0x48000000;
inline constexpr DWORD kListStyle = 0x484C4000;
inline constexpr DWORD kScaled = 0x500000;
inline constexpr int kPortMax = 65535;

inline LRESULT send_item(HWND parent, int id, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(GetDlgItem(parent, id), message, wParam, lParam);
}
inline bool item_checked(HWND parent, int id) {
  return GetDlgItem(parent, id) && send_item(parent, id, MSG_BTN_GET_CHECK) == 1;
}
inline void set_item_checked(HWND parent, int id, bool on) { send_item(parent, id, MSG_BTN_SET_CHECK, on ? 1 : 0); }
inline void show_item(HWND parent, int id, bool visible) {
  if (const HWND control = GetDlgItem(parent, id)) ShowWindow(control, visible ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
}
