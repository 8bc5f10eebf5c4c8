// JPEG pictures through libjpeg: the signature test, a source manager that
// reads a data stream, and the decompressor's output set up for the screen.
// A decoder error never ends the process: the error manager jumps back to
// the step that called the library, which fails.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "gfx/image/picture_bits.h"
#include "gfx/image/picture_loaders.h"

namespace {

constexpr int kBufferSize = 4096;

struct ErrorManager {
  jpeg_error_mgr library;  // first, so the library's pointer is this record's
  std::jmp_buf jump;
};

struct StreamSource {
  jpeg_source_mgr library;  // first, as above
  RWStream* stream;
  JOCTET* buffer;
  boolean start_of_file;
};

struct JpegState {
  jpeg_decompress_struct decompressor;
  ErrorManager errors;
  bool created = false;  // the decompressor exists and must be destroyed
  bool failed = false;   // the library raised an error
};

[[noreturn]] void JpegJumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Picture operations print nothing; warnings only count.
void IgnoreJpegMessage(j_common_ptr) {}

// Runs library calls; false when the library raised an error on the way.
// Nothing in `step` may own resources: an error jumps over it.
template <typename Step>
bool JpegGuarded(JpegState& state, Step step) {
  if (setjmp(state.errors.jump)) {
    state.failed = true;
    return false;
  }
  step();
  return true;
}

// ---- Source manager over a data stream -------------------------------------------------------

StreamSource* SourceOf(j_decompress_ptr info) { return reinterpret_cast<StreamSource*>(info->src); }

void InitSource(j_decompress_ptr info) { SourceOf(info)->start_of_file = TRUE; }

// An empty stream is an error; a stream that ends later is closed with an
// end-of-image marker after a warning.
boolean FillInputBuffer(j_decompress_ptr info) {
  StreamSource* source = SourceOf(info);
  int got = source->stream->read(source->stream, source->buffer, 1, kBufferSize);
  if (got <= 0) {
    if (source->start_of_file) ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    source->buffer[0] = 0xFF;
    source->buffer[1] = JPEG_EOI;
    got = 2;
  }
  source->library.next_input_byte = source->buffer;
  source->library.bytes_in_buffer = size_t(got);
  source->start_of_file = FALSE;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* source = info->src;
  while (count > long(source->bytes_in_buffer)) {
    count -= long(source->bytes_in_buffer);
    FillInputBuffer(info);
  }
  source->next_input_byte += count;
  source->bytes_in_buffer -= size_t(count);
}

void TermSource(j_decompress_ptr) {}

void InstallSource(j_decompress_ptr info, RWStream* stream) {
  auto* source = static_cast<StreamSource*>(
      (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(StreamSource)));
  source->buffer = static_cast<JOCTET*>(
      (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, kBufferSize));
  source->stream = stream;
  source->start_of_file = TRUE;
  source->library.init_source = InitSource;
  source->library.fill_input_buffer = FillInputBuffer;
  source->library.skip_input_data = SkipInputData;
  source->library.resync_to_restart = jpeg_resync_to_restart;
  source->library.term_source = TermSource;
  source->library.bytes_in_buffer = 0;
  source->library.next_input_byte = nullptr;
  info->src = &source->library;
}

// ---- Signature -----------------------------------------------------------------------------

enum class Accept { kForLoading, kForCheck };

// Start of image, then the first marker, its length and four identifier
// bytes. Loading also takes a comment first or the "QNLK" identifier.
bool AcceptedStart(RWStream* stream, Accept purpose) {
  uint8_t b[10];
  if (!ReadStreamBytes(stream, b, 2) || b[0] != 0xFF || b[1] != 0xD8) return false;
  if (!ReadStreamBytes(stream, b + 2, 8)) return false;
  const auto marker_is = [&](uint8_t code) { return b[2] == 0xFF && b[3] == code; };
  const auto id_is = [&](const char* id) { return std::memcmp(b + 6, id, 4) == 0; };
  if (marker_is(0xDB) || id_is("JFIF") || id_is("Exif")) return true;
  return purpose == Accept::kForLoading && (marker_is(0xFE) || id_is("QNLK"));
}

// ---- Output set-up ---------------------------------------------------------------------------

void UseGreyRamp(ColorEntry* palette) {
  if (!palette) return;
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i), palette[i].a};
}

