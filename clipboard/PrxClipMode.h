#pragma once
// A copy of one mode with its subs, its own parts, label and matrix, that appends the commands
// filling a mode just created by the same batch; the label travels in the creating command.
#include <stop_token>
#include <string>
#include <vector>

#include "clipboard/PrxClipSub.h"
#include "clipboard/PrxClipWheel.h"
#include "core/FixtureClass.h"
#include "proxy/ClipPaste.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersMode;

class CPrxClipMode : public CClipPasteMode {
 public:
  CPrxClipMode& operator=(const CPrxPersMode& mode);

  unsigned GetCountSub() const { return static_cast<unsigned>(m_subs.size()); }
  unsigned GetCountWheel() const { return static_cast<unsigned>(m_wheels.size()); }
  // Empty snapshots at or beyond the count.
  CPrxClipSub GetItemSub(unsigned index) const;
  CPrxClipWheel GetItemWheel(unsigned index) const;
  // What the paste's creating ccAddMode carries.
  std::string GetLabel() const override { return m_label; }

  // The last number is the new mode's position in its model. Width and mapping are always sent.
  void SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model, unsigned mode) const;
  // The same for a mode whose path `address` already holds; then ending early once `stop` is asked.
  void SetCommands(CCmdMacro& macro, const CCmdItem& address) const override;
  void SetCommands(CCmdMacro& macro, const CCmdItem& address, const std::stop_token& stop) const;

 private:
  std::vector<CPrxClipSub> m_subs;
  std::vector<CPrxClipWheel> m_wheels;
  std::string m_label;
  unsigned m_matrix_width = 0;
  TMatrixMapping m_matrix_mapping = matrixmapping::Unknown;
};
