#pragma once
// CDialogMatrixMapping: picks the order in which a pixel matrix numbers its cells, one row per
// mapping with its picture. It closes with 1 (OK, Return, a double click) or 2 (Cancel, Escape);
// the owner reads Get, which stays "Unknown" (9) until Set or a click chose a row. It changes no data.
#include <string>
#include <vector>

#include "core/FixtureClass.h"
#include "ui/Area.h"

class CAreaButtonSoft;
class CAreaCaptionBar;
class CAreaGrid;

class CDialogMatrixMapping : public CArea2 {
 public:
  static constexpr unsigned int c_width = 500;
  static constexpr unsigned int c_height = 300;
  static constexpr unsigned int c_icon_size = 32;
  // One row per mapping, hlvt (0) to cwbl (8).
  static constexpr unsigned int c_rows = matrixmapping::Unknown;

  explicit CDialogMatrixMapping(CArea2* parent);
  ~CDialogMatrixMapping() override;

  void Set(TMatrixMapping mapping);
  TMatrixMapping Get() const { return m_chosen; }
  void UpdateControls();

  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text);
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons);
  // A click on a mapping's row chooses it; a double click then closes with OK, also below the list.
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row, bool double_click);
  void OnChange(CArea2* sender);

  static void WrapperGetCaption(void* owner, CArea2* grid, unsigned int column, std::string& text);
  static void WrapperGetCell(void* owner, CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                             CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons);
  static void WrapperSelect(void* owner, CArea2* grid, unsigned int column, unsigned int row);
  static void WrapperDoubleClick(void* owner, CArea2* grid, unsigned int column, unsigned int row);
  static void WrapperChange(void* owner, CArea2* sender);

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;

 private:
  CAreaCaptionBar* m_caption;
  CAreaGrid* m_grid;
  CAreaButtonSoft* m_cancel;
  CAreaButtonSoft* m_ok;
  TMatrixMapping m_chosen = matrixmapping::Unknown;
};
