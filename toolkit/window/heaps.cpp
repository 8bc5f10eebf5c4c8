// Fixed-string heap and block data heaps.
#include "lumgui.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr int kPoolCount = 10;
constexpr int kPoolBytes = 16384;
constexpr int kHeapBytes = kPoolCount * kPoolBytes;
constexpr int kLargestBlock = 2048;

// Pool p holds blocks of 2^(11-p) bytes; its free bitmap has 2^p bytes.
struct FixStrHeap {
  std::mutex lock;
  unsigned char* buffer = nullptr;
  // The extra last entry marks the end of the buffer.
  unsigned char* pool_start[kPoolCount + 1] = {};
  unsigned char* bitmap[kPoolCount] = {};
  // One array backs all the bitmaps: 1 + 2 + ... + 512 = 1023 bytes.
  unsigned char bitmap_bytes[(1 << kPoolCount) - 1] = {};
};

FixStrHeap g_fixstr;
// Handed out for every zero-length request and recognised by address in FreeFixStr, so callers
// share it and must not treat it as their own storage.
char g_empty_string[1] = {0};

int block_size_of_pool(int pool) { return kLargestBlock >> pool; }

// The smallest power of two above len, at least 4: len 1-3 -> pool 9.
int pool_for_length(int len) {
  int size = 4;
  int pool = kPoolCount - 1;
  // Equality also doubles, leaving room for the terminator: len 4 needs 8 bytes, pool 8. The
  // length must stay below kLargestBlock, or the pool index drops below 0.
  while (size <= len) {
    size <<= 1;
    --pool;
  }
  return pool;
}

// Call with the heap lock held, since the buffer can be replaced or released.
bool inside_pools(const void* p) {
  auto* b = static_cast<const unsigned char*>(p);
  return g_fixstr.buffer && b >= g_fixstr.buffer && b < g_fixstr.buffer + kHeapBytes;
}

