/*
 * Supplies the Linux side of the platform: it finds the interface that carries the program's first
 * address and starts the desktop opener as a separate process. Each interface getter scans the
 * system's interfaces again before it answers, so it follows a changed address, and it keeps the
 * last result when nothing matches. The folder methods build a path and pass through OpenFolder,
 * which, like OpenUrl, ends in SpawnDetached.
 */
#include "app/PlatformLinux.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

// POSIX leaves this declaration to the program; passing it on gives the child the same
// environment.
extern char** environ;

const std::string CLinuxSystem::i_ifconfig = "ifconfig";

void CLinuxSystem::UpdateNetworkInterface(const std::string& address) {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    // An interface may have no address at all, and the cast below is valid only for IPv4 entries.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    if (!::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) || address != text) continue;
    m_address = text;
    m_interface_name = entry->ifa_name;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) continue;
    ifreq request {};
    // The request was zeroed and one byte is left uncopied, so the name stays terminated even at
    // full length.
    std::strncpy(request.ifr_name, entry->ifa_name, IFNAMSIZ - 1);
    if (::ioctl(fd, SIOCGIFHWADDR, &request) == 0) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(request.ifr_hwaddr.sa_data);
      m_mac_address.assign(bytes, bytes + 6);
    }
    ::close(fd);
  }
  ::freeifaddrs(list);
}

std::string CLinuxSystem::FirstProgramAddress() { return CApp::GetItemIpAddress(0).GetStringWithoutPort(); }

std::string CLinuxSystem::GetIpAddress() {
  UpdateNetworkInterface(FirstProgramAddress());
  return m_address;
}

std::string CLinuxSystem::GetInterfaceName() {
  UpdateNetworkInterface(FirstProgramAddress());
  return m_interface_name;
}

std::vector<uint8_t> CLinuxSystem::GetMacAddress() {
  UpdateNetworkInterface(FirstProgramAddress());
  return m_mac_address;
}

std::string CPlatformLinux::ProgramFile(const std::string& started_as) {
  std::error_code error;
  const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  // The error is tested first, so a failed read falls back to the given name instead of throwing.
  return error || file.empty() ? started_as : file.string();
}

bool CPlatformLinux::SpawnDetached(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> texts;
  texts.reserve(arguments.size() + 1);
  texts.push_back(program);
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers refer into `texts`, so that vector must be complete before this loop and
  // outlive the spawn call.
  for (auto& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  // posix_spawnp returns the error number itself, so the message is made from `rc` and not from
  // errno.
  if (rc != 0) {
    CApp::Log("Platform", "Could not start " + program + ": " + std::strerror(rc), 1);
    return false;
  }
  // Waiting here keeps the ended child from staying a zombie without blocking the caller. The pid
  // is captured by value because the thread outlives this function; the child's exit status is
  // dropped.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

CPlatformLinux::CPlatformLinux(const std::string& executable_path, TApplication application)
    : CPlatform(OS_LINUX) {
  const std::string home = HomeFolder();
  if (CApp::IsSandbox())
    DetermineSandboxedPaths(home, executable_path);
  else
    DeterminePaths(home, executable_path, CApp::ApplicationToString(application));
  m_linux_system = CLinuxSystem(CLinuxSystem::FirstProgramAddress());
}

CPlatformLinux::~CPlatformLinux() = default;

void CPlatformLinux::OpenUrl(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    CApp::Log("Platform", "Refused to open a link that is not http(s): " + url, 1);
    return;
  }
  SpawnDetached("xdg-open", {url});
}

void CPlatformLinux::OpenFolder(const std::string& folder) {
  std::string target = folder.empty() ? GetPathCommonData() : folder;
  if (target.empty()) return;
  if (target[0] == '-') target = "./" + target;  // never read as an option of the opener
  SpawnDetached("xdg-open", {target});
}

void CPlatformLinux::OpenFolderCommon(const std::string& sub_folder) {
  // The added slash means the argument is never empty, so OpenFolder's default folder does not
  // apply here.
  OpenFolder(GetPathApplicationData() + "/" + sub_folder);
}

void CPlatformLinux::OpenFolderResources(const std::string& sub_folder) {
  OpenFolder(GetPathResourcesShared() + "/" + sub_folder);
}
