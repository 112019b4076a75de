#pragma once
// A copy of one model with its modes, subs, parts, change log and settings, that appends the
// commands filling a model just created by the same batch; the label travels in the creating
// command, and the alias is not copied. Its copies share what lies below the model, which never
// changes once taken: copying the largest model costs nothing, and a thread that builds a paste
// from one copy reads what no other thread writes.
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "clipboard/PrebuiltCommands.h"
#include "clipboard/PrxClipMode.h"
#include "clipboard/PrxClipPersChange.h"
#include "clipboard/PrxClipSub.h"
#include "clipboard/PrxClipWheel.h"
#include "core/FixtureClass.h"
#include "proxy/ClipPaste.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersModel;

class CPrxClipModel : public CClipPasteModel {
 public:
  // The forced class (18 when not forced) and the stored matrix width (0 when automatic).
  CPrxClipModel& operator=(const CPrxPersModel& model);

  std::string GetLabel() const override { return m_label; }
  unsigned GetCountMode() const { return static_cast<unsigned>(Below().modes.size()); }
  // The index must be below GetCountMode.
  CPrxClipMode GetItemMode(unsigned index) const { return Below().modes[index]; }

  // The new model at `model` starts with the one change-log entry the engine gives every new
  // model: the first copied entry is written into it, every further one appended. Without copied
  // entries the engine's own stays. Then the same, ending early once `stop` is asked.
  void SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model) const;
  void SetCommands(CCmdMacro& macro, unsigned manufacturer, unsigned model, const std::stop_token& stop) const;
  // The same for the model whose path (manufacturer, model) `address` holds.
  void SetCommands(CCmdMacro& macro, const CCmdItem& address) const override;
  // What AppendCreation appends, to be built ahead (by the clipboard's builder, BuildAhead.h): made
  // once, and every copy of this copy shares it.
  std::shared_ptr<CPrebuiltCommands> BuildAhead();
  // `create` addresses the model at (manufacturer, model).
  void AppendCreation(CCmdMacro& macro, const CCmdItem& create, const std::stop_token& stop) const override;
  bool CreationReady() const override { return m_prebuilt && m_prebuilt->Ready(); }

 private:
  struct TBelow {
    std::vector<CPrxClipMode> modes;
    std::vector<CPrxClipWheel> wheels;
    std::vector<CPrxClipSub> subs;
    std::vector<CPrxClipPersChange> changes;
  };
  // Empty lists before a model was taken.
  const TBelow& Below() const;

  std::shared_ptr<const TBelow> m_below;
  std::shared_ptr<CPrebuiltCommands> m_prebuilt;
  std::string m_label;
  float m_angle_pan = 0.0f;
  float m_angle_tilt = 0.0f;
  TFixtureClass m_class = fixtureclass::Unknown;
  unsigned m_matrix_width = 0;
  TMatrixMapping m_matrix_mapping = matrixmapping::Unknown;
};
