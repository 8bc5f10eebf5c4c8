// Toolkit heaps: the fixed-string heap for the toolkit's strings and block
// data heaps for small fixed-size records. Both fall back to the general heap
// when full, so callers never see a full heap. Every call is thread-safe.
#pragma once
#include <pthread.h>

// Sets up the process-wide string pools; 1 on success, 0 without memory.
int InitFixStrHeap();
// Frees the pools (shut-down). Strings still held from them become invalid.
void TerminateFixStrHeap();
// A buffer for len characters plus the terminator; the shared empty string
// for 0; null for a negative len or when the general heap fails.
char* FixStrAlloc(int len);
// Gives a string back; the shared empty string, null, a string this heap did
// not hand out and one already given back are left alone.
void FreeFixStr(char* s);
// A heap copy of s; null for null or when allocation fails.
char* FixStrDup(const char* s);

// Blocks are handed out from one array, allocated on first use; when it is
// full they come from chunks of the general heap, recorded in `overflow`, so
// that a free can tell the heap's own blocks from anything else.
struct BlockDataHeap {
  pthread_mutex_t lock;
  int block_size;  // one block including its tag
  int block_count;
  int search_start;       // where the search for a free block begins
  unsigned char* blocks;  // null until the first allocation
  void* overflow;         // the general-heap chunks; null until the array first runs full
};

// The block size, tag included, of a heap for records of data_size bytes.
constexpr int BlockDataBlockSize(int data_size) { return (data_size + 8 + 7) & ~7; }
// A heap in static storage, ready before any code runs and never set up again:
//   constinit BlockDataHeap heap = BLOCK_DATA_HEAP_INITIALIZER(sizeof(Record), 64);
#define BLOCK_DATA_HEAP_INITIALIZER(data_size, count)                                                        \
  BlockDataHeap {                                                                                            \
    PTHREAD_MUTEX_INITIALIZER, BlockDataBlockSize(static_cast<int>(data_size)), (count), 0, nullptr, nullptr \
  }

// Sets up a heap that is not in use; call it once per heap. Returns the block
// size including the tag. No memory is taken yet.
int InitBlockDataHeap(BlockDataHeap* heap, int data_size, int count);
// A zero-filled block on first use of the heap's memory; a reused block keeps
// its old contents. Falls back to the general heap when all blocks are taken;
// null only when that fails too.
void* BlockDataAlloc(BlockDataHeap* heap);
// Gives a block back: 1, or 0 (and nothing changes) for null, for a pointer
// the heap did not hand out and for a block that is already free.
int BlockDataFree(BlockDataHeap* heap, void* data);
// Frees the heap's memory; blocks still taken become invalid. The heap may
// not be used again until it is set up anew.
void DestroyBlockDataHeap(BlockDataHeap* heap);
