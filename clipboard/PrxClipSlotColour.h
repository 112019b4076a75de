#pragma once
// A copy of one colour of a slot: its colour and label. The slot snapshot sends it within the
// command that appends the colour.
#include <string>

#include "core/Colour.h"

class CPrxPersSlotColour;

class CPrxClipSlotColour {
 public:
  CPrxClipSlotColour& operator=(const CPrxPersSlotColour& colour);

  CColour8 GetColour() const { return m_colour; }
  std::string GetLabel() const { return m_label; }

 private:
  CColour8 m_colour;
  std::string m_label;
};
