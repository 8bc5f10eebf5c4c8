// Data streams: a C file or a block of memory read and written through the
// same five operations.
#include <cstdlib>
#include <cstring>

#include "lumgui/image.h"

namespace {

// ---- File streams -------------------------------------------------------------

long FileSeek(RWStream* s, long offset, int whence) {
  // fseek reports only success or failure, so the new position comes from ftell. Both a refused
  // seek and a failing ftell give -1.
  if (std::fseek(s->hidden.file.fp, offset, whence) != 0) return -1;
  return std::ftell(s->hidden.file.fp);
}

// The result counts whole items, so a short count means the end or an error. The check comes
// before the casts because a negative int turned into size_t would ask for a huge read.
int FileRead(RWStream* s, void* buffer, int size, int count) {
  if (size <= 0 || count <= 0) return 0;
  return int(std::fread(buffer, size_t(size), size_t(count), s->hidden.file.fp));
}

int FileWrite(RWStream* s, const void* buffer, int size, int count) {
  if (size <= 0 || count <= 0) return 0;
  return int(std::fwrite(buffer, size_t(size), size_t(count), s->hidden.file.fp));
}

// Closing writes out what is still buffered: its failure is the stream's.
int FileClose(RWStream* s) {
  // fclose runs only with auto_close set. Without it the FILE stays open for its owner and the
  // status is 0. The record is freed in both cases, even when closing fails.
  const int status = s->hidden.file.auto_close && std::fclose(s->hidden.file.fp) != 0 ? -1 : 0;
  GUI_FreeRW(s);
  return status;
}

// feof turns true only after a read has tried to pass the end, while MemEof is true as soon as the
// position stands there.
int FileEof(RWStream* s) { return std::feof(s->hidden.file.fp); }

// ---- Memory streams -------------------------------------------------------------

// Positions are worked out as addresses so that a clamped seek never forms a
// pointer outside [base, end].
uintptr_t Address(const uint8_t* p) { return reinterpret_cast<uintptr_t>(p); }
uint8_t* Pointer(uintptr_t a) { return reinterpret_cast<uint8_t*>(a); }

// Moves within the block and returns the new distance from base. A target outside the block is
// clamped and still counts as success; only an unknown whence gives -1 and leaves the position
// alone.
long MemSeek(RWStream* s, long offset, int whence) {
  auto& m = s->hidden.mem;
  const uintptr_t base = Address(m.base), end = Address(m.end);
  uintptr_t from;
  switch (whence) {
    case RW_SEEK_SET: from = base; break;
    case RW_SEEK_CUR: from = Address(m.here); break;
    case RW_SEEK_END: from = end; break;
    default: return -1;
  }
  uintptr_t to;
  if (offset < 0) {
    // Negating in unsigned arithmetic also gives the most negative long a valid magnitude.
    const uintptr_t back = uintptr_t(0) - uintptr_t(offset);
    // Distances are compared before anything is added or subtracted, so the address cannot wrap.
    // In a 10-byte block at position 4, an offset of -6 gives back = 6 > 4 and lands on base.
    to = back > from - base ? base : from - back;
  } else {
    const uintptr_t ahead = uintptr_t(offset);
    to = ahead > end - from ? end : from + ahead;
  }
  m.here = Pointer(to);
  return long(to - base);
}

// The whole items of size bytes among count that fit in the bytes left.
int FittingItems(const RWStream* s, int size, int count) {
  if (size <= 0 || count <= 0) return 0;
  const uintptr_t left = Address(s->hidden.mem.end) - Address(s->hidden.mem.here);
  // With 10 bytes left and items of 4, fit is 2, so a request for 5 items is cut to 2. The cast to
  // int below is made only when fit is less than count.
  const uintptr_t fit = left / uintptr_t(size);
  return fit < uintptr_t(count) ? int(fit) : count;
}

// Moves on by whole items only: after two 4-byte items from 10 bytes, the last 2 stay unread and
// MemEof is still false.
int MemRead(RWStream* s, void* buffer, int size, int count) {
  count = FittingItems(s, size, count);
  const size_t bytes = size_t(count) * size_t(size);
  if (bytes) std::memcpy(buffer, s->hidden.mem.here, bytes);
  s->hidden.mem.here = Pointer(Address(s->hidden.mem.here) + bytes);
  return count;
}

// The block does not grow: items that do not fit are left out, and the lower count tells the
// caller.
int MemWrite(RWStream* s, const void* buffer, int size, int count) {
  count = FittingItems(s, size, count);
  const size_t bytes = size_t(count) * size_t(size);
  if (bytes) std::memcpy(s->hidden.mem.here, buffer, bytes);
  s->hidden.mem.here = Pointer(Address(s->hidden.mem.here) + bytes);
  return count;
}

int MemEof(RWStream* s) { return s->hidden.mem.here >= s->hidden.mem.end; }

int MemCloseOwned(RWStream* s) {
  GUI_FreeRW(s);
  return 0;
}

// The caller owns the record.
int MemCloseBorrowed(RWStream*) { return 0; }

// Sets everything but close, which the two callers choose by who owns the record. A null base
// becomes an empty block, where reads and writes give 0 items and MemEof is true at once.
void MakeMemStream(RWStream* s, void* base, size_t size) {
  auto* first = static_cast<uint8_t*>(base);
  if (!first) size = 0;
  const uintptr_t start = Address(first);
  const uintptr_t end = size > UINTPTR_MAX - start ? UINTPTR_MAX : start + size;
  s->seek = MemSeek;
  s->read = MemRead;
  s->write = MemWrite;
  s->eof = MemEof;
  s->type = RWTYPE_MEMORY;
  s->hidden.mem = {first, first, Pointer(end)};
}

}  // namespace

