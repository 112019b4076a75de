/*
 * Keeps log entries in memory and appends them to a numbered text file as they arrive. Add stamps
 * an entry, stores it and calls WritePending, which writes from m_written onwards, so entries that
 * failed to reach the file are tried again with the next one. When the list grows past its limit,
 * Add empties it and moves to a new file. The mutex is recursive because these methods call each
 * other while holding it: clean-up and roll-over both log through Add.
 */
#include "app/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <system_error>

#include "core/AsciiCase.h"
#include "core/Date.h"
#include "core/Reason.h"

namespace {

std::filesystem::path LogFolder() {
  const std::string data = CApp::GetPathApplicationData();
  // Without a data folder the path stays empty, which means memory only; appending "Logs" to it
  // would give a folder relative to the working directory.
  return data.empty() ? std::filesystem::path() : std::filesystem::path(data) / "Logs";
}

}  // namespace

std::string CLogItem::GetLine() const { return "[" + m_time.GetLabel24(true, true, false) + "] [" + m_source + "] " + m_message; }

CLogger::CLogger(TLogLevel level) : CLogger(level, LogFolder()) {}

CLogger::CLogger(TLogLevel level, const std::filesystem::path& folder) : m_folder(folder), m_level(level) {
  if (!m_folder.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(m_folder, ec)) {
      std::filesystem::create_directory(m_folder, ec);
      if (ec || !std::filesystem::is_directory(m_folder, ec)) std::printf("Could not create \"Logs\" directory\n");
    }
  }
  CleanUpOldFiles();
  DetermineFilename();
  Add("Logger", "Open", 1);
}

CLogger::~CLogger() {
  Add("Logger", "Close", 1);
  Save();
  CloseFile();
}

void CLogger::Add(const std::string& source, const std::string& message, TLogLevel level) {
  // Tested before the mutex is taken, so a dropped entry costs no locking.
  if (level > m_level.load()) return;
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  CTime time;
  CApp::GetClockTime(time);
  // A reason the program worded itself reads in English, whatever line it was put in.
  if (reasons::Holds(message)) {
    m_entries.emplace_back(time, source, reasons::English(message), level);
  } else {
    m_entries.emplace_back(time, source, message, level);
  }
  m_dirty = true;
  WritePending();
  // WritePending has already run, so the 4097th entry is offered to the old file before the list
  // is emptied. m_written has to return to 0 together with the list, as it is an index into it.
  if (m_entries.size() <= c_max_entries || m_rolling_over) return;
  m_rolling_over = true;
  m_entries.clear();
  m_written = 0;
  DetermineFilename();
  Add("Logger", "Logging continued in new file", 1);
  CleanUpOldFiles();
  m_rolling_over = false;
}

void CLogger::WritePending() {
  if (m_fd < 0 && !m_folder.empty()) {
    // The file could not be made before (no folder yet): make it now, or keep the entries.
    m_fd = ::open((m_folder / m_filename).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  }
  while (m_fd >= 0 && m_written < m_entries.size()) {
    const std::string line = m_entries[m_written].GetLine() + '\n';
    std::size_t done = 0;
    // One write may take only part of the line: if 20 of 50 bytes went out, the next call starts
    // at byte 20. An interrupted call is simply repeated.
    while (done < line.size()) {
      const ssize_t n = ::write(m_fd, line.data() + done, line.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // m_written moves on only after a whole line. Stopping here keeps the entries in order, and
    // the next call resumes with this one.
    if (done < line.size()) break;
    ++m_written;
  }
  m_dirty = m_written < m_entries.size();
}

void CLogger::CloseFile() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool CLogger::Save() {
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  if (m_folder.empty()) return false;
  WritePending();
  return !m_dirty.load();
}

void CLogger::OnClock(float seconds) {
  // The sum is tested before this call's seconds are added. With calls of 1 second, the 3601st
  // does the work and its own second is not counted.
  if (m_running_seconds >= c_seconds_between_saves) {
    if (m_dirty.load()) Save();
    CleanUpOldFiles();
    m_running_seconds = 0.0f;
    return;
  }
  m_running_seconds += seconds;
}

std::vector<std::filesystem::path> CLogger::ListLogFiles() const {
  std::vector<std::filesystem::path> result;
  if (m_folder.empty()) return result;
  std::error_code ec;
  std::filesystem::directory_iterator it(m_folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    const std::string name = it->path().filename().string();
    const std::size_t dot = name.rfind('.');
    // The extension matches in any case, and a file named just ".txt" is left out because its dot
    // is at position 0.
    if (dot != std::string::npos && dot != 0 && EqualsIgnoringCase(name.substr(dot + 1), "TXT")) result.push_back(it->path());
  }
  return result;
}

void CLogger::CleanUpOldFiles() {
  CDate today;
  if (!CApp::GetClockDate(today)) return;
  const unsigned today_number = today;
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  for (const auto& path : ListLogFiles()) {
    // The current file is kept whatever its age, as a long run can still be writing to a file with
    // an old date.
    if (path.filename() == m_filename) continue;
    // The comparison below comes before the subtraction because unsigned numbers would wrap for a
    // later file. With today at 1000, a file at 986 is 14 days old and stays; one at 985 goes.
    const unsigned file_number = CDate(path);
    // A file dated today or later (its time is in UTC, today is local) is never old.
    if (file_number >= today_number || today_number - file_number <= c_max_age_days) continue;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) Add("Logger", "Failed to remove file: " + path.string(), 1);
  }
}

void CLogger::DetermineFilename() {
  CDate today;
  const std::string date = CApp::GetClockDate(today) ? today.GetMsbNotation() : std::string("20071227");
  std::set<std::string> taken;
  for (const auto& path : ListLogFiles()) taken.insert(ToUpperAscii(path.filename().string()));
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  CloseFile();
  for (int number = 1;; ++number) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%03i.txt", number);
    const std::string candidate = date + suffix;
    // The lowest free number is taken: with 001 and 003 present the file gets 002. Names are
    // compared without case, so "001.TXT" also blocks "001.txt".
    if (taken.count(ToUpperAscii(candidate))) continue;
    m_filename = candidate;
    if (m_folder.empty()) return;
    // Created here and only here: a second program starting at the same moment gets the next name.
    m_fd = ::open((m_folder / candidate).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    // Only a name that exists already leads to the next number. Another error, such as a missing
    // folder, would recur for each name, so the loop ends and WritePending tries this name again
    // later.
    if (m_fd >= 0 || errno != EEXIST) return;
  }
}

void CLogger::Open() {
  CleanUpOldFiles();
  DetermineFilename();
}

void CLogger::Close() {
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  // Saving must precede the clearing, which drops the entries from memory. The file itself stays
  // open, so a later Add goes on appending to it.
  Save();
  m_entries.clear();
  m_written = 0;
  m_dirty = false;
}

void CLogger::SetLevel(TLogLevel level) {
  m_level = level;
  // The new level already applies to this entry, so it appears only when that level is at least 1.
  Add("Logger", "Log level set to " + std::to_string(level), 1);
}

std::string CLogger::GetFilename() const {
  // The name is copied under the lock because a roll-over on another thread may change it.
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  return m_filename;
}

std::size_t CLogger::GetCountEntries() const {
  std::lock_guard<std::recursive_mutex> guard(m_mutex);
  return m_entries.size();
}
