#include "core/BaseCue.h"

#include <string_view>

#include "core/NameTable.h"

namespace {

constexpr std::string_view kConditions[] = {"Halt", "Follow", "Wait", "Unknown"};
constexpr std::string_view kPlayStates[] = {"Playing", "Paused", "Releasing", "Stopped",
                                            "Unknown"};
constexpr std::string_view kTempoDividers[] = {"8/1", "4/1", "2/1", "1/1",
                                               "1/2", "1/4", "1/8", "Unknown"};
constexpr std::string_view kPrecedences[] = {"HTP", "LTP", "-"};
// The fallback is named "Off" as well.
constexpr std::string_view kRepeats[] = {"Loop", "Bounce", "Random", "Off", "Off"};

}  // namespace

std::string CBaseCue::ConditionToString(TCueCondition condition) {
  return nametable::NameOf(kConditions, condition);
}

TCueCondition CBaseCue::StringToCondition(const std::string& text) {
  return nametable::ValueOf(kConditions, cuecondition::Unknown, text, cuecondition::Unknown);
}

unsigned int CBaseCuelist::GetTempoDividerValue(TTempoDivider divider) {
  return divider <= tempodivider::d1_8 ? 1u << divider : 2u;
}

std::string CBaseCuelist::PlayStateToString(TPlayState state) {
  return nametable::NameOf(kPlayStates, state);
}

TPlayState CBaseCuelist::StringToPlayState(const std::string& text) {
  return nametable::ValueOf(kPlayStates, playstate::Unknown, text, playstate::Unknown);
}

std::string CBaseCuelist::TempoDividerToString(TTempoDivider divider) {
  return nametable::NameOf(kTempoDividers, divider);
}

TTempoDivider CBaseCuelist::StringToTempoDivider(const std::string& text) {
  return nametable::ValueOf(kTempoDividers, tempodivider::Unknown, text, tempodivider::Unknown);
}

std::string CBaseCuelist::PrecedenceToString(TPrecedence precedence) {
  return nametable::NameOf(kPrecedences, precedence);
}

TPrecedence CBaseCuelist::StringToPrecedence(const std::string& text) {
  return nametable::ValueOf(kPrecedences, precedence::None, text, precedence::None);
}

std::string CBaseCuelist::RepeatToString(TClRepeat repeat) {
  return nametable::NameOf(kRepeats, repeat);
}

TClRepeat CBaseCuelist::StringToRepeat(const std::string& text) {
  return nametable::ValueOf(kRepeats, clrepeat::Unknown, text, clrepeat::Unknown);
}
