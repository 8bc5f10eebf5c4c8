// The pixel blitters, grouped by source family, and the choice between them.
// Every blitter converts, keys or blends one rectangle described by a
// BlitParams; the selection picks one per blit mapping.
#pragma once
#include <span>

#include "gfx/gal/blit_choice.h"
#include "lumgui/gal.h"

// Blit index bits: colour key and alpha.
enum BlitIndex { kBlitPlain = 0, kBlitKeyed = 1, kBlitAlpha = 2, kBlitAlphaKeyed = 3 };

// Copies (blit_copy.cpp).
void CopyRowsBlitter(BlitParams* p);
void MoveRowsBlitter(BlitParams* p);
// 2 bytes, identical formats; skips (value & ~alpha) == (key & ~alpha).
void KeyedCopy16Blitter(BlitParams* p);

// One-bit and palette-index sources (blit_indexed.cpp); null where none serves.
Blitter BitBlitter(int dst_bytes, int blit_index);
Blitter IndexBlitter(int dst_bytes, int blit_index);

// Conversions between packed formats (blit_packed.cpp).
enum class Conversion { kPlain, kAlphaCopied, kKeyed, kKeyedAlphaCopied };
// The generic repacking for the two formats; an instance specialised for
// identical colour layouts where that gives the same pixels.
Blitter GenericConversionBlitter(const PixelFormat& src, const PixelFormat& dst, Conversion kind);
bool IsGenericConversion(Blitter b);
void Rgb888To332Blitter(BlitParams* p);
void Rgb888To332TableBlitter(BlitParams* p);
Blitter PackedToByteBlitter(int src_bytes, bool keyed);
void Rgb888To565Blitter(BlitParams* p);
void Rgb888To555Blitter(BlitParams* p);
// 5-6-5 to 32 bits, by destination channel order A to D.
void Rgb565To32ABlitter(BlitParams* p);
void Rgb565To32BBlitter(BlitParams* p);
void Rgb565To32CBlitter(BlitParams* p);
void Rgb565To32DBlitter(BlitParams* p);

// Blending (blit_alpha.cpp).
enum class ByteAlpha { kSurface, kSurfaceKeyed, kPixel };
Blitter PackedToByteAlphaBlitter(int src_bytes, ByteAlpha kind);
Blitter GenericSurfaceAlphaBlitter(int src_bytes, int dst_bytes, bool keyed);
Blitter GenericPixelAlphaBlitter(int src_bytes, int dst_bytes);
void Rgb888SurfaceAlphaBlitter(BlitParams* p);
void Rgb565SurfaceAlphaBlitter(BlitParams* p);
void Rgb555SurfaceAlphaBlitter(BlitParams* p);
void Argb8888PixelAlphaBlitter(BlitParams* p);
void Argb8888To565PixelAlphaBlitter(BlitParams* p);
void Argb8888To555PixelAlphaBlitter(BlitParams* p);

// The choice (blit_select.cpp).
Blitter ChooseBitmapBlitter(Surface* surface, int blit_index);
Blitter ChooseIndexedBlitter(Surface* surface, int blit_index);
Blitter ChoosePackedBlitter(Surface* surface, int blit_index);
Blitter ChooseAlphaBlitter(Surface* surface);
// Bits 0 and 1 from the surface's colour-key and alpha settings.
int SurfaceBlitIndex(const Surface* surface);

// Run-length blits (rle_surface.cpp), installed as a mapping's software blit.
int RleKeyBlit(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect);
int RleAlphaBlit(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect);
// The coded data of a run-length coded surface; empty when it is plain.
std::span<const uint8_t> RleCodedBytes(const Surface* surface);
