#pragma once
// One position of a colour fix, gobo or prism part: up to eight colours, or a gobo, or a prism's
// facet count, with the ranges that select it on the fixture's channels.
#include <pugixml.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Attribute.h"
#include "core/Colour.h"
#include "core/DmxRange.h"
#include "core/EnginePart.h"
#include "core/OwnedList.h"

class CColourManager;
class CGobo;
class CGoboManager;
class CPersRange;
class CPersSlotColour;
class CPersWheel;

class CPersSlot : public CEnginePart {
 public:
  static constexpr unsigned int c_max_colours = 8;

  CPersSlot(CPersWheel* wheel, CGoboManager* gobos, CColourManager* colours, TCmdRecepient recepient, TPart part);
  // Colours, then ranges, each last first.
  ~CPersSlot() override;

  void Receive(const CCmdItem& item) override;
  // Facet, part, gobo tag, then the colours' and the ranges' digests.
  CDigest CalculateDigest() const override;
  virtual void Process(const CCmdItem& item);

  CGobo* GetGobo() const { return m_gobo; }
  unsigned int GetFacet() const { return m_facet; }
  bool GetRotating() const { return m_rotating; }
  TPart GetPart() const { return m_part; }
  CPersWheel* GetWheel() const { return m_wheel; }
  unsigned int GetCountRange() const { return static_cast<unsigned int>(m_ranges.size()); }
  unsigned int GetCountColour() const { return static_cast<unsigned int>(m_colours.size()); }
  CPersRange* GetItem(unsigned int index) const;
  CPersSlotColour* GetItemColour(unsigned int index) const;
  // A default, invalid range out of range.
  CDmxRange GetItemRange(unsigned int index) const;
  unsigned int GetCount(TRangeType type) const;
  // The n-th range of a type, from 0; a default, invalid range when there is none.
  CDmxRange GetItem(TRangeType type, unsigned int n) const;
  int IndexOf(const CPersRange* range) const;
  int IndexOf(const CPersSlotColour* colour) const;
  // Position in the wheel, -1 without one.
  int GetIndex() const;
  // Whether a range other than an idle or reserved one sits on the offset.
  bool IsOffsetUsed(unsigned int offset) const;
  // Lets the wheel fill the upper levels, writes the own position and returns the children's level.
  int SetIndex(CCmdItem& item) const;
  TCmdRecepient GetRecepientRange() const;
  TCmdRecepient GetRecepientColour() const;

  bool GetModified() const;
  void SetModified(bool modified);

  // Always passes the mark to the wheel, whose offsets, idle bands and count follow the slot's ranges.
  void InvalidateCountChannel();
  // Highest range offset + 1; 1 without ranges.
  unsigned int GetCountChannel();
  void CalculateCountChannel();
  // The distinct offsets of the slot's ranges; worked out when asked, so a loaded library does not
  // carry a set per slot.
  std::set<unsigned int> GetOffsets() const;

  void SetOffsetAllRanges(unsigned int offset);
  void SetGobo(CGobo* gobo, bool silent);
  void SetFacet(unsigned int facet, bool silent);
  void SetRotating(bool rotating) { m_rotating = rotating; }

  // A negative position or one at or past the end appends.
  CPersRange* AddRange(const CDmxRange& range, int position, bool silent);
  CPersRange* AddRange(TRangeType type, int position, bool silent);
  void AddRange(const std::vector<CDmxRange>& ranges, bool silent);
  void RemoveRange(const CPersRange* range, bool silent);
  void ClearRanges(bool silent);
  // Null when the slot already holds eight colours.
  CPersSlotColour* AddColour(const CColour8& colour, std::string_view label, int position, bool silent);
  void RemoveColour(const CPersSlotColour* colour, bool silent);
  // Becomes the half-way position: the first colours of the previous and the next slot.
  void SplitColour();

  // Colour Fix: the colours (at most four); Prism: the facet; otherwise an empty Colour argument.
  CArg GetArgument() const;
  void SetArgument(const CArg& argument, bool silent);

  void Notify(unsigned int code);

  // Same gobo, facet, part and rotating flag.
  bool operator==(const CPersSlot& other) const;
  // Everything but the owner and the recipients; nothing is notified or marked modified.
  CPersSlot& operator=(const CPersSlot& other);
  void Copy(const CPersSlot& other) { *this = other; }

  void Save(pugi::xml_node slot) const;
  // Reads a "slot" element; its colour, gobo or prism children decide the slot's part.
  void Load(pugi::xml_node slot);

 private:
  // The index level of the slot's ranges and colours.
  unsigned int GetChildLevel() const;
  // What a change of the ranges' list tells once made: the slot unsaved, the list.
  void TellRanges();

  bool m_count_stale = true;
  unsigned int m_highest_offset = 0;
  COwnedList<CPersRange, nodepool::Allocator> m_ranges;
  COwnedList<CPersSlotColour, nodepool::Allocator> m_colours;
  CColourManager* m_colour_manager;
  CGobo* m_gobo = nullptr;
  CGoboManager* m_gobo_manager;
  unsigned int m_facet = 1;
  bool m_rotating = true;
  bool m_modified = false;
  TPart m_part;
  CPersWheel* m_wheel;
};
