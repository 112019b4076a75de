#pragma once
// Where the edits that the library folder could not take are kept: a folder of its own under the
// application data folder's "Recovery", named after the date and time it was made (with " (2)" and
// on when a recovery of that second lies there already), made as the first manufacturer is kept.
// Nothing is ever written over: a file name taken there (two labels of one file name) gets the next
// number.
#include <filesystem>
#include <string>

class CPersManufacturer;

class CRecoveryFolder {
 public:
  // Without an application data folder nothing can be kept.
  explicit CRecoveryFolder(std::filesystem::path application_data);

  // The manufacturer as a save would write it, into a file of its own; the file written, else empty
  // with why.
  std::filesystem::path Keep(const CPersManufacturer& manufacturer, std::string& why);
  // The folder made, or the one tried when it could not be; empty before the first Keep.
  const std::filesystem::path& GetPath() const { return m_folder; }

 private:
  // Makes the folder once; false, with why, when it could not be.
  bool Make(std::string& why);

  std::filesystem::path m_base;
  std::filesystem::path m_folder;
  bool m_tried = false;
  std::string m_refused;
};
