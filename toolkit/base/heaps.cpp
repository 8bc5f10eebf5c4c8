// Fixed-string heap and block data heaps.
#include "lumgui/heap.h"

#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_set>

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

using OverflowSet = std::unordered_set<void*>;

OverflowSet* overflow_of(BlockDataHeap* heap) { return static_cast<OverflowSet*>(heap->overflow); }

// The index of the array block whose data starts at data, or -1 when data is
// not the start of one of the heap's own blocks.
int own_block_index(const BlockDataHeap* heap, const void* data) {
  if (!heap->blocks) return -1;
  auto address = reinterpret_cast<uintptr_t>(data);
  auto first = reinterpret_cast<uintptr_t>(heap->blocks) + kTagBytes;
  auto end = first + static_cast<uintptr_t>(heap->block_count) * heap->block_size;
  if (address < first || address >= end || (address - first) % heap->block_size) return -1;
  return static_cast<int>((address - first) / heap->block_size);
}

uint32_t& tag_at(BlockDataHeap* heap, int index) {
  return *reinterpret_cast<uint32_t*>(heap->blocks + static_cast<size_t>(index) * heap->block_size);
}

void* take_array_block(BlockDataHeap* heap) {
  if (!heap->blocks) {
    heap->blocks = static_cast<unsigned char*>(std::calloc(heap->block_count, heap->block_size));
    heap->search_start = 0;
    if (!heap->blocks) return nullptr;
  }
  for (int i = heap->search_start; i < heap->block_count; ++i) {
    if (tag_at(heap, i) != kBlockFree) continue;
    tag_at(heap, i) = kBlockTaken;
    heap->search_start = i + 1;
    return heap->blocks + static_cast<size_t>(i) * heap->block_size + kTagBytes;
  }
  return nullptr;
}

// Overflow blocks carry no tag of their own: the set says they are taken.
void* take_overflow_block(BlockDataHeap* heap) {
  if (!heap->overflow) heap->overflow = new (std::nothrow) OverflowSet;
  if (!heap->overflow) return nullptr;
  void* block = std::calloc(1, heap->block_size);
  if (!block) return nullptr;
  try {
    overflow_of(heap)->insert(block);
  } catch (const std::bad_alloc&) {
    std::free(block);
    return nullptr;
  }
  return block;
}

}  // namespace

int InitBlockDataHeap(BlockDataHeap* heap, int data_size, int count) {
  *heap = BLOCK_DATA_HEAP_INITIALIZER(data_size, count);
  pthread_mutex_init(&heap->lock, nullptr);
  return heap->block_size;
}

void* BlockDataAlloc(BlockDataHeap* heap) {
  pthread_mutex_lock(&heap->lock);
  void* result = take_array_block(heap);
  if (!result) result = take_overflow_block(heap);
  pthread_mutex_unlock(&heap->lock);
  return result;
}

int BlockDataFree(BlockDataHeap* heap, void* data) {
  if (!data) return 0;
  pthread_mutex_lock(&heap->lock);
  int freed = 0;
  int index = own_block_index(heap, data);
  if (index >= 0 && tag_at(heap, index) == kBlockTaken) {
    tag_at(heap, index) = kBlockFree;
    if (index < heap->search_start) heap->search_start = index;
    freed = 1;
  } else if (index < 0 && heap->overflow && overflow_of(heap)->erase(data)) {
    std::free(data);
    freed = 1;
  }
  pthread_mutex_unlock(&heap->lock);
  return freed;
}

void DestroyBlockDataHeap(BlockDataHeap* heap) {
  pthread_mutex_destroy(&heap->lock);
  std::free(heap->blocks);
  heap->blocks = nullptr;
  if (OverflowSet* overflow = overflow_of(heap)) {
    for (void* block : *overflow) std::free(block);
    delete overflow;
  }
  heap->overflow = nullptr;
}
