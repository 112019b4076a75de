#pragma once
// The proxy tests' heap: the program's operator new is std::malloc's, unless a test has this
// thread's heap refuse, as a system out of memory does.
//
//   testheap::SetFull(true);    // every allocation of this thread throws std::bad_alloc ...
//   testheap::SetFull(false);   // ... until this
//   testheap::RefuseNth(3);     // this thread's third allocation from now throws, the others not
//   testheap::RefusalPending(); // whether that third one has not come yet
namespace testheap {

void SetFull(bool full);
// 0: none refused.
void RefuseNth(unsigned nth);
bool RefusalPending();

}  // namespace testheap
