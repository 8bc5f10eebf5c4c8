// Fixed-string heap and block data heaps.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

#include "base/block_batch.h"
#include "lumgui/heap.h"

namespace {

constexpr int kPoolCount = 10;
constexpr int kPoolBytes = 16384;
constexpr int kHeapBytes = kPoolCount * kPoolBytes;
constexpr int kLargestBlock = 2048;

// Pool p holds blocks of 2^(11-p) bytes; its free bitmap has 2^p bytes.
struct FixStrHeap {
  std::mutex lock;
  unsigned char* buffer = nullptr;
  unsigned char* pool_start[kPoolCount + 1] = {};
  unsigned char* bitmap[kPoolCount] = {};
  unsigned char bitmap_bytes[(1 << kPoolCount) - 1] = {};
  // Strings that came from the general heap, so that only they go back to it.
  std::unordered_set<char*> general;
};

FixStrHeap g_fixstr;
char g_empty_string[1] = {0};

int block_size_of_pool(int pool) { return kLargestBlock >> pool; }

// The smallest power of two above len, at least 4: len 1-3 -> pool 9.
int pool_for_length(int len) {
  int size = 4;
  int pool = kPoolCount - 1;
  while (size <= len) {
    size <<= 1;
    --pool;
  }
  return pool;
}

bool inside_pools(const void* p) {
  auto* b = static_cast<const unsigned char*>(p);
  return g_fixstr.buffer && b >= g_fixstr.buffer && b < g_fixstr.buffer + kHeapBytes;
}

char* take_pool_block(int pool) {
  std::lock_guard guard(g_fixstr.lock);
  if (!g_fixstr.buffer) return nullptr;
  unsigned char* bits = g_fixstr.bitmap[pool];
  int bytes = 1 << pool;
  for (int i = 0; i < bytes; ++i) {
    if (!bits[i]) continue;
    for (int bit = 0; bit < 8; ++bit) {
      unsigned char mask = 0x80 >> bit;
      if (bits[i] & mask) {
        bits[i] &= ~mask;
        int n = i * 8 + bit;
        return reinterpret_cast<char*>(g_fixstr.pool_start[pool] + n * block_size_of_pool(pool));
      }
    }
  }
  return nullptr;
}

}  // namespace

int InitFixStrHeap() {
  std::lock_guard guard(g_fixstr.lock);
  if (g_fixstr.buffer) return 1;
  g_fixstr.buffer = static_cast<unsigned char*>(std::malloc(kHeapBytes));
  if (!g_fixstr.buffer) return 0;
  unsigned char* bits = g_fixstr.bitmap_bytes;
  for (int p = 0; p < kPoolCount; ++p) {
    g_fixstr.pool_start[p] = g_fixstr.buffer + p * kPoolBytes;
    g_fixstr.bitmap[p] = bits;
    std::memset(bits, 0xFF, 1 << p);
    bits += 1 << p;
  }
  g_fixstr.pool_start[kPoolCount] = g_fixstr.buffer + kHeapBytes;
  return 1;
}

void TerminateFixStrHeap() {
  std::lock_guard guard(g_fixstr.lock);
  std::free(g_fixstr.buffer);
  g_fixstr.buffer = nullptr;
}

namespace {

char* general_heap_string(int len) {
  auto* s = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
  if (!s) return nullptr;
  std::lock_guard guard(g_fixstr.lock);
  try {
    g_fixstr.general.insert(s);
  } catch (const std::bad_alloc&) {
    std::free(s);
    return nullptr;
  }
  return s;
}

// Under the lock. Marks a taken pool block free; false for a pointer that is
// not the start of a block or a block that is already free.
bool free_pool_block(unsigned char* b) {
  int pool = kPoolCount - 1;
  while (pool > 0 && g_fixstr.pool_start[pool] > b) --pool;
  auto offset = static_cast<int>(b - g_fixstr.pool_start[pool]);
  if (offset % block_size_of_pool(pool)) return false;
  int n = offset / block_size_of_pool(pool);
  unsigned char& bits = g_fixstr.bitmap[pool][n / 8];
  unsigned char mask = 0x80 >> (n % 8);
  if (bits & mask) return false;
  bits |= mask;
  return true;
}

}  // namespace

char* FixStrAlloc(int len) {
  if (len < 0) return nullptr;
  if (len == 0) return g_empty_string;
  if (len < kLargestBlock) {
    if (char* block = take_pool_block(pool_for_length(len))) return block;
  }
  return general_heap_string(len);
}

