// BMP pictures: the file and info headers with their palette, rows stored
// plainly, as 16-bit pixels or run-length encoded (RLE8, RLE4), and the
// writer of 4-, 8- and 24-bit files.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "base/app_services.h"
#include "gfx/image/picture_bits.h"
#include "gfx/image/picture_loaders.h"

namespace {

constexpr uint16_t kSignature = 0x4D42;  // "BM"
constexpr int64_t kFileHeaderSize = 14;
constexpr int64_t kCoreHeaderSize = 12;
constexpr int64_t kInfoHeaderSize = 40;
constexpr int64_t kMaskBytes = 12;

constexpr uint32_t kPlain = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;

constexpr uint32_t kGreen555 = 0x03E0;

struct BmpState {
  int width = 0;
  int height = 0;         // rows, whichever way they are stored
  bool top_down = false;  // a negative height in the file
  int bit_count = 0;
  uint32_t compression = kPlain;
  // Blue, green and red slots; only the green one tells 5-5-5 from 5-6-5.
  uint32_t masks[3] = {0x001F, kGreen555, 0x7C00};
};

bool KnownBitCount(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// ---- Init ---------------------------------------------------------------------------

// Palette entries are stored blue, green, red (and a reserved byte in the
// 4-byte form); a byte that cannot be read counts as 255. The palette holds
// 256 entries: the rest of a longer table is skipped by the seek to the data.
void ReadBmpPalette(RWStream* stream, int64_t count, int entry_size, ColorEntry* palette) {
  if (!palette) return;
  count = std::min<int64_t>(count, 256);
  for (int64_t i = 0; i < count; ++i) {
    int bytes[4] = {};
    for (int k = 0; k < entry_size; ++k) {
      bytes[k] = GUI_RWgetc(stream);
      if (bytes[k] < 0) bytes[k] = 255;
    }
    palette[i].r = uint8_t(bytes[2]);
    palette[i].g = uint8_t(bytes[1]);
    palette[i].b = uint8_t(bytes[0]);
  }
}

struct Headers {
  int64_t width = 0, height = 0;
  int64_t end = 0;     // offset of the first byte after the headers and masks
  int entry_size = 4;  // bytes per palette entry
};

// The info header (40 bytes or longer); bit-field masks follow its first 40
// bytes, inside a longer header or right after a 40-byte one.
bool ReadInfoHeader(StreamFieldReader& in, uint32_t header_size, BmpState& state, Headers& h) {
  h.width = int32_t(in.U32());
  h.height = int32_t(in.U32());
  in.U16();  // planes
  state.bit_count = in.U16();
  state.compression = in.U32();
  for (int i = 0; i < 5; ++i) in.U32();  // image size, resolutions, colours used and important
  h.end = kFileHeaderSize + header_size;
  if (state.compression == kBitFields) {
    for (uint32_t& mask : state.masks) mask = in.U32();
    h.end = std::max(h.end, kFileHeaderSize + kInfoHeaderSize + kMaskBytes);
  }
  h.entry_size = 4;
  return in.ok;
}

bool ReadCoreHeader(StreamFieldReader& in, BmpState& state, Headers& h) {
  h.width = in.U16();
  h.height = in.U16();
  in.U16();  // planes
  state.bit_count = in.U16();
  state.compression = kPlain;
  h.end = kFileHeaderSize + kCoreHeaderSize;
  h.entry_size = 3;
  return in.ok;
}

void DescribeBmp(const BmpState& state, int pitch, MyBitmap* picture) {
  picture->width = state.width;
  picture->height = state.height;
  picture->frames = 1;
  // 16-bit pixels are widened to blue, green, red bytes while reading.
  picture->depth = uint8_t(state.bit_count == 16 ? 24 : state.bit_count);
  picture->pitch = pitch;
  picture->flags = (picture->flags & ~uint32_t(PICFLAG_ORDER_MASK)) | PICFLAG_FLOW_DOWN | PICORDER_BGR;
}

// ---- Rows -----------------------------------------------------------------------------

enum class RowEnd { kLine, kBitmap, kBad };

// One pixel of a run-length row; pixels past the width are dropped.
void PutPixel(uint8_t* row, int x, int width, bool nibbles, int value) {
  if (x < 0 || x >= width) return;
  if (!nibbles) {
    row[x] = uint8_t(value);
  } else if (x % 2 == 0) {
    row[x / 2] = uint8_t((row[x / 2] & 0x0F) | (value & 0x0F) << 4);
  } else {
    row[x / 2] = uint8_t((row[x / 2] & 0xF0) | (value & 0x0F));
  }
}

// A literal block of `count` pixels: bytes padded to 16 bits (RLE8), or
// nibbles high first read as 16-bit words, one per 4 pixels (RLE4).
bool ReadLiteral(RWStream* stream, uint8_t* row, int x, int width, bool nibbles, int count) {
  const int bytes = nibbles ? (count + 3) / 4 * 2 : count + count % 2;
  std::array<uint8_t, 256> data{};
  if (!ReadStreamBytes(stream, data.data(), bytes)) return false;
  for (int i = 0; i < count; ++i) {
    const int value = nibbles ? (i % 2 == 0 ? data[size_t(i / 2)] >> 4 : data[size_t(i / 2)] & 0x0F) : data[size_t(i)];
    PutPixel(row, x + i, width, nibbles, value);
  }
  return true;
}

// Codes (n, c) are taken while the position has not passed the width; a row
// that passes it, or whose data ends, without an end code is bad.
RowEnd DecodeRunLengthRow(RWStream* stream, uint8_t* row, int width, bool nibbles) {
  int x = 0;
  while (x <= width) {
    const int n = GUI_RWgetc(stream);
    const int c = GUI_RWgetc(stream);
    if (n < 0 || c < 0) return RowEnd::kBad;
    if (n > 0) {
      for (int i = 0; i < n; ++i) PutPixel(row, x + i, width, nibbles, nibbles ? (i % 2 == 0 ? c >> 4 : c) : c);
      x += n;
    } else if (c == 0) {
      return RowEnd::kLine;
    } else if (c == 1) {
      return RowEnd::kBitmap;
    } else if (c == 2) {
      const int dx = GUI_RWgetc(stream);
      const int dy = GUI_RWgetc(stream);  // rows are not skipped
      if (dx < 0 || dy < 0) return RowEnd::kBad;
      x += dx;
    } else {
      if (!ReadLiteral(stream, row, x, width, nibbles, c)) return RowEnd::kBad;
      x += c;
    }
  }
  return RowEnd::kBad;
}

// Bytes of the row the read did not reach are 0. False at the end of the data.
bool ReadRowBytes(RWStream* stream, uint8_t* to, int count) {
  const int got = count > 0 ? stream->read(stream, to, 1, count) : 0;
  if (got >= count) return true;
  std::memset(to + std::max(got, 0), 0, size_t(count - std::max(got, 0)));
  return false;
}

// 16-bit pixels, 5-5-5 or 5-6-5 by the green mask, become blue, green, red.
bool Decode16BitRow(RWStream* stream, const BmpState& state, uint8_t* file_row, int file_row_size, uint8_t* row) {
  const bool complete = ReadRowBytes(stream, file_row, file_row_size);
  const bool five_five_five = state.masks[1] == kGreen555;
  for (int x = 0; x < state.width; ++x) {
    const unsigned d = file_row[2 * x] | file_row[2 * x + 1] << 8;
    uint8_t* out = row + 3 * x;
    out[0] = uint8_t((d & 0x1F) << 3);
    out[1] = uint8_t(five_five_five ? ((d >> 5) & 0x1F) << 3 : ((d >> 5) & 0x3F) << 2);
    out[2] = uint8_t(five_five_five ? ((d >> 10) & 0x1F) << 3 : ((d >> 11) & 0x1F) << 3);
  }
  return complete;
}

// ---- Writer ---------------------------------------------------------------------------

struct FileLayout {
  int bit_count;
  int data_offset;
  int palette_entries;
};

bool LayoutFor(int depth, FileLayout& layout) {
  switch (depth) {
    case 4: layout = {4, 118, 16}; return true;
    case 8: layout = {8, 1078, 256}; return true;
    case 15:
    case 16:
    case 24:
    case 32: layout = {24, 54, 0}; return true;
    default: return false;
  }
}

int FileRowSize(int width, int bit_count) {
  switch (bit_count) {
    case 4: return ((width + 1) / 2 + 3) & ~3;
    case 8: return (width + 3) & ~3;
    default: return (3 * width + 3) & ~3;
  }
}

// Bytes of one picture row the writer reads.
int64_t PictureRowBytes(int width, int depth) {
  switch (depth) {
    case 4: return (int64_t(width) + 1) / 2;
    case 8: return width;
    case 15:
    case 16: return int64_t(width) * 2;
    case 24: return int64_t(width) * 3;
    default: return int64_t(width) * 4;
  }
}

void Put16(uint8_t* to, uint32_t v) {
  to[0] = uint8_t(v);
  to[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* to, uint32_t v) {
  Put16(to, v);
  Put16(to + 2, v >> 16);
}

bool WriteHeaders(RWStream* stream, const MyBitmap& picture, const FileLayout& layout, int row_size) {
  std::array<uint8_t, 54> h{};
  const uint32_t image_size = uint32_t(row_size) * uint32_t(picture.height);
  Put16(&h[0], kSignature);
  Put32(&h[2], image_size + uint32_t(layout.data_offset));
  Put32(&h[10], uint32_t(layout.data_offset));
  Put32(&h[14], uint32_t(kInfoHeaderSize));
  Put32(&h[18], uint32_t(picture.width));
  Put32(&h[22], uint32_t(picture.height));  // positive: rows bottom-up
  Put16(&h[26], 1);
  Put16(&h[28], uint32_t(layout.bit_count));
  Put32(&h[34], image_size);
  Put32(&h[46], uint32_t(layout.palette_entries));
  Put32(&h[50], uint32_t(layout.palette_entries));
  return stream->write(stream, h.data(), 1, int(h.size())) == int(h.size());
}

// Entries go out blue, green, red, 0; a missing palette writes black.
bool WritePalette(RWStream* stream, const ColorEntry* palette, int entries) {
  for (int i = 0; i < entries; ++i) {
    const ColorEntry c = palette ? palette[i] : ColorEntry{};
    const uint8_t entry[4] = {c.b, c.g, c.r, 0};
    if (stream->write(stream, entry, 1, 4) != 4) return false;
  }
  return true;
}

// A pixel of a 15-, 16-, 24- or 32-bit picture (read little-endian) as blue,
// green, red. The screen's 16-bit pixels are 5-5-5 in pixel mode 2.
void PixelToBgr(const uint8_t* p, int depth, bool sixteen_is_555, uint8_t* out) {
  if (depth >= 24) {
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    return;
  }
  const unsigned v = p[0] | p[1] << 8;
  if (depth == 15 || sixteen_is_555) {
    out[2] = uint8_t((((v >> 10) & 0x1F) << 3) | 7);
    out[1] = uint8_t((((v >> 5) & 0x1F) << 3) | 7);
  } else {
    out[2] = uint8_t(((v >> 11) << 3) | 7);
    out[1] = uint8_t((((v >> 5) & 0x3F) << 2) | 3);
  }
  out[0] = uint8_t(((v & 0x1F) << 3) | 7);
}

void ConvertRow(const uint8_t* from, int width, int depth, uint8_t* to) {
  const bool sixteen_is_555 = DeviceCapabilities().pixel_mode == 2;
  const int bytes_per_pixel = depth == 15 || depth == 16 ? 2 : depth / 8;
  for (int x = 0; x < width; ++x) PixelToBgr(from + x * bytes_per_pixel, depth, sixteen_is_555, to + 3 * x);
}

}  // namespace

void* InitBMP(RWStream* stream, MyBitmap* picture, ColorEntry* palette) {
  const long start = stream->seek(stream, 0, RW_SEEK_CUR);
  StreamFieldReader in{stream};
  if (in.U16() != kSignature) return nullptr;
  in.U32();  // file size
  in.U32();  // two reserved words
  const int64_t data_offset = in.U32();
  const uint32_t header_size = in.U32();
  if (!in.ok || start < 0) return nullptr;

  std::unique_ptr<BmpState> state(new (std::nothrow) BmpState);
  if (!state) return nullptr;
  Headers h;
  if (header_size < kInfoHeaderSize) {
    if (header_size != kCoreHeaderSize || !ReadCoreHeader(in, *state, h)) return nullptr;
  } else if (!ReadInfoHeader(in, header_size, *state, h)) {
    return nullptr;
  }
  // Rows are bottom-up unless the height is negative.
  state->top_down = h.height < 0;
  const int64_t height = h.height < 0 ? -h.height : h.height;
  if (!KnownBitCount(state->bit_count) || h.width < 1 || h.width > kMaxPictureSide) return nullptr;
  int pitch = -1;
  GetBitmapPitch(int(h.width), state->bit_count == 16 ? 24 : state->bit_count, &pitch);
  if (!PictureSizeFits(h.width, height, pitch)) return nullptr;
  // The pixel data cannot start inside the headers.
  if (data_offset < h.end) return nullptr;
  state->width = int(h.width);
  state->height = int(height);

  stream->seek(stream, long(start + h.end), RW_SEEK_SET);
  ReadBmpPalette(stream, (data_offset - h.end) / h.entry_size, h.entry_size, palette);
  if (stream->seek(stream, long(start + data_offset), RW_SEEK_SET) < 0) return nullptr;
  DescribeBmp(*state, pitch, picture);
  return state.release();
}

int LoadBMP(RWStream* stream, void* state_pointer, MyBitmap* picture, PictureRowCallback callback, void* data) {
  const BmpState& state = *static_cast<BmpState*>(state_pointer);
  const uint32_t compression = state.compression;
  if (compression > kBitFields) return kPictureBadData;
  // Run-length codes hold bytes or nibbles: no other pixel size fits them.
  if ((compression == kRle8 && state.bit_count != 8) || (compression == kRle4 && state.bit_count != 4))
    return kPictureBadData;
  if (compression == kPlain) picture->flags |= state.bit_count == 32 ? PICFLAG_RGB4 : PICFLAG_RGB3;

  const bool sixteen_bit = state.bit_count == 16 && (compression == kPlain || compression == kBitFields);
  const int file_row_size = sixteen_bit ? (2 * state.width + 3) & ~3 : picture->pitch;
  std::unique_ptr<uint8_t[]> file_row;
  if (sixteen_bit) {
    file_row.reset(new (std::nothrow) uint8_t[size_t(file_row_size)]);
    if (!file_row) return PICERR_NO_MEMORY;
  }

  for (int i = 0; i < state.height; ++i) {
    const int index = state.top_down ? i : state.height - 1 - i;
    uint8_t* row = PictureRow(picture, index);
    bool more = true;
    if (compression == kRle8 || compression == kRle4) {
      std::memset(row, 0, size_t(picture->pitch));
      const RowEnd end = DecodeRunLengthRow(stream, row, state.width, compression == kRle4);
      if (end == RowEnd::kBad) return kPictureBadData;
      more = end == RowEnd::kLine;
    } else if (sixteen_bit) {
      more = Decode16BitRow(stream, state, file_row.get(), file_row_size, row);
    } else {
      more = ReadRowBytes(stream, row, picture->pitch);
    }
    if (callback) callback(data, picture, index);
    // A file that ends early leaves the rows not reached as they were.
    if (!more) break;
  }
  return PICERR_OK;
}

void CleanupBMP(void* state) { delete static_cast<BmpState*>(state); }

int SaveBMP(RWStream* stream, MyBitmap* picture, ColorEntry* palette) {
  FileLayout layout;
  if (!LayoutFor(picture->depth, layout)) return PICERR_BAD_DEPTH;
  const int width = picture->width, height = picture->height;
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide || !picture->pixels ||
      picture->pitch < PictureRowBytes(width, picture->depth))
    return PICERR_CANNOT_SAVE;
  const int row_size = FileRowSize(width, layout.bit_count);
  std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[size_t(row_size)]());
  if (!out) return PICERR_NO_MEMORY;

  // A full disk or an I/O error must not pass for a saved picture.
  if (!WriteHeaders(stream, *picture, layout, row_size) || !WritePalette(stream, palette, layout.palette_entries))
    return PICERR_CANNOT_WRITE;
  const size_t picture_bytes = size_t(PictureRowBytes(width, picture->depth));
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* from = picture->pixels + int64_t(y) * picture->pitch;
    if (layout.bit_count == 24)
      ConvertRow(from, width, picture->depth, out.get());
    else
      std::memcpy(out.get(), from, picture_bytes);
    if (stream->write(stream, out.get(), 1, row_size) != row_size) return PICERR_CANNOT_WRITE;
  }
  return PICERR_OK;
}

BOOL CheckBMP(RWStream* stream) {
  uint8_t b[2];
  return ReadStreamBytes(stream, b, 2) && b[0] == 'B' && b[1] == 'M';
}
