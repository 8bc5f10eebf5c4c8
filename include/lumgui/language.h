// Languages: which are available, their display names, and the switch that
// replaces the page layout's captions with those of another language. The
// layout carries English (index 0) and simplified Chinese (index 1); every
// other language has a string file "../guiRes/tarsaRes/string/gui_value<index>.cfg"
// holding only texts, in the layout's order.
//
// Start-up and the language switch run on the main thread; the other GUI
// threads only read LangSwitchState.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int LANGUAGE_NAME_COUNT = 30;

// Bit i for each language index offered (only bits 0 to 29 are ever set).
extern uint64_t LanguageMask;
// The display name of each language index, malloc'd; null where none was
// read. Indexes 0 and 1 always have one once LoadLanguageNames succeeded.
extern char* LanguageNames[LANGUAGE_NAME_COUNT];
// Non-zero while a language switch runs: the desktop drops key and pointer
// input and frames are not painted. The application sets it before the
// switch and clears it once its menus are rebuilt.
extern std::atomic<int> LangSwitchState;

// Builds LanguageMask from the available indexes that have texts (English,
// and each language whose string file names it), fills the application's
// copy of the device information (with the defaults of an empty record)
// and, when the configured language is not in the mask, falls back to
// English (code 1) and writes the copy back to the stored record. Runs
// first at start-up.
void InitLanguageSupport();
// 1 for index 0 and 2 to 29; 0 for index 1 and every other value. The
// string files are not consulted.
int IsLanguageAvailable(int index);
// Fills LanguageNames: indexes 0 and 1 from the captions of "lang_english"
// and "lang_simp_cn" of page "displayset", each other available index from
// the first key line of its string file ("Default String" when a caption or
// a file is missing). 1; 0, with every name freed, when a string file opens
// but holds no key line before its first section.
int LoadLanguageNames();
// Replaces the window and control captions of the loaded layout with those
// of SystemInfo's language; the records' other fields stay. 1; 0 when no
// layout is loaded, a page lacks its caption key in the layout file
// (English or simplified Chinese) or the pages hold more than 65536
// controls. A missing string file or page section keeps the captions as
// they were.
int ReloadLayoutCaptions();
// Reads n window captions of [winsCaptions] of the current language's
// string file into the page records (n cut to the page count); comment
// lines do not count, an empty line is an empty caption. Nothing happens
// while hSysEtc is loaded. 0; -1 the file cannot be opened, -2 no such
// section, -3 the section ends before the n-th caption (the captions read
// before it are replaced).
int LoadWindowCaptions(int n);
// The code of a language index (0-30), 1 for any other index; and the index
// of a code, 0 for a code outside the table.
int LangIndexToCode(int index);
int LangCodeToIndex(int code);
// Stores the state in LangSwitchState and returns it.
int SetLangSwitchState(int state);
// Applies a configuration change to the running toolkit; only ("menuinfo",
// "language", code in decimal), names compared without regard to case, has
// an effect: it switches the language (LangSwitchState set, busy cursor,
// system fonts re-created, captions reloaded, normal cursor). Writes no file.
// 0 on success and for every other pair; -1 when the fonts or the captions
// fail, with LangSwitchState and the busy cursor left as they are. Main
// thread only.
int SetValueToSysEtc(const char* section, const char* key, const char* value);
// 1 when the stored device information's language code is 2 (simplified
// Chinese), else 0.
int IsSimpChineseSelected();
