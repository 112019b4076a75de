/*
 * Translates the cue and cue list enumerations to display names and back. Each table is indexed by
 * the enumeration's value, so its order must follow the constants in the header. The conversions
 * are static and keep no state; they pass their table to the nametable helpers, together with a
 * fallback value when reading text.
 */
#include "core/BaseCue.h"

#include <string_view>

#include "core/NameTable.h"

namespace {

constexpr std::string_view c_conditions[] = {"Halt", "Follow", "Wait", "Unknown"};
constexpr std::string_view c_play_states[] = {"Playing", "Paused", "Releasing", "Stopped",
                                            "Unknown"};
constexpr std::string_view c_tempo_dividers[] = {"8/1", "4/1", "2/1", "1/1",
                                               "1/2", "1/4", "1/8", "Unknown"};
// "-" is the name of precedence::None, which is also the fallback of StringToPrecedence, so
// unknown text and "-" give the same result.
constexpr std::string_view c_precedences[] = {"HTP", "LTP", "-"};
// The fallback is named "Off" as well.
constexpr std::string_view c_repeats[] = {"Loop", "Bounce", "Random", "Off", "Off"};

}  // namespace

std::string CBaseCue::ConditionToString(TCueCondition condition) {
  return nametable::NameOf(c_conditions, condition);
}

TCueCondition CBaseCue::StringToCondition(const std::string& text) {
  return static_cast<TCueCondition>(nametable::ValueOf(c_conditions, cuecondition::Unknown, text, cuecondition::Unknown));
}

unsigned int CBaseCuelist::GetTempoDividerValue(TTempoDivider divider) {
  // The dividers run in powers of two, so d1_1 with value 3 gives 1 << 3 = 8. The range test sends
  // Unknown to 2 and also keeps large values away from the shift, which is undefined from 32 on.
  return divider <= tempodivider::d1_8 ? 1u << divider : 2u;
}

std::string CBaseCuelist::PlayStateToString(TPlayState state) {
  return nametable::NameOf(c_play_states, state);
}

TPlayState CBaseCuelist::StringToPlayState(const std::string& text) {
  return static_cast<TPlayState>(nametable::ValueOf(c_play_states, playstate::Unknown, text, playstate::Unknown));
}

std::string CBaseCuelist::TempoDividerToString(TTempoDivider divider) {
  return nametable::NameOf(c_tempo_dividers, divider);
}

TTempoDivider CBaseCuelist::StringToTempoDivider(const std::string& text) {
  return static_cast<TTempoDivider>(nametable::ValueOf(c_tempo_dividers, tempodivider::Unknown, text, tempodivider::Unknown));
}

std::string CBaseCuelist::PrecedenceToString(TPrecedence precedence) {
  return nametable::NameOf(c_precedences, precedence);
}

TPrecedence CBaseCuelist::StringToPrecedence(const std::string& text) {
  return nametable::ValueOf(c_precedences, precedence::None, text, precedence::None);
}

std::string CBaseCuelist::RepeatToString(TClRepeat repeat) {
  // Off and Unknown both print as "Off", so the text alone cannot tell them apart.
  return nametable::NameOf(c_repeats, repeat);
}

TClRepeat CBaseCuelist::StringToRepeat(const std::string& text) {
  return nametable::ValueOf(c_repeats, clrepeat::Unknown, text, clrepeat::Unknown);
}
