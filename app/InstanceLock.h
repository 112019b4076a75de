#pragma once
// One running program per data folder: a lock on "instance.lock" in the folder, held for the
// program's life and released by the system when the program ends, however it ends.
#include <filesystem>

class CInstanceLock {
 public:
  static constexpr const char* c_filename = "instance.lock";

  // Takes the lock of `folder`; an empty folder takes nothing and refuses nothing.
  explicit CInstanceLock(const std::filesystem::path& folder);
  ~CInstanceLock();
  CInstanceLock(const CInstanceLock&) = delete;
  CInstanceLock& operator=(const CInstanceLock&) = delete;

  // Another program holds the folder: this one must change nothing in it.
  bool IsRefused() const { return m_refused; }
  bool IsHeld() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
  bool m_refused = false;
};
