// Layout items of the current output as pages read them: the caption and
// rectangle of (section, key) in the current language.
#pragma once
#include "lumgui.h"

// The item of the current output's layout (the auxiliary layout on the
// auxiliary output, where it has the page); null when missing. GUI threads.
ControlLayout* layout_item(const char* section, const char* key);
// The item's caption; "" for an item without one; null when missing.
const char* layout_caption(const char* section, const char* key);
