#pragma once
// The interface half of the framework's file browser (recipient 5): a folder listing with one
// selected entry. This edition's engine has no file browser, so nothing answers; the mirror keeps
// its initial values.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Subject.h"
#include "proxy/PrxFile.h"

class CCmdItem;
class CCmdMacro;
class CProxy;

class CPrxFileBrowser : public CSubject {
 public:
  explicit CPrxFileBrowser(CProxy* proxy) : m_proxy(proxy) {}
  // Tells its observers first, then deletes its entries from the last to the first.
  ~CPrxFileBrowser() override;

  unsigned GetCount() const { return static_cast<unsigned>(m_files.size()); }
  CPrxFile* GetItem(unsigned index) const;
  // The first entry whose file name equals the text ignoring ASCII case; null if none.
  CPrxFile* GetItem(const std::string& name) const;
  int IndexOf(const CPrxFile* file) const;
  std::filesystem::path GetPath() const { return m_path; }
  int GetSelected() const { return m_selected; }
  // The full path of the selected entry; empty without one.
  std::filesystem::path GetFilename() const;

  // Requests without undo items.
  void Refresh();
  void SetFilename(const std::string& path);
  void SetFilterExtension(const std::string& text);
  void Click(int index);
  void DblClick(int index);

  // Recipient 5 for the browser, 37 for the entry at Index.
  void Receive(const CCmdItem& item);
  void Send(const CCmdMacro& macro);

 private:
  void ReleaseOwned() override;
  void Process(const CCmdItem& item);
  void SetCount(unsigned count);

  CProxy* m_proxy;
  std::vector<std::unique_ptr<CPrxFile>> m_files;
  std::filesystem::path m_path;
  int m_selected = -1;
};
