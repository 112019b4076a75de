#pragma once
// A test program's heap whose operator new is std::malloc's, unless a test has this thread's heap
// refuse, as a system out of memory does. Linked only into the programs that ask for it
// (tests/CMakeLists.txt): it replaces the operator new of the whole program.
//
//   testheap::SetFull(true);    // every allocation of this thread throws std::bad_alloc ...
//   testheap::SetFull(false);   // ... until this
//   testheap::RefuseNth(3);     // this thread's third allocation from now throws, the others not
//   testheap::RefusalPending(); // whether that third one has not come yet
//   testheap::TakeRefusalDue(); // how many were still to come before it (0: it came), none asked from now
namespace testheap {

void SetFull(bool full);
// 0: none refused.
void RefuseNth(unsigned nth);
bool RefusalPending();
unsigned TakeRefusalDue();

}  // namespace testheap
