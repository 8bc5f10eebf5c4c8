// The live view, quick toolbar, main menu and shutdown-hint answers that hold
// until those screens exist.
#include "core/stand_ins.h"

#include "core/mainmenu.h"
#include "core/menu_page_slots.h"
#include "core/message_boxes.h"
#include "core/outputs.h"
#include "core/rights.h"
#include "core/submenus.h"
#include "core/layout_text.h"
#include "playback/playback_state.h"
#include "record/record_page_common.h"
#include "system/startup_wizard.h"

HWND get_mainmenu_window(int) { return mainmenu_window ? mainmenu_window : HWND_INVALID; }

void clear_playback_search_kind(int) {}

void load_playback_bitmaps_aux() {}

void clear_playback_file_window(int) {}
