/*
 * Pins the names given to controller and note numbers, mostly at the edges of each named range,
 * where a table shifted by one entry would show.
 */
#include "core/MidiNames.h"

#include <gtest/gtest.h>

// An LSB controller lies 32 above its MSB partner: 6 and 38 are both Data Entry, 16 and 48 both
// General Purpose 1. Gaps shift along with them, as 3 and 35 show. 128 and 255 exceed the 7-bit
// MIDI data range and must still give a name.
TEST(MidiNames, ControllerFunctions) {
  struct Case {
    unsigned char number;
    const char* name;
  } cases[] = {
      {0, "Bank Select MSB"},   {1, "Modulation Wheel MSB"}, {3, "Undefined"},
      {6, "Data Entry knop MSB"}, {9, "Undefined"},        {11, "Expression Controller MSB"},
      {12, "Undefined"},        {16, "General Purpose Controller 1 MSB"},
      {19, "General Purpose Controller 4 MSB"},            {20, "Undefined"},
      {31, "Undefined"},        {32, "Bank Select LSB"},   {35, "Undefined"},
      {38, "Data Entry knop LSB"}, {42, "Pan LSB"},        {43, "Expression Controller LSB"},
      {44, "Undefined"},        {48, "General Purpose Controller 1 LSB"},
      {51, "General Purpose Controller 4 LSB"},            {52, "Undefined"},
      {64, "Sustain Pedal"},    {67, "Soft Pedal"},        {68, "Undefined"},
      {69, "Hold 2"},           {80, "General Purpose Controller 5"},
      {83, "General Purpose Controller 8"},                {84, "Undefined"},
      {96, "Data Increment"},   {98, "Non-Registered Parameter number LSB"},
      {101, "Registered Parameter number MSB"},            {102, "Undefined"},
      {121, "Undefined"},       {122, "Channel Mode Message"}, {127, "Channel Mode Message"},
      {128, "Undefined"},       {255, "Undefined"},
  };
  for (const Case& c : cases) EXPECT_EQ(MidiControllerFunctionToString(c.number), c.name) << int(c.number);
}

// Names cover 60 to 71, so 69 is the tenth, A4; the neighbours 59 and 72 already give a dash.
TEST(MidiNames, NotesOfTheMiddleOctaveOnly) {
  EXPECT_EQ(MidiNoteToString(60), "C4");
  EXPECT_EQ(MidiNoteToString(61), "C#4");
  EXPECT_EQ(MidiNoteToString(69), "A4");
  EXPECT_EQ(MidiNoteToString(71), "B4");
  for (unsigned char n : {0, 59, 72, 127, 255}) EXPECT_EQ(MidiNoteToString(n), "-") << int(n);
}
