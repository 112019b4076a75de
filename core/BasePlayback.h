/*
 * Holds a playback's settings, which the constructor fills from the type and the defaults declared
 * here; afterwards they are read through getters, as the class offers no setters. The command and
 * function constants double as positions in the name tables of the source file, so both must
 * change together. The text conversions are static and need no playback.
 */
#pragma once
// The framework's base record of a playback (a fader with its function buttons) for the editions
// that play shows.
#include <cstdint>
#include <string>

#include "core/ArgValues.h"

// TPlaybackCommand is the enumeration that typed arguments carry.
using TPlaybackType = std::uint32_t;
using TPlaybackFunction = std::uint32_t;

namespace playbackcommand {
inline constexpr TPlaybackCommand Start{0};
inline constexpr TPlaybackCommand Go{1};
inline constexpr TPlaybackCommand GoBack{2};
inline constexpr TPlaybackCommand Pause{3};
inline constexpr TPlaybackCommand Stop{4};
inline constexpr TPlaybackCommand Restart{5};
inline constexpr TPlaybackCommand GoRelease{6};
inline constexpr TPlaybackCommand Flash{7};
// Also a table entry, so the text "Unknown" and an unrecognised text give the same result, 8.
inline constexpr TPlaybackCommand Unknown{8};
}  // namespace playbackcommand

namespace playbackfunction {
inline constexpr TPlaybackFunction Flash = 0;
inline constexpr TPlaybackFunction Solo = 1;
inline constexpr TPlaybackFunction GoPlus = 2;
inline constexpr TPlaybackFunction GoMinus = 3;
inline constexpr TPlaybackFunction Release = 4;
// Shown as "-", the last entry of the function names.
inline constexpr TPlaybackFunction None = 5;
}  // namespace playbackfunction

class CBasePlayback {
 public:
  static constexpr std::uint32_t c_default_bundle = 0;
  static constexpr float c_default_speed = 0.5f;
  static constexpr float c_default_attack = 0.5f;
  static constexpr float c_default_parameter3 = 0.5f;
  static constexpr TPlaybackFunction i_default_button_tertiair = playbackfunction::GoMinus;
  static constexpr TPlaybackFunction i_default_button_quadruple = playbackfunction::Release;

  // The type is a plain std::uint32_t, so without explicit a bare number, even a button function,
  // would convert silently into a playback.
  explicit CBasePlayback(TPlaybackType type);

  TPlaybackType GetType() const { return m_type; }
  TPlaybackFunction GetFunctionButtonPrimair() const { return m_button_primair; }
  TPlaybackFunction GetFunctionButtonSecundair() const { return m_button_secundair; }
  TPlaybackFunction GetFunctionButtonTertiair() const { return m_button_tertiair; }
  TPlaybackFunction GetFunctionButtonQuadruple() const { return m_button_quadruple; }
  std::uint32_t GetBundle() const { return m_bundle; }
  bool GetFaderStart() const { return m_fader_start; }
  bool GetBackground() const { return m_background; }
  bool GetFlash() const { return m_flash; }
  bool GetSolo() const { return m_solo; }
  float GetIntensity() const { return m_intensity; }
  float GetSpeed() const { return m_speed; }
  float GetAttack() const { return m_attack; }
  float GetFxRate() const { return m_fx_rate; }

  // 0 for type 0, full for every other type.
  static float GetDefaultIntensity(TPlaybackType type);

  // Empty past the table; the reverse ignores case and falls back to Unknown / None.
  static std::string CommandToString(TPlaybackCommand command);
  // For example, "go back" gives GoBack (2), while a text outside the table gives Unknown (8)
  // rather than an error.
  static TPlaybackCommand StringToCommand(const std::string& text);
  static std::string FunctionToString(TPlaybackFunction function);
  // Both "-" and an unrecognised text give None, so a caller that must tell them apart has to
  // check the text itself.
  static TPlaybackFunction StringToFunction(const std::string& text);

 private:
  TPlaybackType m_type;
  // Unless changed here, the four buttons start as Flash, Go+, Go- and Release, whatever the
  // playback's type.
  TPlaybackFunction m_button_primair = playbackfunction::Flash;
  TPlaybackFunction m_button_secundair = playbackfunction::GoPlus;
  TPlaybackFunction m_button_tertiair = i_default_button_tertiair;
  TPlaybackFunction m_button_quadruple = i_default_button_quadruple;
  std::uint32_t m_bundle = c_default_bundle;
  bool m_fader_start = false;
  bool m_background = false;
  bool m_flash = false;
  bool m_solo = false;
  // Has no default because it depends on the type; a further constructor must set it too, or it
  // would be read uninitialised.
  float m_intensity;
  float m_speed = c_default_speed;
  float m_attack = c_default_attack;
  float m_fx_rate = 0.0f;
};
