#pragma once
// A DMX address: zero-based universe and channel. Its text form is one-based in the universe
// ("1:37" is universe 0, channel 37).
#include <cstdint>
#include <string>

class CDmxAddress {
 public:
  CDmxAddress() = default;
  CDmxAddress(uint8_t universe, uint16_t channel) : m_universe(universe), m_channel(channel) {}

  bool operator==(const CDmxAddress& other) const = default;

  uint8_t GetUniverse() const { return m_universe; }
  uint16_t GetChannel() const { return m_channel; }
  void SetUniverse(uint8_t universe) { m_universe = universe; }
  void SetChannel(uint16_t channel) { m_channel = channel; }

  // "universe:channel" ('.' may stand for ':'); up to five fields are read, later ones ignored.
  // A field that is not a whole unsigned number throws CBadLexicalCast; fields read before it
  // keep their new values.
  void Load(const std::string& text);
  // "%u:%u" of universe + 1 and channel.
  std::string GetString() const;

 private:
  uint8_t m_universe = 0;
  uint16_t m_channel = 0;
};
