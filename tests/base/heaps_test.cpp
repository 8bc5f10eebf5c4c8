#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "base/block_batch.h"
#include "lumgui/heap.h"

namespace {

class FixStrHeapTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitFixStrHeap(), 1); }
  void TearDown() override {
    for (char* s : held_) FreeFixStr(s);
  }
  char* hold(int len) {
    char* s = FixStrAlloc(len);
    held_.push_back(s);
    return s;
  }
  std::vector<char*> held_;
};

TEST_F(FixStrHeapTest, EmptyStringIsSharedAndNeverFreed) {
  char* a = FixStrAlloc(0);
  char* b = FixStrAlloc(0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], 0);
  FreeFixStr(a);
  EXPECT_EQ(FixStrAlloc(0), a);
  EXPECT_EQ(FixStrAlloc(-1), nullptr);
}

TEST_F(FixStrHeapTest, LengthsPickTheirPools) {
  struct Case {
    int len;
    int block;  // 0: general heap
  } cases[] = {{1, 4}, {3, 4}, {4, 8}, {7, 8}, {8, 16}, {1023, 1024}, {1024, 2048}, {2047, 2048}, {2048, 0}};
  for (const Case& c : cases) {
    char* first = hold(c.len);
    char* second = hold(c.len);
    if (c.block) {
      EXPECT_EQ(second - first, c.block) << "len " << c.len;
    } else {
      // General-heap strings are not laid out one block apart in the pools.
      EXPECT_NE(second - first, 2048) << "len " << c.len;
    }
    std::memset(first, 'x', c.len);
    first[c.len] = 0;
    EXPECT_EQ(std::strlen(first), static_cast<size_t>(c.len));
  }
}

TEST_F(FixStrHeapTest, FullPoolFallsBackAndFreedBlockIsReused) {
  char* blocks[8];
  for (char*& b : blocks) b = hold(1500);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(blocks[i] - blocks[0], i * 2048);
  char* ninth = FixStrAlloc(1500);
  ASSERT_NE(ninth, nullptr);
  EXPECT_TRUE(ninth < blocks[0] || ninth > blocks[7]);
  FreeFixStr(ninth);

  FreeFixStr(blocks[3]);
  held_.erase(held_.begin() + 3);
  char* again = hold(1100);
  EXPECT_EQ(again, blocks[3]);
}

TEST_F(FixStrHeapTest, EmptyContentStillGivesBlockBack) {
  char* s = FixStrAlloc(2);
  s[0] = 0;
  FreeFixStr(s);
  EXPECT_EQ(hold(2), s);
}

TEST_F(FixStrHeapTest, SecondFreeOfPoolBlockChangesNothing) {
  char* a = FixStrAlloc(5);
  FreeFixStr(a);
  FreeFixStr(a);
  char* b = hold(5);
  char* c = hold(5);
  EXPECT_EQ(b, a);
  EXPECT_NE(c, a);
}

// Pointers the heap did not hand out, or no longer owns, are left alone: no
// block changes hands and nothing reaches the general heap's free.
TEST_F(FixStrHeapTest, ForeignAndRepeatedFreesAreRefused) {
  char* pool = FixStrAlloc(5);
  char* general = FixStrAlloc(4000);
  char on_stack[16] = "stack";
  FreeFixStr(pool + 1);  // inside a block, not its start
  FreeFixStr(on_stack);
  FreeFixStr(general);
  FreeFixStr(general);
  EXPECT_STREQ(on_stack, "stack");
  // The pool block is still taken: the next two strings are elsewhere.
  char* b = hold(5);
  char* c = hold(5);
  EXPECT_NE(b, pool);
  EXPECT_NE(c, pool);
  FreeFixStr(pool);
}

TEST_F(FixStrHeapTest, DupCopies) {
  EXPECT_EQ(FixStrDup(nullptr), nullptr);
  char* d = FixStrDup("caption");
  held_.push_back(d);
  EXPECT_STREQ(d, "caption");
  EXPECT_EQ(FixStrDup(""), FixStrAlloc(0));
}

TEST(BlockDataHeapTest, ZeroFilledOnFirstUseAndReusedAfterFree) {
  BlockDataHeap heap;
  InitBlockDataHeap(&heap, 28, 4);
  EXPECT_EQ(heap.blocks, nullptr);
  std::vector<unsigned char*> b;
  for (int i = 0; i < 4; ++i) {
    b.push_back(static_cast<unsigned char*>(BlockDataAlloc(&heap)));
    for (int k = 0; k < 28; ++k) ASSERT_EQ(b[i][k], 0) << "block " << i;
    std::memset(b[i], 0xAB, 28);
  }
  // Full: the fifth comes from the general heap, zero-filled.
  auto* extra = static_cast<unsigned char*>(BlockDataAlloc(&heap));
  for (int k = 0; k < 28; ++k) ASSERT_EQ(extra[k], 0);
  BlockDataFree(&heap, extra);

  BlockDataFree(&heap, b[1]);
  BlockDataFree(&heap, b[1]);  // second free is ignored
  EXPECT_EQ(BlockDataAlloc(&heap), b[1]);
  EXPECT_EQ(b[1][0], 0xAB) << "reused blocks keep their contents";
  for (unsigned char* p : b) BlockDataFree(&heap, p);
  DestroyBlockDataHeap(&heap);
}

