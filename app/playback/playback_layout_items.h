// The playback page's layout items: the main output reads the main layout,
// every other output the auxiliary one. Null when the item is missing.
#pragma once
#include "lumgui.h"

const ControlLayout* playback_item(int output, const char* section, const char* key);
// The item's width, height, x or y; 0 when missing.
int item_width(int output, const char* section, const char* key);
int item_height(int output, const char* section, const char* key);
int item_x(int output, const char* section, const char* key);
int item_y(int output, const char* section, const char* key);
