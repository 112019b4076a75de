#pragma once
// What every part editor shares: the part taken from the part selection while the screen is shown,
// the grid of range types the part may still take, the column of buttons, the channel diagram, the
// channel, range and series dialogs, the keys, and the routing of the mirrors' notifications. Each
// editor adds its main grid (the part's ranges, or its slots and ranges) and what its buttons do.
// Every edit goes through a mirror's setter; the grids change only when the mirrors notify.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/RangeType.h"
#include "screens/ScreenFace.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaDiagram;
class CAreaGrid;
class CDialogMultiSlot;
class CDialogRange;
class CDialogUnsigned;
class CPrxClipRange;
class CPrxClipSlot;
class CPrxOptions;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersWheel;
class CPrxSelectionPersRange;
class CPrxSelectionPersWheel;
class CProxyBuilder;
template <typename T>
class CSubjectList;

class CAreaPartEditor : public CArea2, public CScreenFace {
 public:
  // The buttons every editor has, numbered first and alike in each editor's own list.
  enum TSharedButton : unsigned {
    SHARED_ADD,
    SHARED_REMOVE,
    SHARED_CHANGE,
    SHARED_FLIP,
    SHARED_CLOSE,
    SHARED_UP,
    SHARED_DOWN,
    SHARED_COUNT,
  };

  // A button built with its label, in the order of the list.
  struct TButtonEntry {
    unsigned int which;
    const char* label;
    bool translate;
  };

  ~CAreaPartEditor() override;

  CProxyBuilder* GetProxy() const { return m_builder; }
  // Makes a part the shown one, as when the screen is shown with it selected.
  void Set(CPrxPersWheel* part);
  CPrxPersWheel* GetPart() const { return m_part; }
  const std::vector<TRangeType>& GetAvailable() const { return m_available; }
  const std::vector<TRangeType>& GetChosen() const { return m_chosen; }
  CAreaGrid* GetAvailableGrid() const { return m_grid_available; }
  CAreaDiagram* GetDiagram() const { return m_diagram; }
  CDialogUnsigned* GetChannelDialog() const { return m_dialog_channel; }
  CDialogRange* GetRangeDialog() const { return m_dialog_range; }
  CDialogMultiSlot* GetMultiDialog() const { return m_dialog_multi; }

  virtual void RefreshAvailable() = 0;
  virtual void UpdateControls() = 0;

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  virtual void UpdateObserverOptions();
  void UpdateObserverWheel(unsigned int code);
  // Takes the part the wheel selection now starts with.
  void UpdateObserverSelectionWheel();
  virtual void UpdateObserverSelectionRange();
  void UpdateObserverRange(CPrxPersRange* range, unsigned int code);

