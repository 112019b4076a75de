/*
 * Turns playback commands and button functions into text and back through two tables whose
 * positions are the constants' numbers, and picks a new playback's starting intensity from its
 * type.
 */
#include "core/BasePlayback.h"

#include <string_view>

#include "core/NameTable.h"

namespace {

// Position is the mapping: "Go-Release" sits at index 6 because playbackcommand::GoRelease is 6,
// so inserting a name midway would shift every later one.
constexpr std::string_view c_commands[] = {"Start",   "Go",         "Go Back", "Pause",  "Stop",
                                          "Restart", "Go-Release", "Flash",   "Unknown"};
constexpr std::string_view c_functions[] = {"Flash", "Solo", "Go+", "Go-", "Release", "-"};

}  // namespace

CBasePlayback::CBasePlayback(TPlaybackType type)
    : m_type(type), m_intensity(GetDefaultIntensity(type)) {}

float CBasePlayback::GetDefaultIntensity(TPlaybackType type) { return type == 0 ? 0.0f : 1.0f; }

std::string CBasePlayback::CommandToString(TPlaybackCommand command) {
  return nametable::NameOf(c_commands, command);
}

TPlaybackCommand CBasePlayback::StringToCommand(const std::string& text) {
  // The command type is an enumeration and needs this cast; the function type is a plain integer.
  return static_cast<TPlaybackCommand>(
      nametable::ValueOf(c_commands, playbackcommand::Unknown, text, playbackcommand::Unknown));
}

std::string CBasePlayback::FunctionToString(TPlaybackFunction function) {
  return nametable::NameOf(c_functions, function);
}

TPlaybackFunction CBasePlayback::StringToFunction(const std::string& text) {
  return nametable::ValueOf(c_functions, playbackfunction::None, text, playbackfunction::None);
}
