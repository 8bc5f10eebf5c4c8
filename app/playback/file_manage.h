// File management over the playback page ('filemanage'): clips cut during
// playback, pictures (with the picture capability), locked files and tags,
// one property-sheet tab each. The simulated device gives no clip, picture
// or locked-file record, so those lists stay empty and exporting only tells
// the user so. GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int FILEMANAGE_PAGE_VISIT = 115;
constexpr int FILEMANAGE_MARKS = 4000;

enum FileManageId {
  ID_FM_CLIP_LIST = 18432,
  ID_FM_CLIP_CHANNEL = 18433,
  ID_FM_CLIP_START = 18434,
  ID_FM_CLIP_END = 18435,
  ID_FM_CLIP_TOTAL = 18436,
  ID_FM_CLIP_SELECTED = 18437,
  ID_FM_CLIP_EXPORT_ALL = 18438,
  ID_FM_CLIP_EXPORT = 18439,
  ID_FM_LOCKFILE_LIST = 17728,
  ID_FM_LOCKFILE_HDD = 17729,
  ID_FM_LOCKFILE_START = 17730,
  ID_FM_LOCKFILE_END = 17731,
  ID_FM_LOCKFILE_TOTAL = 17732,
  ID_FM_LOCKFILE_EXPORT_ALL = 17733,
  ID_FM_LOCKFILE_EXPORT = 17734,
  ID_FM_PIC_LIST = 17744,
  ID_FM_PIC_SIZE = 17745,
  ID_FM_PIC_TOTAL = 17746,
  ID_FM_PIC_EXPORT_ALL = 17747,
  ID_FM_PIC_EXPORT = 17748,
};

// Runs the dialog over parent; 0.
int open_filemanage(HWND parent);
LRESULT filemanage_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT filemanage_clip_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT filemanage_pic_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT filemanage_lockfile_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// The checked items of one list tab: a non-zero mark per checked item and
// their summed size. Cleared when the tab is created.
struct file_selection {
  int32_t marks[FILEMANAGE_MARKS];
  int64_t selected_total_size;
};
// The selection of the tab of search kind 8, 9 or 10; the clips' for any
// other kind.
file_selection& filemanage_selection(int search_kind);
extern int32_t clip_selected_count;
extern int32_t shown_picture_size[2];
extern int32_t filemanage_saved_search_kind;

// Checks or unchecks item of the tab of the kind, keeping the count and
// the total; an item outside the marks changes nothing.
void select_file_item(int search_kind, int item, bool checked);
