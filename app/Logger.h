#pragma once
// The program's log: entries stamped with the time of day, kept in memory and appended at once to
// "<application data>/Logs/<YYYYMMDD><nnn>.txt", so a crash or a kill loses none of them; each
// logger makes a file of its own; log files older than 14 days are removed.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/App.h"
#include "core/Time.h"

class CCmdItem;

class CLogItem {
 public:
  CLogItem() = default;
  CLogItem(const CTime& time, const std::string& source, const std::string& message, TLogLevel level)
      : m_message(message), m_source(source), m_time(time), m_level(level) {}

  CTime GetTime() const { return m_time; }
  std::string GetMessage() const { return m_message; }
  std::string GetSource() const { return m_source; }
  TLogLevel GetLevel() const { return m_level; }
  // "[hh:mm:ss] [source] message".
  std::string GetLine() const;

 private:
  std::string m_message;
  std::string m_source;
  CTime m_time;
  TLogLevel m_level = 1;
};

class CLogger {
 public:
  // A file begins anew once it holds this many entries and one more arrives.
  static constexpr std::size_t c_max_entries = 4096;
  // Files whose day number lies more than this below today's are removed.
  static constexpr unsigned c_max_age_days = 14;
  static constexpr float c_seconds_between_saves = 3600.0f;

  // Logs into "Logs" below the application data folder.
  explicit CLogger(TLogLevel level);
  // Logs into `folder`; an empty folder keeps the log in memory only.
  CLogger(TLogLevel level, const std::filesystem::path& folder);
  // Adds "Close", saves and closes the file.
  ~CLogger();
  CLogger(const CLogger&) = delete;
  CLogger& operator=(const CLogger&) = delete;

  // Any thread. Entries above the logger's level are dropped; the others go to the file at once.
  void Add(const std::string& source, const std::string& message, TLogLevel level);
  // Trace entries of a command record on its way to the engine or to the mirrors.
  void AddToEngine(const CCmdItem& item, TLogLevel level);
  void AddToProxy(const CCmdItem& item, TLogLevel level);
  // Appends the entries that have not reached the file yet (a write that failed before); false when
  // some are still missing there.
  bool Save();
  // Counts running time; once an hour saves when needed and removes old files.
  void OnClock(float seconds);
  void CleanUpOldFiles();
  // Picks the next free name of today and creates that file, a name another logger created first
  // being passed over.
  void DetermineFilename();
  void Open();
  void Close();

  TLogLevel GetLevel() const { return m_level.load(); }
  void SetLevel(TLogLevel level);

  std::string GetFilename() const;
  const std::filesystem::path& GetFolder() const { return m_folder; }
  std::size_t GetCountEntries() const;
  bool IsDirty() const { return m_dirty.load(); }

 private:
  // The "*.txt" files of the folder (not folders), whatever their names.
  std::vector<std::filesystem::path> ListLogFiles() const;
  // Appends the entries from m_written on; the caller holds the mutex.
  void WritePending();
  void CloseFile();

  std::atomic<bool> m_dirty{true};
  // The current file, open for appending; -1 while there is none.
  int m_fd = -1;
  // How many of the entries are in the file.
  std::size_t m_written = 0;
  std::string m_filename;
  std::filesystem::path m_folder;
  mutable std::recursive_mutex m_mutex;
  std::vector<CLogItem> m_entries;
  std::atomic<TLogLevel> m_level;
  // Set while a roll-over runs, so that entries it causes (a failed save) cannot start another.
  bool m_rolling_over = false;
  // Used by the user-interface thread only.
  float m_running_seconds = 0.0f;
};
