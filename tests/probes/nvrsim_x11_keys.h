// The whole program's keys run on the X11 host (nvrsim_x11_keys.cpp).
#pragma once

// The start-up prompts driven by keys, then a list on the system menu's
// first page: the focus, the edits' texts and the dropped lists as they
// change.
void start_x11_keys_watcher();
