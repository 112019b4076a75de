#pragma once
// One colour of a colour slot: an 8-bit colour and the label it is shown under (may be empty).
#include <string>
#include <string_view>

#include "core/Colour.h"
#include "core/EnginePart.h"

class CPersSlot;

class CPersSlotColour : public CEnginePart {
 public:
  CPersSlotColour(CPersSlot* slot, TCmdRecepient recepient);
  // The label is built in place from the text given: a loaded slot passes its file's text unread.
  CPersSlotColour(CPersSlot* slot, TCmdRecepient recepient, const CColour8& colour, std::string_view label);
  ~CPersSlotColour() override;

  void Receive(const CCmdItem& item) override;
  // The colour, then the label.
  CDigest CalculateDigest() const override;

  CColour8 GetColour() const { return m_colour; }
  std::string GetLabel() const { return m_label; }
  bool GetModified() const { return m_modified; }
  // Setting it tells the slot; clearing it stays here.
  void SetModified(bool modified);
  // Position in the slot, -1 without one.
  int GetIndex() const;

  // Each change is notified; the flag only matches the other setters' form.
  void SetColour(const CColour8& colour, bool silent);
  void SetLabel(const std::string& label, bool silent);

  bool operator==(const CPersSlotColour& other) const {
    return m_colour == other.m_colour && m_label == other.m_label;
  }
  bool operator!=(const CPersSlotColour& other) const { return !(*this == other); }

  void Notify(unsigned int code);
  void SendDigest();

 private:
  CColour8 m_colour;
  std::string m_label;
  CPersSlot* m_slot;
  bool m_modified = false;
};
