#pragma once
// CAreaDiagramMode: one mode row of the channel diagram: a caption with the mode's label, then
// one column per channel before the subs, one block per sub, one column per channel after them,
// and a narrow end bar. The row picks the mode at its index from the first selected user model and
// follows the model, its modes, subs and parts itself.
#include <vector>

#include "ui/Area.h"

class CAreaCaptionBar;
class CAreaDiagramChannel;
class CAreaDiagramSub;
class CProxyBuilder;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CPrxPersWheel;
class CPrxSelectionPersModel;
template <typename T>
class CSubjectList;

class CAreaDiagramMode : public CArea2 {
 public:
  static constexpr unsigned int c_width_end = 10;
  // The widest column: a row with fewer channels than room keeps its columns at this width.
  static constexpr unsigned int c_width_column_max = 999;

  CAreaDiagramMode(CArea2* parent, CProxyBuilder* builder, unsigned int mode_index);
  ~CAreaDiagramMode() override;

  // Takes the model and the mode (null: the model level alone), refreshing while visible.
  void Set(CPrxPersModel* model, CPrxPersMode* mode);
  // The number of equal column widths the free width is divided into.
  void SetElementsWide(unsigned int elements);
  void CreateOrRemoveAreas();
  void UpdateControls();

  CPrxPersModel* GetModel() const { return m_model; }
  CPrxPersMode* GetMode() const { return m_mode; }
  unsigned int GetElementsWide() const { return m_elements_wide; }
  CAreaCaptionBar* GetCaptionBar() const { return m_caption; }
  CAreaCaptionBar* GetEndBar() const { return m_end; }
  const std::vector<CAreaDiagramChannel*>& GetColumnsLeading() const { return m_leading; }
  const std::vector<CAreaDiagramSub*>& GetSubs() const { return m_subs; }
  const std::vector<CAreaDiagramChannel*>& GetColumnsTrailing() const { return m_trailing; }

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  void UpdateObserverSelectionModel(unsigned int code);
  void UpdateObserverModel(unsigned int code);
  void UpdateObserverMode(CPrxPersMode* mode, unsigned int code);
  void UpdateObserverSub(CPrxPersSub* sub, unsigned int code);
  void UpdateObserverWheel(CPrxPersWheel* wheel, unsigned int code);

 protected:
  void OnResize() override;
  void OnVisible() override;

 private:
  // The offsets of the leading and the trailing columns, ascending.
  void Offsets(std::vector<unsigned int>& leading, std::vector<unsigned int>& trailing) const;
  void FollowSelection();
  // Stops observing the model and forgets it; rebuilds the lists and refreshes while visible.
  void ForgetModel();
  void RebuildLists();
  void RebuildListsSubAndWheel();
  void RebuildListWheel();
  // Brings a column list to a count, from its end; true when it changed.
  bool Columns(std::vector<CAreaDiagramChannel*>& columns, size_t count);

  CProxyBuilder* m_proxy;
  CPrxPersModel* m_model = nullptr;
  CPrxPersMode* m_mode = nullptr;
  CAreaCaptionBar* m_caption;
  CAreaCaptionBar* m_end;
  CPrxSelectionPersModel* m_selection;
  CSubjectList<CPrxPersMode>* m_list_mode;
  CSubjectList<CPrxPersSub>* m_list_sub;
  CSubjectList<CPrxPersWheel>* m_list_wheel;
  std::vector<CAreaDiagramSub*> m_subs;
  std::vector<CAreaDiagramChannel*> m_leading;
  std::vector<CAreaDiagramChannel*> m_trailing;
  unsigned int m_mode_index;
  unsigned int m_elements_wide = 1;
};
