#pragma once
// The allocator of every process that runs the engine (jemalloc, see frame/CMakeLists.txt): its
// settings, and what becomes of its messages. Where it is not linked (the sanitizer builds), only
// the message writer's rule is here, for its tests.
namespace allocator {

// Whether jemalloc is the allocator of this process.
bool Linked();

// Engine thread, once a frame: when the allocator could not start the thread that gives memory
// back, says so once in the log and turns that thread off, so that memory goes back on the threads
// that free it and the allocator no longer tries to start it again and again.
void TellThreadFailure();

// The allocator's message writer (jemalloc's malloc_message): every message goes to the standard
// error as jemalloc writes it, but of its failures to start a background thread, only the first.
// Runs inside the allocator: writes, takes no memory and no lock.
void WriteMessage(void* opaque, const char* text);

// Tests only: forgets a failure written and told, as at the start.
void ResetForTest();

}  // namespace allocator