// Takes the first free block of this pool only; null when the pool is full or the heap is not set
// up, and FixStrAlloc then falls back to malloc.
char* take_pool_block(int pool) {
  std::lock_guard guard(g_fixstr.lock);
  if (!g_fixstr.buffer) return nullptr;
  unsigned char* bits = g_fixstr.bitmap[pool];
  int bytes = 1 << pool;
  for (int i = 0; i < bytes; ++i) {
    if (!bits[i]) continue;
    for (int bit = 0; bit < 8; ++bit) {
      unsigned char mask = 0x80 >> bit;
      // A set bit means free, highest bit first: byte 1, bit 2 is block 10, which in pool 9 starts
      // 40 bytes in.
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
  // A repeated call keeps the existing buffer and the strings in it.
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

// Pool strings must be given back before this. Afterwards inside_pools no longer recognises them,
// and FreeFixStr would pass their addresses to std::free.
void TerminateFixStrHeap() {
  std::lock_guard guard(g_fixstr.lock);
  std::free(g_fixstr.buffer);
  g_fixstr.buffer = nullptr;
}

// len excludes the terminator. Lengths of 2048 and up go straight to malloc.
char* FixStrAlloc(int len) {
  if (len < 0) return nullptr;
  if (len == 0) return g_empty_string;
  if (len < kLargestBlock) {
    if (char* block = take_pool_block(pool_for_length(len))) return block;
  }
  return static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
}

void FreeFixStr(char* s) {
  // Only the shared empty string is exempt: a pool buffer that happens to
  // hold "" must still go back, or it leaks its block for good.
  if (!s || s == g_empty_string) return;
  // The lock covers the range test as well, and is dropped before std::free, which needs none of
  // the pool state.
  std::unique_lock guard(g_fixstr.lock);
  if (!inside_pools(s)) {
    guard.unlock();
    std::free(s);
    return;
  }
  auto* b = reinterpret_cast<unsigned char*>(s);
  int pool = kPoolCount - 1;
  while (pool > 0 && g_fixstr.pool_start[pool] > b) --pool;
  // Inverse of take_pool_block: 40 bytes into pool 9 is block 10, so byte 1 gets mask 0x20 back.
  int n = static_cast<int>(b - g_fixstr.pool_start[pool]) / block_size_of_pool(pool);
  g_fixstr.bitmap[pool][n / 8] |= 0x80 >> (n % 8);
}

char* FixStrDup(const char* s) {
  if (!s) return nullptr;
  size_t len = std::strlen(s);
  // Keeps the length and its terminator within int.
  if (len > 0x7FFFFFFE) return nullptr;
  char* copy = FixStrAlloc(static_cast<int>(len));
  if (copy && len) std::memcpy(copy, s, len + 1);
  return copy;
}

namespace {

// kBlockFree must stay 0, because a freshly calloc'ed array counts as entirely free.
enum BlockTag : uint32_t { kBlockFree = 0, kBlockFromGeneralHeap = 1, kBlockTaken = 2 };
// The tag is a 32-bit word padded to 8 bytes, so the records that follow it
// keep the alignment their pointer fields need.
constexpr int kTagBytes = 8;

// Valid only for pointers that BlockDataAlloc returned, as it reads the word in front of them.
uint32_t& tag_of(void* data) { return *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(data) - kTagBytes); }

}  // namespace

int InitBlockDataHeap(BlockDataHeap* heap, int data_size, int count) {
  pthread_mutex_init(&heap->lock, nullptr);
  // Rounds tag plus data up to a multiple of 8: 20 bytes of data give 32.
  heap->block_size = (data_size + kTagBytes + 7) & ~7;
  heap->block_count = count;
  heap->search_start = 0;
  heap->blocks = nullptr;
  return heap->block_size;
}

void* BlockDataAlloc(BlockDataHeap* heap) {
  pthread_mutex_lock(&heap->lock);
  void* result = nullptr;
  // The array is allocated on first use, so a heap that is never used costs no block memory.
  if (!heap->blocks) {
    heap->blocks = static_cast<unsigned char*>(std::calloc(heap->block_count, heap->block_size));
    heap->search_start = 0;
    if (!heap->blocks) {
      pthread_mutex_unlock(&heap->lock);
      return nullptr;
    }
  }
  // No block below search_start is free, so the scan may begin there.
  for (int i = heap->search_start; i < heap->block_count; ++i) {
    unsigned char* block = heap->blocks + static_cast<size_t>(i) * heap->block_size;
    auto* tag = reinterpret_cast<uint32_t*>(block);
    if (*tag == kBlockFree) {
      *tag = kBlockTaken;
      heap->search_start = i + 1;
      // Only the initial calloc clears array blocks; a reused one still holds its previous
      // contents.
      result = block + kTagBytes;
      break;
    }
  }
  if (!result) {
    // With the array full, a single zeroed block comes from the general heap, tagged so that
    // BlockDataFree releases it there.
    auto* block = static_cast<unsigned char*>(std::calloc(1, heap->block_size));
    if (block) {
      *reinterpret_cast<uint32_t*>(block) = kBlockFromGeneralHeap;
      result = block + kTagBytes;
    }
  }
  pthread_mutex_unlock(&heap->lock);
  return result;
}

// The tag decides the route; an array block already marked free is left alone.
void BlockDataFree(BlockDataHeap* heap, void* data) {
  if (!data) return;
  pthread_mutex_lock(&heap->lock);
  uint32_t& tag = tag_of(data);
  if (tag == kBlockFromGeneralHeap) {
    std::free(static_cast<unsigned char*>(data) - kTagBytes);
  } else if (tag == kBlockTaken) {
    tag = kBlockFree;
    int index = static_cast<int>((static_cast<unsigned char*>(data) - kTagBytes - heap->blocks) / heap->block_size);
    // Moves the start back to keep the rule that nothing below it is free.
    if (index < heap->search_start) heap->search_start = index;
  }
  pthread_mutex_unlock(&heap->lock);
}

// Blocks from the general heap are not tracked here, so each needs its own BlockDataFree first,
// while the lock still exists.
void DestroyBlockDataHeap(BlockDataHeap* heap) {
  pthread_mutex_destroy(&heap->lock);
  std::free(heap->blocks);
  heap->blocks = nullptr;
}
