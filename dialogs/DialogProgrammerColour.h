#pragma once
// CDialogProgrammerColour: picks a colour for a colour slot, either a named colour of one of the
// colour libraries (a grid of swatches, one library per tab) or a free mix of red, green, blue and
// white on four faders (the "Manual Mix" tab). It closes with 1 (OK, Return, a double click on a
// swatch) or 2 (Cancel, Escape, which restore the initial colour); the owner reads Get and
// GetLabel. It changes nothing in the libraries; on closing it remembers the library shown.
#include <memory>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "proxy/Selection.h"
#include "ui/Area.h"
#include "ui/Callback.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaFaderSoft;
class CAreaScrollbar;
class CAreaSwatch;
class CProxyPersonality;
class CPrxColourItem;
class CPrxColourLibrary;
class CPrxColourManager;
class CPrxOptions;

class CDialogProgrammerColour : public CArea2 {
 public:
  static constexpr unsigned int c_width = 600;
  static constexpr unsigned int c_height = 600;
  static constexpr unsigned int c_columns = 4;
  static constexpr unsigned int c_rows_small = 8;
  static constexpr unsigned int c_rows = 12;
  // Below this height the grid has the small number of rows.
  static constexpr unsigned int c_height_small = 551;

  CDialogProgrammerColour(CArea2* parent, CProxyPersonality* personality);
  // Remembers the library shown in the options.
  ~CDialogProgrammerColour() override;

  // The initial and the current colour.
  void Set(const CColour16& colour);
  CColour16 Get() const { return m_colour; }
  // The chosen library colour's label; empty for a manual mix.
  std::string GetLabel() const;
  // Called with the dialog whenever the current colour changes.
  void SetOnChange(CCallback::TFunction function) { m_on_change.Set(std::move(function)); }

  // The tabs anew: one per library, in the manager's order, then "Manual Mix".
  void Load();
  // The swatch grid anew at the dialog's height, then filled.
  void BuildSwatches();
  // Each swatch shows its colour of the library shown from the scroll offset on, or hides.
  void SetSwatches();
  void ArrangeSwatches(const CRect& area);
  void UpdateControls();

  CPrxColourLibrary* GetLibrary() const { return m_selection_library->GetItem(0); }
  unsigned int GetRows() const { return m_rows; }
  unsigned int GetScrollOffset() const { return m_scroll_offset; }
  const std::vector<CAreaSwatch*>& GetSwatches() const { return m_swatches; }
  const std::vector<CAreaButtonSoft*>& GetTabs() const { return m_tabs; }
  CAreaScrollbar* GetScrollbar() const { return m_scroll; }
  // Red, green, blue, white.
  CAreaFaderSoft* GetFader(unsigned int index) const { return index < 4 ? m_faders[index] : nullptr; }

  void OnChange(CArea2* sender);
  void OnDblClick(CArea2* swatch);

  void UpdateObserver(CSubject* subject, unsigned int code) override;
  void UpdateObserverSelectionLibrary(unsigned int code);
  void UpdateObserverSelectionColour(unsigned int code);

  void SetVisible(bool visible) override;

 protected:
  void OnMouseWheel(const CPoint& point, int steps, bool& handled) override;
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;

 private:
  // The library colour a swatch position stands for from the scroll offset on; null without one.
  CPrxColourItem* ColourAt(unsigned int swatch) const;
  // The swatch rows the library shown needs, a partly filled last row counted.
  unsigned int RowsNeeded() const;
  void ApplyVisibility();
  void ReportChange();

  CAreaCaptionBar* m_caption;
  CAreaFaderSoft* m_faders[4];
  CAreaButtonSoft* m_ok;
  CAreaButtonSoft* m_cancel;
  std::vector<CAreaButtonSoft*> m_tabs;
  CAreaScrollbar* m_scroll;
  std::vector<CAreaSwatch*> m_swatches;
  CPrxColourManager* m_colour_manager = nullptr;
  CPrxOptions* m_options = nullptr;
  std::unique_ptr<CSelection<CPrxColourLibrary>> m_selection_library;
  std::unique_ptr<CSelection<CPrxColourItem>> m_selection_colour;
  unsigned int m_scroll_offset = 0;
  CCallback m_on_change;
  CColour16 m_colour_initial;
  CColour16 m_colour;
  unsigned int m_columns = c_columns;
  unsigned int m_rows = c_rows;
};
