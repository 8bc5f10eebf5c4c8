// What the engine reads of the loaded tables.
#pragma once
#include "lumgui/input_method.h"

// The current table, null when none is loaded.
const ImeTable* CurrentImeTable();
