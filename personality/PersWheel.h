#pragma once
// One part (wheel) of a sub, mode or model: one function of the fixture with its kind, label and
// switching time. Still missing: its ranges, slots, offsets and channel count, and its file form.
#include <pugixml.hpp>

#include "core/EnginePart.h"
#include "personality/BasePersonalityWheel.h"

class CColourManager;
class CGoboManager;
class CPersSub;

class CPersWheel : public CEnginePart, public CBasePersonalityWheel {
 public:
  CPersWheel(CPersSub* sub, TPart part, TCmdRecepient recepient, CColourManager* colours, CGoboManager* gobos);
  ~CPersWheel() override;

  void Receive(const CCmdItem& item) override;
  using CEnginePart::UpdateProxy;
  // Pushes a value up as the answer to `command`, addressed by the part's index path.
  void UpdateProxy(TCmdCommand command, const CArg& argument) override;
  // Kind, label, time, then slots and part-level ranges.
  CDigest CalculateDigest() const override;

  unsigned int GetCountRange(TRangeType type) const override;
  virtual void Notify(unsigned int code);
  virtual void Process(const CCmdItem& item);
  bool GetSupportsShake() const override;
  bool GetSupportsRotation() const override;

  unsigned int GetCountRange() const { return 0; }
  unsigned int GetCountSlot() const { return 0; }
  // What the "ccGetCountSlot" answer carries: macros of a Macro part, else slots.
  unsigned int GetCountSlotAnswer() const;

  CPersSub* GetSub() const { return m_sub; }
  CColourManager* GetColourManager() const { return m_colour_manager; }
  CGoboManager* GetGoboManager() const { return m_gobo_manager; }
  // Position in the owning sub, -1 without one.
  int GetIndex() const;
  // Lets the sub fill the upper levels, writes the part's position and returns the next level.
  int SetIndex(CCmdItem& item) const;
  TCmdRecepient GetRecepientSlot() const;
  TCmdRecepient GetRecepientRange() const;

  bool GetModified() const { return m_modified; }
  void SetModified(bool modified);
  void SetLabel(const std::string& label, bool silent);
  void SetTime(float time, bool silent);
  void SetPart(TPart part) { m_part = part; }
  float GetIndexAngle() const { return m_index_angle; }
  void SetIndexAngle(float angle) { m_index_angle = angle < 0.0f ? 0.0f : angle; }

  // The channels this part occupies; none until it holds ranges.
  unsigned int GetCountChannel() const { return 0; }
  void InvalidateCountChannel();

  // Writes the kind's function name, the label when not empty and the time when not the default.
  void Save(pugi::xml_node part) const;
  // Takes the label only for a Custom part and the time only for the kinds that switch over time.
  void Load(pugi::xml_node part);

  // Kind, label and time of the other part; the recipient stays the one its holder gave it.
  CPersWheel& operator=(const CPersWheel& other);

 private:
  CGoboManager* m_gobo_manager;
  CPersSub* m_sub;
  bool m_modified = false;
  CColourManager* m_colour_manager;
  float m_index_angle = 360.0f;
};