void FreeFixStr(char* s) {
  // Only the shared empty string is exempt: a pool buffer that happens to
  // hold "" must still go back, or it leaks its block for good.
  if (!s || s == g_empty_string) return;
  std::unique_lock guard(g_fixstr.lock);
  if (inside_pools(s)) {
    free_pool_block(reinterpret_cast<unsigned char*>(s));
    return;
  }
  // Anything else is freed only if this heap handed it out and still owns it.
  if (g_fixstr.general.erase(s)) {
    guard.unlock();
    std::free(s);
  }
}

char* FixStrDup(const char* s) {
  if (!s) return nullptr;
  size_t len = std::strlen(s);
  if (len > 0x7FFFFFFE) return nullptr;
  char* copy = FixStrAlloc(static_cast<int>(len));
  if (copy && len) std::memcpy(copy, s, len + 1);
  return copy;
}

namespace {

enum BlockTag : uint32_t { kBlockFree = 0, kBlockTaken = 2 };
// The tag is a 32-bit word padded to 8 bytes, so the records that follow it
// keep the alignment their pointer fields need.
constexpr int kTagBytes = 8;
static_assert(BlockDataBlockSize(0) == kTagBytes);

// Overflow blocks come from the general heap in chunks of about this size,
// laid out like the heap's own array, so that a burst of thousands of blocks
// costs a few allocations instead of one each.
constexpr int kChunkBytes = 8192;

struct Chunk {
  unsigned char* blocks;
  int count;
  int taken;
  int search_start;  // no free block below it
};

// The chunks sorted by address, so a free finds its chunk by binary search.
// A chunk that empties goes back to the general heap, except one kept for the
// next burst.
struct Overflow {
  std::vector<Chunk> chunks;
  size_t room_hint = 0;  // where the search for a free block begins
  bool has_empty_chunk = false;
};

Overflow* overflow_of(BlockDataHeap* heap) { return static_cast<Overflow*>(heap->overflow); }

int chunk_block_count(const BlockDataHeap* heap) { return std::max(16, kChunkBytes / heap->block_size); }

uint32_t& tag_at(const BlockDataHeap* heap, unsigned char* blocks, int index) {
  return *reinterpret_cast<uint32_t*>(blocks + static_cast<size_t>(index) * heap->block_size);
}

// The index of the block whose data starts at data among count blocks, or -1
// when data is not the start of one of them.
int block_index(const BlockDataHeap* heap, const unsigned char* blocks, int count, const void* data) {
  if (!blocks) return -1;
  auto address = reinterpret_cast<uintptr_t>(data);
  auto first = reinterpret_cast<uintptr_t>(blocks) + kTagBytes;
  auto end = first + static_cast<uintptr_t>(count) * heap->block_size;
  if (address < first || address >= end || (address - first) % heap->block_size) return -1;
  return static_cast<int>((address - first) / heap->block_size);
}

// Takes the first free block at or after search_start; null when none is.
void* take_free_block(const BlockDataHeap* heap, unsigned char* blocks, int count, int& search_start) {
  for (int i = search_start; i < count; ++i) {
    if (tag_at(heap, blocks, i) != kBlockFree) continue;
    tag_at(heap, blocks, i) = kBlockTaken;
    search_start = i + 1;
    return blocks + static_cast<size_t>(i) * heap->block_size + kTagBytes;
  }
  search_start = count;
  return nullptr;
}

void* take_array_block(BlockDataHeap* heap) {
  if (!heap->blocks) {
    heap->blocks = static_cast<unsigned char*>(std::calloc(heap->block_count, heap->block_size));
    heap->search_start = 0;
    if (!heap->blocks) return nullptr;
  }
  return take_free_block(heap, heap->blocks, heap->block_count, heap->search_start);
}

void* take_from_chunk(BlockDataHeap* heap, Overflow& overflow, Chunk& chunk) {
  void* block = take_free_block(heap, chunk.blocks, chunk.count, chunk.search_start);
  if (chunk.taken++ == 0) overflow.has_empty_chunk = false;
  return block;
}

// A new empty chunk in address order; null without memory.
Chunk* add_chunk(BlockDataHeap* heap, Overflow& overflow) {
  Chunk chunk{nullptr, chunk_block_count(heap), 0, 0};
  chunk.blocks = static_cast<unsigned char*>(std::calloc(chunk.count, heap->block_size));
  if (!chunk.blocks) return nullptr;
  auto at =
      std::upper_bound(overflow.chunks.begin(), overflow.chunks.end(), chunk.blocks,
                       [](const unsigned char* blocks, const Chunk& c) { return std::less<>()(blocks, c.blocks); });
  try {
    at = overflow.chunks.insert(at, chunk);
  } catch (const std::bad_alloc&) {
    std::free(chunk.blocks);
    return nullptr;
  }
  overflow.room_hint = static_cast<size_t>(at - overflow.chunks.begin());
  return &*at;
}

void* take_overflow_block(BlockDataHeap* heap) {
  if (!heap->overflow) heap->overflow = new (std::nothrow) Overflow;
  Overflow* overflow = overflow_of(heap);
  if (!overflow) return nullptr;
  size_t count = overflow->chunks.size();
  for (size_t k = 0; k < count; ++k) {
    size_t i = (overflow->room_hint + k) % count;
    Chunk& chunk = overflow->chunks[i];
    if (chunk.taken == chunk.count) continue;
    overflow->room_hint = i;
    return take_from_chunk(heap, *overflow, chunk);
  }
  Chunk* chunk = add_chunk(heap, *overflow);
  return chunk ? take_from_chunk(heap, *overflow, *chunk) : nullptr;
}

void* take_block(BlockDataHeap* heap) {
  void* block = take_array_block(heap);
  return block ? block : take_overflow_block(heap);
}

int free_overflow_block(BlockDataHeap* heap, void* data) {
  Overflow* overflow = overflow_of(heap);
  if (!overflow) return 0;
  auto& chunks = overflow->chunks;
  auto at = std::upper_bound(chunks.begin(), chunks.end(), data, [](const void* d, const Chunk& c) {
    return std::less<>()(static_cast<const unsigned char*>(d), c.blocks);
  });
  if (at == chunks.begin()) return 0;
  Chunk& chunk = *--at;
  int index = block_index(heap, chunk.blocks, chunk.count, data);
  if (index < 0 || tag_at(heap, chunk.blocks, index) != kBlockTaken) return 0;
  tag_at(heap, chunk.blocks, index) = kBlockFree;
  chunk.search_start = std::min(chunk.search_start, index);
  if (--chunk.taken > 0) return 1;
  if (!overflow->has_empty_chunk) {
    overflow->has_empty_chunk = true;
    return 1;
  }
  std::free(chunk.blocks);
  chunks.erase(at);
  overflow->room_hint = 0;
  return 1;
}

int free_block(BlockDataHeap* heap, void* data) {
  if (!data) return 0;
  int index = block_index(heap, heap->blocks, heap->block_count, data);
  if (index < 0) return free_overflow_block(heap, data);
  if (tag_at(heap, heap->blocks, index) != kBlockTaken) return 0;
  tag_at(heap, heap->blocks, index) = kBlockFree;
  heap->search_start = std::min(heap->search_start, index);
  return 1;
}

}  // namespace