// A palette screen (depth hint 1 to 8) gets pixels quantised to its colours.
void UseScreenColors(j_decompress_ptr info, int depth_hint, const ColorEntry* palette) {
  const int colors = 1 << depth_hint;
  JSAMPARRAY map = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, JDIMENSION(colors), 3);
  for (int i = 0; i < colors; ++i) {
    map[0][i] = palette[i].r;
    map[1][i] = palette[i].g;
    map[2][i] = palette[i].b;
  }
  info->quantize_colors = TRUE;
  info->colormap = map;
  info->actual_number_of_colors = colors;
}

void ChooseOutput(j_decompress_ptr info, const MyBitmap& picture, ColorEntry* palette) {
  if (picture.flags & PICFLAG_GRAYSCALE) {
    info->out_color_space = JCS_GRAYSCALE;
    info->quantize_colors = TRUE;
    info->desired_number_of_colors = 256;
    UseGreyRamp(palette);
    return;
  }
  info->out_color_space = JCS_RGB;
  info->quantize_colors = FALSE;
  // Without a screen the hint is 0: nothing to quantise to.
  if (picture.depth >= 1 && picture.depth <= 8 && palette) UseScreenColors(info, picture.depth, palette);
}

void DescribeJpeg(const jpeg_decompress_struct& info, int pitch, MyBitmap* picture) {
  picture->flags &= ~uint32_t(PICFLAG_ORDER_MASK);
  if (picture->flags & PICFLAG_GRAYSCALE) {
    picture->depth = 8;
  } else {
    picture->flags |= PICORDER_RGB;
    picture->depth = uint8_t(info.output_components * 8);
    if (info.output_components == 3) picture->flags |= PICFLAG_RGB3;
  }
  picture->width = int(info.output_width);
  picture->height = int(info.output_height);
  picture->frames = 1;
  picture->pitch = pitch;
  picture->flags |= PICFLAG_FLOW_DOWN;
}

void Destroy(JpegState* state) {
  if (state->created) jpeg_destroy_decompress(&state->decompressor);
  delete state;
}

struct StateDeleter {
  void operator()(JpegState* state) const { Destroy(state); }
};

}  // namespace

void* InitJPEG(RWStream* stream, MyBitmap* picture, ColorEntry* palette) {
  if (!AcceptedStart(stream, Accept::kForLoading)) return nullptr;
  stream->seek(stream, -10, RW_SEEK_CUR);
  std::unique_ptr<JpegState, StateDeleter> state(new (std::nothrow) JpegState{});
  if (!state) return nullptr;
  jpeg_decompress_struct* info = &state->decompressor;
  info->err = jpeg_std_error(&state->errors.library);
  state->errors.library.error_exit = JpegJumpBack;
  state->errors.library.output_message = IgnoreJpegMessage;
  const bool headed = JpegGuarded(*state, [&] {
    jpeg_create_decompress(info);
    state->created = true;
    InstallSource(info, stream);
    jpeg_read_header(info, TRUE);
    ChooseOutput(info, *picture, palette);
    jpeg_calc_output_dimensions(info);
  });
  if (!headed) return nullptr;
  const int depth = picture->flags & PICFLAG_GRAYSCALE ? 8 : info->output_components * 8;
  int pitch = -1;
  if (info->output_width <= JDIMENSION(kMaxPictureSide)) GetBitmapPitch(int(info->output_width), depth, &pitch);
  if (!PictureSizeFits(info->output_width, info->output_height, pitch)) return nullptr;
  if (!JpegGuarded(*state, [&] { jpeg_start_decompress(info); })) return nullptr;
  DescribeJpeg(*info, pitch, picture);
  return state.release();
}

int LoadJPEG(RWStream*, void* state_pointer, MyBitmap* picture, PictureRowCallback callback, void* data) {
  JpegState& state = *static_cast<JpegState*>(state_pointer);
  jpeg_decompress_struct* info = &state.decompressor;
  const bool read = JpegGuarded(state, [&] {
    while (info->output_scanline < info->output_height) {
      const int index = int(info->output_scanline);
      JSAMPROW row = PictureRow(picture, index);
      if (jpeg_read_scanlines(info, &row, 1) != 1) return;
      if (callback) callback(data, picture, index);
    }
  });
  return read ? PICERR_OK : kPictureBadData;
}

// A decompressor whose rows were not all read, or that failed, is destroyed
// without finishing.
void CleanupJPEG(void* state_pointer) {
  JpegState* state = static_cast<JpegState*>(state_pointer);
  jpeg_decompress_struct* info = &state->decompressor;
  if (!state->failed && info->output_scanline >= info->output_height)
    JpegGuarded(*state, [&] { jpeg_finish_decompress(info); });
  Destroy(state);
}

BOOL CheckJPEG(RWStream* stream) { return AcceptedStart(stream, Accept::kForCheck); }
