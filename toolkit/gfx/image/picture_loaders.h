// The loaders of the picture file type table: for each format the init,
// load and cleanup steps, the signature check and, for BMP, the writer. The
// contracts are those of the operations in lumgui/image.h.
#pragma once
#include "lumgui/image.h"

// Load steps answer bad pixel data (and the PNG load a lack of memory) with
// -9, the code the painters give for a missing device context.
constexpr int kPictureBadData = PICERR_NO_DC;

void* InitBMP(RWStream* stream, MyBitmap* picture, ColorEntry* palette);
int LoadBMP(RWStream* stream, void* state, MyBitmap* picture, PictureRowCallback callback, void* data);
void CleanupBMP(void* state);
int SaveBMP(RWStream* stream, MyBitmap* picture, ColorEntry* palette);
BOOL CheckBMP(RWStream* stream);

void* InitGIF(RWStream* stream, MyBitmap* picture, ColorEntry* palette);
int LoadGIF(RWStream* stream, void* state, MyBitmap* picture, PictureRowCallback callback, void* data);
void CleanupGIF(void* state);
BOOL CheckGIF(RWStream* stream);

void* InitJPEG(RWStream* stream, MyBitmap* picture, ColorEntry* palette);
int LoadJPEG(RWStream* stream, void* state, MyBitmap* picture, PictureRowCallback callback, void* data);
void CleanupJPEG(void* state);
BOOL CheckJPEG(RWStream* stream);

void* InitPNG(RWStream* stream, MyBitmap* picture, ColorEntry* palette);
int LoadPNG(RWStream* stream, void* state, MyBitmap* picture, PictureRowCallback callback, void* data);
void CleanupPNG(void* state);
BOOL CheckPNG(RWStream* stream);
