// Reading the language string files: the display name on the first key line,
// then [winsCaptions] with one line per page and one section per page with
// one line per control entry, all in the layout's order. A caption is the
// text of a line up to "=", "#" or ";", trailing blanks removed; comment
// lines do not count and an empty line is an empty caption.
#pragma once
#include <string>

#include "lumgui/layout.h"

namespace layout {

// The index of SystemInfo's language (a code of 0 or less counts as 1).
int current_language_index();
// True while the record readers take captions from a string file: the
// layout is loaded and SystemInfo's language has an index of 2 or more.
bool reading_string_file();
// The string file of a language index, into a buffer of LAYOUT_PATH_MAX bytes.
void string_file_path(int index, char* buffer);

// The display name of the file: 1 with *name set; 0 when the file holds no
// key line before its first section; -1 when it cannot be opened.
int read_display_name(const char* path, std::string* name);

// Replaces the captions of the page's n records, one line each, with those
// of the page's section; records whose key begins with "lang_english" or
// "lang_simp_cn" keep theirs (their line is read and passed over). 0; -1 the
// file cannot be opened, -2 no such section, -3 a section header or -5 the
// end of the file before the n-th line (earlier captions replaced), -9 out
// of memory.
int read_string_captions(const char* path, const char* page, int n, ControlLayout* records);

}  // namespace layout
