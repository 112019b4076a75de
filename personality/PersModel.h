#pragma once
// One fixture model of a manufacturer: its modes, change log, model-level subs and parts, and its
// own properties (label, alias, forced class, angles, matrix settings).
#include <string>
#include <vector>

#include "core/FixtureClass.h"
#include "personality/PersMode.h"

struct CExportLeftOut;
class CPersChange;
class CPersManufacturer;

class CPersModel : public CPersMode {
 public:
  CPersModel(CColourManager* colours, CGoboManager* gobos, CPersManufacturer* manufacturer);
  ~CPersModel() override;

  void Receive(const CCmdItem& item) override;
  using CPersMode::UpdateProxy;
  void UpdateProxy(TCmdCommand command, const CArg& argument) override;
  // Label, alias, forced class, angles, then modes, subs, parts and change-log entries; the
  // matrix settings are left out.
  CDigest CalculateDigest() const override;
  void Save(pugi::xml_node element) const override;
  bool GetModified() const override;
  void SetModified(bool modified) override;
  void LoadXml(pugi::xml_node node) override;
  int SetIndex(CCmdItem& item) const override;
  void InvalidateCountChannel() override;
  void Notify(unsigned int code) override;
  void Process(const CCmdItem& item) override;

  CPersManufacturer* GetManufacturer() const { return m_manufacturer; }
  // Position in the manufacturer, -1 without one.
  int GetIndex() const;
  // Label order ignoring case.
  bool operator<(const CPersModel& other) const;

  unsigned int GetCount() const { return static_cast<unsigned int>(m_modes.size()); }
  CPersMode* GetItem(unsigned int index) const;
  CPersMode* GetItem(const std::string& label) const;
  int IndexOf(const CPersMode* mode) const;
  int IndexOf(const std::string& label) const;
  int IndexOf(const CPersChange* change) const;
  using CPersMode::IndexOf;
  CPersMode* AddMode(const std::string& label, int index, bool silent);
  void RemoveMode(const CPersMode* mode, bool silent);
  void MoveMode(const CPersMode* mode, int distance);

  // The model-level subs first, then those of the given mode when it is one of this model's.
  unsigned int GetCountSub(const CPersMode* mode) const;
  CPersSub* GetItemSub(const CPersMode* mode, unsigned int index) const;
  using CPersMode::GetCountSub;
  using CPersMode::GetItemSub;
  unsigned int GetMatrixWidth(const CPersMode* mode) const;
  TMatrixMapping GetMatrixMapping(const CPersMode* mode) const;
  using CPersMode::GetMatrixWidth;
  bool HasSubs() const;

  unsigned int GetCountChange() const { return static_cast<unsigned int>(m_changes.size()); }
  CPersChange* GetItemChange(unsigned int index) const;
  // Dated with the application clock (the local time when there is none).
  CPersChange* AddChange(const std::string& user_name, const std::string& notes, int index, bool silent);
  void RemoveChange(const CPersChange* change, bool silent);
  void SaveChangeLog(pugi::xml_node element) const;

  std::string GetAlias() const { return m_alias; }
  TFixtureClass GetForcedClass() const { return m_forced_class; }
  float GetAnglePan() const { return m_angle_pan; }
  float GetAngleTilt() const { return m_angle_tilt; }
  void SetAlias(const std::string& alias, bool silent);
  void SetForcedClass(TFixtureClass fixture_class);
  void SetAnglePan(float angle);
  void SetAngleTilt(float angle);
  void SetMatrixMapping(TMatrixMapping mapping, bool silent) { SetMatrixMappingMethod(mapping, silent); }

  // The forced class, or the automatic one when none is forced.
  TFixtureClass GetClass() const;
  TFixtureClass DetermineClass() const;
  bool GetSupportsLenses() const;
  float GetItemLens(unsigned int index) const;
  std::string GetLabelDefault() const;

  // The channels the fixture occupies in a mode: the largest of the model's own count, each
  // model-level sub's count and the mode's own count.
  unsigned int GetCountChannel(CPersMode* mode);
  using CPersMode::GetCountChannel;
  unsigned int GetCountChannelsMin();
  unsigned int GetCountChannelsMax();
  // The answer to cmd::ccGetSummary: what the library browser shows of the model.
  void AddSummary(const CCmdItem& request, CCmdMacro& replies);

  // Fills a "model" element of the sibling application's export: label, class and the profile
  // text, or one "mode" element per mode without subs of its own. The modes left out, and the parts
  // that lost a channel to another part, are counted and named in `left_out`, when given.
  void Export(pugi::xml_node element, CExportLeftOut* left_out = nullptr);
  // Every byte "no function", with the end marker after the fixture's last channel in `mode`.
  void PrepareProfile(TProfile& profile, CPersMode* mode);
  static std::string ConvertProfile(const TProfile& profile);

  // Everything but the label, which the caller sets.
  CPersModel& operator=(const CPersModel& other);

 private:
  // Adds a mode under a label already known to be unique among this model's modes.
  CPersMode* InsertMode(const std::string& unique, int index, bool silent);
  // What a change of the modes' list tells once made: the model unsaved, the list.
  void TellModes();
  void ClearModes();
  void ClearChanges();
  // Whether the mode is one of this model's.
  bool Owns(const CPersMode* mode) const;

  COwnedList<CPersMode> m_modes;
  COwnedList<CPersChange> m_changes;
  std::string m_alias;
  std::vector<float> m_lenses;
  TFixtureClass m_forced_class = fixtureclass::Unknown;
  float m_angle_pan = 180.0f;
  float m_angle_tilt = 90.0f;
  CPersManufacturer* m_manufacturer;
};