RWStream* GUI_AllocRW() {
  // The record crosses the interface as a plain C record freed by GUI_FreeRW.
  auto* s = static_cast<RWStream*>(std::calloc(1, sizeof(RWStream)));
  // calloc has zeroed the operations, so they stay null until one of the constructors below fills
  // them in.
  if (s) s->type = RWTYPE_NONE;
  return s;
}

void GUI_FreeRW(RWStream* stream) { std::free(stream); }

// On a null result the FILE has not been closed, whatever auto_close says, so it still belongs to
// the caller.
RWStream* GUI_RWFromFP(FILE* fp, int auto_close) {
  if (!fp) return nullptr;
  RWStream* s = GUI_AllocRW();
  if (!s) return nullptr;
  s->seek = FileSeek;
  s->read = FileRead;
  s->write = FileWrite;
  s->close = FileClose;
  s->eof = FileEof;
  s->type = RWTYPE_FILE;
  s->hidden.file.auto_close = auto_close;
  s->hidden.file.fp = fp;
  return s;
}

RWStream* GUI_RWFromFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  FILE* fp = std::fopen(path, mode);
  if (!fp) return nullptr;
  RWStream* s = GUI_RWFromFP(fp, 1);
  // No stream took the FILE over, so it must be closed here or it would leak.
  if (!s) std::fclose(fp);
  return s;
}

// Closing frees the record but not the block at base, which must outlive the stream.
RWStream* GUI_RWFromMem(void* base, size_t size) {
  RWStream* s = GUI_AllocRW();
  if (!s) return nullptr;
  MakeMemStream(s, base, size);
  s->close = MemCloseOwned;
  return s;
}

RWStream* GUI_InitMemRW(RWStream* stream, void* base, size_t size) {
  if (!stream) return nullptr;
  MakeMemStream(stream, base, size);
  stream->close = MemCloseBorrowed;
  return stream;
}

// The byte is read as unsigned, so 0xFF comes back as 255 and cannot be confused with the -1 for
// end or failure.
int GUI_RWgetc(RWStream* stream) {
  unsigned char c;
  if (!stream || !stream->read || stream->read(stream, &c, 1, 1) != 1) return -1;
  return c;
}
