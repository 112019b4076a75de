#pragma once
// Memory for parsed XML documents. A document is built in one go and dropped in one go, and a
// manufacturer file's document is several times the file's size, so documents get their own
// chunks: each thread fills a chunk of its own, and a chunk goes back to the system as soon as the
// last document block in it is freed (a couple are kept for the next document), and the kernel may
// back chunks with huge pages, so a large document costs a few page faults instead of one per
// 4 KiB (measured: without them a large load is several times slower here). Without this the
// memory of one large document stayed resident for the whole session, pinned by the small
// allocations made while reading it. A series of loads keeps its freed chunks instead (CKeepChunks),
// so each document after the first reuses pages already faulted in rather than having the kernel
// zero fresh ones. Under AddressSanitizer the ordinary heap is used so the sanitizer sees every block.
#include <cstddef>
#include <cstdint>

namespace xmlmemory {

// Blocks are 16-byte aligned. Throws nothing: null when the system refuses memory (after what is
// kept only to be quicker gave way, core/Shortage.h), which is noted as a refusal on this thread.
void* Allocate(std::size_t size);
void Deallocate(void* block);


// Allocations refused on this thread so far: by the document memory functions, and by the texts
// documents are written into (core/Xml.h). The XML library leaves out a node, an attribute or a
// value it got no memory for and says nothing of it, so a document or a text built on one thread
// is whole only when this did not move while it was built.
std::uint64_t GetRefused();
// Counts a refusal of this thread's own (a text that could not grow).
void NoteRefused();
// Counts one allocation of a document or a text on this thread against the refusal a test asked
// for: false, noted as refused, for the one to refuse.
bool Allow();
// Tests: the `nth` allocation from now on this thread, of a document or of a text, is refused, and
// so are the `count` - 1 after it (`nth` 0: none).
void RefuseForTest(unsigned nth, unsigned count = 1);

// Installs Allocate and Deallocate as the XML library's memory functions. Runs once, during
// static initialisation, before any document exists; later calls do nothing.
bool Install();

// Bytes in chunks now mapped, cached ones included (for tests and the benchmark).
std::size_t MappedBytes();
// Bytes of freed chunks kept for the next document.
std::size_t CachedBytes();

// While one is alive anywhere, the chunks of freed documents are kept for the next document, up to
// the most the documents have taken at once (the largest document, when they are read one at a
// time); when the last one goes, all but a couple go back to the system. Held around a series of
// loads, never for the whole session.
class CKeepChunks {
 public:
  CKeepChunks();
  ~CKeepChunks();
  CKeepChunks(const CKeepChunks&) = delete;
  CKeepChunks& operator=(const CKeepChunks&) = delete;
};

}  // namespace xmlmemory
