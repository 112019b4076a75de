#pragma once
// CAreaDiagramMode: one mode row of the channel diagram: a caption with the mode's label, then
// one column per channel before the subs, one block per sub, one column per channel after them,
// and a narrow end bar. The row picks the mode at its index from the first selected user model and
// follows the model, its modes, subs and parts itself. It paints its own columns and observes each
// part, slot and range it shows (its blocks' too) once; a change there is worked out at the next
// tick or paint, and only the columns whose content changed are repainted.
#include <memory>
#include <vector>

#include "screens/DiagramChannel.h"
#include "ui/Area.h"

class CAreaCaptionBar;
class CAreaDiagram;
class CAreaDiagramSub;
class CProxyBuilder;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersSub;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersWheel;
class CPrxSelectionPersModel;
template <typename T>
class CSubjectList;

class CAreaDiagramMode : public CArea2 {
 public:
  static constexpr unsigned int c_width_end = 10;
  // The widest column: a row with fewer channels than room keeps its columns at this width.
  static constexpr unsigned int c_width_column_max = 999;
  // Blocks a refresh makes whatever the frame's budget says; a larger row spreads over frames.
  static constexpr size_t c_blocks_at_once = 8;
  // The most slots, and ranges, the row observes.
  static constexpr unsigned int c_max_shown = 1u << 20;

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
  // Each brings what the row shows up to date first.
  const std::vector<CDiagramChannel>& GetColumnsLeading() const;
  const std::vector<CAreaDiagramSub*>& GetSubs() const;
  // Works out what a change left open (the parts, slots and ranges observed, the columns' content);
  // without complete, observing a large row's parts may go on at the next ticks.
  void Flush(bool complete);
  // Whether blocks are still to be made at the next ticks.
  bool GetBlocksPending() const { return m_blocks_pending; }
  // The blocks made so far, working nothing out.
  size_t GetCountSubMade() const { return m_subs.size(); }
  const std::vector<CDiagramChannel>& GetColumnsTrailing() const;
  CDiagramChannels& GetStripLeading() { return m_leading; }
  CDiagramChannels& GetStripTrailing() { return m_trailing; }

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  void UpdateObserverSelectionModel(unsigned int code);
  void UpdateObserverModel(unsigned int code);
  void UpdateObserverMode(CPrxPersMode* mode, unsigned int code);
  void UpdateObserverSub(CPrxPersSub* sub, unsigned int code);
  void UpdateObserverWheel(CPrxPersWheel* wheel, unsigned int code);
  void UpdateObserverSlot(CPrxPersSlot* slot, unsigned int code);
  void UpdateObserverRange(CPrxPersRange* range, unsigned int code);

 protected:
  void OnResize() override;
  void OnPaint(CTexture& view) override;
  void OnPaintPart(CTexture& view) override;
  void OnTimer(float period) override;
  void OnVisible() override;
  void OnRelabel() override;

 private:
  // The offsets of the leading and the trailing columns, ascending.
  void Offsets(std::vector<unsigned int>& leading, std::vector<unsigned int>& trailing) const;
  void FollowSelection();
  // Stops observing the model and forgets it; rebuilds the lists and refreshes while visible.
  void ForgetModel();
  // The columns stop reading a model or mode the row lets go of.
  void DropColumns(const CPrxPersModel* model, const CPrxPersMode* mode);
  void RebuildLists();
  void RebuildListMode();
  void RebuildListsSubAndWheel();
  void RebuildListWheel();
  // The width of one channel from the last layout; 0 when the row has no room for its channels.
  int ColumnWidth() const;
  // Places the blocks from that index on; returns where the blocks end.
  int PlaceBlocks(size_t from, int column_width);
  // Makes blocks while the frame's budget lasts and places them.
  void BuildPending();
  void AddBlock();
  // What the columns show may have changed; with lists, which slots and ranges they show too.
  void MarkStale(bool lists);
  // The slots and ranges of every part the row and its blocks show.
  void RebuildListsShown();
  void ContinueListsShown(bool complete);

  CProxyBuilder* m_proxy;
  // The diagram holding the row (null when another area does).
  const CAreaDiagram* m_panel;
  CPrxPersModel* m_model = nullptr;
  CPrxPersMode* m_mode = nullptr;
  CAreaCaptionBar* m_caption;
  CAreaCaptionBar* m_end;
  CPrxSelectionPersModel* m_selection;
  CSubjectList<CPrxPersMode>* m_list_mode;
  CSubjectList<CPrxPersSub>* m_list_sub;
  CSubjectList<CPrxPersWheel>* m_list_wheel;
  // The slots and ranges shown, watched once each.
  struct TWatches;
  std::unique_ptr<TWatches> m_watches;
  std::vector<CAreaDiagramSub*> m_subs;
  CDiagramChannels m_leading{*this};
  CDiagramChannels m_trailing{*this};
  bool m_blocks_pending = false;
  // Observing the slots and ranges shown goes on from this container (0 the model level, 1 the
  // mode, then the subs) while building.
  unsigned int m_shown_next = 0;
  bool m_shown_building = false;
  // Observing did not finish where it began: a change may have gone unheard meanwhile.
  bool m_shown_late = false;
  bool m_stale_lists = false;
  bool m_stale_columns = false;
  unsigned int m_mode_index;
  unsigned int m_elements_wide = 1;
};
