#pragma once
// A copy of one sub, of a model or of a mode, with its parts, that appends the commands filling a
// sub just created empty by the same batch.
#include <stop_token>
#include <vector>

#include "clipboard/PrxClipWheel.h"
#include "proxy/ClipPaste.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersSub;

class CPrxClipSub : public CClipPasteSub {
 public:
  CPrxClipSub& operator=(const CPrxPersSub& sub);

  unsigned GetCount() const { return static_cast<unsigned>(m_wheels.size()); }
  // An empty part snapshot at or beyond the count.
  CPrxClipWheel GetItem(unsigned index) const;

  // A model's sub, then a mode's sub; the last number is the new sub's position.
  void SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model, unsigned sub) const;
  void SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model, unsigned mode, unsigned sub) const;
  // The same for a sub whose recipient (12 or 16) and path `address` already holds; then ending
  // early once `stop` is asked.
  void SetCommands(CCmdMacro& macro, const CCmdItem& address) const override;
  void SetCommands(CCmdMacro& macro, const CCmdItem& address, const std::stop_token& stop) const;

 private:
  std::vector<CPrxClipWheel> m_wheels;
};
