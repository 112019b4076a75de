#include "core/NodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "core/EnginePart.h"
#include "core/HugeChunk.h"

namespace {

bool Aligned(const void* block) { return reinterpret_cast<std::uintptr_t>(block) % 16 == 0; }

TEST(NodePool, BlocksAreAlignedDistinctAndReusedBySize) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  std::vector<void*> blocks;
  std::set<std::uintptr_t> seen;
  for (std::size_t size : {1u, 8u, 16u, 17u, 80u, 200u, 296u, 512u}) {
    void* block = nodepool::Allocate(size);
    EXPECT_TRUE(Aligned(block)) << size;
    std::memset(block, 0xAB, size);
    EXPECT_TRUE(seen.insert(reinterpret_cast<std::uintptr_t>(block)).second) << size;
    blocks.push_back(block);
  }
  // A freed block goes to the next request of its own size class, not of another.
  void* freed = blocks[4];  // 80 bytes
  nodepool::Free(freed, 80);
  void* other = nodepool::Allocate(96);
  EXPECT_NE(other, freed);
  void* again = nodepool::Allocate(72);  // same 16-byte class as 80
  EXPECT_EQ(again, freed);
  nodepool::Free(other, 96);
  nodepool::Free(again, 72);
  blocks[4] = nullptr;
  const std::size_t sizes[] = {1, 8, 16, 17, 80, 200, 296, 512};
  for (std::size_t i = 0; i < blocks.size(); ++i) nodepool::Free(blocks[i], sizes[i]);
}

TEST(NodePool, LargeBlocksComeFromTheHeap) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  const std::size_t reserved = nodepool::ReservedBytes();
  const std::size_t in_use = nodepool::BytesInUse();
  void* block = nodepool::Allocate(nodepool::c_max_block + 1);
  std::memset(block, 1, nodepool::c_max_block + 1);
  EXPECT_EQ(nodepool::BytesInUse(), in_use);
  EXPECT_EQ(nodepool::ReservedBytes(), reserved);
  nodepool::Free(block, nodepool::c_max_block + 1);
}

// Deleting through the base returns the block under the size of the object really built.
TEST(NodePool, EnginePartsDeletedThroughTheBaseGoBackToTheirOwnSize) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  struct CBig : CEnginePart {
    CBig() : CEnginePart(nullptr, rcp::Engine) {}
    void Receive(const CCmdItem&) override {}
    char payload[200] = {};
  };
  const std::size_t in_use = nodepool::BytesInUse();
  CEnginePart* part = new CBig();
  EXPECT_GE(nodepool::BytesInUse(), in_use + sizeof(CBig));
  void* address = part;
  delete part;
  EXPECT_EQ(nodepool::BytesInUse(), in_use);
  void* next = nodepool::Allocate(sizeof(CBig));
  EXPECT_EQ(next, address);
  nodepool::Free(next, sizeof(CBig));
}

// Far more blocks than a thread keeps of one size, freed on a thread that then ends: they reach the
// next thread in batches, each block exactly once, and no new memory is taken for them.
TEST(NodePool, BlocksFreedInBulkReachTheNextThreadOnceEach) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  constexpr std::size_t size = 48;
  constexpr int count = 1000;
  std::vector<void*> made;
  std::thread([&] {
    for (int i = 0; i < count; ++i) made.push_back(nodepool::Allocate(size));
  }).join();
  const std::size_t in_use = nodepool::BytesInUse();
  std::thread([&] {
    for (void* block : made) nodepool::Free(block, size);
  }).join();
  EXPECT_EQ(nodepool::BytesInUse(), in_use - count * size);
  const std::size_t reserved = nodepool::ReservedBytes();
  std::vector<void*> again;
  std::thread([&] {
    for (int i = 0; i < count; ++i) again.push_back(nodepool::Allocate(size));
  }).join();
  EXPECT_EQ(nodepool::ReservedBytes(), reserved);
  EXPECT_EQ(std::set<void*>(again.begin(), again.end()), std::set<void*>(made.begin(), made.end()));
  for (void* block : again) nodepool::Free(block, size);
}

