/*
 * Copies a slot colour's value and label from its mirror for later pasting.
 */
#include "clipboard/PrxClipSlotColour.h"

#include "proxy/PrxPersSlotColour.h"

CPrxClipSlotColour& CPrxClipSlotColour::operator=(const CPrxPersSlotColour& colour) {
  m_colour = colour.GetColour();
  m_label = colour.GetLabel();
  return *this;
}
