// The control styles and item helpers the alarm and network pages share.
// GUI thread.
#pragma once
#include "core/pages/dialog_items.h"
#include "lumgui.h"

inline constexpr DWORD kPushButton = 0x48008000;
inline constexpr DWORD kApplyButton = 0x4C008000;
inline constexpr DWORD kCheckBox = 0x49000003;
inline constexpr DWORD kDropList = 0x4800000B;
inline constexpr DWORD kEdit = 0x48000000;
inline constexpr DWORD kPassword = 0x48000020;
inline constexpr DWORD kDigits = 0x200;
inline constexpr DWORD kStatic = 0x48000000;
// A value in a row's box: inset from its edges and centred on the row.
inline constexpr DWORD kValueStatic = 0x4800000D;
inline constexpr DWORD kListStyle = 0x484C4000;
inline constexpr DWORD kScaled = 0x500000;
inline constexpr int kPortMax = 65535;

inline void show_item(HWND parent, int id, bool visible) {
  if (const HWND control = GetDlgItem(parent, id)) ShowWindow(control, visible ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
}
