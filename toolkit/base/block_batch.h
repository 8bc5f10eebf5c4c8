// Many blocks of a block data heap at once, under one taking of its lock, for
// callers that build or drop whole lists of records (clip regions).
#pragma once
#include "lumgui/heap.h"

// Takes up to count blocks into blocks[]; returns how many it took, fewer
// only when the general heap fails as well.
int BlockDataAllocMany(BlockDataHeap* heap, void** blocks, int count);
// Gives blocks back as BlockDataFree does each; returns how many went back.
int BlockDataFreeMany(BlockDataHeap* heap, void* const* blocks, int count);
