// The "toolbar" control: a row of picture buttons loaded from picture
// files, each reporting its command id as the notification code when
// clicked. GUI thread only.
#pragma once
#include <cstdint>

#define TOOLBAR_PATH_SIZE 1034
#define MSG_TOOLBAR_ADD_ITEM 0xFE00  // l ToolbarItemInfo*

// The caller's item: paths are read within their TOOLBAR_PATH_SIZE bytes;
// an empty hover or pressed path uses the normal picture.
struct ToolbarItemInfo {
  uint32_t unused;
  int32_t id;
  char normal[TOOLBAR_PATH_SIZE];
  char hover[TOOLBAR_PATH_SIZE];
  char pressed[TOOLBAR_PATH_SIZE];
};
