// The list and choice controls: list box, time spinner, month calendar,
// combo box and the combined edit-and-list cell.
#pragma once
#include "lumgui/combine.h"
#include "lumgui/combobox.h"
#include "lumgui/listbox.h"
#include "lumgui/monthcalendar.h"
#include "lumgui/spintime.h"
