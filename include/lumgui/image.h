// Pictures as files or memory images: data streams that read a file or a
// block of memory through the same five operations, the table of picture file
// types chosen by extension or signature, the scan-line loading protocol and
// the result codes of every picture operation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "lumgui/bitmap.h"
#include "lumgui/gal.h"
#include "lumgui/picture.h"
#include "lumgui/types.h"

// ---- Data streams -------------------------------------------------------------

#define RWTYPE_NONE 0  // a record from GUI_AllocRW
#define RWTYPE_FILE 1
#define RWTYPE_MEMORY 2

// Whence of seek.
#define RW_SEEK_SET 0
#define RW_SEEK_CUR 1
#define RW_SEEK_END 2

struct RWStream {
  // The new position, or -1.
  long (*seek)(RWStream* stream, long offset, int whence);
  // The number of whole items read or written.
  int (*read)(RWStream* stream, void* buffer, int size, int count);
  int (*write)(RWStream* stream, const void* buffer, int size, int count);
  // Ends the stream (and frees a record the stream made); 0, or -1 when
  // closing its file failed (what was still buffered is lost).
  int (*close)(RWStream* stream);
  // Non-zero at the end.
  int (*eof)(RWStream* stream);
  uint32_t type;  // RWTYPE_*
  union {
    struct {
      int32_t auto_close;  // close the FILE with the stream
      FILE* fp;
    } file;
    struct {
      uint8_t* base;  // first byte
      uint8_t* here;  // position
      uint8_t* end;   // one past the last byte
    } mem;
  } hidden;
};

// A file stream that closes the file it opens with fopen(path, mode); null
// when the path is null, the file cannot be opened or no record is had.
RWStream* GUI_RWFromFile(const char* path, const char* mode);
// A file stream over an open FILE; null without a record.
RWStream* GUI_RWFromFP(FILE* fp, int auto_close);
// A memory stream over size bytes at base whose close frees the record; a
// null base gives an empty stream. The end is the highest address when
// base + size overflows.
RWStream* GUI_RWFromMem(void* base, size_t size);
// Makes the caller's record a memory stream whose close does nothing.
RWStream* GUI_InitMemRW(RWStream* stream, void* base, size_t size);
// A new empty record of type RWTYPE_NONE, or null; freed with GUI_FreeRW.
RWStream* GUI_AllocRW();
// Frees a record without closing anything.
void GUI_FreeRW(RWStream* stream);
// The next byte (0-255), or -1 when nothing could be read.
int GUI_RWgetc(RWStream* stream);

// ---- Result codes -------------------------------------------------------------

#define PICERR_OK 0
#define PICERR_NO_LOADER -1    // scan-line loading cannot start, or no context
#define PICERR_BAD_TYPE -2     // no extension, or an unregistered one
#define PICERR_INIT -3         // the type's init refused the data
#define PICERR_CANNOT_SAVE -4  // the type has no save operation
#define PICERR_BAD_DEPTH -5
#define PICERR_NO_MEMORY -6
#define PICERR_BAD_DATA -7
#define PICERR_CANNOT_OPEN -8
#define PICERR_NO_DC -9
#define PICERR_BAD_SIZE -10
#define PICERR_CANNOT_WRITE -11  // a write or the closing of the file failed (disk full, I/O error)

// ---- Picture file types ---------------------------------------------------------

// Palettes handed to init and save hold 256 entries; the fourth byte is not read.
// A row callback sees the decoded row in picture->pixels; row 0 is the top.
using PictureRowCallback = void (*)(void* data, MyBitmap* picture, int row);
// Reads the header, fills the picture record and the palette; the loader
// state, or null when the data is refused.
using PictureInitOp = void* (*)(RWStream* stream, MyBitmap* picture, ColorEntry* palette);
// Decodes the rows: to the callback when there is one, else at
// pixels + row x pitch. 0 or a PICERR_* code.
using PictureLoadOp = int (*)(RWStream* stream, void* state, MyBitmap* picture, PictureRowCallback callback,
                              void* data);
using PictureCleanupOp = void (*)(void* state);
using PictureSaveOp = int (*)(RWStream* stream, MyBitmap* picture, ColorEntry* palette);
// TRUE when the stream begins with the type's signature.
using PictureCheckOp = BOOL (*)(RWStream* stream);

#define BITMAP_TYPE_COUNT 9

struct BitmapFileType {
  char extension[8];  // lower case, no dot; empty in a free entry
  PictureInitOp init;
  PictureLoadOp load;
  PictureCleanupOp cleanup;
  PictureSaveOp save;    // may be null
  PictureCheckOp check;  // may be null
};

// Puts the type into the first entry that is free or holds the same
// extension (any case); the extension is cut to 7 characters. FALSE when
// every entry holds another type, and for an empty extension or a missing
// init, load or cleanup.
BOOL RegisterBitmapFileType(const char* extension, PictureInitOp init, PictureLoadOp load, PictureCleanupOp cleanup,
                            PictureSaveOp save, PictureCheckOp check);
