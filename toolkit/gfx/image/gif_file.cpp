// GIF pictures: the screen descriptor and colour tables, the extensions
// before the first image, and the LZW decoder of that image's data. Each
// load has a decoder of its own, so pictures may be decoded on several
// threads at once.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "gfx/image/picture_bits.h"
#include "gfx/image/picture_loaders.h"

namespace {

constexpr int kMaxCodes = 4096;          // 12-bit codes
constexpr int kMaxMinimumCodeSize = 11;  // its clear code and end code still fit the table
constexpr int kStackSize = 8192;

bool IsGifSignature(const uint8_t* b) {
  return std::memcmp(b, "GIF", 3) == 0 && (std::memcmp(b + 3, "87a", 3) == 0 || std::memcmp(b + 3, "89a", 3) == 0);
}

// What the next pixel request gives besides a pixel value.
constexpr int kImageEnd = -1;  // the end code, or the data ran out
constexpr int kCorrupt = -2;   // a code the table cannot hold

// ---- The LZW decoder ----------------------------------------------------------------------

class LzwDecoder {
 public:
  void Start(int minimum_code_size) {
    minimum_code_size_ = minimum_code_size;
    clear_code_ = 1 << minimum_code_size;
    end_code_ = clear_code_ + 1;
    ResetTable();
    fresh_ = true;
    stack_top_ = 0;
    buffer_.fill(0);
    current_bit_ = 0;
    last_bit_ = 0;
    last_byte_ = 0;
    data_ended_ = false;
  }

  // The next pixel value, kImageEnd or kCorrupt.
  int NextPixel(RWStream* stream) {
    if (stack_top_ > 0) return stack_[size_t(--stack_top_)];
    if (fresh_) {
      fresh_ = false;
      return FirstCode(stream);
    }
    int code = NextCode(stream);
    if (code < 0) return kImageEnd;
    if (code == clear_code_) {
      ResetTable();
      return FirstCode(stream);
    }
    if (code == end_code_) return EndImage(stream);
    return Expand(code);
  }

 private:
  void ResetTable() {
    code_size_ = minimum_code_size_ + 1;
    next_code_ = clear_code_ + 2;
    limit_ = 2 * clear_code_;
    for (int i = 0; i < kMaxCodes; ++i) {
      prefix_[size_t(i)] = 0;
      suffix_[size_t(i)] = uint16_t(i < clear_code_ ? i : 0);
    }
  }

  // After a start or a clear code the first code that is not a clear code is
  // a pixel of its own; nothing is in the table yet to refer to.
  int FirstCode(RWStream* stream) {
    int code;
    do code = NextCode(stream);
    while (code == clear_code_);
    if (code < 0) return kImageEnd;
    if (code == end_code_) return EndImage(stream);
    if (code > end_code_) return kCorrupt;
    first_ = old_ = code;
    return code;
  }

  int EndImage(RWStream* stream) {
    std::array<uint8_t, 256> block;
    while (!data_ended_) ReadSubBlock(stream, block.data());
    return kImageEnd;
  }

  void Push(int value) { stack_[size_t(stack_top_++)] = uint16_t(value); }

  // Pushes the string of a code, last pixel first, and adds the next entry.
  // A code beyond the next free one, or a string longer than the stack, is
  // corrupt data.
  int Expand(int code) {
    if (code > next_code_) return kCorrupt;
    const int in_code = code;
    if (code == next_code_) {
      Push(first_);
      code = old_;
    }
    while (code >= clear_code_) {
      if (stack_top_ >= kStackSize - 1 || prefix_[size_t(code)] == code) return kCorrupt;
      Push(suffix_[size_t(code)]);
      code = prefix_[size_t(code)];
    }
    first_ = suffix_[size_t(code)];
    Push(first_);
    if (next_code_ < kMaxCodes) {
      prefix_[size_t(next_code_)] = uint16_t(old_);
      suffix_[size_t(next_code_)] = uint16_t(first_);
      ++next_code_;
      if (next_code_ >= limit_ && limit_ < kMaxCodes) {
        limit_ *= 2;
        ++code_size_;
      }
    }
    old_ = in_code;
    return stack_[size_t(--stack_top_)];
  }

  // A data sub-block into `to`; its length, 0 for the terminator or when the
  // data ends.
  int ReadSubBlock(RWStream* stream, uint8_t* to) {
    const int length = GUI_RWgetc(stream);
    const int got = length > 0 ? std::max(stream->read(stream, to, 1, length), 0) : 0;
    if (got == 0) data_ended_ = true;
    return got;
  }

