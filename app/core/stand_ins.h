// What the live view, the quick toolbar, playback and the shutdown hint
// answer until they are built: nothing shown, nothing playing.
#pragma once
#include "lumgui.h"

// Reloads the button captions of the output's quick toolbar.
void leftmenu_reload_texts(int output);
// Whether the live view's add-camera button of the output is shown.
int preview_region_visible(int output);
// The output's playback mode: 0 normal, 1 instant.
int get_playback_mode(int output);
