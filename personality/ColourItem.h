#pragma once
// One named colour of a colour library (recipient 2), addressed by its library's position (Index)
// and its own position (IndexSub).
#include <string>

#include "core/Colour.h"
#include "core/EnginePart.h"

class CColourLibrary;

class CColourItem : public CEnginePart {
 public:
  explicit CColourItem(CColourLibrary* library);
  ~CColourItem() override;

  void Receive(const CCmdItem& item) override;

  CColourLibrary* GetLibrary() const { return m_library; }
  std::string GetLabel() const { return m_label; }
  CColour8 GetColour() const { return m_colour; }
  // Position in the library; -1 without one.
  int GetIndex() const;
  bool GetModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

  // A changed value is stored, marks the colour modified and, unless silent, goes up as the answer
  // of the matching get command.
  void SetLabel(const std::string& label, bool silent);
  void SetColour(const CColour8& colour, bool silent);

  void Notify(unsigned int code);

 private:
  CColourLibrary* m_library;
  std::string m_label;
  CColour8 m_colour{255, 255, 255, 255};
  bool m_modified = false;
};
