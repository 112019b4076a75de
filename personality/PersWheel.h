#pragma once
// One part (wheel) of a sub, mode or model: one function of the fixture with its kind, label,
// switching time, part-level ranges and slots, and the channel bookkeeping built on their offsets.
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/DmxRange.h"
#include "core/EnginePart.h"
#include "core/IpAddress.h"
#include "core/OwnedList.h"
#include "personality/BasePersonalityWheel.h"

class CColourManager;
class CGoboManager;
class CPersRange;
class CPersSlot;
class CPersSub;

class CPersWheel : public CEnginePart, public CBasePersonalityWheel {
 public:
  CPersWheel(CPersSub* sub, TPart part, TCmdRecepient recepient, CColourManager* colours, CGoboManager* gobos);
  // Slots last first, then ranges last first.
  ~CPersWheel() override;

  void Receive(const CCmdItem& item) override;
  using CEnginePart::UpdateProxy;
  // Pushes a value up as the answer to `command`, addressed by the part's index path.
  void UpdateProxy(TCmdCommand command, const CArg& argument) override;
  // Kind, label, time, then slots and part-level ranges.
  CDigest CalculateDigest() const override;

  // For "Idle" the idle bands; otherwise the part-level ranges of the type (slot ranges do not count).
  unsigned int GetCountRange(TRangeType type) const override;
  virtual void Notify(unsigned int code);
  virtual void Process(const CCmdItem& item);
  bool GetSupportsShake() const override;
  bool GetSupportsRotation() const override;

  // The most part-level ranges of one type: 256 for on, off, idle, reserved and closed bands, none
  // for "Unknown", one for every other type.
  static unsigned int MaximumAllowed(TRangeType type);
  // The type a part of this kind stores for a range given as `type` (a shutter keeps no control or
  // on band: they become linear and closed).
  static TRangeType TypeStored(TPart part, TRangeType type);

  unsigned int GetCountRange() const { return static_cast<unsigned int>(m_ranges.size()); }
  CPersRange* GetItemRange(unsigned int index) const;
  CPersRange* GetItemRange(TRangeType type, unsigned int n) const;
  // A default, invalid range when there is none.
  CDmxRange GetItemDmxRange(unsigned int index) const;
  CDmxRange GetItemDmxRange(TRangeType type, unsigned int n) const;
  unsigned int GetCountSlot() const { return static_cast<unsigned int>(m_slots.size()); }
  CPersSlot* GetItemSlot(unsigned int index) const;
  // The first slot whose value argument equals the given one.
  CPersSlot* GetItemSlotArgument(const CArg& argument) const;
  int IndexOf(const CPersRange* range) const;
  int IndexOf(const CPersSlot* slot) const;
  // What the "ccGetCountSlot" answer carries: macros (on bands) of a Macro part, else slots.
  unsigned int GetCountSlotAnswer() const;
  bool SupportsShutter() const { return false; }

  CPersSub* GetSub() const { return m_sub; }
  CColourManager* GetColourManager() const { return m_colour_manager; }
  CGoboManager* GetGoboManager() const { return m_gobo_manager; }
  // Position in the owning sub, -1 without one.
  int GetIndex() const;
  // Lets the sub fill the upper levels, writes the part's position and returns the next level.
  int SetIndex(CCmdItem& item) const;
  // The index level of the part's slots and part-level ranges.
  unsigned int GetChildLevel() const;
  TCmdRecepient GetRecepientSlot() const;
  TCmdRecepient GetRecepientRange() const;

  bool GetModified() const;
  void SetModified(bool modified);
  void SetLabel(const std::string& label, bool silent);
  void SetTime(float time, bool silent);
  void SetPart(TPart part) { m_part = part; }
  float GetIndexAngle() const { return m_index_angle; }
  void SetIndexAngle(float angle) { m_index_angle = angle < 0.0f ? 0.0f : angle; }

  // Null when refused: over the type's limit, or "Unknown". Inserted before the part-level range
  // at `position`, else appended.
  CPersRange* AddRange(const CDmxRange& range, bool silent, int position = -1);
  CPersRange* AddRange(TRangeType type, bool silent);
  // The given range with the given type, silently and without joining the last range's channel.
  CPersRange* AddRange(TRangeType type, const CDmxRange& range);
  void RemoveRange(const CPersRange* range, bool silent);
  void ClearRanges(bool silent);
  void Move(const CPersRange* range, int distance);

  // Inserts before the slot at `position`, else appends; with a range it also gets its first
  // band, and on a gobo or prism part its gobo or facet count.
  CPersSlot* AddSlot(bool silent, int position, bool with_range);
  // Marks the part modified even when silent.
  void RemoveSlot(const CPersSlot* slot, bool silent);
  void ClearSlots(bool silent);
  void Move(const CPersSlot* slot, int distance);

  void SetOffsetAllRanges(unsigned int offset);
  void SetOffsetAllSlots(unsigned int offset);

