#pragma once
// A named family of colours (recipient 1), addressed by its position in the manager's libraries
// list. Palettes are libraries too, kept in a list of their own that no command reaches.
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "core/Colour.h"
#include "core/EnginePart.h"
#include "core/OwnedList.h"
#include "personality/ColourItem.h"

class CColourManager;

class CColourLibrary : public CEnginePart {
 public:
  CColourLibrary(CColourManager* manager, const std::string& label);
  // Deletes the colours, last first, then reports its release.
  ~CColourLibrary() override;

  void Receive(const CCmdItem& item) override;

  CColourManager* GetManager() const { return m_manager; }
  std::string GetLabel() const { return m_label; }
  // Stores a different label, marks the library modified and, unless silent, reports it upward.
  void SetLabel(const std::string& label, bool silent);
  unsigned int GetCount() const { return static_cast<unsigned int>(m_colours.size()); }
  CColourItem* GetItem(unsigned int index) const;
  // The first colour whose label equals the text ignoring case.
  CColourItem* GetItem(const std::string& label) const;
  CColourItem* GetItem(const CColour8& colour) const;
  int IndexOf(const CColourItem* colour) const;
  // Position in the manager's libraries list; -1 without a manager and for a palette.
  int GetIndex() const;

  bool GetPalette() const { return m_palette; }
  void SetPalette(bool palette);
  bool GetModified() const;
  void SetModified(bool modified);

  // Libraries have no names of their own for a colour: always the empty text.
  std::string ColourToString(const CColour8& colour) const;

  // "Colour 01", "Colour 02", ...: the first such label no colour bears.
  std::string CreateUniqueLabel() const;
  // Appends a colour; an empty label is replaced by CreateUniqueLabel().
  CColourItem* Add(const std::string& label, const CColour8& colour, bool silent);
  void Remove(CColourItem* colour);
  // |steps| single steps, toward the end for positive steps; stops at either end.
  void Move(const CColourItem* colour, int steps);

  bool operator<(const CColourLibrary& other) const { return GetCount() < other.GetCount(); }

  void Notify(unsigned int code);

  // An exclusive hold on the manager's lock, for a change the loading threads' look-ups must not
  // see half done; an empty lock without a manager.
  static std::unique_lock<std::shared_mutex> LockForChange(const CColourLibrary* library);

 private:
  CColourManager* m_manager;
  COwnedList<CColourItem> m_colours;
  std::string m_label;
  bool m_modified = true;
  bool m_palette = false;
};

// Sort predicate of the palettes list: fewer colours first.
bool SortLT(const CColourLibrary* a, const CColourLibrary* b);
