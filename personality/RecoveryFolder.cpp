/*
 * Saves a manufacturer as XML in a dated recovery folder. Keep asks Make for the folder, turns the
 * manufacturer into text, then writes it under the first free name. Make does its work on the
 * first call only and stores the outcome, so later calls share that folder or get the same reason.
 * Failures, memory running out included, come back as an empty path with why.
 */
#include "personality/RecoveryFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <system_error>
#include <utility>

#include "core/Files.h"
#include "core/Shortage.h"
#include "personality/Labels.h"
#include "personality/PersManager.h"
#include "personality/PersManufacturer.h"

namespace {

// As many recoveries of one second, or files of one name in a recovery, as anyone could make.
constexpr unsigned c_max_numbered = 1000;

// Number 1 leaves the name bare; 2 gives "name (2)".
std::string Numbered(const std::string& name, unsigned number) {
  return number <= 1 ? name : name + " (" + std::to_string(number) + ")";
}

}  // namespace

CRecoveryFolder::CRecoveryFolder(std::filesystem::path application_data) : m_base(std::move(application_data)) {}

bool CRecoveryFolder::Make(std::string& why) {
  if (m_tried) {
    why = m_refused;
    return m_refused.empty();
  }
  // Set before anything is tried, so a refusal is final for this object: later calls return the
  // stored reason and try nothing.
  m_tried = true;
  try {
    if (m_base.empty()) {
      m_refused = "no data folder";
    } else {
      const std::time_t now = std::time(nullptr);
      std::tm local{};
      localtime_r(&now, &local);
      char stamp[32] = "";
      std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
      const std::filesystem::path recovery = m_base / "Recovery";
      std::error_code error;
      std::filesystem::create_directories(recovery, error);
      // A folder of its own: one made before, in the same second, keeps what it holds.
      m_folder = recovery / stamp;
      // EEXIST lets the loop begin, while an error from create_directories keeps it from running.
      // mkdir fails on a name that exists, so checking and making are one step. With
      // c_max_numbered at 1000, the last name tried ends in " (999)".
      int code = error ? error.value() : EEXIST;
      for (unsigned number = 1; !error && code == EEXIST && number < c_max_numbered; ++number) {
        m_folder = recovery / Numbered(stamp, number);
        code = ::mkdir(m_folder.c_str(), 0777) == 0 ? 0 : errno;
      }
      if (code != 0) m_refused = code == EEXIST ? "every name for a recovery folder is taken" : std::strerror(code);
    }
  } catch (const std::bad_alloc&) {
    m_refused = shortage::c_not_enough_memory;
  }
  why = m_refused;
  return m_refused.empty();
}

std::filesystem::path CRecoveryFolder::Keep(const CPersManufacturer& manufacturer, std::string& why) {
  why.clear();
  if (!Make(why)) return {};
  try {
    std::string text;
    if (!manufacturer.ToXml(nullptr, text)) {
      why = shortage::c_not_enough_memory;
      return {};
    }
    const std::string label = manufacturer.GetLabel();
    const files::TNumberedName name = [this, &label](unsigned number) {
      return perslabel::PathInFolder(m_folder, label, "xml", number);
    };
    std::error_code error;
    const std::filesystem::path kept =
        files::WriteToFreeName(text, name, c_max_numbered, CPersManager::c_log_source, error, files::c_mode_private);
    if (kept.empty()) why = error == std::errc::file_exists ? "every name for its file is taken" : error.message();
    return kept;
  } catch (const std::bad_alloc&) {
    why = shortage::c_not_enough_memory;
    return {};
  }
}
