#pragma once
// The one place that knows the operating system: the five folders, the desktop opener and the
// machine's IPv4 addresses.
#include <cstdint>
#include <string>
#include <vector>

#include "app/App.h"

class CPlatform {
 public:
  explicit CPlatform(TOperatingSystem operating_system);
  virtual ~CPlatform();
  CPlatform(const CPlatform&) = delete;
  CPlatform& operator=(const CPlatform&) = delete;

  // Opens an http:// or https:// link with the desktop's opener; other links are refused and logged.
  virtual void OpenUrl(const std::string& url) = 0;
  // The machine's IPv4 addresses (at most 16), without 127.0.0.1 port 0.
  virtual void RetrieveIpAddress(std::vector<CIpAddress>& list) const;
  virtual void OpenFolder(const std::string&) {}
  virtual void OpenFolderCommon(const std::string&) {}
  virtual void OpenFolderResources(const std::string&) {}
  virtual std::vector<uint8_t> GetMacAddress() { return {}; }

  TOperatingSystem GetOperatingSystem() const { return m_operating_system; }
  const std::string& GetPathBinary() const { return m_path_binary; }
  const std::string& GetPathResourcesSpecific() const { return m_path_resources_specific; }
  const std::string& GetPathResourcesShared() const { return m_path_resources_shared; }
  const std::string& GetPathCommonData() const { return m_path_common_data; }
  const std::string& GetPathApplicationData() const { return m_path_application_data; }
  // When the data folders below the home folder could not be made or written: what failed, and
  // where this session keeps its files instead (or that it can keep none), as reasons
  // (core/Reason.h), for the log in English and the screen in the language chosen. Empty otherwise.
  const std::string& GetDataFolderProblem() const { return m_data_folder_problem; }
  const std::string& GetDataFolderOutcome() const { return m_data_folder_outcome; }

  // Creates one folder level when `path` is missing or is not a folder; reports a failure on standard output.
  static void CreateDirectoryIfItDoesNotAlreadyExist(const std::string& path);
  // $HOME when set and not empty, else the user database's entry, else empty.
  static std::string HomeFolder();

 protected:
  void DeterminePaths(const std::string& home, const std::string& executable_path, const std::string& edition);
  void DetermineSandboxedPaths(const std::string& home, const std::string& executable_path);

 private:
  // The data root cannot hold the program's files (`reason`): the data folders move to a private
  // folder of this user in the system's temporary folder, when that one can.
  void UseFallback(const std::string& root, const std::string& edition, const std::string& reason);

  TOperatingSystem m_operating_system;
  std::string m_path_binary;
  std::string m_path_resources_specific;
  std::string m_path_resources_shared;
  std::string m_path_common_data;
  std::string m_path_application_data;
  std::string m_data_folder_problem;
  std::string m_data_folder_outcome;
};