  virtual void OnGetCaption(CArea2* grid, unsigned int column, std::string& text);
  virtual void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                         bool& highlight, std::vector<COrlamoImage>& icons);
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row);
  void OnDblClick(CArea2* grid, unsigned int column, unsigned int row);
  virtual void OnChange(CArea2* area);
  virtual void OnLongClick(CArea2* area);

 protected:
  // Builds the buttons in the order given, then the diagram and the types grid; the editor adds its
  // main grid after them.
  CAreaPartEditor(CArea2* parent, CProxyBuilder* builder, const char* class_name,
                  const std::vector<TButtonEntry>& buttons, unsigned int button_count);

  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnVisible() override;
  void OnClose(CArea2* popup, TModalResult result) override;

  // The proxy root's options and selections, looked up again.
  void LookUpMirrors();
  // A button that reports its clicks to OnChange and its long presses to OnLongClick.
  CAreaButtonSoft* NewButton();
  void HoldButton(unsigned int which);
  // The main grid's reports wired to this editor and the grid added as a child.
  void AddMainGrid(CAreaGrid* grid, bool click);

  // The mirrors this screen watches while shown.
  virtual std::vector<CSubject*> Watched() const;
  // Whether the selections every edit needs are there.
  virtual bool SelectionsReady() const;
  // Whether the shared selections hold anything, which is then of the part shown.
  virtual bool HoldsEntries() const;
  virtual void RebuildLists();
  virtual void ClearLists();
  // A notification of a listed mirror; false when the subject is none of them.
  virtual bool UpdateObserverMember(CSubject* subject, unsigned int code);
  virtual void RepaintRange(const CPrxPersRange* range) = 0;

  virtual const char* MainCaption(unsigned int column) const = 0;
  // A cell of the main grid; false past its rows.
  virtual bool MainCell(unsigned int column, unsigned int row, std::string& text, bool& highlight,
                        std::vector<COrlamoImage>& icons) = 0;
  // The selections taken from the main grid's rectangle.
  virtual void SelectFromGrid() = 0;
  virtual void OnMainGridChanged();
  // A button other than Add, Change and Close, clicked while a part is shown.
  virtual void OnButton(CArea2* area) = 0;
  // The add button, the Insert key and a double click in the types grid.
  virtual void AddChosen(bool scroll);
  // The dialog that edits the main grid's selected cells.
  virtual void Change() = 0;
  // The channel dialog closed with OK: the channel (0-based) applied to the rectangle's rows.
  virtual void ApplyChannel(unsigned int channel, const CRect& rect) = 0;
  virtual void ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) = 0;
  virtual void OnCloseOther(CArea2* popup, TModalResult result, const CRect& rect);
  // The series dialog: the button it holds down, and the series it adds once confirmed.
  virtual CAreaButtonSoft* SeriesButton() const;
  virtual void AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum);
  // The button a key presses (`down` for the press, else the release); null when the key is not
  // this screen's.
  virtual CAreaButtonSoft* KeyButton(int key, bool down) const;

  // The types grid's rows, the chosen types kept only while still listed.
  void SetAvailable(std::vector<TRangeType> types);
  // The types of the list the part has no range of yet; none when its kind does not fit.
  void SetAvailableOnce(bool kind_fits, const TRangeType* types, std::size_t count);
  void TakePart(CPrxPersWheel* part);
  void ForgetPart();
  // The grids' frames drawn as the focus stands.
  void PaintFocus();
  void NameCell(TRangeType type, std::string& text, std::vector<COrlamoImage>& icons) const;
  // A row of the part's own range: its type, channel and limits in the columns given.
  void RangeCell(const CPrxPersRange& range, unsigned int column, unsigned int channel_column,
                 unsigned int range_column, std::string& text, std::vector<COrlamoImage>& icons) const;
  static std::string MinMaxText(const CPrxPersRange& range);
  void OpenChannelDialog(const char* caption, unsigned int offset);
  void OpenRangeDialog(const CPrxPersRange* shown);
  void OpenSeriesDialog();
  // Lays out the types grid, the diagram below it and the add and remove buttons beside it; the
  // main grid's left side and the grids' height come back.
  int LayoutShared(int& grid_height);
  // Buttons one below the other in the right-hand column, from that top.
  void StackButtons(int left, int top, std::initializer_list<unsigned int> buttons);
  // The main grid between `left` and the right-hand column, Close at its foot.
  void LayoutMainGrid(int left, int grid_height);
  int RightColumn() const;

  // The clipboard's slots (when asked for) and ranges, in its order.
  void ReadClipboard(std::vector<CPrxClipSlot>* slots, std::vector<CPrxClipRange>& ranges) const;
  void AddToClipboard(const std::vector<CPrxPersSlot*>& slots) const;
  void AddToClipboard(const std::vector<CPrxPersRange*>& ranges) const;

  static constexpr int c_button_width = 100;
  static constexpr int c_button_height = 40;

  CProxyBuilder* m_builder;
  CPrxOptions* m_options = nullptr;
  CPrxPersWheel* m_part = nullptr;
  CPrxSelectionPersWheel* m_selection_wheel = nullptr;
  CPrxSelectionPersRange* m_selection_range = nullptr;
  std::unique_ptr<CSubjectList<CPrxPersRange>> m_ranges;
  std::vector<CAreaButtonSoft*> m_buttons;
  CAreaDiagram* m_diagram = nullptr;
  CAreaGrid* m_grid_available = nullptr;
  CAreaGrid* m_grid_main = nullptr;
  CDialogUnsigned* m_dialog_channel = nullptr;
  CDialogRange* m_dialog_range = nullptr;
  CDialogMultiSlot* m_dialog_multi = nullptr;
  std::vector<TRangeType> m_available;
  std::vector<TRangeType> m_chosen;
};
