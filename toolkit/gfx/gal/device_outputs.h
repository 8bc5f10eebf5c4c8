// What the graphics layer reads of the simulated device: its display pixel
// mode, its number of local outputs and the id of the main output.
#pragma once

int GalPixelMode();
int GalLocalOutputs();
int GalMainOutput();
int GalAuxOutput();
