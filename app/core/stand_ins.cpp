// The live view, quick toolbar, playback and shutdown-hint answers that hold
// until those screens exist.
#include "core/stand_ins.h"

#include "core/message_boxes.h"

void leftmenu_reload_texts(int) {}

int preview_region_visible(int) { return 0; }

int get_playback_mode(int) { return 0; }

void open_shutdownhint(HWND, int) {}

uint64_t copychan_channel_mask = 0;
uint64_t copychan_stand_in_choice = 0;

int open_copychan(int, int, HWND) {
  copychan_channel_mask = copychan_stand_in_choice;
  return 0;
}
