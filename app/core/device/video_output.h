// The main output's video picture, which the display shows wherever the GUI
// is drawn in the see-through key colour: the live view's split while it
// shows live video, black otherwise, and over it the window in which a
// page's live box shows one channel, that channel's picture scaled into it.
// Any thread; each change hands the whole picture to the display at once.
#pragma once
#include "lumgui.h"

// The live view's split under the key colour (shown), or black.
void show_live_split(bool shown);
// Whether the split shows (false while the main output plays back).
bool live_split_shown();
// Fills the display's video layer as the main output's view mode has it.
void show_video_layer_for_view_mode(int mode);
// Channel 1..16 shown whole in the screen rectangle box; any other channel
// leaves the box black (the simulated device has pictures of its analog
// cameras only). Nothing is redone while channel and box stay the same.
void show_channel_in_box(int channel, const Rect& box);
// The box closed: the split shows there again.
void close_channel_box();
