// PNG pictures through libpng: a read function over the data stream and the
// transformations that make every picture 8-bit RGB or RGBA. A libpng error
// never ends the process: it jumps back to the step that called the library,
// which fails.
#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "gfx/image/image_owners.h"
#include "gfx/image/picture_bits.h"
#include "gfx/image/picture_loaders.h"

namespace {

constexpr double kDefaultFileGamma = 0.45455;
constexpr double kScreenGamma = 2.2;

struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  int passes = 1;

  ~PngState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Picture operations print nothing: errors only jump back, warnings are dropped.
[[noreturn]] void PngJumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnorePngWarning(png_structp, png_const_charp) {}

// Runs library calls; false when libpng raised an error on the way. Nothing
// in `step` may own resources: an error jumps over it.
template <typename Step>
bool PngGuarded(png_structp png, Step step) {
  if (setjmp(png_jmpbuf(png))) return false;
  step();
  return true;
}

void ReadFromStream(png_structp png, png_bytep to, size_t length) {
  auto* stream = static_cast<RWStream*>(png_get_io_ptr(png));
  if (length > size_t(INT32_MAX) || !ReadStreamBytes(stream, to, int(length))) png_error(png, "Read Error");
}

// Everything becomes 8 bits per channel, RGB or RGB with alpha: grey is
// widened (with its alpha, when it has one), palettes and transparency
// chunks are expanded. True when the result has alpha.
bool AskForRgb(png_structp png, png_infop info) {
  png_uint_32 width, height;
  int bit_depth, color_type;
  png_get_IHDR(png, info, &width, &height, &bit_depth, &color_type, nullptr, nullptr, nullptr);
  if (bit_depth == 16) png_set_strip_16(png);
  if (bit_depth < 8) png_set_packing(png);
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_expand(png);
  if ((color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) && bit_depth < 8)
    png_set_expand(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  bool alpha = color_type & PNG_COLOR_MASK_ALPHA;
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_set_tRNS_to_alpha(png);
    alpha = true;
  }
  return alpha;
}

void SetGamma(png_structp png, png_infop info) {
  int intent;
  double file_gamma = kDefaultFileGamma;
  if (!png_get_sRGB(png, info, &intent) && !png_get_gAMA(png, info, &file_gamma)) file_gamma = kDefaultFileGamma;
  png_set_gamma(png, kScreenGamma, file_gamma);
}

// Reads the header and asks for the transformations; the picture's flags.
bool ReadHeader(PngState& state, RWStream* stream, uint32_t& flags) {
  return PngGuarded(state.png, [&] {
    png_set_read_fn(state.png, stream, ReadFromStream);
    png_set_sig_bytes(state.png, 8);
    // The library refuses a header beyond the loaders' limit itself, before
    // it allocates anything for the rows.
    png_set_user_limits(state.png, png_uint_32(kMaxPictureSide), png_uint_32(kMaxPictureSide));
    png_read_info(state.png, state.info);
    const bool alpha = AskForRgb(state.png, state.info);
    flags = alpha ? PICFLAG_ALPHA_CHANNEL | PICFLAG_FLOW_DOWN | PICORDER_RGBA : PICFLAG_FLOW_DOWN | PICORDER_RGB;
    SetGamma(state.png, state.info);
    // Asked for before the update, so the rows are laid out for all passes.
    state.passes = png_set_interlace_handling(state.png);
    png_read_update_info(state.png, state.info);
  });
}

bool IsPngSignature(RWStream* stream) {
  png_byte signature[8];
  return ReadStreamBytes(stream, signature, 8) && png_sig_cmp(signature, 0, 8) == 0;
}

// Interlaced pictures are completed in a buffer of their own before any row
// is handed over.
bool ReadInterlaced(PngState& state, MyBitmap* picture, PictureRowCallback callback, void* data, uint8_t* rows) {
  const int64_t pitch = picture->pitch;
  if (!PngGuarded(state.png, [&] {
        for (int pass = 0; pass < state.passes; ++pass)
          for (int j = 0; j < picture->height; ++j) png_read_row(state.png, rows + j * pitch, nullptr);
      }))
    return false;
  if (!(picture->flags & PICFLAG_SCANLINE)) {
    std::memcpy(picture->pixels, rows, size_t(pitch * picture->height));
  } else if (callback) {
    uint8_t* row_buffer = picture->pixels;
    for (int j = 0; j < picture->height; ++j) {
      picture->pixels = rows + j * pitch;
      callback(data, picture, j);
    }
    picture->pixels = row_buffer;
  }
  return true;
}

bool ReadRows(PngState& state, MyBitmap* picture, PictureRowCallback callback, void* data) {
  return PngGuarded(state.png, [&] {
    for (int pass = 0; pass < state.passes; ++pass) {
      for (int j = 0; j < picture->height; ++j) {
        png_read_row(state.png, PictureRow(picture, j), nullptr);
        if (callback) callback(data, picture, j);
      }
    }
  });
}

}  // namespace

void* InitPNG(RWStream* stream, MyBitmap* picture, ColorEntry*) {
  if (!IsPngSignature(stream)) return nullptr;
  std::unique_ptr<PngState> state(new (std::nothrow) PngState);
  if (!state) return nullptr;
  state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngJumpBack, IgnorePngWarning);
  if (!state->png) return nullptr;
  state->info = png_create_info_struct(state->png);
  if (!state->info) return nullptr;
  uint32_t flags = 0;
  if (!ReadHeader(*state, stream, flags)) return nullptr;

  const png_uint_32 width = png_get_image_width(state->png, state->info);
  const png_uint_32 height = png_get_image_height(state->png, state->info);
  const int depth = png_get_channels(state->png, state->info) * png_get_bit_depth(state->png, state->info);
  const size_t pitch = png_get_rowbytes(state->png, state->info);
  if ((depth != 24 && depth != 32) || !PictureSizeFits(width, height, int64_t(pitch))) return nullptr;
  picture->flags = (picture->flags & ~uint32_t(PICFLAG_ORDER_MASK)) | flags;
  picture->depth = uint8_t(depth);
  picture->flags |= depth == 24 ? PICFLAG_RGB3 : PICFLAG_RGB4;
  picture->pitch = int(pitch);
  picture->width = int(width);
  picture->height = int(height);
  picture->frames = 1;
  return state.release();
}

int LoadPNG(RWStream*, void* state_pointer, MyBitmap* picture, PictureRowCallback callback, void* data) {
  PngState& state = *static_cast<PngState*>(state_pointer);
  bool read;
  if (state.passes > 1) {
    std::unique_ptr<uint8_t, FreeDeleter> rows(
        static_cast<uint8_t*>(std::calloc(size_t(picture->height), size_t(picture->pitch))));
    if (!rows) return kPictureBadData;
    read = ReadInterlaced(state, picture, callback, data, rows.get());
  } else {
    read = ReadRows(state, picture, callback, data);
  }
  if (!read || !PngGuarded(state.png, [&] { png_read_end(state.png, nullptr); })) return kPictureBadData;
  return PICERR_OK;
}

void CleanupPNG(void* state) { delete static_cast<PngState*>(state); }

BOOL CheckPNG(RWStream* stream) { return IsPngSignature(stream); }
