#pragma once
// CAreaDiagramSub: one sub (a cell of a multi-cell fixture) inside a mode row of the channel
// diagram: a caption with the sub's number over one column per channel of the sub, which the block
// paints itself. It picks its mode and sub from the first selected user model by its two indices
// and follows them itself; the row that holds it tells it when the sub's parts change.
#include <set>
#include <vector>

#include "screens/DiagramChannel.h"
#include "ui/Area.h"

class CAreaCaptionBar;
class CProxyBuilder;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CPrxSelectionPersModel;

class CAreaDiagramSub : public CArea2 {
 public:
  // Blocks narrower than this show the bare sub number.
  static constexpr unsigned int c_width_caption_long = 60;

  // The sub index counts the model-level subs first, then the mode's.
  CAreaDiagramSub(CArea2* parent, CProxyBuilder* builder, unsigned int mode_index, unsigned int sub_index);
  ~CAreaDiagramSub() override;

  // Takes each that differs from the one held, refreshing while visible.
  void Set(CPrxPersModel* model, CPrxPersMode* mode, CPrxPersSub* sub);
  // Adds the channel offsets of the sub's parts (nothing without a sub).
  void DetermineOffsets(std::set<unsigned int>& offsets) const;
  // The sub's number, after the word "Sub" in the selected language when the block is wide enough.
  void SetCaption();
  // Brings the columns to that many, laying the block out again when the number changed.
  void AddOrRemoveAreas(unsigned int count);
  void UpdateControls();
  // A part, slot or range of the sub, its mode or its model changed.
  void MarkColumnsStale() { m_columns.MarkStale(); }

  CPrxPersModel* GetModel() const { return m_model; }
  CPrxPersMode* GetMode() const { return m_mode; }
  CPrxPersSub* GetSub() const { return m_sub; }
  CAreaCaptionBar* GetCaptionBar() const { return m_caption; }
  const std::vector<CDiagramChannel>& GetColumns() const { return m_columns.Get(); }
  const CDiagramChannels& GetStrip() const { return m_columns; }
  CDiagramChannels& GetStrip() { return m_columns; }

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  void UpdateObserverSelectionModel(unsigned int code);
  void UpdateObserverModel(unsigned int code);
  void UpdateObserverMode(unsigned int code);
  void UpdateObserverSub(unsigned int code);

 protected:
  void OnResize() override;
  void OnPaint(CTexture& view) override;
  void OnPaintPart(CTexture& view) override;
  void OnVisible() override;
  // The caption's word "Sub" in the selected language.
  void OnRelabel() override;

 private:
  // Picks model, mode and sub from the first selected user model, or forgets them without one.
  void FollowSelection();
  // Picks the mode and the sub again by the indices from the model shown.
  void Pick(CPrxPersModel* model);
  void Forget();
  // Stops observing the selection, the model, the mode and the sub and forgets them, silently.
  void Release();
  void TakeModel(CPrxPersModel* model);
  void TakeMode(CPrxPersMode* mode);
  void TakeSub(CPrxPersSub* sub);
  // Stops observing the old subject; observes the new one and refreshes while visible.
  void Swap(CSubject* old_subject, CSubject* new_subject);

  CProxyBuilder* m_proxy;
  CPrxPersModel* m_model = nullptr;
  CPrxPersMode* m_mode = nullptr;
  CPrxPersSub* m_sub = nullptr;
  CAreaCaptionBar* m_caption;
  unsigned int m_mode_index;
  unsigned int m_sub_index;
  CPrxSelectionPersModel* m_selection;
  CDiagramChannels m_columns{*this};
  // While Set takes its three subjects, and whether one of them asked for a refresh.
  bool m_taking = false;
  bool m_taken = false;
};
