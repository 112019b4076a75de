#pragma once
// The framework's base records of a cue and a cue list for the editions that play shows, with
// the names of their enumerations.
#include <cstdint>
#include <string>

#include "core/ArgValues.h"
#include "core/CueNumber.h"
#include "core/Time.h"

// TCueCondition, TPlayState and TTempoDivider are the enumerations that typed arguments carry.
using TPrecedence = std::uint32_t;
using TClRepeat = std::uint32_t;

namespace cuecondition {
inline constexpr TCueCondition Halt{0};
inline constexpr TCueCondition Follow{1};
inline constexpr TCueCondition Wait{2};
inline constexpr TCueCondition Unknown{3};
}  // namespace cuecondition

namespace playstate {
inline constexpr TPlayState Playing{0};
inline constexpr TPlayState Paused{1};
inline constexpr TPlayState Releasing{2};
inline constexpr TPlayState Stopped{3};
inline constexpr TPlayState Unknown{4};
}  // namespace playstate

// Named by the beat ratio: d8_1 is "8/1", d1_8 is "1/8".
namespace tempodivider {
inline constexpr TTempoDivider d8_1{0};
inline constexpr TTempoDivider d4_1{1};
inline constexpr TTempoDivider d2_1{2};
inline constexpr TTempoDivider d1_1{3};
inline constexpr TTempoDivider d1_2{4};
inline constexpr TTempoDivider d1_4{5};
inline constexpr TTempoDivider d1_8{6};
inline constexpr TTempoDivider Unknown{7};
}  // namespace tempodivider

namespace precedence {
inline constexpr TPrecedence HTP = 0;
inline constexpr TPrecedence LTP = 1;
inline constexpr TPrecedence None = 2;
}  // namespace precedence

namespace clrepeat {
inline constexpr TClRepeat Loop = 0;
inline constexpr TClRepeat Bounce = 1;
inline constexpr TClRepeat Random = 2;
inline constexpr TClRepeat Off = 3;
inline constexpr TClRepeat Unknown = 4;
}  // namespace clrepeat

class CBaseCue {
 public:
  CBaseCue() = default;
  virtual ~CBaseCue() = default;

  const std::string& GetLabel() const { return m_label; }
  const CCueNumber& GetNumber() const { return m_number; }
  const CCueNumber& GetLink() const { return m_link; }
  const CTime& GetWait() const { return m_wait; }
  virtual CTime GetDelay() const { return m_delay; }
  virtual CTime GetFadeIn() const { return m_fade_in; }
  virtual CTime GetFadeOut() const { return m_fade_out; }
  TCueCondition GetCondition() const { return m_condition; }
  std::uint32_t GetState() const { return m_state; }

  // Empty past the table; the reverse ignores case and falls back to Unknown.
  static std::string ConditionToString(TCueCondition condition);
  static TCueCondition StringToCondition(const std::string& text);

 protected:
  std::string m_label;
  CCueNumber m_number;
  CCueNumber m_link;
  CTime m_wait;
  CTime m_delay;
  CTime m_fade_in;
  CTime m_fade_out;
  TCueCondition m_condition = cuecondition::Halt;
  std::uint32_t m_state = 0;
};

class CBaseCuelist {
 public:
  static constexpr std::uint32_t c_max_cues = 1024;

  explicit CBaseCuelist(const std::string& label) : m_label(label) {}

  TTempoDivider GetTempoDivider() const { return m_tempo_divider; }
  TPrecedence GetPrecedence() const { return m_precedence; }
  TClRepeat GetRepeat() const { return m_repeat; }
  const CTime& GetReleaseTime() const { return m_release_time; }
  const std::string& GetLabel() const { return m_label; }
  bool GetChase() const { return m_chase; }

  // The divider's factor, 1 for "8/1" up to 64 for "1/8"; 2 for any other value.
  static unsigned int GetTempoDividerValue(TTempoDivider divider);

  // Each empty past its table; each reverse ignores case and falls back to its last value.
  static std::string PlayStateToString(TPlayState state);
  static TPlayState StringToPlayState(const std::string& text);
  static std::string TempoDividerToString(TTempoDivider divider);
  static TTempoDivider StringToTempoDivider(const std::string& text);
  static std::string PrecedenceToString(TPrecedence precedence);
  static TPrecedence StringToPrecedence(const std::string& text);
  static std::string RepeatToString(TClRepeat repeat);
  static TClRepeat StringToRepeat(const std::string& text);

 protected:
  TTempoDivider m_tempo_divider = tempodivider::d1_1;
  TPrecedence m_precedence = precedence::LTP;
  TClRepeat m_repeat = clrepeat::Loop;
  CTime m_release_time;
  std::string m_label;
  bool m_chase = false;
};
