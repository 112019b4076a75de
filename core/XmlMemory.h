#pragma once
// Memory for parsed XML documents. A document is built in one go and dropped in one go, and a
// manufacturer file's document is several times the file's size, so documents get their own
// chunks: each thread fills a chunk of its own, a chunk goes back to the system as soon as the
// last document block in it is freed (a couple are kept for the next document), and the kernel
// may back chunks with huge pages, so a large document costs a few page faults instead of one per
// 4 KiB. Without this the memory of one large document stayed resident for the whole session,
// pinned by the small allocations made while reading it. Under AddressSanitizer the ordinary heap
// is used so the sanitizer sees every block.
#include <cstddef>

namespace xmlmemory {

// Blocks are 16-byte aligned. Throws nothing: null when the system refuses memory.
void* Allocate(std::size_t size);
void Deallocate(void* block);

// Installs Allocate and Deallocate as the XML library's memory functions. Runs once, during
// static initialisation, before any document exists; later calls do nothing.
bool Install();

// Bytes in chunks now mapped, cached ones included (for tests and the benchmark).
std::size_t MappedBytes();

}  // namespace xmlmemory