  // Codes are taken least significant bit first. The bytes not yet read
  // stay in front of the next sub-block, and sub-blocks are read until a
  // whole code is there: one of 1 or 2 bytes may hold less than a code. -1
  // once the terminator was read, or the data ended, before a whole code.
  int NextCode(RWStream* stream) {
    while (current_bit_ + code_size_ > last_bit_) {
      if (data_ended_) return -1;
      const int first_unread = current_bit_ / 8;
      const int kept = last_byte_ - first_unread;
      std::memmove(buffer_.data(), buffer_.data() + first_unread, size_t(kept));
      current_bit_ -= first_unread * 8;
      last_byte_ = kept + ReadSubBlock(stream, &buffer_[size_t(kept)]);
      last_bit_ = last_byte_ * 8;
    }
    int code = 0;
    for (int i = 0; i < code_size_; ++i, ++current_bit_)
      code |= (buffer_[size_t(current_bit_ / 8)] >> (current_bit_ % 8) & 1) << i;
    return code;
  }

  int minimum_code_size_ = 0, code_size_ = 0;
  int clear_code_ = 0, end_code_ = 0, next_code_ = 0, limit_ = 0;
  int first_ = 0, old_ = 0;
  bool fresh_ = true;
  std::array<uint16_t, kMaxCodes> prefix_{};
  std::array<uint16_t, kMaxCodes> suffix_{};
  std::array<uint16_t, kStackSize> stack_{};
  int stack_top_ = 0;
  // The bit reader: the unread bytes of a code (at most 3) and one
  // sub-block of up to 255.
  std::array<uint8_t, 280> buffer_{};
  int current_bit_ = 0, last_bit_ = 0, last_byte_ = 0;
  bool data_ended_ = false;
};

// ---- Loader state ------------------------------------------------------------------------

struct GifState {
  int screen_width = 0, screen_height = 0;
  int global_count = 0;
  int color_resolution = 0;
  int background = 0;
  int aspect = 0;
  std::array<std::array<uint8_t, 256>, 3> map{};  // red, green and blue planes
  int transparent = -1;
  int delay = 0;
  int user_input = 0;
  int disposal = -1;
  bool use_global_map = true;
  int colors_in_use = 0;
  int width = 0, height = 0;
  bool interlaced = false;
  LzwDecoder lzw;
};

bool ReadColorMap(RWStream* stream, GifState& state, int count) {
  std::array<uint8_t, 3 * 256> rgb;
  if (!ReadStreamBytes(stream, rgb.data(), 3 * count)) return false;
  for (int i = 0; i < count; ++i)
    for (size_t plane = 0; plane < 3; ++plane) state.map[plane][size_t(i)] = rgb[size_t(3 * i) + plane];
  return true;
}

bool ReadScreenDescriptor(RWStream* stream, GifState& state) {
  StreamFieldReader in{stream};
  state.screen_width = in.U16();
  state.screen_height = in.U16();
  const int flags = int(in.Read(1));
  state.background = int(in.Read(1));
  state.aspect = int(in.Read(1));
  if (!in.ok) return false;
  state.global_count = 2 << (flags & 7);
  state.color_resolution = ((flags >> 3) & 0x0E) | 1;
  state.colors_in_use = state.global_count;
  return !(flags & 0x80) || ReadColorMap(stream, state, state.global_count);
}

// Data sub-blocks up to the zero-length one are read and dropped.
bool SkipSubBlocks(RWStream* stream) {
  std::array<uint8_t, 256> block;
  for (;;) {
    const int length = GUI_RWgetc(stream);
    if (length < 0) return false;
    if (length == 0) return true;
    if (!ReadStreamBytes(stream, block.data(), length)) return false;
  }
}

// The graphic control sub-block: disposal, user input, delay and the
// transparent index.
bool ReadGraphicControl(RWStream* stream, GifState& state) {
  std::array<uint8_t, 256> block{};
  const int length = GUI_RWgetc(stream);
  if (length < 0 || !ReadStreamBytes(stream, block.data(), length)) return false;
  state.disposal = (block[0] >> 2) & 7;
  state.user_input = (block[0] >> 1) & 1;
  state.delay = block[1] | block[2] << 8;
  if (block[0] & 1) state.transparent = block[3];
  return true;
}

// An extension after its '!': comments are dropped whole; the bytes of
// other extensions are passed over by the block scan that follows.
bool ReadExtension(RWStream* stream, GifState& state) {
  const int label = GUI_RWgetc(stream);
  if (label == 0xFE) return SkipSubBlocks(stream);
  if (label == 0xF9) return ReadGraphicControl(stream, state);
  return label >= 0;
}

bool ReadImageDescriptor(RWStream* stream, GifState& state) {
  StreamFieldReader in{stream};
  in.U16();  // left
  in.U16();  // top
  state.width = in.U16();
  state.height = in.U16();
  const int flags = int(in.Read(1));
  if (!in.ok) return false;
  state.interlaced = flags & 0x40;
  if (!(flags & 0x80)) return true;
  state.use_global_map = false;
  state.colors_in_use = 1 << ((flags & 7) + 1);
  for (auto& plane : state.map) plane.fill(0);
  return ReadColorMap(stream, state, state.colors_in_use);
}

// Blocks are scanned a byte at a time up to the first image descriptor.
bool FindFirstImage(RWStream* stream, GifState& state) {
  for (;;) {
    const int c = GUI_RWgetc(stream);
    if (c < 0 || c == ';') return false;
    if (c == ',') return ReadImageDescriptor(stream, state);
    if (c == '!' && !ReadExtension(stream, state)) return false;
  }
}

// ---- Rows -------------------------------------------------------------------------------

// Rows in the order the image stores them: top to bottom, or in four
// interlace passes starting at rows 0, 4, 2 and 1.
class RowOrder {
 public:
  RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
  int row() const { return row_; }
  // False after the last row.
  bool Advance() {
    if (!interlaced_) return ++row_ < height_;
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    row_ += kStep[pass_];
    while (row_ >= height_) {
      if (++pass_ == 4) return false;
      row_ = kStart[pass_];
    }
    return true;
  }

