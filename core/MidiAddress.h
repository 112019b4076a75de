#pragma once
// A MIDI address: message type (the status nibble), channel (-1 for any) and note or controller
// index.
#include <cstdint>
#include <string>

enum TMidiMessageType : uint32_t {
  MIDI_NOTE_OFF = 8,
  MIDI_NOTE_ON = 9,
  MIDI_AFTER_TOUCH = 10,
  MIDI_CONTROL_CHANGE = 11,
  MIDI_PROGRAM_CHANGE = 12,
  MIDI_CHANNEL_PRESSURE = 13,
  MIDI_PITCH_WHEEL = 14,
  MIDI_CLOCK = 15,
};

class CMidiAddress {
 public:
  static constexpr int c_any_channel = -1;

  CMidiAddress() = default;
  CMidiAddress(TMidiMessageType type, int channel, unsigned char index)
      : m_message_type(type), m_channel(channel), m_index(index) {}
  // From a packed address: index in bits 0-7, channel in 8-11, message type in 12-15.
  CMidiAddress& operator=(unsigned int packed);

  bool operator==(const CMidiAddress& other) const = default;
  // Matching: a channel of -1 on either side matches any channel.
  bool CompareX(const CMidiAddress& other) const;
  // By channel alone.
  bool operator<(const CMidiAddress& other) const { return m_channel < other.m_channel; }
  bool operator>(const CMidiAddress& other) const { return m_channel > other.m_channel; }

  // "Channel %i - Message %u - Index %u"; Load reads it back.
  std::string GetLabel() const;
  // "<message name> - Index %u".
  std::string GetLabelShort() const;
  static std::string MessageTypeToString(TMidiMessageType type);
  // Fields that do not read take channel -1, message type 8, index 0.
  void Load(const std::string& text);

  int GetChannel() const { return m_channel; }
  void SetChannel(int channel) { m_channel = channel; }
  TMidiMessageType GetMessageType() const { return m_message_type; }
  void SetMessageType(TMidiMessageType type) { m_message_type = type; }
  unsigned char GetIndex() const { return m_index; }
  void SetIndex(unsigned char index) { m_index = index; }

 private:
  TMidiMessageType m_message_type = MIDI_NOTE_ON;
  int32_t m_channel = 0;
  uint8_t m_index = 0;
};
