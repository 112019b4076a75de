#pragma once
// The program's state that CApp's calls answer from: edition, version, folders' platform, logger,
// languages, sound output, clock, addresses, display and rates. The program's application makes one
// for its lifetime; a test makes its own, and may make a smaller one inside that gives only what it
// changes (a logger, a language manager). Each value comes from the latest living context that gives
// it, so contexts may end in any order and nothing one of them gave outlives it.
//
//   CContext context;                          // installed from here to its end
//   context.language_man.Give(&languages);     // CApp::Translate reads these from now on
//   context.version.Give(CVersion(1, 4, 34));
//
// Every value is read and changed under one lock, so the engine's thread may log, read the clock
// and the rates while the main thread installs a context.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"

class CAudioOutManager;

// The one lock of every context's values and of the list of living contexts.
std::mutex& ContextMutex();

// One value a context may give; until given it is left to the contexts made before.
template <class T>
class TGiven {
 public:
  void Give(T value) {
    std::lock_guard<std::mutex> guard(ContextMutex());
    m_value = std::move(value);
    m_given = true;
  }
  void Withdraw() {
    std::lock_guard<std::mutex> guard(ContextMutex());
    m_value = T{};
    m_given = false;
  }

 private:
  friend class CContext;
  bool m_given = false;
  T m_value{};
};

class CContext {
 public:
  // The application loop's rate when no context gives another (the engine's: g_hertz_engine).
  static constexpr float c_frames_per_second = 25.0f;

  CContext();
  ~CContext();
  CContext(const CContext&) = delete;
  CContext& operator=(const CContext&) = delete;

  // Set once at start-up in the program.
  TGiven<TOperatingSystem> operating_system;
  TGiven<TApplication> application;
  TGiven<CVersion> version;
  TGiven<std::string> stem;
  // Services; whoever gives one keeps it alive while it is given.
  TGiven<CPlatform*> platform;
  TGiven<CLogger*> logger;
  TGiven<CLanguageManager*> language_man;
  TGiven<CAudioOutManager*> audio_man;
  TGiven<CInstanceLock*> instance_lock;
  // The running application object: the frame's window, input and engine state live in it.
  TGiven<CApp*> app_object;
  // State the program changes while it runs.
  TGiven<std::shared_ptr<CClock>> clock;
  TGiven<std::vector<CIpAddress>> ip_addresses;
  TGiven<bool> update_available;
  TGiven<CVersion> update_version;
  TGiven<std::string> update_url;
  TGiven<uint32_t> monitor_width;
  TGiven<uint32_t> monitor_height;
  TGiven<bool> retina;
  TGiven<bool> sandbox;
  TGiven<bool> debug;
  // Frames per second of the engine's thread (read when an engine is made), of the interface's
  // pacer, and of the application's loop.
  TGiven<uint32_t> hertz_engine;
  TGiven<uint32_t> hertz_ui;
  TGiven<float> frames_per_second;

  // Whether any context is living.
  static bool Any();
  // The value of the latest living context that gives it; `fallback` when none does.
  template <class T>
  static T Read(TGiven<T> CContext::*field, T fallback = T{}) {
    std::lock_guard<std::mutex> guard(ContextMutex());
    const TGiven<T>* given = Find(field);
    return given ? given->m_value : std::move(fallback);
  }
  // Calls `use` with that value under the lock; false (not called) when no living context gives it.
  template <class T, class F>
  static bool Use(TGiven<T> CContext::*field, F&& use) {
    std::lock_guard<std::mutex> guard(ContextMutex());
    TGiven<T>* given = Find(field);
    if (!given) return false;
    use(given->m_value);
    return true;
  }
  // Changes that value where it is given, or has the latest context give it when none does; false
  // (not called) while no context lives.
  template <class T, class F>
  static bool Change(TGiven<T> CContext::*field, F&& change) {
    std::lock_guard<std::mutex> guard(ContextMutex());
    TGiven<T>* given = Find(field);
    if (!given) {
      if (Living().empty()) return false;
      given = &(Living().back()->*field);
      given->m_given = true;
    }
    change(given->m_value);
    return true;
  }
  template <class T>
  static bool Write(TGiven<T> CContext::*field, T value) {
    return Change(field, [&](T& target) { target = std::move(value); });
  }

 private:
  // Oldest first; changed only by contexts' construction and destruction, under the lock.
  static std::vector<CContext*>& Living();
  template <class T>
  static TGiven<T>* Find(TGiven<T> CContext::*field) {
    std::vector<CContext*>& living = Living();
    for (auto it = living.rbegin(); it != living.rend(); ++it)
      if (((*it)->*field).m_given) return &((*it)->*field);
    return nullptr;
  }
};
