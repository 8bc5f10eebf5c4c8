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
// Gives a string back; the shared empty string and null are left alone.
void FreeFixStr(char* s);
// A heap copy of s; null for null or when allocation fails.
char* FixStrDup(const char* s);

struct BlockDataHeap {
  pthread_mutex_t lock;
  int block_size;    // one block including its tag
  int block_count;
  int search_start;  // where the search for a free block begins
  unsigned char* blocks;  // null until the first allocation
};

// Returns the block size including the tag. No memory is taken yet.
int InitBlockDataHeap(BlockDataHeap* heap, int data_size, int count);
// A zero-filled block on first use of the heap's memory; a reused block keeps
// its old contents. Falls back to the general heap when all blocks are taken.
void* BlockDataAlloc(BlockDataHeap* heap);
void BlockDataFree(BlockDataHeap* heap, void* data);
void DestroyBlockDataHeap(BlockDataHeap* heap);
