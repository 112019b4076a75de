#pragma once
// The mirror of one entry of the file browser's listing (recipient 37, its position at Index).
#include "core/BaseFile.h"
#include "core/Subject.h"

class CCmdItem;
class CPrxFileBrowser;

class CPrxFile : public CSubject, public CBaseFile {
 public:
  explicit CPrxFile(CPrxFileBrowser* browser) : m_browser(browser) {}

  // Its position in the browser; -1 without one.
  int GetIndex() const;
  void Receive(const CCmdItem& item);

 private:
  CPrxFileBrowser* m_browser;
};
