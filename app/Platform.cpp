#include "app/Platform.h"

#include <SDL_net.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/Reason.h"

namespace {

// One folder level, created when missing or not a folder; false when that creation failed, with
// the system's reason in `reason` when given.
bool EnsureFolder(const std::filesystem::path& path, std::string* reason = nullptr) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  ec.clear();
  std::filesystem::create_directory(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) return true;
  // Something that is no folder lies there: "File exists" would not say what is wrong with it.
  if (!ec || ec == std::errc::file_exists) ec = std::make_error_code(std::errc::not_a_directory);
  if (reason) *reason = ec.message();
  return false;
}

// Whether a file can be made in `folder`; the system's reason when not.
bool Writable(const std::filesystem::path& folder, std::string& reason) {
  std::string name = (folder / ".write-check-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(name.c_str());
  return true;
}

// A folder of this user's alone: made with no access for others, or found so (never through a link).
bool PrivateFolder(const std::filesystem::path& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid() &&
         (status.st_mode & 0077) == 0;
}

}  // namespace

CPlatform::CPlatform(TOperatingSystem operating_system) : m_operating_system(operating_system) {}

CPlatform::~CPlatform() = default;

std::string CPlatform::HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* entry = ::getpwuid(::getuid());
  if (entry && entry->pw_dir) return entry->pw_dir;
  return "";
}

void CPlatform::CreateDirectoryIfItDoesNotAlreadyExist(const std::string& path) {
  if (!EnsureFolder(path)) std::printf("Could not create directory: %s\n", path.c_str());
}

void CPlatform::DeterminePaths(const std::string& home, const std::string& executable_path,
                               const std::string& edition) {
  namespace fs = std::filesystem;
  if (!home.empty()) {
    const fs::path root = fs::path(home) / CApp::GetMyDocumentsSubFolder();
    const fs::path common = root / "Common";
    const fs::path application = root / edition;
    // The reason told is that of the first step that failed: a folder that could not be made
    // leaves every later step a "No such file or directory" that hides why.
    std::string reason;
    bool made = true;
    for (const auto& [folder, name] : {std::pair{root, "Data"}, std::pair{application, "Application Data"},
                                       std::pair{common, "Common"}}) {
      std::string why;
      if (EnsureFolder(folder, &why)) continue;
      std::printf("Could not create %s directory\n", name);
      if (made) reason = why;
      made = false;
    }
    m_path_application_data = application.string();
    m_path_common_data = common.string();
    if (!made || !Writable(application, reason) || !Writable(common, reason)) UseFallback(root.string(), edition, reason);
  }
  fs::path binary = fs::path(executable_path).parent_path();
  if (CApp::GetDebug()) binary = binary.parent_path().parent_path();
  m_path_binary = binary.string();
  m_path_resources_specific = m_path_binary;
  m_path_resources_shared = CApp::GetDebug() ? (binary / "../resources").string() : m_path_binary;
}

void CPlatform::UseFallback(const std::string& root, const std::string& edition, const std::string& reason) {
  namespace fs = std::filesystem;
  m_data_folder_problem = reasons::Make(TReason::CouldNotWrite, {root, reason});
  m_data_folder_outcome = reasons::Make(TReason::NothingSaved);
  std::error_code ec;
  const fs::path temporary = fs::temp_directory_path(ec);
  const fs::path fallback =
      temporary / (std::string(CApp::GetMyDocumentsSubFolder()) + "-" + std::to_string(::getuid()));
  const fs::path application = fallback / edition;
  const fs::path common = fallback / "Common";
  std::string ignored;
  if (!ec && !temporary.empty() && PrivateFolder(fallback) && EnsureFolder(application) && EnsureFolder(common) &&
      Writable(application, ignored) && Writable(common, ignored)) {
    m_path_application_data = application.string();
    m_path_common_data = common.string();
    m_data_folder_outcome = reasons::Make(TReason::SessionKeepsFiles, {fallback.string()});
  }
  std::fprintf(stderr, "%s; %s\n", reasons::English(m_data_folder_problem).c_str(),
               reasons::English(m_data_folder_outcome).c_str());
}

void CPlatform::DetermineSandboxedPaths(const std::string& home, const std::string& executable_path) {
  namespace fs = std::filesystem;
  if (home.empty() || executable_path.empty()) return;
  const std::string name = fs::path(executable_path).filename().string();
  if (CApp::IsSandbox()) {
    fs::path data = fs::path(home) / "snap" / name;
    CreateDirectoryIfItDoesNotAlreadyExist(data.string());
    data /= "common";
    CreateDirectoryIfItDoesNotAlreadyExist(data.string());
    CreateDirectoryIfItDoesNotAlreadyExist(data.string() + "/Backups");
    m_path_application_data = data.string();
    m_path_common_data = data.string();
  }
  if (!CApp::GetDebug()) {
    m_path_binary = (fs::path("/snap") / name / "current/bin").string();
    m_path_resources_specific = m_path_binary;
    m_path_resources_shared = (fs::path("/snap") / name / "current/resources").string();
  }
}

void CPlatform::RetrieveIpAddress(std::vector<CIpAddress>& list) const {
  list.clear();
  IPaddress addresses[16] = {};
  const int count = SDLNet_GetLocalAddresses(addresses, 16);
  for (int i = 0; i < count && i < 16; ++i) {
    // SDL_net keeps the host in network order: its first byte in memory is the first number.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&addresses[i].host);
    const CIpAddress address(bytes[0], bytes[1], bytes[2], bytes[3], SDLNet_Read16(&addresses[i].port));
    if (address == CIpAddress::c_local_host) continue;
    list.push_back(address);
  }
}
