#pragma once
// One DMX mode of a model: its own subs and parts, label and matrix settings. A model is itself a
// mode whose subs and parts are shared by all its modes.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/OwnedList.h"
#include "personality/BasePersonalityMode.h"
#include "personality/PersSub.h"

class CPersModel;
class CPersRange;
class CPersWheel;

class CPersMode : public CPersSub, public CBasePersonalityMode {
 public:
  // A loaded matrix width above this becomes 1.
  static constexpr unsigned int c_max_matrix_width = 512;
  static constexpr unsigned int c_max_profile_length = 32;
  // The sibling application's summary of a fixture's first channels: one function byte each.
  using TProfile = std::array<unsigned char, c_max_profile_length>;
  // Which part holds each byte of a profile and every channel each part claims, so that the export
  // can name the parts whose channels another part holds. A byte a Warm White or UV code cleared
  // counts as held by that code's part.
  struct CProfileClaims {
    std::array<const CPersWheel*, c_max_profile_length> holder{};
    // In the order claimed; a channel a part claims twice is listed twice.
    std::vector<std::pair<const CPersWheel*, unsigned int>> claimed;
  };

  CPersMode(CPersModel* model, CColourManager* colours, CGoboManager* gobos, CPersManufacturer* manufacturer,
            const std::string& label, TCmdRecepient recepient);
  ~CPersMode() override;

  void Receive(const CCmdItem& item) override;
  using CPersSub::UpdateProxy;
  void UpdateProxy(TCmdCommand command, const CArg& argument) override;
  // Mapping, width, label, then the subs' and the own parts' digests.
  CDigest CalculateDigest() const override;
  void Save(pugi::xml_node element) const override;
  bool GetModified() const override;
  void SetModified(bool modified) override;
  void LoadXml(pugi::xml_node node) override;
  int SetIndex(CCmdItem& item) const override;
  void InvalidateCountChannel() override;
  void Notify(unsigned int code) override;
  const CPersSub* GetModelHandle() const override;
  void Process(const CCmdItem& item) override;
  void CalculateCountChannel() override;

  CPersModel* GetModel() const { return m_model; }
  unsigned int GetCountSub() const { return static_cast<unsigned int>(m_subs.size()); }
  CPersSub* GetItemSub(unsigned int index) const;
  int IndexOf(const CPersSub* sub) const;
  using CPersSub::IndexOf;
  // Position in the owning model, -1 without one.
  int GetIndex() const;

  // A negative index appends; an index at or past the end appends.
  CPersSub* AddSub(TCmdRecepient recepient, int index, bool silent);
  void RemoveSub(const CPersSub* sub, bool silent);

  void SetMatrixMappingMethod(TMatrixMapping mapping, bool silent);
  void SetMatrixWidth(unsigned int width, bool silent);
  void SetLabel(const std::string& label, bool silent);

  // Claims the profile bytes of this holder's own parts and their slots; `claims`, when given,
  // records who claimed and who holds each byte (the bytes are the same either way).
  void AddProfile(TProfile& profile, CProfileClaims* claims = nullptr);
  // The code of one range; false where the range claims no channel. Kinds without a function of
  // their own answer true and leave `code` as it was.
  static bool FetchProfile(TPart kind, const CPersRange& range, unsigned char& code, bool& pairing);
  // Writes `code` (with the inverted flag where it applies) at the range's offset when that byte
  // is still free and the offset lies below `count_channel` and inside the profile; `claims`, when
  // given, records the claim of `wheel`, whether or not the byte was free.
  static void AddToProfile(TProfile& profile, unsigned char code, const CPersRange& range, unsigned int count_channel,
                           const CPersWheel* wheel = nullptr, CProfileClaims* claims = nullptr);
  // Remembers a Warm White or UV range of one of this holder's parts for the final pass.
  void SetSpecial(const CPersRange& range, unsigned int part_index, unsigned int range_index);
  // Moves the codes of the remembered Warm White and UV ranges onto their own channels.
  void FinalizeSpecials(TProfile& profile, CProfileClaims* claims = nullptr);

  // Matrix settings, subs and own parts of the other mode; not its label.
  CPersMode& operator=(const CPersMode& other);

 protected:
  // The mode's own subs and parts, as both the mode and the model count them.
  unsigned int CalculateCountChannelHolder();
  // Reads the matrix attributes shared by mode and model elements.
  void LoadMatrix(pugi::xml_node node);
  void SaveMatrix(pugi::xml_node element) const;
  // The matrix and sub commands shared by mode and model; true when handled.
  bool ProcessModeCommand(const CCmdItem& item, TCmdRecepient sub_recepient, int sub_level, CCmdMacro& replies);
  void ClearSubs();
  // Subs added silently, `count` of them before `index` (appended when out of range), all or none.
  void AddSubs(TCmdRecepient recepient, int index, unsigned int count);
  // What `changes` changes of the subs' list tell once made: the mode unsaved, the list.
  void TellSubs(unsigned int changes);
  const COwnedList<CPersSub>& GetSubs() const { return m_subs; }

 private:
  COwnedList<CPersSub> m_subs;
  CPersModel* m_model;
  std::vector<std::pair<unsigned int, unsigned int>> m_special_ranges;
};
