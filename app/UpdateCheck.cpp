/*
 * Downloads a text list of versions and compares the record for one name with the running program.
 * CheckForNewVersion takes the address from GetListUrl, lets Fetch collect the body through
 * WriteMemoryCallback and hands the text to Parse. Only Parse sets the version and link, and only
 * from a complete record; on any other outcome both keep their earlier values.
 */
#include "app/UpdateCheck.h"

#include <curl/curl.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "app/App.h"
#include "app/DefaultSettings.h"

const char* const CUpdateCheck::c_url_string = "http://updates.brakfeld.invalid/versions/versions.txt";

namespace {

// "%u"-like: leading blanks skipped, digits up to the first other character; 0 when none.
uint32_t ReadUnsigned(const std::string& text, std::size_t from, std::size_t to) {
  while (from < to && (text[from] == ' ' || text[from] == '\t')) ++from;
  uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, value);
  (void)end;
  // A number too large for 32 bits also gives 0, while "35b" gives 35.
  return ec == std::errc() ? value : 0;
}

}  // namespace

std::size_t WriteMemoryCallback(void* contents, std::size_t size, std::size_t nmemb, void* user) {
  auto* buffer = static_cast<std::string*>(user);
  const std::size_t piece = size * nmemb;
  // The buffer never grows past the limit, so this subtraction cannot wrap below zero.
  if (piece > CUpdateCheck::c_max_answer - buffer->size()) return 0;  // too long: curl stops
  buffer->append(static_cast<const char*>(contents), piece);
  return piece;
}

CUpdateCheck::CUpdateCheck(const std::string& name) : m_name(name) {}

std::string CUpdateCheck::GetListUrl() {
  return defaults::GetSetting("update_url", "BRAKFELD_UPDATE_URL", c_url_string);
}

bool CUpdateCheck::Fetch(const std::string& url, std::string& body) {
  body.clear();
  CURL* handle = curl_easy_init();
  if (!handle) return false;
  // Collected apart from `body`, so a transfer that breaks off halfway leaves the caller's string
  // empty.
  std::string buffer;
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteMemoryCallback);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &buffer);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "libcurl-agent/1.0");
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, c_timeout_seconds);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, c_timeout_seconds);
  // Time-outs must not use signals: other threads run beside the check.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // Blocks the calling thread until the transfer ends or times out. Redirects are not followed,
  // libcurl's default, so a 301 counts as a failure below.
  CURLcode result = curl_easy_perform(handle);
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(handle);
  if (result != CURLE_OK || status != 200) {
    // What ended it (the time limit, a refused connection, an error page), for whoever reads why
    // no update was offered.
    CApp::Log("UpdateCheck",
              "No version list from " + url + ": " +
                  (result != CURLE_OK ? std::string(curl_easy_strerror(result)) : "HTTP " + std::to_string(status)),
              1);
    return false;
  }
  body = std::move(buffer);
  return true;
}

int CUpdateCheck::CheckForNewVersion(const CVersion& program) {
  std::string text;
  // The result can be ignored: a failed fetch leaves the text empty, which Parse answers with 0.
  Fetch(GetListUrl(), text);
  return Parse(text, program);
}

int CUpdateCheck::Parse(const std::string& text, const CVersion& program) {
  if (text.empty()) return 0;
  if (m_name.empty()) return 1;
  std::size_t at = text.find(m_name);
  if (at == std::string::npos) return 1;
  // The record ends at its line end; a record with fewer than five fields is ignored.
  std::size_t record_end = text.find_first_of("\r\n", at);
  if (record_end == std::string::npos) record_end = text.size();
  std::size_t bars[4];
  std::size_t from = at;
  for (std::size_t& bar : bars) {
    bar = text.find('|', from);
    if (bar == std::string::npos || bar >= record_end) return 1;
    from = bar + 1;
  }
  // The link ends at a fifth bar if the record has one, otherwise at the line end. For the name
  // "X", the record "X|1|5|0|L|more" has bars at 1, 3, 5 and 7, giving version 1.5.0 and link "L".
  std::size_t link_end = text.find('|', bars[3] + 1);
  if (link_end == std::string::npos || link_end > record_end) link_end = record_end;
  m_version = CVersion(ReadUnsigned(text, bars[0] + 1, bars[1]), ReadUnsigned(text, bars[1] + 1, bars[2]),
                       ReadUnsigned(text, bars[2] + 1, bars[3]));
  m_link = text.substr(bars[3] + 1, link_end - bars[3] - 1);
  return m_version > program ? 2 : 1;
}