// The first type whose check accepts the data from the stream's position, or
// null; the position is the same afterwards.
const BitmapFileType* CheckBitmapType(RWStream* stream);

// ---- Loading and saving ---------------------------------------------------------

// A scan-line load: the chosen type and its loader state.
struct ScanLineContext {
  const BitmapFileType* type;
  void* state;
};

// InitMyBitmapSL, then LoadMyBitmapSL once, then CleanupMyBitmapSL. Init
// leaves one row of pitch bytes in picture->pixels; null when the type is
// unknown, init refuses or no memory is had.
ScanLineContext* InitMyBitmapSL(RWStream* stream, const char* extension, MyBitmap* picture, ColorEntry* palette);
// The load step's result; PICERR_NO_LOADER without a context, type, stream
// or picture.
int LoadMyBitmapSL(RWStream* stream, ScanLineContext* context, MyBitmap* picture, PictureRowCallback callback,
                   void* data);
// Frees the row buffer, the loader state and the context; 0, or
// PICERR_NO_LOADER without a context or type (nothing freed) or picture.
int CleanupMyBitmapSL(MyBitmap* picture, ScanLineContext* context);

// Whole pictures: 0 or a PICERR_* code; the caller frees the pixels with
// UnloadMyBitmap, also after a failed load step. A record refused before the
// type's init (unknown type, null arguments) is left as it was, so zero it
// first. A null picture gives PICERR_INIT, a null stream PICERR_CANNOT_OPEN.
int LoadMyBitmapEx(MyBitmap* picture, ColorEntry* palette, RWStream* stream, const char* extension);
// The type is the text after the path's last '.'.
int LoadMyBitmapFromFile(MyBitmap* picture, ColorEntry* palette, const char* path);
int LoadMyBitmapFromMem(MyBitmap* picture, ColorEntry* palette, const void* data, size_t size, const char* extension);
void UnloadMyBitmap(MyBitmap* picture);
// Saves by the path's extension: the save operation's result, or
// PICERR_BAD_TYPE, PICERR_CANNOT_SAVE (also for a null picture),
// PICERR_CANNOT_OPEN, PICERR_CANNOT_WRITE when a write or the file's close
// fails. Nothing is created unless the type can save.
int SaveMyBitmapToFile(MyBitmap* picture, ColorEntry* palette, const char* path);

// ---- Pictures as bitmaps of a device context's format ------------------------------------
// A null device context means the screen device context. Results: 0 or a
// PICERR_* code; PICERR_NO_DC for a handle that names no DC, PICERR_BAD_DEPTH
// for a picture depth other than 1, 4, 8, 24 and 32. The caller frees a
// loaded bitmap with UnloadBitmap; a record refused before any pixels were
// made is left as it was. A failed load step keeps the rows converted so far.
// In the YUV display modes (pixel mode 16 and up) the file and memory loaders
// and ZoomBitmapFromMem keep only the planes (pixels point at the
// placeholder, and a failure keeps nothing); ExpandMyBitmap and LoadBitmapEx
// keep their pixels beside the planes. Any thread; GIF pictures one thread
// at a time.

// PICERR_BAD_DATA without a picture or its pixels.
int ExpandMyBitmap(HDC dc, Bitmap* bitmap, const MyBitmap* picture, const ColorEntry* palette, int frame);
int LoadBitmapEx(HDC dc, Bitmap* bitmap, RWStream* stream, const char* extension);
int LoadBitmapFromFile(HDC dc, Bitmap* bitmap, const char* path);
int LoadBitmapFromMem(HDC dc, Bitmap* bitmap, const void* data, size_t size, const char* extension);
// PICERR_BAD_SIZE for a width or height below 1, before anything is read.
// Without allocate the bitmap's pixels must hold the asked size (the pitch
// GetBoxBufferSize gives).
int ZoomBitmapFromMem(HDC dc, Bitmap* bitmap, const void* data, size_t size, const char* extension, int width,
                      int height, BOOL allocate, int* picture_width, int* picture_height);
// The painters draw each row as it is decoded and keep no bitmap; the screen
// lock of the output is held for the whole decode. A failed decode leaves the
// rows painted so far and returns the load step's code.
int PaintImageEx(HDC dc, int x, int y, RWStream* stream, const char* extension);
int PaintImageFromFile(HDC dc, int x, int y, const char* path);
int PaintImageFromMem(HDC dc, int x, int y, const void* data, size_t size, const char* extension);
// 0 at once for a w or h below 1.
int StretchPaintImageEx(HDC dc, int x, int y, int w, int h, RWStream* stream, const char* extension);
int StretchPaintImageFromFile(HDC dc, int x, int y, int w, int h, const char* path);
int StretchPaintImageFromMem(HDC dc, int x, int y, int w, int h, const void* data, size_t size, const char* extension);
// Writes the bitmap as a picture of the DC's depth; PICERR_CANNOT_SAVE also
// for a bitmap without rows of its own (null, the YUV placeholder, or rows
// narrower than the DC's pixels make them).
int SaveBitmapToFile(HDC dc, Bitmap* bitmap, const char* path);
