#pragma once
// The editor of a colour fix part: its slots (up to four colours each, the channel and the On range
// of each slot) and the ranges of the part itself (Scroll, Random and the Function types). The
// slots grid lists the slots first and the part's own ranges after them; its selection rectangle
// decides the slot and range selections. Every edit goes through a mirror's setter.
#include <string>
#include <vector>

#include "core/RangeType.h"
#include "screens/ScreenFace.h"
#include "ui/Area.h"
#include "ui/AreaGrid.h"

class CAreaButtonSoft;
class CAreaDiagram;
class CDialogMultiSlot;
class CDialogProgrammerColour;
class CDialogRange;
class CDialogUnsigned;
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

class CAreaPartColour : public CArea2, public CScreenFace {
 public:
  enum TButton : unsigned {
    BUTTON_ADD,
    BUTTON_REMOVE,
    BUTTON_ADD_SLOT,
    BUTTON_REMOVE_SLOT,
    BUTTON_CHANGE,
    BUTTON_FLIP,
    BUTTON_REMOVE_COLOUR,
    BUTTON_SPLIT_COLOUR,
    BUTTON_CLOSE,
    BUTTON_UP,
    BUTTON_DOWN,
    BUTTON_COUNT,
  };
  // Columns of the slots grid: four colours, the channel, the range.
  static constexpr unsigned int c_colours = 4;
  static constexpr unsigned int c_column_channel = 4;
  static constexpr unsigned int c_column_range = 5;

  CAreaPartColour(CArea2* parent, CProxyBuilder* builder);
  ~CAreaPartColour() override;

  CProxyBuilder* GetProxy() const { return m_builder; }
  // Makes a part the shown one, as when the screen is shown with it selected.
  void Set(CPrxPersWheel* part);
  CPrxPersWheel* GetPart() const { return m_part; }
  const std::vector<TRangeType>& GetAvailable() const { return m_available; }
  const std::vector<TRangeType>& GetChosen() const { return m_chosen; }
  CAreaButtonSoft* GetButton(TButton button) const { return m_buttons[button]; }
  CAreaGrid* GetAvailableGrid() const { return m_grid_available; }
  CAreaGrid* GetSlotsGrid() const { return m_grid_slots; }
  CAreaDiagram* GetDiagram() const { return m_diagram; }
  CDialogUnsigned* GetChannelDialog() const { return m_dialog_channel; }
  CDialogRange* GetRangeDialog() const { return m_dialog_range; }
  CDialogMultiSlot* GetMultiDialog() const { return m_dialog_multi; }
  CDialogProgrammerColour* GetColourDialog() const { return m_dialog_colour; }
  // The slot or the part's own range a row of the slots grid shows; null past them.
  CPrxPersSlot* SlotAt(int row) const;
  CPrxPersRange* RangeAt(int row) const;

  void RefreshAvailable();
  void UpdateControls();

  void UpdateObserver(CSubject* subject, unsigned int code) override;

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
  void TakePart(CPrxPersWheel* part);
  void ForgetPart();
  void RebuildLists();
  void ClearLists();
  void SetLabels();
  // The selections rebuilt from the slots grid's rectangle.
  void SelectByRect();
  // The cell editor of the rectangle's top-left cell.
  void Change();
  void ApplyChannel(unsigned int value, const CRect& rect);
  void ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect);
  void ApplyColour(const CColour8& colour, const std::string& label, const CRect& rect);
  void AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum);
  void Copy(bool cut);
  void Paste();
  // The live entries of the shared selections that belong to the shown part, in selection order.
  std::vector<CPrxPersSlot*> SelectedSlots() const;
  std::vector<CPrxPersRange*> SelectedRanges() const;
  // Of those, only the part's own ranges (not the slots' On ranges).
  std::vector<CPrxPersRange*> SelectedPartRanges() const;
  CAreaButtonSoft* KeyButton(int key, bool down) const;
  void RepaintSlot(const CPrxPersSlot* slot);
  void NameCell(TRangeType type, std::string& text, std::vector<COrlamoImage>& icons) const;

  CProxyBuilder* m_builder;
  CPrxOptions* m_options = nullptr;
  CPrxPersWheel* m_part = nullptr;
  CPrxSelectionPersWheel* m_selection_wheel = nullptr;
  CPrxSelectionPersSlot* m_selection_slot = nullptr;
  CPrxSelectionPersRange* m_selection_range = nullptr;
  CSubjectList<CPrxPersSlot>* m_slots;
  CSubjectList<CPrxPersSlotColour>* m_colours;
  CSubjectList<CPrxPersRange>* m_ranges;
  CAreaButtonSoft* m_buttons[BUTTON_COUNT] = {};
  CAreaDiagram* m_diagram = nullptr;
  CAreaGrid* m_grid_available = nullptr;
  CAreaGrid* m_grid_slots = nullptr;
  CDialogUnsigned* m_dialog_channel = nullptr;
  CDialogRange* m_dialog_range = nullptr;
  CDialogMultiSlot* m_dialog_multi = nullptr;
  CDialogProgrammerColour* m_dialog_colour = nullptr;
  std::vector<TRangeType> m_available;
  std::vector<TRangeType> m_chosen;
};
