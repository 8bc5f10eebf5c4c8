// Where region operations take their rectangle blocks from. Tests replace the
// allocator to make blocks run out at a chosen point.
#pragma once
#include "lumgui/heap.h"

using ClipRectAllocator = void* (*)(BlockDataHeap* heap);

// Installs an allocator (null restores BlockDataAlloc) and returns the one it
// replaces. Blocks are still given back with BlockDataFree.
ClipRectAllocator SetClipRectAllocator(ClipRectAllocator allocator);
