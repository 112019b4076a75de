#include "core/XmlMemory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/HugeChunk.h"
#include "core/Xml.h"

namespace {

constexpr std::size_t c_chunk = hugechunk::c_size;

std::string ManyElements(unsigned int count) {
  std::string text = "<root>";
  for (unsigned int i = 0; i < count; ++i)
    text += "<range function=\"On\" offset=\"" + std::to_string(i % 512) + "\">0,255</range>";
  return text + "</root>";
}

TEST(XmlMemory, IsTheXmlLibrarysAllocator) {
  xml::GetText(pugi::xml_node());  // the adapter installs it when it is loaded
  EXPECT_EQ(pugi::get_memory_allocation_function(), &xmlmemory::Allocate);
  EXPECT_EQ(pugi::get_memory_deallocation_function(), &xmlmemory::Deallocate);
}

// A large document's memory goes back to the system when the document goes; only a couple of
// chunks stay for the next one.
TEST(XmlMemory, LargeDocumentsGiveTheirMemoryBack) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  const std::string text = ManyElements(200000);  // about 12 MB of text, several times that parsed
  const std::size_t before = xmlmemory::MappedBytes();
  std::size_t during = 0;
  std::thread reader([&] {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.data(), text.size()));
    ASSERT_EQ(std::string(doc.child("root").last_child().name()), "range");
    during = xmlmemory::MappedBytes();
  });
  reader.join();
  EXPECT_GT(during, before + text.size());
  EXPECT_LE(xmlmemory::MappedBytes(), before + 2 * c_chunk);
}

TEST(XmlMemory, BlocksAreAlignedAndChunksRefilledOnceEmpty) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  std::thread filler([] {
    std::vector<void*> blocks;
    for (std::size_t size : {1u, 24u, 32768u, 100u}) {
      void* block = xmlmemory::Allocate(size);
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
      std::memset(block, 0x5A, size);
      blocks.push_back(block);
    }
    // All four are in one chunk, one after another.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[0]) / c_chunk, reinterpret_cast<std::uintptr_t>(blocks[3]) / c_chunk);
    for (void* block : blocks) xmlmemory::Deallocate(block);
    // With every block freed the thread fills its chunk from the start again.
    void* again = xmlmemory::Allocate(8);
    EXPECT_EQ(again, blocks[0]);
    xmlmemory::Deallocate(again);
  });
  filler.join();
}

// Blocks made on one thread and freed on another are counted against the right chunk, and a
// block larger than a chunk is mapped and given back on its own.
TEST(XmlMemory, BlocksFreedOnAnotherThread) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  std::vector<void*> blocks;
  std::thread maker([&] {
    for (int i = 0; i < 5000; ++i) {
      void* block = xmlmemory::Allocate(1000);
      std::memset(block, i & 0xFF, 1000);
      blocks.push_back(block);
    }
  });
  maker.join();
  const std::size_t during = xmlmemory::MappedBytes();
  std::thread freer([&] {
    for (void* block : blocks) xmlmemory::Deallocate(block);
  });
  freer.join();
  // 5 MB in three chunks; at most two empty chunks are kept, so at least one went back.
  EXPECT_LE(xmlmemory::MappedBytes() + c_chunk, during);
  EXPECT_EQ(xmlmemory::Allocate(static_cast<std::size_t>(-8)), nullptr);
  void* big = xmlmemory::Allocate(3 * c_chunk);
  ASSERT_NE(big, nullptr);
  std::memset(big, 1, 3 * c_chunk);
  const std::size_t with_big = xmlmemory::MappedBytes();
  xmlmemory::Deallocate(big);
  EXPECT_LE(xmlmemory::MappedBytes() + 3 * c_chunk, with_big);
}

// Minor page faults of the calling thread so far.
long ThreadFaults() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_minflt;
}

// Parses `text` on a thread of its own, as a loader does; the faults and the mapped bytes while
// the document was alive.
struct TLoad {
  long faults = 0;
  std::size_t during = 0;
};
TLoad LoadOnThread(const std::string& text) {
  TLoad load;
  std::thread reader([&] {
    const long before = ThreadFaults();
    {
      pugi::xml_document doc;
      ASSERT_TRUE(doc.load_buffer(text.data(), text.size()));
      ASSERT_EQ(std::string(doc.child("root").last_child().name()), "range");
      load.during = xmlmemory::MappedBytes();
    }
    load.faults = ThreadFaults() - before;
  });
  reader.join();
  return load;
}

// Within a series of loads the next document reuses the last one's chunks, pages already faulted
// in, instead of mapping fresh ones; once the series ends they go back to the system.
TEST(XmlMemory, SeriesOfLoadsReusesChunksAndGivesThemBackAfter) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  const std::string text = ManyElements(200000);
  const std::size_t before = xmlmemory::MappedBytes();
  {
    const xmlmemory::CKeepChunks keep;
    const TLoad first = LoadOnThread(text);
    EXPECT_GT(first.during, before + text.size());
    // Everything the document took is kept for the next one.
    EXPECT_GE(xmlmemory::CachedBytes() + 2 * c_chunk, first.during - before);
    const std::size_t kept = xmlmemory::MappedBytes();
    const TLoad second = LoadOnThread(text);
    // Nothing new was mapped for the second document: it lived in the first one's chunks.
    EXPECT_LE(second.during, kept);
    EXPECT_EQ(xmlmemory::MappedBytes(), kept);
    EXPECT_LE(second.faults, first.faults);
    {
      // A second keeper ending leaves the first one's cache alone.
      const xmlmemory::CKeepChunks nested;
    }
    EXPECT_EQ(xmlmemory::MappedBytes(), kept);
  }
  EXPECT_LE(xmlmemory::MappedBytes(), before + 2 * c_chunk);
  EXPECT_LE(xmlmemory::CachedBytes(), 2 * c_chunk);
}

// A series keeps no more than its documents took at once: a small document after a large one
// does not grow the cache, and a block larger than a chunk is served by a kept larger chunk.
TEST(XmlMemory, SeriesKeepsNoMoreThanTheLargestDocument) {
  if (!hugechunk::c_used) GTEST_SKIP() << "the sanitizer build uses the ordinary heap";
  const xmlmemory::CKeepChunks keep;
  std::thread big_block([] {
    void* big = xmlmemory::Allocate(5 * c_chunk);
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, 5 * c_chunk);
    xmlmemory::Deallocate(big);
    const std::size_t mapped = xmlmemory::MappedBytes();
    // Smaller than the kept one: served by it, nothing new mapped.
    void* again = xmlmemory::Allocate(4 * c_chunk);
    EXPECT_EQ(again, big);
    EXPECT_EQ(xmlmemory::MappedBytes(), mapped);
    xmlmemory::Deallocate(again);
  });
  big_block.join();
  const std::size_t mapped = xmlmemory::MappedBytes();
  for (int round = 0; round < 3; ++round) LoadOnThread(ManyElements(1000));
  EXPECT_EQ(xmlmemory::MappedBytes(), mapped);
}

}  // namespace
