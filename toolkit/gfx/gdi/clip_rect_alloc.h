// Where region operations take their rectangle blocks from. Tests replace the
// allocator to make blocks run out at a chosen point.
#pragma once
#include "lumgui/heap.h"

// Takes up to count blocks into blocks[] and returns how many it took; an
// operation asks again when it needs more and fails on an answer of 0.
using ClipRectAllocator = int (*)(BlockDataHeap* heap, void** blocks, int count);

// Installs an allocator (null restores BlockDataAllocMany) and returns the one
// it replaces. Blocks are still given back with BlockDataFree or
// BlockDataFreeMany.
ClipRectAllocator SetClipRectAllocator(ClipRectAllocator allocator);
