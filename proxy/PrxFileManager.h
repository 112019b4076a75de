#pragma once
// The interface half of the framework's file manager (recipient 36), which creates, loads, imports
// and saves files. This edition's engine has none, so nothing answers its requests.
#include <string>

#include "core/BaseFile.h"
#include "core/Subject.h"

class CCmdItem;
class CCmdMacro;
class CProxy;

class CPrxFileManager : public CSubject, public CBaseFileManager {
 public:
  explicit CPrxFileManager(CProxy* proxy) : m_proxy(proxy) {}

  std::string GetPath() const { return m_path; }

  // Requests without undo items.
  void New();
  void Load(const std::string& path);
  void Import(const std::string& path);
  void SaveAs(const std::string& path);
  void SetImportFilter(const std::string& text);

  void Receive(const CCmdItem& item);

 private:
  void Send(const CCmdMacro& macro);

  CProxy* m_proxy;
  std::string m_path;
};
