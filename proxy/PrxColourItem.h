#pragma once
// The mirror of one colour of a colour library (recipient 2): its label and value as the engine
// last answered them.
#include <string>

#include "core/CmdItem.h"
#include "core/Colour.h"
#include "core/Subject.h"

class CCmdMacro;
class CPrxColourLibrary;

class CPrxColourItem : public CSubject {
 public:
  explicit CPrxColourItem(CPrxColourLibrary* library) : m_library(library) {}

  std::string GetLabel() const { return m_label; }
  CColour8 GetColour() const { return m_colour; }
  CPrxColourLibrary* GetLibrary() const { return m_library; }
  // Its position in its library; -1 without one.
  int GetIndex() const;

  // Undoable edits; the cached values change only when the engine answers.
  void SetLabel(const std::string& label);
  void SetColour(const CColour8& colour);

  // The engine's notifications and answers for this colour.
  void Receive(const CCmdItem& item);
  // An item addressed to this colour: its library's position, then its own.
  CCmdItem Address(TCmdCommand command) const;

 private:
  void Send(const CCmdMacro& macro);

  std::string m_label;
  CPrxColourLibrary* m_library;
  CColour8 m_colour{0, 0, 0, 255};
};
