#pragma once
// The Linux platform: folders below the home folder, xdg-open as the desktop opener, and the
// network interface that carries the program's first address.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Platform.h"

class CLinuxSystem {
 public:
  CLinuxSystem() = default;
  explicit CLinuxSystem(const std::string& address) { UpdateNetworkInterface(address); }

  // Takes the name and hardware address of the interface that carries `address`; unchanged when none does.
  void UpdateNetworkInterface(const std::string& address);
  std::string GetIpAddress();
  std::string GetInterfaceName();
  std::vector<uint8_t> GetMacAddress();

  // The first entry of the program's address list as dotted text.
  static std::string FirstProgramAddress();

  static const std::string i_ifconfig;

 private:
  std::string m_address;
  std::string m_interface_name;
  std::vector<uint8_t> m_mac_address;
};

class CPlatformLinux : public CPlatform {
 public:
  CPlatformLinux(const std::string& executable_path, TApplication application);
  ~CPlatformLinux() override;

  void OpenUrl(const std::string& url) override;
  // Opens the folder (the common data folder when empty) with the desktop's opener.
  void OpenFolder(const std::string& folder) override;
  // Starts from the application data folder, whatever the name says.
  void OpenFolderCommon(const std::string& sub_folder) override;
  void OpenFolderResources(const std::string& sub_folder) override;
  std::vector<uint8_t> GetMacAddress() override { return m_linux_system.GetMacAddress(); }

  // The running executable's own path (its link in /proc, so a symbolic link or a PATH search it was
  // started through does not matter); `started_as` (argv[0]) only when the system cannot tell.
  static std::string ProgramFile(const std::string& started_as);

  // Starts `program` with `arguments`, each reaching it as one argument and no shell in between;
  // the child is reaped in the background. False when it could not be started.
  static bool SpawnDetached(const std::string& program, const std::vector<std::string>& arguments);

 private:
  CLinuxSystem m_linux_system;
};