  // Resize for a remote caller: one digest request per child, with the caller's return address.
  void SetCountRange(unsigned int count, CCmdMacro& macro, const CIpAddress& address);
  void SetCountSlot(unsigned int count, CCmdMacro& macro, const CIpAddress& address);

  // Channels: every range's offset counts from the fixture's first channel.
  void CalculateOffsets() const;
  void GetOffsets(std::set<unsigned int>& offsets) const;
  // The largest offset used, -1 when none.
  int GetMaxOffsets() const;
  bool IsOffsetUsed(unsigned int offset) const;
  bool IsOffsetUsed(const std::set<unsigned int>& offsets) const;
  void InvalidateOffsets() { m_offsets_stale = true; }
  void InvalidateIdleRanges() { m_idle_stale = true; }
  // Highest offset + 1; 0 without ranges.
  unsigned int GetCountChannel() const;
  void CalculateCountChannel() const;
  void InvalidateCountChannel();

  // The value bands of the part's channels that none of its ranges covers.
  void CalculateIdleRanges() const;
  // Takes a range's band out of the idle bands of its channel.
  void ProcessRange(const CDmxRange& range) const;
  unsigned int GetCountIdle() const;
  CDmxRange GetItemIdle(unsigned int index) const;

  // Sibling parts sharing a control channel; never null, itself or a duplicate.
  void AddCoop(CPersWheel* wheel);
  // As AddCoop for each in turn; the wheels must be distinct non-null siblings other than this one.
  void AddCoops(CPersWheel* const* wheels, std::size_t count);
  void RemoveCoop(const CPersWheel* wheel);
  void ClearCoop() { m_coop.clear(); }
  std::vector<CPersWheel*> GetCoop() const { return {m_coop.begin(), m_coop.end()}; }
  // Takes the part-level ranges out of the co-operating parts' idle bands.
  void Finalize();

  // 6 apart on different channels, 5 a within b, 3 b covers a's min only, 4 b covers a's max only,
  // 2 b strictly within a, 1 apart on one channel.
  static int GetRangeSituation(const CDmxRange& a, const CDmxRange& b);

  // Writes the kind's function name, the label, the time, the ranges and the slots.
  void Save(pugi::xml_node part) const;
  // Takes the label only for a Custom part and the time only for the kinds that switch over time;
  // ranges pass the kind adjustments and limits.
  void Load(pugi::xml_node part);

  // Slots, kind, label, time and ranges of the other part; the recipient stays the one its holder
  // gave it, and the co-op list empties.
  CPersWheel& operator=(const CPersWheel& other);

 private:
  void MarkModified() { SetModified(true); }
  CPersRange* AddRangeChecked(const CDmxRange& given, bool silent, bool join_channel, int position = -1);
  // What a change of the ranges' list tells once made: the part unsaved, the ranges' count.
  void TellRanges();
  // A band for a slot's first range: its lowest and its highest value.
  using TBand = std::optional<std::pair<unsigned char, unsigned char>>;
  // A slot as AddSlot would put before `position`, made aside: nothing of the part changes until it
  // goes in (InsertSlot). With a range it gets its first band (`band`, else the part's first idle
  // band on the first slot's channel), and on a gobo or prism part its gobo or facet count.
  std::unique_ptr<CPersSlot> MakeSlot(int position, bool with_range, const TBand& band = {});
  // Puts the slot in before `position` (appended when out of range); memory refused leaves the list
  // as it was, and the slot goes.
  CPersSlot* InsertSlot(std::unique_ptr<CPersSlot> slot, int position);
  // What adding `slot` tells once it is in (nothing of the part's own when `silent`).
  void TellSlotAdded(CPersSlot& slot, bool silent);
  // What removing a slot tells once it is out: the part unsaved, the slots' count.
  void TellSlots();
  // Marks offsets and idle bands stale and invalidates the channel count.
  void RangesChanged();
  // ProcessRange on idle bands known to be up to date.
  void CarveIdle(const CDmxRange& range) const;
  // Takes the range's band out of the idle band at index n, on the range's channel.
  void CarveBand(std::size_t n, const CDmxRange& range) const;

  // Filled for most parts of every file read: in the pool with the tree, like the idle bands.
  nodepool::Vector<CPersWheel*> m_coop;
  // Both rebuilt for every part read: kept in the pool with the tree rather than on the heap.
  mutable nodepool::Vector<CDmxRange> m_idle;
  COwnedList<CPersRange, nodepool::Allocator> m_ranges;
  COwnedList<CPersSlot, nodepool::Allocator> m_slots;
  CGoboManager* m_gobo_manager;
  mutable bool m_count_stale = true;
  mutable int m_highest_offset = 0;
  CPersSub* m_sub;
  bool m_modified = false;
  CColourManager* m_colour_manager;
  float m_index_angle = 360.0f;
  // Ascending, each offset once: a part uses few channels, so a sorted array keeps its place between
  // rebuilds where a tree would give back and take again a node per channel.
  mutable nodepool::Vector<unsigned int> m_offsets;
  mutable bool m_offsets_stale = true;
  mutable bool m_idle_stale = true;
};
