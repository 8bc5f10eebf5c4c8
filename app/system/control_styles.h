// The window styles, ids, cursor, keys and answers the system pages'
// controls share.
#pragma once
#include "lumgui.h"

constexpr DWORD kPushButton = 0x48008000;
constexpr DWORD kDropList = 0x4800000B;
// A drop list of languages, each name drawn in its own script.
constexpr DWORD kLanguageList = kDropList | COMBOBOX_STYLE_LANGUAGES;
constexpr DWORD kCheckBox = 0x49000003;
constexpr DWORD kStaticStyle = 0x48000000;
constexpr DWORD kPassword = 0x48000020;
constexpr DWORD kDateBox = 0x4800000C;
constexpr DWORD kTimeBox = 0x4800000E;
constexpr DWORD kValueStyle = 0x4800000D;
constexpr DWORD kListStyle = 0x484C0000;
constexpr DWORD kTreeListStyle = 0x484C4000;
// The framework's scaling extended style.
constexpr DWORD kScaleX = 0x500000;

// The close button of the log search tab and the log result dialog.
constexpr int kCloseId = 2;
constexpr int kBusyCursor = 13;
// Keys of a check list: toggle the highlighted row, toggle all rows.
constexpr int kKeyToggle = 154;
constexpr int kKeyToggleAll = 155;
// ask_yes_no's answers "yes" and "no".
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
