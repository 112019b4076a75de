/*
 * Checks which resting value GetDefault puts into an argument for an attribute. Each argument
 * passed in may be overwritten with a new kind and value, or left alone when the attribute has no
 * resting value. The tests tell these outcomes apart by handing in a string marker first.
 */
#include <gtest/gtest.h>

#include "core/Arg.h"
#include "core/Attribute.h"
#include "core/FixtureClass.h"

namespace {

// A marker the attributes without a resting value must leave in place.
CArg Marker() { return CArg(std::string("untouched")); }

TEST(AttributeDefault, KindAndValuePerGroup) {
  struct Case {
    TAttribute attribute;
    TArgumentType kind;
    float number;  // for Float
  } cases[] = {
      {attribute::Dimmer, atFloat, 0.0f},   {attribute::Speed, atFloat, 0.0f},
      {attribute::Focus, atFloat, 0.5f},    {attribute::Zoom, atFloat, 0.5f},
      {attribute::Custom8, atFloat, 0.0f},  {attribute::Colour2Scroll, atFloat, 0.0f},
      {attribute::Shutter, atBool, 0},      {attribute::Display, atBool, 0},
      {attribute::Gobo3, atUnsigned, 0},    {attribute::Macro, atUnsigned, 0},
      {attribute::Colour2, atColour, 0},    {attribute::ColourRGB, atColour, 0},
      {attribute::Position, atCoordinate, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(AttributeToString(c.attribute));
    // No row expects a string, so a call that wrote nothing would fail the kind check.
    CArg value = Marker();
    GetDefault(fixtureclass::YokeSpot, c.attribute, value);
    EXPECT_EQ(value.GetType(), c.kind);
    // Colour and coordinate rows are checked by kind alone; the colours themselves are compared in
    // the next test.
    if (c.kind == atFloat) {
      EXPECT_FLOAT_EQ(static_cast<float>(value), c.number);
    } else if (c.kind == atBool) {
      EXPECT_FALSE(static_cast<bool>(value));
    } else if (c.kind == atUnsigned) {
      EXPECT_EQ(static_cast<unsigned int>(value), 0u);
    }
  }
}

TEST(AttributeDefault, ColoursAreOpaqueWhiteExceptTheMix) {
  CArg white, black;
  GetDefault(fixtureclass::Scanner, attribute::Colour2, white);
  GetDefault(fixtureclass::Scanner, attribute::ColourRGB, black);
  // The fourth component is 255 in both results, so the black of the mix is not the same as a
  // colour of four zeros.
  EXPECT_EQ(white.GetColour(0).ToColour8(), CColour8(255, 255, 255, 255));
  EXPECT_EQ(black.GetColour(0).ToColour8(), CColour8(0, 0, 0, 255));
}

TEST(AttributeDefault, AttributesWithoutRestingValueLeaveTheArgument) {
  for (TAttribute a : {attribute::Shape, attribute::IntensityFX, attribute::IrisFX, attribute::ColourMixFX,
                       attribute::LampOn, attribute::LampOff, attribute::Reset, attribute::Frame, attribute::Parked,
                       TAttribute{61}, TAttribute{1000}}) {
    // The number is traced instead of the name because 61 and 1000 have no name to print.
    SCOPED_TRACE(a);
    CArg value = Marker();
    GetDefault(fixtureclass::Dimmer, a, value);
    EXPECT_EQ(value.GetType(), atString);
    EXPECT_EQ(value.GetString(), "untouched");
  }
}

}  // namespace
