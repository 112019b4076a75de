/*
 * Pins down the numbering of attributes 0 to 60 and parts 0 to 23, and the functions that move
 * between numbers, names, groups and wheel indexes. The expected values are plain numbers, so
 * reordering the attributes or parts breaks these tests even if the code still agrees with itself.
 * Names that are not recognised mostly lead to the last entry, 60 or 23, which is called Parked.
 * The last two tests cover the conversion of a float level into output bytes.
 */
#include "core/Attribute.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/AsciiCase.h"

// Several spellings may lead to one attribute: "colour mix", "Colourmix" and "unknown" each give
// 14. The text must otherwise match whole apart from letter case, so a leading space or a bare
// "Colour" falls back to 60.
TEST(Attribute, StringToAttributeAliasesAndFallback) {
  struct Case {
    const char* text;
    TAttribute expected;
  } cases[] = {
      {"Dimmer", 3},           {"dimmer", 3},          {"COLOUR 3 RANDOM", 25},
      {"Custom 8", 59},        {"Gobo rotation", 28},  {"GOBO ROTATION", 28},
      {"colour scroll", 20},   {"Colour random", 23},  {"colour mix", 14},
      {"Colourmix", 14},       {"unknown", 14},        {"Preset", 60},
      {"Parked", 60},          {"", 60},               {" Dimmer", 60},
      {"Intensity", 60},       {"Gobo 4", 60},         {"Colour", 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringToAttribute(c.text), c.expected) << '"' << c.text << '"';
  }
}

// A function name stands for a group and gives its lowest attribute, so "Strobe" is 11 and "colour
// random" is 23. A numbered name such as "Custom 3" belongs to a single attribute and is not
// accepted here.
TEST(Attribute, StringToFunctionGivesFirstMemberOfGroup) {
  struct Case {
    const char* text;
    TAttribute expected;
  } cases[] = {
      {"intensity", 3},     {"INTENSITY", 3},      {"Dimmer", 3},     {"GOBO", 27},
      {"Strobe", 11},       {"Colour", 17},        {"colour random", 23},
      {"Gobo rotation", 28}, {"Lamp", 41},         {"Custom", 52},    {"iris fx", 7},
      {"ColourMix FX", 15}, {"Colour Mix FX", 60}, {"Custom 3", 60},  {"Parked", 60},
      {"", 60},             {"Intensity ", 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringToFunction(c.text), c.expected) << '"' << c.text << '"';
  }
}

