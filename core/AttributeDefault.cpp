/*
 * Picks a default argument by attribute, and the chosen case also fixes its type: coordinate,
 * bool, float, colour or unsigned integer. The group from Shape to Parked returns without touching
 * value, so whatever the caller passed in stays there.
 */
#include "core/Arg.h"
#include "core/Attribute.h"

void GetDefault(std::uint32_t, TAttribute attribute, CArg& value) {
  using namespace attribute;
  switch (attribute) {
    case Position:
      value = CArg(CCoordinate(0.0f, 0.0f));
      return;
    case Shutter:
    case LAD:
    case StandAlone:
    case Display:
      value = CArg(false);
      return;
    case Focus:
    case Zoom:
      value = CArg(0.5f);
      return;
    case ColourRGB:
      value = CArg(CColour8(0, 0, 0));
      return;
    case ColourCMY:
    case Colour1:
    case Colour2:
    case Colour3:
      value = CArg(CColour8(255, 255, 255));
      return;
    case Gobo1:
    case Gobo2:
    case Gobo3:
    case Prism:
    case Macro:
      value = CArg(0u);
      return;
    case Shape:
    case IntensityFX:
    case IrisFX:
    case ColourMixFX:
    case LampOn:
    case LampOff:
    case Reset:
    case Frame:
    case Parked:
      return;
    default:
      // Remaining attributes below Parked start at 0.0; a number beyond Parked leaves value as it
      // was.
      if (attribute < Parked) value = CArg(0.0f);
      return;
  }
}
