// What the graphics layer reads of the simulated device: its display pixel
// mode, its number of local outputs and the ids of its outputs.
#pragma once

int GalPixelMode();
int GalLocalOutputs();
int GalMainOutput();
int GalAuxOutput();
int GalCurrentOutput();