// "Strobe" is a function but not a part of its own; its attributes 11 to 13 belong to part 2. As a
// part name it therefore falls back to 23.
TEST(Attribute, StringToPartFallsBackToParked) {
  struct Case {
    const char* text;
    TPart expected;
  } cases[] = {
      {"colour fix", 8}, {"Position", 0}, {"ctc", 9}, {"CUSTOM", 22}, {"Stand Alone", 17},
      {"Strobe", 23},    {"", 23},        {"Parked", 23}, {"Colour", 23}, {"Colour Fix ", 23},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringToPart(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(Attribute, NamesRoundTripInAnyCase) {
  // Stops before 60, because that number is also the fallback and would read back correctly even
  // if its name were not recognised.
  for (TAttribute a = 0; a < 60; ++a) {
    const std::string name = AttributeToString(a);
    ASSERT_FALSE(name.empty()) << a;
    const std::string upper = ToUpperAscii(name);
    EXPECT_EQ(StringToAttribute(name), a) << name;
    EXPECT_EQ(StringToAttribute(upper), a) << upper;
    // A function name leads back into the attribute's own group.
    const TAttribute first = StringToFunction(FunctionToString(a));
    // For example, 12 has the function name "Strobe", which reads back as 11: not later than 12,
    // in the same part and with the same function name.
    EXPECT_LE(first, a) << name;
    EXPECT_EQ(AttributeToPart(first), AttributeToPart(a)) << name;
    EXPECT_EQ(FunctionToString(first), FunctionToString(a)) << name;
  }
  for (TPart p = 0; p < 23; ++p) EXPECT_EQ(StringToPart(PartToString(p)), p) << p;
}

TEST(Attribute, ForwardNamesAndTheirEnds) {
  EXPECT_EQ(AttributeToString(0), "Position");
  EXPECT_EQ(AttributeToString(4), "Intensity FX");
  EXPECT_EQ(AttributeToString(60), "Parked");
  EXPECT_EQ(AttributeToStringShort(60), "unkn");
  EXPECT_EQ(AttributeToStringShort(14), "rgb");
  EXPECT_EQ(FunctionToString(7), "Iris Fx");
  EXPECT_EQ(FunctionToString(12), "Strobe");
  EXPECT_EQ(PartToString(23), "Parked");
  // Numbers past the table give empty names. The largest unsigned value is included because a
  // signed range check would see it as -1.
  for (TAttribute a : {61u, 1000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(AttributeToString(a), "");
    EXPECT_EQ(AttributeToStringShort(a), "");
    EXPECT_EQ(FunctionToString(a), "");
  }
  EXPECT_EQ(PartToString(24), "");
  EXPECT_EQ(PartToString(0xFFFFFFFFu), "");
}

TEST(Attribute, PartsAndTheirAttributes) {
  // Each part with its first attribute and the attributes that belong to it.
  struct Case {
    TPart part;
    TAttribute first;
    // A part may need more than one range: part 2 owns attribute 5 and also 11 to 13, with other
    // parts in between.
    std::initializer_list<std::pair<TAttribute, TAttribute>> ranges;
  } cases[] = {
      {0, 0, {{0, 2}}},    {1, 3, {{3, 4}}},   {2, 5, {{5, 5}, {11, 13}}}, {3, 6, {{6, 7}}},
      {4, 8, {{8, 8}}},    {5, 9, {{9, 9}}},   {6, 10, {{10, 10}}},        {7, 14, {{14, 16}}},
      {8, 17, {{17, 25}}}, {9, 26, {{26, 26}}}, {10, 27, {{27, 35}}},      {11, 36, {{36, 40}}},
      {12, 41, {{41, 42}}}, {13, 43, {{43, 43}}}, {14, 44, {{44, 44}}},    {15, 45, {{45, 45}}},
      {16, 46, {{46, 46}}}, {17, 47, {{47, 47}}}, {18, 48, {{48, 48}}},    {19, 49, {{49, 49}}},
      {20, 50, {{50, 50}}}, {21, 51, {{51, 51}}}, {22, 52, {{52, 59}}},    {23, 60, {{60, 60}}},
  };
  // Counts the attributes visited. The total must be 61, so an attribute left out of the table is
  // noticed even though no row would fail for it.
  unsigned covered = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(PartToAttribute(c.part), c.first) << c.part;
    for (auto [lo, hi] : c.ranges) {
      for (TAttribute a = lo; a <= hi; ++a, ++covered) {
        EXPECT_EQ(AttributeToPart(a), c.part) << a;
        // 99 is no valid part, so a call that left the output unset cannot pass by chance.
        TPart part = 99;
        unsigned index = 99;
        AttributeToPart(a, part, index);
        EXPECT_EQ(part, c.part) << a;
      }
    }
  }
  EXPECT_EQ(covered, 61u);
  // An out-of-range number gives 0, which is also the right answer for Position, so the result
  // alone does not reveal bad input.
  EXPECT_EQ(PartToAttribute(24), 0u);
  EXPECT_EQ(AttributeToPart(61), 0u);
}

// The index tells which wheel an attribute belongs to. Colour attributes 17 to 25 come in runs of
// three, so 18, 21 and 24 are each index 1. Gobo attributes 27 to 32 come in pairs, so 29 and 30
// are index 1 and 32 is index 2. Custom attributes count up from 52, so 56 is index 4.
TEST(Attribute, AttributeToPartSplitsWheelIndex) {
  struct Case {
    TAttribute attribute;
    TPart part;
    unsigned index;
  } cases[] = {
      {32, 10, 2}, {56, 22, 4}, {52, 22, 0}, {59, 22, 7}, {17, 8, 0}, {18, 8, 1}, {19, 8, 2},
      {21, 8, 1},  {22, 8, 2},  {24, 8, 1},  {25, 8, 2},  {27, 10, 0}, {28, 10, 0}, {29, 10, 1},
      {30, 10, 1}, {31, 10, 2}, {33, 10, 0}, {3, 1, 0},   {60, 23, 0},
  };
  for (const Case& c : cases) {
    TPart part = 99;
    unsigned index = 99;
    AttributeToPart(c.attribute, part, index);
    EXPECT_EQ(part, c.part) << c.attribute;
    EXPECT_EQ(index, c.index) << c.attribute;
  }
  TPart part = 7;
  unsigned index = 9;
  AttributeToPart(61, part, index);
  // Past the last attribute the part keeps what the caller had in it, while the index is still
  // reset to 0.
  EXPECT_EQ(part, 7u);
  EXPECT_EQ(index, 0u);
}

// Steps back k wheels while keeping the same function. In a colour run a step is one number: 25
// back 2 is 23. Gobo attributes alternate between two functions, so a step is two numbers: 32 back
// 2 is 28. A step that would leave the group gives the attribute back unchanged instead of
// stopping at the first one, so 25 back 3 is 25 and 59 back 8 is 59.
TEST(Attribute, CalcNewAttributeStaysInsideItsGroup) {
  struct Case {
    TAttribute attribute;
    unsigned char k;
    TAttribute expected;
  } cases[] = {
      {25, 1, 24}, {24, 2, 24}, {25, 2, 23}, {25, 3, 25}, {31, 1, 29}, {30, 1, 28}, {52, 1, 52},
      {19, 2, 17}, {19, 3, 19}, {18, 1, 17}, {17, 1, 17}, {22, 2, 20}, {21, 2, 21}, {32, 2, 28},
      {32, 3, 32}, {29, 1, 27}, {31, 2, 27}, {29, 2, 29}, {59, 7, 52}, {59, 8, 59}, {53, 1, 52},
      {59, 255, 59}, {27, 1, 27}, {28, 1, 28}, {20, 1, 20}, {3, 1, 3}, {60, 1, 60}, {61, 1, 61},
      {25, 0, 25}, {200, 0, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CalcNewAttribute(c.attribute, c.k), c.expected)
        << c.attribute << " back by " << int(c.k);
  }
}

// The rows fit x * 65535 cut down to a whole number and split into two bytes. For 0.5 that is
// 32767, or 127 * 256 + 255, hence 127 and 255 rather than 128 and 0.
TEST(Attribute, FloatTo16Bit) {
  struct Case {
    float x;
    unsigned char coarse, fine;
  } cases[] = {
      {0.0f, 0, 0},     {-0.5f, 0, 0},   {1.0f, 255, 255}, {0.5f, 127, 255}, {0.25f, 63, 255},
      {1.0f / 256.0f, 0, 255},  {1.0f / 128.0f, 1, 255},
      // Levels past full and non-numbers saturate instead of wrapping.
      {1.01f, 255, 255}, {2.0f, 255, 255}, {std::numeric_limits<float>::infinity(), 255, 255},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    // Both bytes start at 7, so the rows that expect zeros prove that the outputs are written.
    unsigned char coarse = 7, fine = 7;
    FloatTo16Bit(c.x, coarse, fine);
    EXPECT_EQ(coarse, c.coarse) << c.x;
    EXPECT_EQ(fine, c.fine) << c.x;
  }
}

// The sign is dropped here, so -0.5 gives the same 127 as 0.5, whereas FloatTo16Bit turns
// negatives into 0. The byte is then scaled into low..high: 127 * 100 / 255 is 49.8, giving 49 for
// 0..100. The range may run downwards: from 200 to 100 the same level gives 150.
TEST(Attribute, FloatToByte) {
  struct Case {
    float x;
    bool coarse;
    unsigned char low, high, expected;
  } cases[] = {
      {1.0f, true, 0, 255, 255},  {0.5f, true, 0, 255, 127},   {0.5f, false, 0, 255, 255},
      {-0.5f, true, 0, 255, 127}, {0.0f, true, 10, 20, 10},    {1.0f, true, 10, 20, 20},
      {0.5f, true, 0, 100, 49},   {1.0f, true, 200, 100, 100}, {0.5f, true, 200, 100, 150},
      {3.0f, true, 0, 255, 255},  {-3.0f, false, 0, 255, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToByte(c.x, c.coarse, c.low, c.high), c.expected)
        << c.x << (c.coarse ? " coarse " : " fine ") << int(c.low) << ".." << int(c.high);
  }
}
