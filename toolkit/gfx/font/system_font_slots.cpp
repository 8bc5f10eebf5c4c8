// The ten system logical font slots.
#include "lumgui/font.h"

LogFont* g_SysLogFont[10];