int InitBlockDataHeap(BlockDataHeap* heap, int data_size, int count) {
  *heap = BLOCK_DATA_HEAP_INITIALIZER(data_size, count);
  pthread_mutex_init(&heap->lock, nullptr);
  return heap->block_size;
}

void* BlockDataAlloc(BlockDataHeap* heap) {
  void* block = nullptr;
  BlockDataAllocMany(heap, &block, 1);
  return block;
}

int BlockDataFree(BlockDataHeap* heap, void* data) { return BlockDataFreeMany(heap, &data, 1); }

int BlockDataAllocMany(BlockDataHeap* heap, void** blocks, int count) {
  pthread_mutex_lock(&heap->lock);
  int taken = 0;
  while (taken < count && (blocks[taken] = take_block(heap))) ++taken;
  pthread_mutex_unlock(&heap->lock);
  return taken;
}

int BlockDataFreeMany(BlockDataHeap* heap, void* const* blocks, int count) {
  pthread_mutex_lock(&heap->lock);
  int freed = 0;
  for (int i = 0; i < count; ++i) freed += free_block(heap, blocks[i]);
  pthread_mutex_unlock(&heap->lock);
  return freed;
}

void DestroyBlockDataHeap(BlockDataHeap* heap) {
  pthread_mutex_destroy(&heap->lock);
  std::free(heap->blocks);
  heap->blocks = nullptr;
  if (Overflow* overflow = overflow_of(heap)) {
    for (const Chunk& chunk : overflow->chunks) std::free(chunk.blocks);
    delete overflow;
  }
  heap->overflow = nullptr;
}
