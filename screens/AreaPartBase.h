#pragma once
// What the range editors of a part share: the grid of range types that may be added, the grid of
// the part's ranges, the add, remove, move, Change, Flip and Close buttons, the channel diagram, the
// channel and range dialogs, and the part taken from the part selection while the screen is shown.
// Every edit goes through a mirror's setter; the grids change only when the mirrors notify.
#include <string>
#include <vector>

#include "core/RangeType.h"
#include "screens/AreaGridSmart.h"
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaDiagram;
class CDialogRange;
class CDialogUnsigned;
class CPrxOptions;
class CPrxPersRange;
class CPrxPersWheel;
class CPrxSelectionPersRange;
class CPrxSelectionPersWheel;
class CProxyBuilder;
template <typename T>
class CSubjectList;

class CAreaPartBase : public CArea2, public CScreenFace {
 public:
  enum TButton : unsigned {
    BUTTON_ADD,
    BUTTON_REMOVE,
    BUTTON_CHANGE,
    BUTTON_FLIP,
    BUTTON_CLOSE,
    BUTTON_ADD_ALL,
    BUTTON_ADD_RGB,
    BUTTON_ADD_RGBW,
    BUTTON_ADD_CMY,
    BUTTON_UP,
    BUTTON_DOWN,
    BUTTON_DETAIL,
    BUTTON_COUNT,
  };

  ~CAreaPartBase() override;

  CProxyBuilder* GetProxy() const { return m_builder; }
  // Makes a part the shown one, as when the screen is shown with it selected.
  void Set(CPrxPersWheel* part);
  CPrxPersWheel* GetPart() const { return m_part; }
  const std::vector<TRangeType>& GetAvailable() const { return m_available; }
  const std::vector<TRangeType>& GetChosen() const { return m_chosen; }
  // Null for a button this screen does not have (or not at the moment).
  CAreaButtonSoft* GetButton(TButton button) const { return m_buttons[button]; }
  CAreaGrid* GetAvailableGrid() const { return m_grid_available; }
  CAreaGridSmart<CPrxPersRange>* GetRangesGrid() const { return m_grid_ranges; }
  CAreaDiagram* GetDiagram() const { return m_diagram; }
  CDialogUnsigned* GetChannelDialog() const { return m_dialog_channel; }
  CDialogRange* GetRangeDialog() const { return m_dialog_range; }

  virtual void RefreshAvailable() = 0;
  virtual void UpdateControls();

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  virtual void UpdateObserverOptions();
  void UpdateObserverWheel(unsigned int code);
  void UpdateObserverSelectionWheel();
  void UpdateObserverSelectionRange();
  void UpdateObserverRange(CPrxPersRange* range, unsigned int code);

  virtual void OnGetCaption(CArea2* grid, unsigned int column, std::string& text);
  virtual void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                         bool& highlight, std::vector<COrlamoImage>& icons);
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row);
  void OnDblClick(CArea2* grid, unsigned int column, unsigned int row);
  unsigned int OnGetCount(CArea2* grid);
  CPrxPersRange* OnGetItem(CArea2* grid, unsigned int row);
  void OnDoSelection(CArea2* grid, TSelectionAction action);
  virtual void OnChange(CArea2* area);
  virtual void OnLongClick(CArea2* area);

  static void WrapperGetCaption(void* owner, CArea2* grid, unsigned int column, std::string& text);
  static void WrapperGetCell(void* owner, CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                             CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons);
  static void WrapperSelect(void* owner, CArea2* grid, unsigned int column, unsigned int row);
  static void WrapperDblClick(void* owner, CArea2* grid, unsigned int column, unsigned int row);
  static unsigned int WrapperGetCount(void* owner, CArea2* grid);
  static CPrxPersRange* WrapperGetItem(void* owner, CArea2* grid, unsigned int row);
  static void WrapperDoSelection(void* owner, CArea2* grid, TSelectionAction action);
  static void WrapperChange(void* owner, CArea2* area);
  static void WrapperRectChanged(void* owner, CArea2* grid);
  static void WrapperLongClick(void* owner, CArea2* area);

 protected:
  // Builds the children in drawing order; the four Add buttons of the range editor only with
  // `add_buttons`.
  CAreaPartBase(CArea2* parent, CProxyBuilder* builder, const char* class_name, bool add_buttons);

  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;
  void OnVisible() override;
  void OnClose(CArea2* popup, TModalResult result) override;

  // The button a key presses; null when the key is not this screen's.
  virtual CAreaButtonSoft* KeyButton(int key) const;
  // The add button, the Insert key and a double click in the types grid.
  virtual void AddChosen(bool scroll);
  // Change by the ranges grid's selection rectangle.
  virtual void Change();
  // The channel dialog closed with OK: its channel applied to the rectangle's rows.
  virtual void ApplyChannel(unsigned int channel, const CRect& rect) = 0;
  virtual void OnCloseOther(CArea2* popup, TModalResult result, const CRect& rect);
  virtual const char* ChannelCaption() const = 0;

  // The types grid's rows, the chosen types kept only while still listed.
  void SetAvailable(std::vector<TRangeType> types);
  // The enabling rules every editor shares, the row counts and the pens.
  void UpdateShared();
  // The ranges grid's rows and the selection rectangle's columns.
  static bool RectHasColumn(const CRect& rect, int column);
  CPrxPersRange* RangeAt(int row) const;
  void TakePart(CPrxPersWheel* part);
  void ForgetPart();
  void RebuildRangeList();
  void NameCell(TRangeType type, std::string& text, std::vector<COrlamoImage>& icons) const;

  CProxyBuilder* m_builder;
  CPrxOptions* m_options = nullptr;
  CPrxPersWheel* m_part = nullptr;
  CPrxSelectionPersWheel* m_selection_wheel = nullptr;
  CPrxSelectionPersRange* m_selection_range = nullptr;
  CSubjectList<CPrxPersRange>* m_ranges;
  CAreaButtonSoft* m_buttons[BUTTON_COUNT] = {};
  CAreaDiagram* m_diagram = nullptr;
  CAreaGrid* m_grid_available = nullptr;
  CAreaGridSmart<CPrxPersRange>* m_grid_ranges = nullptr;
  CDialogUnsigned* m_dialog_channel = nullptr;
  CDialogRange* m_dialog_range = nullptr;
  std::vector<TRangeType> m_available;
  std::vector<TRangeType> m_chosen;
};
