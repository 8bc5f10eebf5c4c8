// Cursor records: reading cursor files and building the two images in the
// screen's pixel format.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/live_set.h"
#include "config/etc_value.h"
#include "gfx/gdi/cursor_internal.h"
#include "lumgui/cursor.h"

namespace {

// Turns 1-bit and 4-bit cursor files into records whose two images are already in the screen's
// pixel format, so that drawing can combine them word by word. LoadSystemCursor finds the file
// through the configuration, ReadCursorFile checks the headers and reads both bit images, and
// CreateCursorFromMasks expands them and enters the record in the live set. DestroyCursor removes
// it from that set, has ForgetCursor end its uses and then frees it. ScreenSurface must exist
// before a cursor can be made.
constexpr int kRows = CURSOR_SIZE;
constexpr int kMonoRowBytes = 4;
constexpr int kNibbleRowBytes = 16;
// 32 rows of 4 bytes make 128 bytes; a 4-bit image takes 32 * 16 = 512.
constexpr int kMaskBytes = kRows * kMonoRowBytes;

LiveSet<Cursor>& live_cursors() {
  static LiveSet<Cursor> cursors;
  return cursors;
}

// The image pointers may be null after a failed allocation, but the record itself must not be.
void free_cursor(Cursor* cursor) {
  std::free(cursor->and_mask);
  std::free(cursor->xor_image);
  std::free(cursor);
}

// The 16 standard colours of 4-bit cursors; the file's own table is not used.
constexpr uint8_t kStandardColors[16][3] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

void StorePixel(uint8_t* at, uint32_t pixel, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(pixel >> (8 * i));
}

// Both converters read the rows bottom row first into top-down images.
void ExpandMonoRows(const PixelFormat* f, const uint8_t* bits, uint8_t* image, uint32_t pitch) {
  const uint32_t white = MapRGBToPixel(f, 255, 255, 255), black = MapRGBToPixel(f, 0, 0, 0);
  for (int y = 0; y < kRows; ++y) {
    // Output row 0 comes from the last stored row, at byte 31 * 4 = 124.
    const uint8_t* row = bits + (kRows - 1 - y) * kMonoRowBytes;
    for (int x = 0; x < CURSOR_SIZE; ++x) {
      // The highest bit is the leftmost pixel: x = 10 tests byte 1 with 0x80 >> 2 = 0x20.
      bool set = row[x >> 3] & (0x80 >> (x & 7));
      StorePixel(image + y * pitch + x * f->bytes_per_pixel, set ? white : black, f->bytes_per_pixel);
    }
  }
}

void ExpandNibbleRows(const PixelFormat* f, const uint8_t* bits, uint8_t* image, uint32_t pitch) {
  for (int y = 0; y < kRows; ++y) {
    const uint8_t* row = bits + (kRows - 1 - y) * kNibbleRowBytes;
    for (int x = 0; x < CURSOR_SIZE; ++x) {
      // Even columns take the high half of the byte. 0x9C gives index 9, red, and then index 12,
      // blue.
      int index = x & 1 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
      const uint8_t* c = kStandardColors[index];
      StorePixel(image + y * pitch + x * f->bytes_per_pixel, MapRGBToPixel(f, c[0], c[1], c[2]), f->bytes_per_pixel);
    }
  }
}

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Dword(const uint8_t* p) {
  // Widening before the shift matters: a top byte of 128 or more shifted by 24 would not fit an
  // int.
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

bool ReadExactly(FILE* file, void* to, size_t n) { return std::fread(to, 1, n, file) == n; }

bool SeekTo(FILE* file, uint64_t offset) {
  // Offsets come from the file, so one too large for long is refused instead of being converted to
  // a wrong position.
  return offset <= uint64_t(LONG_MAX) && std::fseek(file, long(offset), SEEK_SET) == 0;
}

}  // namespace

// The caller must supply 128 bytes of AND bits and 128 or 512 bytes of XOR bits, as the lengths
// are not checked. The result is released with DestroyCursor.
Cursor* CreateCursorFromMasks(int hot_x, int hot_y, int width, int height, const uint8_t* and_bits,
                              const uint8_t* xor_bits, int bits_per_pixel) {
  if (width != CURSOR_SIZE || height != CURSOR_SIZE) return nullptr;
  if (bits_per_pixel != 1 && bits_per_pixel != 4) return nullptr;
  if (!ScreenSurface || !and_bits || !xor_bits) return nullptr;
  const PixelFormat* f = ScreenSurface->format;
  const uint32_t pitch = CursorPitch(f), size = CursorBufferSize(f);
  auto* cursor = static_cast<Cursor*>(std::calloc(1, sizeof(Cursor)));
  if (!cursor) return nullptr;
  cursor->and_mask = static_cast<uint8_t*>(std::calloc(1, size));
  cursor->xor_image = static_cast<uint8_t*>(std::calloc(1, size));
  if (!cursor->and_mask || !cursor->xor_image) {
    free_cursor(cursor);
    return nullptr;
  }
  cursor->hot_x = hot_x;
  cursor->hot_y = hot_y;
  cursor->width = width;
  cursor->height = height;
  ExpandMonoRows(f, and_bits, cursor->and_mask, pitch);
  if (bits_per_pixel == 1)
    ExpandMonoRows(f, xor_bits, cursor->xor_image, pitch);
  else
    ExpandNibbleRows(f, xor_bits, cursor->xor_image, pitch);
  // Registered only once both images are complete, so no half-built cursor counts as live.
  live_cursors().add(cursor);
  return cursor;
}

bool IsLiveCursor(const Cursor* cursor) { return cursor && live_cursors().contains(cursor); }

void DestroyCursor(Cursor* cursor) {
  // Removal comes first: SetCursorEx then refuses the cursor, and a second destroy of it returns
  // here instead of freeing twice.
  if (!cursor || !live_cursors().remove(cursor)) return;
  // Takes both the screen lock and CursorLock, so callers must hold neither.
  ForgetCursor(cursor);
  free_cursor(cursor);
}

// Takes over fp and closes it on every path, including failures.
Cursor* ReadCursorFile(FILE* fp) {
  if (!fp) return nullptr;
  std::unique_ptr<FILE, FileCloser> file(fp);
  uint8_t head[22];
  if (!ReadExactly(fp, head, sizeof head)) return nullptr;
  // Type 2 marks a cursor file. Just the first directory entry is used, even if the file holds
  // more images.
  if (Word(head + 2) != 2 || head[6] != CURSOR_SIZE || head[7] != CURSOR_SIZE) return nullptr;
  const int hot_x = Word(head + 10), hot_y = Word(head + 12);
  uint8_t info[40];
  if (!SeekTo(fp, Dword(head + 18)) || !ReadExactly(fp, info, sizeof info)) return nullptr;
  const int planes = Word(info + 12), bits = Word(info + 14);
  if (planes != 1 || (bits != 1 && bits != 4)) return nullptr;
  const uint32_t image_size = Dword(info + 20);
  const uint32_t xor_bytes = kRows * (bits == 1 ? kMonoRowBytes : kNibbleRowBytes);
  // The XOR image opens the pixel data and the AND mask closes it: a smaller
  // image size would put one of them outside the data.
  if (image_size < xor_bytes + kMaskBytes) return nullptr;
  // The colour table after the info header has 4 bytes for each colour: 8 for 1-bit and 64 for
  // 4-bit images. With the header at 22, 1-bit pixels start at 22 + 40 + 8 = 70. The sum is 64-bit
  // so that a large offset cannot wrap.
  const uint64_t data = uint64_t(Dword(head + 18)) + sizeof info + (4u << bits);
  uint8_t xor_bits[kRows * kNibbleRowBytes], and_bits[kMaskBytes];
  if (!SeekTo(fp, data) || !ReadExactly(fp, xor_bits, xor_bytes)) return nullptr;
  if (!SeekTo(fp, data + image_size - kMaskBytes) || !ReadExactly(fp, and_bits, kMaskBytes)) return nullptr;
  return CreateCursorFromMasks(hot_x, hot_y, CURSOR_SIZE, CURSOR_SIZE, and_bits, xor_bits, bits);
}

Cursor* LoadSystemCursor(int n) {
  char path[1024], name[256], key[32];
  std::snprintf(key, sizeof key, "cursor%d", n);
  // A cut folder or file name would name another file, so a value too long
  // for its buffer loads nothing.
  using etc::ValueRead;
  if (etc::read_config_value("cursorinfo", "cursorpath", path, sizeof path) != ValueRead::kFound) return nullptr;
  if (etc::read_config_value("cursorinfo", key, name, sizeof name) != ValueRead::kFound) return nullptr;
  // Joined without a separator, so cursorpath has to end with one.
  std::string full = std::string(path) + name;
  FILE* file = std::fopen(full.c_str(), "rb");
  return file ? ReadCursorFile(file) : nullptr;
}
