// The playback window's private application messages.
#pragma once
#include "lumgui.h"

constexpr int MSG_APP_TIMEBAR_CURSOR = 0x812;      // w output, l play time
constexpr int MSG_APP_PLAYBACK_START = 0x816;      // first search and playback
constexpr int MSG_APP_PLAYBACK_DAY_STEP = 0x817;   // w output
constexpr int MSG_APP_THUMBNAIL_SHOW = 0x818;
constexpr int MSG_APP_PLAYBACK_SET_DAY = 0x819;    // w output, l time
