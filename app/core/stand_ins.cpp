// The live view, quick toolbar, playback and shutdown-hint answers that hold
// until those screens exist.
#include "core/stand_ins.h"

#include "core/message_boxes.h"

void leftmenu_reload_texts(int) {}

int preview_region_visible(int) { return 0; }

int get_playback_mode(int) { return 0; }

void open_shutdownhint(HWND, int) {}

// The live view settings page comes with the live view; until then its item
// of the system menu opens nothing.
HWND open_previewset(HWND) { return HWND_INVALID; }
