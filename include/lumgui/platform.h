// Small questions about the device the toolkit runs on, answered from the
// application's capability record. Any thread.
#pragma once

// 1 when the device has two or more local outputs, else 0.
int IsDualOutput();
// 1 when the device has no local output (no screen), else 0.
int HasNoLocalOutput();
// The device's display pixel mode (3 on this system).
int GetOutputPixelMode();
// Bits per pixel of a pixel mode: 16 for 1 and 2, 24 for 3, 32 otherwise.
int GetModeColorDepth(int pixel_mode);
// The number of the graphics engine in use: always 2.
int gui_get_galengin();
