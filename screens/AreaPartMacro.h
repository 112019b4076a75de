#pragma once
// The editor of a macro part: its On and Reserved ranges, the On ranges numbered as macros 1, 2,
// ...; its channel dialog moves every range of the part at once, and a long press on the add button
// adds a series of ranges.
#include "screens/AreaPartBase.h"

class CAreaPartMacro : public CAreaPartBase {
 public:
  CAreaPartMacro(CArea2* parent, CProxyBuilder* builder);

  // The number of On ranges among the part's first n ranges.
  unsigned int GetRangeIndex(unsigned int n) const;

  void RefreshAvailable() override;
  void OnGetCaption(CArea2* grid, unsigned int column, std::string& text) override;
  void OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text, CColour8& colour,
                 bool& highlight, std::vector<COrlamoImage>& icons) override;
  void OnLongClick(CArea2* area) override;

 protected:
  void AddChosen(bool scroll) override;
  void ApplyChannel(unsigned int channel, const CRect& rect) override;
  CAreaButtonSoft* SeriesButton() const override { return m_buttons[BUTTON_ADD]; }
  void AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum) override;
  const char* ChannelCaption() const override { return "Set channel"; }
};
