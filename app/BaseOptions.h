#pragma once
// The option values that the engine's options and their mirror on the user-interface thread share.
#include <atomic>
#include <string>

#include "app/App.h"
#include "core/Date.h"

class CBaseOptions {
 public:
  CBaseOptions() = default;
  CBaseOptions(const CBaseOptions&) = delete;
  CBaseOptions& operator=(const CBaseOptions&) = delete;
  virtual ~CBaseOptions() = default;

  std::string GetLanguage() const { return m_language; }
  std::string GetUserName() const { return m_user_name; }
  // Any thread: the window sizing reads it while the engine thread may load the options.
  TScreenSize GetScreenSize() const { return m_screen_size.load(); }
  CDate GetLastCheckUpdate() const { return m_last_check_update; }

 protected:
  std::string m_language;
  std::string m_user_name;
  CDate m_last_check_update;  // 2007-01-01
  std::atomic<TScreenSize> m_screen_size{SCREEN_XGA};
};
