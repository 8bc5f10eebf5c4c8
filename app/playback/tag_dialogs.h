// Naming a tag ('tag_custom') and the tag tab of file management
// ('tagmanage'): the simulated device stores no tag, so the list always
// shows one zero tag and neither an edit nor a delete stores anything.
// GUI thread.
#pragma once

#include "lumgui.h"

enum TagDialogId {
  ID_TAG_TIME_LABEL = 17792,
  ID_TAG_NAME_LABEL = 17793,
  ID_TAG_TIME_VALUE = 17536,
  ID_TAG_NAME_EDIT = 17537,
  ID_TAG_OK = 4097,
  ID_TAG_LIST = 17696,
};

constexpr int TAG_PAGER_SLOT = 9;

// 0 names a new tag, 1 edits the row; the row; 1 unless the dialog was
// confirmed.
extern int tag_dialog_editing;
extern int tag_dialog_row;
extern int tag_dialog_cancelled;

int open_tag_custom(HWND host);
LRESULT filemanage_tag_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void edit_tag(int index, HWND page);
void delete_tag(int output, HWND page, int index);
void refresh_tag_page(int output, HWND page, WPARAM command = 0, LPARAM extra = 0);