TEST(BlockDataHeapTest, FreeLowersSearchStart) {
  BlockDataHeap heap;
  InitBlockDataHeap(&heap, 16, 12);
  std::vector<void*> b;
  for (int i = 0; i < 10; ++i) b.push_back(BlockDataAlloc(&heap));
  BlockDataFree(&heap, b[9]);
  EXPECT_EQ(heap.search_start, 9);
  BlockDataFree(&heap, b[5]);
  EXPECT_EQ(BlockDataAlloc(&heap), b[5]);
  for (int i = 0; i < 9; ++i) BlockDataFree(&heap, b[i]);
  DestroyBlockDataHeap(&heap);
}

TEST(BlockDataHeapTest, FreeTakesOnlyItsOwnTakenBlocks) {
  BlockDataHeap heap;
  BlockDataHeap other;
  InitBlockDataHeap(&heap, 24, 2);
  InitBlockDataHeap(&other, 24, 2);
  auto* a = static_cast<unsigned char*>(BlockDataAlloc(&heap));
  void* b = BlockDataAlloc(&heap);
  void* overflow = BlockDataAlloc(&heap);
  void* theirs = BlockDataAlloc(&other);
  long on_stack[4] = {};
  struct Case {
    const char* what;
    void* block;
    int freed;
  } cases[] = {
      {"null", nullptr, 0},
      {"a block's middle", a + 8, 0},
      {"another heap's block", theirs, 0},
      {"a stack buffer", on_stack, 0},
      {"past the array", a + 2 * heap.block_size, 0},
      {"own block", a, 1},
      {"own block again", a, 0},
      {"overflow block", overflow, 1},
      {"overflow block again", overflow, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockDataFree(&heap, c.block), c.freed) << c.what;
  // Only a went back: the next block is a, then the array is full again.
  EXPECT_EQ(BlockDataAlloc(&heap), a);
  void* next = BlockDataAlloc(&heap);
  EXPECT_NE(next, a);
  EXPECT_NE(next, b);
  EXPECT_EQ(BlockDataFree(&heap, next), 1);
  DestroyBlockDataHeap(&heap);
  DestroyBlockDataHeap(&other);
}

// Batches run from the array into chunks of the general heap; every block
// is distinct and whole, freed blocks are taken again while taken ones never
// are, and a batch refuses what is not taken.
TEST(BlockDataHeapTest, BatchesSpanTheArrayAndTheOverflow) {
  constexpr int kDataSize = 24;
  BlockDataHeap heap;
  InitBlockDataHeap(&heap, kDataSize, 4);
  std::vector<void*> blocks(1200);
  ASSERT_EQ(BlockDataAllocMany(&heap, blocks.data(), 1200), 1200);
  EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), 1200u);
  for (size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], int(i & 0xFF), kDataSize);
  for (size_t i = 0; i < blocks.size(); ++i) {
    auto* bytes = static_cast<unsigned char*>(blocks[i]);
    ASSERT_TRUE(bytes[0] == (i & 0xFF) && bytes[kDataSize - 1] == (i & 0xFF)) << "block " << i << " overlaps another";
  }

  // Every other block goes back; a new batch takes only free blocks.
  std::vector<void*> odd, even;
  for (size_t i = 0; i < blocks.size(); ++i) (i % 2 ? odd : even).push_back(blocks[i]);
  EXPECT_EQ(BlockDataFreeMany(&heap, odd.data(), int(odd.size())), int(odd.size()));
  EXPECT_EQ(BlockDataFreeMany(&heap, odd.data(), int(odd.size())), 0);
  std::vector<void*> again(odd.size());
  ASSERT_EQ(BlockDataAllocMany(&heap, again.data(), int(again.size())), int(again.size()));
  std::set<void*> taken(even.begin(), even.end());
  for (void* block : again) EXPECT_TRUE(taken.insert(block).second) << "a taken block was handed out again";

  void* inside_a_block = static_cast<char*>(even[even.size() / 2]) + 8;
  EXPECT_EQ(BlockDataFree(&heap, inside_a_block), 0);
  EXPECT_EQ(BlockDataFreeMany(&heap, even.data(), int(even.size())), int(even.size()));
  EXPECT_EQ(BlockDataFreeMany(&heap, again.data(), int(again.size())), int(again.size()));
  // All chunks but one are gone; the heap still serves a burst.
  ASSERT_EQ(BlockDataAllocMany(&heap, blocks.data(), 600), 600);
  EXPECT_EQ(BlockDataFreeMany(&heap, blocks.data(), 600), 600);
  DestroyBlockDataHeap(&heap);
}

TEST(BlockDataHeapTest, StaticHeapIsReadyWithoutSetUp) {
  static constinit BlockDataHeap heap = BLOCK_DATA_HEAP_INITIALIZER(40, 3);
  EXPECT_EQ(heap.block_size, 48);
  void* block = BlockDataAlloc(&heap);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(BlockDataFree(&heap, block), 1);
  EXPECT_EQ(BlockDataFree(&heap, block), 0);
}

TEST(BlockDataHeapTest, DestroyWithoutUse) {
  BlockDataHeap heap;
  InitBlockDataHeap(&heap, 8, 8);
  DestroyBlockDataHeap(&heap);
  EXPECT_EQ(heap.blocks, nullptr);
}

}  // namespace
