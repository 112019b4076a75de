#pragma once
// The editor of a gobo or prism part: its slots, each slot's gobo or facets and its first range of
// five types, and the part's own ranges, in one grid; beside it the range types the part may still
// take, below it the channel diagram. Every edit goes through a mirror's setter; the grids change
// only when the mirrors notify.
#include <string>
#include <vector>

#include "core/RangeType.h"
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaDiagram;
class CAreaGrid;
class CDialogGobo;
class CDialogMultiSlot;
class CDialogPrism;
class CDialogRange;
class CDialogUnsigned;
class CPrxGoboManager;
class CPrxOptions;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersSlotColour;
class CPrxPersWheel;
class CPrxSelectionPersRange;
class CPrxSelectionPersSlot;
class CPrxSelectionPersWheel;
class CProxyBuilder;
template <typename T>
class CSubjectList;

class CAreaPartSlotted : public CArea2, public CScreenFace {
 public:
  enum TButton : unsigned {
    BUTTON_ADD,
    BUTTON_REMOVE,
    BUTTON_ADD_SLOT,
    BUTTON_REMOVE_SLOT,
    BUTTON_CHANGE,
    BUTTON_FLIP,
    BUTTON_CLEAR,
    BUTTON_CLOSE,
    BUTTON_UP,
    BUTTON_DOWN,
    BUTTON_COUNT,
  };
  static constexpr unsigned int c_columns = 7;

  CAreaPartSlotted(CArea2* parent, CProxyBuilder* builder);
  ~CAreaPartSlotted() override;

  CProxyBuilder* GetProxy() const { return m_builder; }
  // Repeats the look-ups of the proxy root's mirrors that the constructor makes.
  void InitializeManager();
  // Makes a wheel the shown one, as when the screen is shown with it selected.
  void Set(CPrxPersWheel* wheel);
  CPrxPersWheel* GetWheel() const { return m_wheel; }
  const std::vector<TRangeType>& GetAvailable() const { return m_available; }
  const std::vector<TRangeType>& GetChosen() const { return m_chosen; }
  CAreaButtonSoft* GetButton(TButton button) const { return m_buttons[button]; }
  CAreaGrid* GetAvailableGrid() const { return m_grid_available; }
  CAreaGrid* GetSlotGrid() const { return m_grid_slot; }
  CAreaDiagram* GetDiagram() const { return m_diagram; }
  CDialogUnsigned* GetChannelDialog() const { return m_dialog_channel; }
  CDialogRange* GetRangeDialog() const { return m_dialog_range; }
  CDialogGobo* GetGoboDialog() const { return m_dialog_gobo; }
  CDialogPrism* GetPrismDialog() const { return m_dialog_prism; }
  CDialogMultiSlot* GetMultiDialog() const { return m_dialog_multi; }
  // The range type a range column stands for; rtUnknown for columns 0 and 1.
  static TRangeType ColumnType(unsigned int column);

  void RefreshAvailable();
  void UpdateControls();

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  void UpdateObserverOptions(unsigned int code = 0);
  void UpdateObserverWheel(unsigned int code);
  void UpdateObserverSelectionWheel();
  void UpdateObserverSelectionSlot();
  void UpdateObserverSelectionRange();
  void UpdateObserverSlot(CPrxPersSlot* slot, unsigned int code);
  void UpdateObserverRange(CPrxPersRange* range, unsigned int code);
  void UpdateObserverSlotColour(CPrxPersSlotColour* colour, unsigned int code);

  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text);
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons);
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row);
  void OnDblClick(CArea2* grid, unsigned int column, unsigned int row);
  void OnChange(CArea2* area);
  void OnLongClick(CArea2* area);

  static void WrapperGetCaption(void* owner, CArea2* grid, unsigned int column, std::string& text);
  static void WrapperGetCell(void* owner, CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                             CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons);
  static void WrapperSelect(void* owner, CArea2* grid, unsigned int column, unsigned int row);
  static void WrapperDblClick(void* owner, CArea2* grid, unsigned int column, unsigned int row);
  static void WrapperChange(void* owner, CArea2* area);
  static void WrapperLongClick(void* owner, CArea2* area);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;
  void OnVisible() override;
  void OnClose(CArea2* popup, TModalResult result) override;
  void OnUserEvent(int code, bool& handled) override;

 private:
  // Rows of the slot grid: the wheel's slots, then its own ranges; null past them.
  CPrxPersSlot* SlotAt(int row) const;
  CPrxPersRange* WheelRangeAt(int row) const;
  // The entries of the shared selections that belong to the shown wheel, in selection order:
  // its slots, the ranges of its slots and its own ranges, or its own ranges only.
  std::vector<CPrxPersSlot*> OwnSlots() const;
  std::vector<CPrxPersRange*> OwnRanges() const;
  std::vector<CPrxPersRange*> OwnWheelRanges() const;
  bool IsOwn(const CPrxPersRange* range) const;
  // The first entry of a selection when it belongs to the shown wheel.
  CPrxPersSlot* FirstOwnSlot() const;
  void TakeWheel(CPrxPersWheel* wheel);
  void ForgetWheel();
  void RebuildLists();
  void SelectFromGrid();
  void InvalidateSlotRow(const CPrxPersSlot* slot);
  void SlotCell(CPrxPersSlot* slot, unsigned int column, unsigned int row, std::string& text,
                std::vector<COrlamoImage>& icons);

  // Commands.
  void Change();
  void ApplyChannel(unsigned int value, const CRect& rect);
  void ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect);
  void AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum);
  void Copy();
  void Paste();
  CAreaButtonSoft* KeyButton(int key) const;

  CProxyBuilder* m_builder;
  CPrxOptions* m_options = nullptr;
  CPrxGoboManager* m_gobos = nullptr;
  CPrxPersWheel* m_wheel = nullptr;
  CPrxSelectionPersWheel* m_selection_wheel = nullptr;
  CPrxSelectionPersSlot* m_selection_slot = nullptr;
  CPrxSelectionPersRange* m_selection_range = nullptr;
  CSubjectList<CPrxPersSlot>* m_slots;
  CSubjectList<CPrxPersSlotColour>* m_colours;
  CSubjectList<CPrxPersRange>* m_ranges;
  CAreaButtonSoft* m_buttons[BUTTON_COUNT] = {};
  CAreaDiagram* m_diagram = nullptr;
  CAreaGrid* m_grid_available = nullptr;
  CAreaGrid* m_grid_slot = nullptr;
  CDialogUnsigned* m_dialog_channel = nullptr;
  CDialogRange* m_dialog_range = nullptr;
  CDialogGobo* m_dialog_gobo = nullptr;
  CDialogPrism* m_dialog_prism = nullptr;
  CDialogMultiSlot* m_dialog_multi = nullptr;
  std::vector<TRangeType> m_available;
  std::vector<TRangeType> m_chosen;
};
