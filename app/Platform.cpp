#include "app/Platform.h"

#include <SDL_net.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// One folder level, created when missing or not a folder; false when that creation failed.
bool EnsureFolder(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  ec.clear();
  std::filesystem::create_directory(path, ec);
  return !ec && std::filesystem::is_directory(path, ec);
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
    if (!EnsureFolder(root)) std::printf("Could not create Data directory\n");
    if (!EnsureFolder(application)) std::printf("Could not create Application Data directory\n");
    if (!EnsureFolder(common)) std::printf("Could not create Common directory\n");
    m_path_application_data = application.string();
    m_path_common_data = common.string();
  }
  fs::path binary = fs::path(executable_path).parent_path();
  if (CApp::GetDebug()) binary = binary.parent_path().parent_path();
  m_path_binary = binary.string();
  m_path_resources_specific = m_path_binary;
  m_path_resources_shared = CApp::GetDebug() ? (binary / "../resources").string() : m_path_binary;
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
