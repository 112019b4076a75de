#pragma once
// One cell of a multi-cell fixture: an ordered list of parts (wheels), at most one per kind except
// Colour Fix and Gobo (3), Custom (8) and Parked (no limit). Modes and models hold their own parts
// through this same base.
#include <pugixml.hpp>

#include <vector>

#include "core/Attribute.h"
#include "core/EnginePart.h"
#include "core/OwnedList.h"
#include "core/RangeType.h"

class CColourManager;
class CGoboManager;
class CPersManufacturer;
class CPersMode;
class CPersWheel;

char ReplaceUnderScore(char c);

class CPersSub : public CEnginePart {
 public:
  static constexpr unsigned int c_max_custom = 8;

  CPersSub(CPersMode* parent, CColourManager* colours, CGoboManager* gobos, CPersManufacturer* manufacturer,
           TCmdRecepient recepient);
  ~CPersSub() override;

  void Receive(const CCmdItem& item) override;
  using CEnginePart::UpdateProxy;
  // Pushes a value up as the answer to `command`, addressed by this object's index path.
  void UpdateProxy(TCmdCommand command, const CArg& argument) override;
  // The parts' digests in order.
  CDigest CalculateDigest() const override;

  // Appends one "part" element per part.
  virtual void Save(pugi::xml_node element) const;
  virtual bool GetModified() const;
  virtual void SetModified(bool modified);
  // Reads the "part" children; nothing for a null node.
  virtual void LoadXml(pugi::xml_node node);
  // Lets the owner fill the upper levels, writes the own position and returns the next level.
  virtual int SetIndex(CCmdItem& item) const;
  virtual void InvalidateCountChannel();
  virtual void Notify(unsigned int code);
  virtual const CPersSub* GetModelHandle() const;
  virtual bool SupportsAttribute(TAttribute attribute) const;
  virtual bool SupportsAttributeAndRange(TAttribute attribute, TRangeType type) const;
  virtual void MoveWheel(const CPersWheel* wheel, int distance);
  virtual void Process(const CCmdItem& item);
  virtual void CalculateCountChannel();

  // The most parts of one kind a holder may get by command or copy; 0 means no limit.
  static unsigned int MaximumAllowed(TPart kind);

  unsigned int GetCountWheel() const { return static_cast<unsigned int>(m_wheels.size()); }
  unsigned int GetCountWheel(TPart kind) const;
  CPersWheel* GetItemWheel(unsigned int index) const;
  // The n-th part (from 0) of a kind, null when there are fewer.
  CPersWheel* GetItemWheelPart(TPart kind, unsigned int n) const;
  // The part serving an attribute: its kind at the attribute's occurrence.
  CPersWheel* GetItemWheelAttribute(TAttribute attribute) const;
  int IndexOf(const CPersWheel* wheel) const;
  // Position in the owning mode or model, -1 without one.
  int GetIndex() const;
  CPersMode* GetParentMode() const { return m_parent; }
  CPersManufacturer* GetManufacturer() const { return m_manufacturer; }
  CColourManager* GetColourManager() const { return m_colour_manager; }
  CGoboManager* GetGoboManager() const { return m_gobo_manager; }
  TCmdRecepient GetRecepientWheel() const;

  int GetPositionResolution() const;
  unsigned int GetCountColours() const;
  unsigned int GetCountGobos() const;
  bool GetSupportsColourMix() const;
  bool GetSupportsColourRgb() const;
  bool GetSupportsColourCmy() const;

  unsigned int GetCountChannel();

  // The part for one "part" element of a file: a new one for the repeatable kinds, else the
  // existing part of that kind; no limit, no notification.
  CPersWheel* AcquireWheel(TPart kind);
  // Reads one "part" element: the legacy "type" or the "attribute" names the kind; an element
  // naming no kind is skipped.
  void LoadPart(pugi::xml_node node);
  // Null when the kind's limit is reached.
  CPersWheel* AddWheel(TPart kind, int position, bool silent);
  void RemoveWheel(const CPersWheel* wheel, bool silent);
  // Links the parts that share a control channel and takes each one's ranges out of the others'
  // idle bands; run after reading.
  void Finalize();

  // Copies the other's parts within the per-kind limits.
  CPersSub& operator=(const CPersSub& other);

 protected:
  void SetModifiedFlag(bool modified) { m_modified = modified; }
  bool GetModifiedFlag() const { return m_modified; }
  // The largest channel count of the own parts.
  unsigned int CalculateCountChannelWheels() const;
  void StoreCountChannel(unsigned int count) { m_count_channel = count; }
  unsigned int GetCachedCountChannel() const { return m_count_channel; }
  bool GetCountStale() const { return m_count_stale; }
  void SetCountStale(bool stale) { m_count_stale = stale; }
  // The part-level commands shared by subs, modes and models; true when handled.
  bool ProcessWheelCommand(const CCmdItem& item, unsigned int wheel_level, CCmdMacro& replies);
  void SendIfAny(const CCmdMacro& replies) {
    if (replies.GetCount() > 0) Send(replies);
  }
  void ClearWheels();
  // What a change of the parts' list tells once made: the holder unsaved, the parts' count.
  void TellWheels();

 private:
  CPersWheel* CreateWheel(TPart kind, int position);
  bool BelowLimit(TPart kind) const;

  bool m_modified = false;
  CColourManager* m_colour_manager;
  CGoboManager* m_gobo_manager;
  CPersManufacturer* m_manufacturer;
  COwnedList<CPersWheel, nodepool::Allocator> m_wheels;
  bool m_count_stale = true;
  unsigned int m_count_channel = 0;
  CPersMode* m_parent;
};