 private:
  int height_;
  bool interlaced_;
  int pass_ = 0;
  int row_ = 0;
};

}  // namespace

void* InitGIF(RWStream* stream, MyBitmap* picture, ColorEntry* palette) {
  uint8_t signature[6];
  if (!ReadStreamBytes(stream, signature, 6) || !IsGifSignature(signature)) return nullptr;
  std::unique_ptr<GifState> state(new (std::nothrow) GifState);
  if (!state || !ReadScreenDescriptor(stream, *state) || !FindFirstImage(stream, *state)) return nullptr;
  int pitch = -1;
  GetBitmapPitch(state->width, 8, &pitch);
  if (!PictureSizeFits(state->width, state->height, pitch)) return nullptr;
  if (palette) {
    for (int i = 0; i < state->colors_in_use; ++i) {
      palette[i].r = state->map[0][size_t(i)];
      palette[i].g = state->map[1][size_t(i)];
      palette[i].b = state->map[2][size_t(i)];
    }
  }
  picture->width = state->width;
  picture->height = state->height;
  picture->frames = 1;
  picture->depth = 8;
  picture->pitch = pitch;
  picture->flags |= PICFLAG_FLOW_DOWN;
  if (state->transparent >= 0) {
    picture->flags |= PICFLAG_TRANSPARENT;
    picture->transparent = uint32_t(state->transparent);
  }
  return state.release();
}

// Ends at the last row, at the end code or where the data ends (rows not
// reached stay as they were); a corrupt code stream ends it with an error.
int LoadGIF(RWStream* stream, void* state_pointer, MyBitmap* picture, PictureRowCallback callback, void* data) {
  GifState& state = *static_cast<GifState*>(state_pointer);
  const int minimum_code_size = GUI_RWgetc(stream);
  if (minimum_code_size < 0 || minimum_code_size > kMaxMinimumCodeSize) return PICERR_BAD_DATA;
  state.lzw.Start(minimum_code_size);
  RowOrder order(state.height, state.interlaced);
  uint8_t* row = PictureRow(picture, 0);
  for (int x = 0;;) {
    const int pixel = state.lzw.NextPixel(stream);
    if (pixel == kImageEnd) return PICERR_OK;
    if (pixel == kCorrupt) return PICERR_BAD_DATA;
    row[x] = uint8_t(pixel);
    if (++x < state.width) continue;
    x = 0;
    if (callback) callback(data, picture, order.row());
    if (!order.Advance()) return PICERR_OK;
    row = PictureRow(picture, order.row());
  }
}

void CleanupGIF(void* state) { delete static_cast<GifState*>(state); }

BOOL CheckGIF(RWStream* stream) {
  uint8_t signature[6];
  return ReadStreamBytes(stream, signature, 6) && IsGifSignature(signature);
}
