#pragma once
// Asks the update server whether a newer version of this edition is listed.
#include <cstddef>
#include <string>

#include "core/Version.h"

class CUpdateCheck {
 public:
  // Built-in address of the version list; a host under a reserved name, so a check without a
  // configured server fails at once instead of waiting.
  static const char* const c_url_string;
  // Largest answer taken; a longer one is treated as no answer.
  static constexpr std::size_t c_max_answer = 64 * 1024;
  // Seconds the connection and the whole request may take.
  static constexpr long c_timeout_seconds = 5;

  explicit CUpdateCheck(const std::string& name);

  // 0: no usable answer; 1: nothing newer (or no record for the name); 2: a newer version exists.
  int CheckForNewVersion(const CVersion& program);
  int Parse(const std::string& text, const CVersion& program);

  CVersion GetVersion() const { return m_version; }
  std::string GetUrl() const { return m_link; }

  // Where the version list is asked for: $BRAKFELD_UPDATE_URL when set, else "update_url" of
  // "defaults.txt" in the shared resources folder, else c_url_string.
  static std::string GetListUrl();
  // The body of an HTTP 200 answer from `url`; false (and `body` empty) for anything else.
  static bool Fetch(const std::string& url, std::string& body);

 private:
  std::string m_link;
  std::string m_name;
  CVersion m_version;
};

// The receive function handed to libcurl: appends each piece to the std::string `user`, refusing
// (and so ending the transfer) once the answer would exceed CUpdateCheck::c_max_answer.
std::size_t WriteMemoryCallback(void* contents, std::size_t size, std::size_t nmemb, void* user);
