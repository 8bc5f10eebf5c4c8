// The "spintime" control: one to four numeric fields side by side, each with
// an up/down arrow box, stepped by the pointer, the wheel or its owner. It
// is created by a time combo box (as its child 103) and writes the joined
// text into the combo box's edit. Messages go to it on its own thread.
#pragma once

#define SPINTIME_STYLE_WRAP 0x200  // values wrap around at the ends

#define MSG_SPINTIME_LINE 0xF160     // w 0 up, else down: the current field by its line step
#define MSG_SPINTIME_PAGE 0xF161     // the same by its page step
#define MSG_SPINTIME_REFRESH 0xF162  // the joined text into the owner's edit
