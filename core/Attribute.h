#pragma once
// What a channel or wheel of a fixture controls (TAttribute) and the kind of a part, also called
// a wheel (TPart), with their names as personality files and the editor use them.
#include <cstdint>
#include <string>

class CArg;

using TAttribute = std::uint32_t;
using TPart = std::uint32_t;

namespace attribute {
inline constexpr TAttribute Position = 0;
inline constexpr TAttribute Shape = 1;
inline constexpr TAttribute Speed = 2;
inline constexpr TAttribute Dimmer = 3;
inline constexpr TAttribute IntensityFX = 4;
inline constexpr TAttribute Shutter = 5;
inline constexpr TAttribute Iris = 6;
inline constexpr TAttribute IrisFX = 7;
inline constexpr TAttribute Focus = 8;
inline constexpr TAttribute Zoom = 9;
inline constexpr TAttribute Frost = 10;
inline constexpr TAttribute StrobeLinear = 11;
inline constexpr TAttribute StrobePulse = 12;
inline constexpr TAttribute StrobeRandom = 13;
inline constexpr TAttribute ColourRGB = 14;
inline constexpr TAttribute ColourMixFX = 15;
inline constexpr TAttribute ColourCMY = 16;
inline constexpr TAttribute Colour1 = 17;
inline constexpr TAttribute Colour2 = 18;
inline constexpr TAttribute Colour3 = 19;
inline constexpr TAttribute Colour1Scroll = 20;
inline constexpr TAttribute Colour2Scroll = 21;
inline constexpr TAttribute Colour3Scroll = 22;
inline constexpr TAttribute Colour1Random = 23;
inline constexpr TAttribute Colour2Random = 24;
inline constexpr TAttribute Colour3Random = 25;
inline constexpr TAttribute Ctc = 26;
inline constexpr TAttribute Gobo1 = 27;
inline constexpr TAttribute Gobo1Rotation = 28;
inline constexpr TAttribute Gobo2 = 29;
inline constexpr TAttribute Gobo2Rotation = 30;
inline constexpr TAttribute Gobo3 = 31;
inline constexpr TAttribute Gobo3Rotation = 32;
inline constexpr TAttribute GoboScroll = 33;
inline constexpr TAttribute GoboIndex = 34;
inline constexpr TAttribute GoboShake = 35;
inline constexpr TAttribute Prism = 36;
inline constexpr TAttribute PrismScroll = 37;
inline constexpr TAttribute PrismShake = 38;
inline constexpr TAttribute PrismRotation = 39;
inline constexpr TAttribute PrismIndex = 40;
inline constexpr TAttribute LampOn = 41;
inline constexpr TAttribute LampOff = 42;
inline constexpr TAttribute Reset = 43;
inline constexpr TAttribute Fog = 44;
inline constexpr TAttribute Fan = 45;
inline constexpr TAttribute LAD = 46;
inline constexpr TAttribute StandAlone = 47;
inline constexpr TAttribute Display = 48;
inline constexpr TAttribute Barrel = 49;
inline constexpr TAttribute Macro = 50;
inline constexpr TAttribute Frame = 51;
inline constexpr TAttribute Custom1 = 52;
inline constexpr TAttribute Custom2 = 53;
inline constexpr TAttribute Custom3 = 54;
inline constexpr TAttribute Custom4 = 55;
inline constexpr TAttribute Custom5 = 56;
inline constexpr TAttribute Custom6 = 57;
inline constexpr TAttribute Custom7 = 58;
inline constexpr TAttribute Custom8 = 59;
inline constexpr TAttribute Parked = 60;
}  // namespace attribute

namespace part {
inline constexpr TPart Position = 0;
inline constexpr TPart Dimmer = 1;
inline constexpr TPart Shutter = 2;
inline constexpr TPart Iris = 3;
inline constexpr TPart Focus = 4;
inline constexpr TPart Zoom = 5;
inline constexpr TPart Frost = 6;
inline constexpr TPart ColourMix = 7;
inline constexpr TPart ColourFix = 8;
inline constexpr TPart CTC = 9;
inline constexpr TPart Gobo = 10;
inline constexpr TPart Prism = 11;
inline constexpr TPart Lamp = 12;
inline constexpr TPart Reset = 13;
inline constexpr TPart Fog = 14;
inline constexpr TPart Fan = 15;
inline constexpr TPart LAD = 16;
inline constexpr TPart StandAlone = 17;
inline constexpr TPart Display = 18;
inline constexpr TPart Barrel = 19;
inline constexpr TPart Macro = 20;
inline constexpr TPart Frame = 21;
inline constexpr TPart Custom = 22;
inline constexpr TPart Parked = 23;
}  // namespace part

// Forward names: empty for values past the tables.
std::string AttributeToString(TAttribute attribute);
std::string AttributeToStringShort(TAttribute attribute);
// The name under which a part's kind is written in personality files, shared within a group.
std::string FunctionToString(TAttribute attribute);
std::string PartToString(TPart part);

// Reverse look-ups ignore ASCII case; a text that names nothing gives attribute::Parked or
// part::Parked.
TAttribute StringToAttribute(const std::string& text);
TAttribute StringToFunction(const std::string& text);
TPart StringToPart(const std::string& text);

// The first attribute of a part; attribute::Position past the table.
TAttribute PartToAttribute(TPart part);
// The part an attribute belongs to; part::Position past the table.
TPart AttributeToPart(TAttribute attribute);
// Splits an attribute into its part and the index of its wheel within the part's group
// (Colour 3 -> Colour Fix, 2). Past the table `part` is left as it was and `index` is 0.
void AttributeToPart(TAttribute attribute, TPart& part, unsigned int& index);
// Moves the attribute of a later wheel of a multi-wheel group back by `k` wheels, but only while
// the result stays inside the group; otherwise the attribute is returned unchanged.
TAttribute CalcNewAttribute(TAttribute attribute, unsigned char k);

// Puts the resting value of an attribute into `value` (a centred position, shutters closed, focus
// and zoom half way, colours white, the mix black); a few attributes have none and leave it as it
// was. The fixture class is not consulted.
void GetDefault(std::uint32_t fixture_class, TAttribute attribute, CArg& value);

// A level 0..1 as a 16-bit DMX value split into bytes; negative gives 0, 0.
void FloatTo16Bit(float x, unsigned char& coarse, unsigned char& fine);
// One byte of the 16-bit form of |x|, scaled into low..high.
unsigned char FloatToByte(float x, bool coarse, unsigned char low, unsigned char high);
