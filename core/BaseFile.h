#pragma once
// The fields of a file-browser entry and of the file manager, shared by the file mirrors.
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Date.h"
#include "core/Time.h"

class CBaseFile {
 public:
  CBaseFile() = default;

  std::filesystem::path GetPath() const { return m_path; }
  // The last component of the path: the file or folder name.
  std::string GetLabel() const { return m_path.filename().string(); }
  CDate GetDate() const { return m_date; }
  CTime GetTime() const { return m_time; }
  bool GetDirectory() const { return m_directory; }
  bool GetValid() const { return m_valid; }
  bool GetReadOnly() const { return m_read_only; }
  // The size as display text: bytes alone below 1024, then whole "kB", from 2^20 on whole "MB".
  std::string GetSize() const;

 protected:
  std::filesystem::path m_path;
  CDate m_date;
  CTime m_time;
  uint32_t m_size = 0;
  bool m_directory = false;
  bool m_valid = false;
  bool m_read_only = false;
};

class CBaseFileManager {
 public:
  static inline const std::string c_all_filter = "ufcamplbg";

  CBaseFileManager() = default;

  float GetProgress() const { return m_progress; }
  std::string GetImportFilter() const { return m_import_filter; }

 protected:
  // -1 while no operation is under way.
  float m_progress = -1.0f;
  std::string m_import_filter = c_all_filter;
};
