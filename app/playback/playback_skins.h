// The pictures the playback page's controls wear, loaded once from the
// 'playback' layout section, and the button skins made of them. GUI thread.
#pragma once
#include "lumgui.h"

// Loads every picture of the page but the side-bar ones; a missing one
// stays empty.
void load_playback_bitmaps();
// The auxiliary output's own set, from its layout: the bars' pictures and
// the tools its playback window shows.
void load_playback_bitmaps_aux();
// Empties every loaded picture of both sets. The layout owns their pixels and
// frees them when the toolkit ends, so the live view forgets them as it
// closes; a button skinned with one then shows none.
void forget_playback_bitmaps();
// A loaded picture by key; an empty picture when it is missing.
const Bitmap* playback_bitmap(const char* key);
// The same from the output's set: the main set for the main output, the
// auxiliary set for any other.
const Bitmap* playback_bitmap_of(int output, const char* key);
Bitmap* playback_picture_of(int output, const char* key);
int bitmap_width_of(int output, const char* key);
int bitmap_height_of(int output, const char* key);
void set_standard_skin_of(int output, HWND button, const char* picture_key);
// The picture of mode menu item i (0 normal .. 5 picture), null when missing.
Bitmap* mode_menu_picture(int i);
// The picture's width and height, 0 when missing.
int bitmap_width(const char* key);
int bitmap_height(const char* key);
// States 1-3 of a bar button: the picture on the normal and hover
// backgrounds, its '_disable' twin on the normal one.
void set_standard_skin(HWND button, const char* picture_key);
// States 1-3 with the given backgrounds (null: none); the disabled state
// wears the picture's '_disable' twin.
void set_skin(HWND button, const char* picture_key, const char* normal_bg, const char* hover_bg,
              const char* disabled_bg);
// The picture by key, null when it is missing.
Bitmap* playback_picture(const char* key);
