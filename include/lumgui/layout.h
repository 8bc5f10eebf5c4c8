// The page layout: every page's window caption, every control's key, class,
// caption and rectangle, and every named picture of a page, loaded once from
// the layout file (the main configuration file) during start-up and looked
// up by page key and control key.
//
// Loading runs on the main thread during start-up; the look-ups run on any
// GUI thread without a lock, since the records only change at those points.
#pragma once
#include <cstdint>

#include "lumgui/bitmap.h"

// The menu area and the settings every page shares.
struct SysInfo {
  int32_t language;  // language code whose captions are in the records; 1 is English
  int32_t manufactor;
  int32_t win_number;  // number of page sections, at most 256
  int32_t menu_x;      // (screen width - win_width) / 2
  int32_t menu_y;      // (screen height - win_height) / 2
  int32_t win_width;
  int32_t win_height;
  uint32_t background_pixel;  // win_bkcolor in the screen's format
};
// The main output's record. The auxiliary copy is taken once the menu area is
// known, so its language, manufactor and background pixel are 0.
extern SysInfo SystemInfo;
extern SysInfo AUX_SysInfo;

constexpr int LAYOUT_MAX_PAGES = 256;
constexpr int LAYOUT_MAX_CONTROLS = 65536;
constexpr int LAYOUT_MAX_PICTURES = 1024;

// One per page section, in section order.
struct WindowLayout {
  int32_t controlnumber;  // control entries of the section (0 when not given)
  int32_t bmpnumber;      // picture lines of the section (0 when not given)
  char caption[128];      // window caption in the current language
};

// One per control entry. Keys and classes longer than their fields are cut.
struct ControlLayout {
  char name[128];       // control key
  char class_name[64];  // control class, or a hint kind: "hint", "hint_e", "hint_w", "hint_i", "hint_q"
  char* caption;        // in the current language, owned by the layout; null when the entry has none
  int32_t x, y, w, h;   // in the 1024 x 768 design coordinates
};

// One per named picture. A picture that did not load has width 0.
struct BitmapLayout {
  char name[128];
  Bitmap picture;  // pixels owned by the layout
};

// 1 when the whole layout is loaded; 0 on failure, with nothing left
// allocated. A layout loaded before is freed first.
int LoadLayout();
// Frees every record and picture; look-ups answer 0 afterwards.
void FreeLayout();

// The control of the page, both keys compared without regard to case, the
// first match winning: 1 with *record pointing at it. 0 when either is
// unknown, with *record pointing at the first control record of the layout
// (null when there is none). The record lives until the layout is freed.
int GetControlLayout(const char* page, const char* control, ControlLayout** record);
// The auxiliary output's record, with two or more outputs and for the pages
// the auxiliary output can show (that list compared without regard to case);
// page key and control key are compared exactly. 0 leaves *record untouched.
int GetAuxControlLayout(const char* page, const char* control, ControlLayout** record);
// Copies the picture record of the page ("popupmenu" and "startmenu" search
// the pictures of both menu sections); keys compared exactly. The pixels stay
// the layout's. 1, or 0 when not found.
int GetLayoutBitmap(const char* page, const char* picture, Bitmap* bitmap);
// The same for the auxiliary output: with two or more outputs only, and for
// pages only those the auxiliary output can show.
int GetAuxLayoutBitmap(const char* page, const char* picture, Bitmap* bitmap);
// Copies the first n control records of the page at index page (n is cut to
// the page's control count) into buffer; the captions stay the layout's. 1;
// 0 for an index outside the pages, a null buffer or a negative n.
int CopyWindowControlLayouts(int page, int n, ControlLayout* buffer);

// The names of the n sections after [global_defines] of the configuration
// file, each into names[i] (reallocated with malloc's family, cut to 255
// bytes). 0; -1 for null names, a negative n, a file that cannot be opened
// or no memory; -3 when fewer than n sections follow (the names read are
// freed and set to null).
int ReadWindowSectionNames(int n, char** names);
// The same from the loaded hSysEtc: -1 when it is not loaded; -3 unless
// exactly n named sections follow [global_defines].
int ReadWindowSectionNamesFromEtc(int n, char** names);

// The path of the file the record readers open, into a buffer of
// LAYOUT_PATH_MAX bytes: once the layout is loaded and SystemInfo's language
// has its captions in a language string file, that file; otherwise
// ETCFILEPATH. Returns buffer.
constexpr int LAYOUT_PATH_MAX = 1024;
char* GetLayoutFilePath(char* buffer);

// The pointer speed pair of [mouse]; the application's mouse settings read
// and change it.
extern int MouseSpeedScale;
extern int MouseSpeedThreshold;
// Set when the application replaced the pair with the device's own.
extern int MouseSpeedChanged;
// 1 for the pairs (1, 0), (3, 5), (4, 7) and (6, 10); else 0.
int IsValidMouseSpeed(int scale, int threshold);
// Reads mou_scale and mou_thresh of [mouse] (a missing key leaves its value);
// 1 for a valid pair, else 0 with the pair set to (2, 3).
int LoadMouseSpeed();
