/*
 * Covers CMidiAddress as label text, as a packed number and as a key for matching and ordering.
 * Load reads back what GetLabel writes, and falls back to channel -1, type 8 and index 0 for what
 * it cannot find.
 */
#include "core/MidiAddress.h"

#include <gtest/gtest.h>

TEST(MidiAddress, LoadFromText) {
  struct Case {
    const char* text;
    int channel;
    unsigned type, index;
  } cases[] = {
      {"Channel 3 - Message 11 - Index 7", 3, 11, 7},
      {"channel -1 - Message 9 - Index 60", -1, 8, 0},  // the '-' of the sign is a cut
      {"nothing here", -1, 8, 0},
      {"Channel 0x0A - Message 12 - Index 300", 10, 12, 44},
      {"Channel 2", 2, 8, 0},
      {"Channel 2 - Index 5", 2, 8, 5},
      {" Channel 2 - Message 9 - Index 1", -1, 9, 1},  // no blank may lead the channel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // None of these starting values equals a fallback, so a field that Load left untouched would
    // show. The index keeps its low eight bits: 300 - 256 = 44.
    CMidiAddress address(MIDI_CLOCK, 5, 99);
    address.Load(c.text);
    EXPECT_EQ(address.GetChannel(), c.channel);
    EXPECT_EQ(address.GetMessageType(), c.type);
    EXPECT_EQ(address.GetIndex(), c.index);
  }
  const CMidiAddress original(MIDI_PITCH_WHEEL, 15, 127);
  CMidiAddress back;
  back.Load(original.GetLabel());
  EXPECT_EQ(back, original);
}

TEST(MidiAddress, LabelsAndNames) {
  const CMidiAddress address(MIDI_CONTROL_CHANGE, 3, 7);
  EXPECT_EQ(address.GetLabel(), "Channel 3 - Message 11 - Index 7");
  EXPECT_EQ(address.GetLabelShort(), "Control Change - Index 7");
  EXPECT_EQ(CMidiAddress::MessageTypeToString(MIDI_NOTE_ON), "Note On");
  EXPECT_EQ(CMidiAddress::MessageTypeToString(MIDI_AFTER_TOUCH), "AfterTouch");
  EXPECT_EQ(CMidiAddress::MessageTypeToString(static_cast<TMidiMessageType>(7)), "Unknown");
  EXPECT_EQ(CMidiAddress::MessageTypeToString(static_cast<TMidiMessageType>(16)), "Unknown");
}

TEST(MidiAddress, PackedMatchingAndOrder) {
  CMidiAddress address;
  // The type sits in bits 12 to 15, the channel in 8 to 11 and the index in the low eight.
  address = (9u << 12) | (2u << 8) | 64u;
  EXPECT_EQ(address, CMidiAddress(MIDI_NOTE_ON, 2, 64));
  address = 0xFFFFFFFFu;  // bits above 15 play no part
  EXPECT_EQ(address, CMidiAddress(MIDI_CLOCK, 15, 255));

  // Channel -1 matches any channel, from either side, but type and index must still agree.
  const CMidiAddress any(MIDI_NOTE_ON, -1, 60);
  EXPECT_TRUE(any.CompareX(CMidiAddress(MIDI_NOTE_ON, 5, 60)));
  EXPECT_TRUE(CMidiAddress(MIDI_NOTE_ON, 5, 60).CompareX(any));
  EXPECT_FALSE(any.CompareX(CMidiAddress(MIDI_NOTE_ON, 5, 61)));
  EXPECT_FALSE(any.CompareX(CMidiAddress(MIDI_NOTE_OFF, 5, 60)));
  EXPECT_FALSE(CMidiAddress(MIDI_NOTE_ON, 4, 60).CompareX(CMidiAddress(MIDI_NOTE_ON, 5, 60)));
  EXPECT_TRUE(any < CMidiAddress(MIDI_NOTE_OFF, 0, 0));
  // The channels are equal and the lower index does not help, so the type is compared before the
  // index.
  EXPECT_FALSE(CMidiAddress(MIDI_NOTE_ON, 3, 1) < CMidiAddress(MIDI_NOTE_OFF, 3, 2));
  EXPECT_EQ(CMidiAddress(), CMidiAddress(MIDI_NOTE_ON, 0, 0));
}
