#pragma once
// The application services over a home folder of the test's own, with the program's folder at the
// build folder (where "defaults.txt" lies); and a wait for what another thread does.
// Header-only: for test programs that link the application services.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/ProgramVersion.h"
#include "tests/support/TempDir.h"

namespace support {

class AppServices {
 public:
  AppServices() {
    const char* home = std::getenv("HOME");
    m_old_home = home ? home : "";
    setenv("HOME", m_home.Path().c_str(), 1);
    static std::string executable = std::string(BRAKFELD_BINARY_DIR) + "/brakfeld";
    static char* argv[] = {executable.data(), nullptr};
    m_app = std::make_unique<CApp>(ProgramVersion(), 1, argv);
  }
  ~AppServices() {
    m_app.reset();
    setenv("HOME", m_old_home.c_str(), 1);
  }
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  std::filesystem::path Home() const { return m_home.Path(); }

 private:
  TempDir m_home{"enginehome"};
  std::string m_old_home;
  std::unique_ptr<CApp> m_app;
};

// Calls `step` until `done` holds or `timeout_ms` pass with no step that made progress: a step
// returning true did, and the time counts anew from it. True when `done` held.
inline bool WaitWhileProgressing(const std::function<bool()>& done, int timeout_ms,
                                 const std::function<bool()>& step) {
  const auto limit = std::chrono::milliseconds(timeout_ms);
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (step()) deadline = std::chrono::steady_clock::now() + limit;
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  step();
  return done();
}

// Calls `step` until `done` holds or `timeout_ms` pass; true when it held.
inline bool WaitFor(const std::function<bool()>& done, int timeout_ms = 20000,
                    const std::function<void()>& step = [] {}) {
  return WaitWhileProgressing(done, timeout_ms, [&] {
    step();
    return false;
  });
}

}  // namespace support
