#pragma once
// CDialogPrism: picks a prism by its facet count from the pictures of the glyph page "prism". Each
// picture's label "facet_N" gives its number N; the list holds one row per picture by ascending N,
// whatever order the page lists its files in, and Set and Get speak N. It closes with 1 (OK,
// Return) or 2 (Cancel, Escape); the owner reads Get. It changes no data.
#include <string>
#include <vector>

#include "dialogs/DialogPicker.h"

class CDialogPrism : public CDialogPicker {
 public:
  static constexpr unsigned int c_width = 450;
  static constexpr unsigned int c_height = 300;
  static constexpr unsigned int c_icon_size = 32;

  // One row of the list: the facet count and the label of the picture that shows it.
  struct CFacet {
    unsigned int number;
    std::string label;
  };

  explicit CDialogPrism(CArea2* parent);
  ~CDialogPrism() override;

  void Set(unsigned int prism);
  unsigned int Get() const { return m_chosen; }
  // Reads the page's pictures into the rows again.
  void UpdateControls();
  const std::vector<CFacet>& GetFacets() const { return m_facets; }

  // The N of a label "facet_N" (N from 1, decimal digits only); 0 for any other label.
  static unsigned int FacetNumber(const std::string& label);

 protected:
  // The grid's reports.
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text) override;
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons) override;
  void OnSelect(CArea2* grid, unsigned int column, unsigned int row) override;
  void OnResize() override;

 private:
  CAreaGrid* m_grid;
  std::vector<CFacet> m_facets;
  unsigned int m_chosen = 1;
};