// Objects of two sizes made in turns, as a loader makes ranges and their lists: each size is cut
// from memory of its own, so a later walk through one size's free blocks stays within few lines.
TEST(NodePool, BlocksOfOneSizeLieTogetherWhateverIsMadeBetween) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  constexpr std::size_t first = 432;
  constexpr std::size_t second = 464;
  // Blocks other threads gave back are taken first; the last ones made are cut afresh.
  constexpr int count = 600;
  constexpr int checked = 100;
  std::vector<char*> a;
  std::vector<char*> b;
  std::thread([&] {
    for (int i = 0; i < count; ++i) {
      a.push_back(static_cast<char*>(nodepool::Allocate(first)));
      b.push_back(static_cast<char*>(nodepool::Allocate(second)));
    }
  }).join();
  const auto adjacent = [](const std::vector<char*>& blocks, std::size_t size) {
    int next_to = 0;
    for (std::size_t i = blocks.size() - checked; i + 1 < blocks.size(); ++i)
      next_to += blocks[i + 1] == blocks[i] + size ? 1 : 0;
    return next_to;
  };
  // A slice holds over a hundred of these, so only a handful of neighbours may sit apart.
  EXPECT_GE(adjacent(a, first), checked - 10);
  EXPECT_GE(adjacent(b, second), checked - 10);
  for (char* block : a) nodepool::Free(block, first);
  for (char* block : b) nodepool::Free(block, second);
}

// A loader thread ends with most of a slice of each size it made still unused: the next thread that
// makes that size goes on where it stopped, instead of the rest lying idle and a new slice being cut.
TEST(NodePool, TheRestOfASliceServesTheNextThreadOfThatSize) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  constexpr std::size_t size = 368;
  char* first = nullptr;
  char* second = nullptr;
  std::thread([&] { first = static_cast<char*>(nodepool::Allocate(size)); }).join();
  const std::size_t reserved = nodepool::ReservedBytes();
  std::thread([&] { second = static_cast<char*>(nodepool::Allocate(size)); }).join();
  EXPECT_EQ(second, first + size);
  EXPECT_EQ(nodepool::ReservedBytes(), reserved);
  nodepool::Free(first, size);
  nodepool::Free(second, size);
}

// Blocks built on one thread and freed on another, as models are between the loader and the
// engine; every block keeps the pattern its thread wrote until it is freed.
TEST(NodePool, ThreadsShareThePoolSafely) {
  constexpr int threads = 4;
  constexpr int rounds = 20000;
  struct TBlock {
    unsigned char* data;
    std::size_t size;
  };
  std::vector<std::vector<TBlock>> kept(threads);
  std::vector<int> intact(threads, 0);
  std::vector<std::thread> workers;
  auto holds = [](const TBlock& block, int pattern) {
    for (std::size_t b = 0; b < block.size; ++b)
      if (block.data[b] != pattern) return false;
    return true;
  };
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([t, &kept, &intact, &holds] {
      bool ok = true;
      for (int i = 0; i < rounds; ++i) {
        const std::size_t size = 16 + (i % 7) * 32;
        TBlock block{static_cast<unsigned char*>(nodepool::Allocate(size)), size};
        std::memset(block.data, t + 1, size);
        kept[t].push_back(block);
        if (i % 3 == 0) {
          ok = ok && holds(kept[t].back(), t + 1);
          nodepool::Free(kept[t].back().data, kept[t].back().size);
          kept[t].pop_back();
        }
      }
      intact[t] = ok ? 1 : 0;
    });
  for (std::thread& worker : workers) worker.join();
  std::thread freer([&] {
    for (int t = 0; t < threads; ++t)
      for (const TBlock& block : kept[t]) {
        EXPECT_TRUE(holds(block, t + 1));
        nodepool::Free(block.data, block.size);
      }
  });
  freer.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(intact[t], 1) << t;
}

}  // namespace
