/*
 * Translates attributes and parts to and from their names through the vocabulary tables, and turns
 * levels into DMX bytes. An attribute or part number is itself the table index, so the forward
 * look-ups check it against the table size first. The reverse look-ups scan upwards, return the
 * first match and fall back on Parked. The functions for groups with several wheels calculate with
 * the attribute numbers, so they depend on the numbering in core/Attribute.h.
 */
#include "core/Attribute.h"

#include <cmath>

#include "core/AsciiCase.h"
#include "core/AttributeNames.h"

namespace {

const vocabulary::TAttributeRow* AttributeRow(TAttribute attribute) {
  const auto table = vocabulary::Attributes();
  return attribute < table.size() ? &table[attribute] : nullptr;
}

// trunc(y) as a 16-bit value; out-of-range levels saturate instead of wrapping.
unsigned int To16Bit(double y) {
  // Written as a negation so that NaN also gives 0; converting NaN to an integer would be
  // undefined.
  if (!(y > 0.0)) return 0;
  if (y >= 65535.0) return 65535;
  return static_cast<unsigned int>(y);
}

}  // namespace

std::string AttributeToString(TAttribute attribute) {
  const auto* row = AttributeRow(attribute);
  return row ? std::string(row->name) : std::string();
}

std::string AttributeToStringShort(TAttribute attribute) {
  const auto* row = AttributeRow(attribute);
  return row ? std::string(row->shortName) : std::string();
}

std::string FunctionToString(TAttribute attribute) {
  const auto* row = AttributeRow(attribute);
  return row ? std::string(row->function) : std::string();
}

std::string PartToString(TPart part) {
  const auto table = vocabulary::Parts();
  return part < table.size() ? std::string(table[part].name) : std::string();
}

TAttribute StringToAttribute(const std::string& text) {
  static constexpr std::string_view c_aliases[][2] = {
      {"Gobo rotation", "Gobo 1 rotation"}, {"Colour scroll", "Colour 1 scroll"},
      {"Colour random", "Colour 1 random"}, {"Colour mix", "Colour RGB"},
      {"Colourmix", "Colour RGB"},          {"Unknown", "Colour RGB"},
      {"Preset", "Parked"},
  };
  std::string_view name = text;
  for (const auto& alias : c_aliases) {
    // The scan goes on after a hit, which is harmless while no replacement text is itself a
    // left-hand entry.
    if (EqualsIgnoringCase(name, alias[0])) name = alias[1];
  }
  const auto table = vocabulary::Attributes();
  for (TAttribute a = 0; a < attribute::Parked; ++a) {
    if (EqualsIgnoringCase(name, table[a].name)) return a;
  }
  return attribute::Parked;
}

TAttribute StringToFunction(const std::string& text) {
  if (EqualsIgnoringCase(text, "Intensity")) return attribute::Dimmer;
  const auto table = vocabulary::Attributes();
  for (TAttribute a = 0; a < attribute::Parked; ++a) {
    // Attributes of a group share a function name, so the lowest-numbered one is returned.
    if (EqualsIgnoringCase(text, table[a].function)) return a;
  }
  return attribute::Parked;
}

TPart StringToPart(const std::string& text) {
  const auto table = vocabulary::Parts();
  for (TPart p = 0; p < part::Parked; ++p) {
    if (EqualsIgnoringCase(text, table[p].name)) return p;
  }
  return part::Parked;
}

TAttribute PartToAttribute(TPart part) {
  const auto table = vocabulary::Parts();
  return part < table.size() ? table[part].first : attribute::Position;
}

TPart AttributeToPart(TAttribute attribute) {
  const auto* row = AttributeRow(attribute);
  return row ? row->part : part::Position;
}

void AttributeToPart(TAttribute attribute, TPart& part, unsigned int& index) {
  index = 0;
  if (const auto* row = AttributeRow(attribute)) part = row->part;
  switch (attribute) {
    case attribute::Colour2:
    case attribute::Colour2Scroll:
    case attribute::Colour2Random:
    case attribute::Gobo2:
    case attribute::Gobo2Rotation:
      index = 1;
      break;
    case attribute::Colour3:
    case attribute::Colour3Scroll:
    case attribute::Colour3Random:
    case attribute::Gobo3:
    case attribute::Gobo3Rotation:
      index = 2;
      break;
    default:
      if (attribute >= attribute::Custom1 && attribute <= attribute::Custom8) {
        // The custom attributes are numbered consecutively: Custom4 gives 55 - 52 = 3.
        index = attribute - attribute::Custom1;
      }
      break;
  }
}

TAttribute CalcNewAttribute(TAttribute attribute, unsigned char k) {
  if (k == 0) return attribute;
  const long a = attribute;
  // Signed, so that a large `k` gives a negative number that fails the final test instead of
  // wrapping round.
  long r = a - k;
  long first = 0;
  switch (attribute) {
    case attribute::Colour2:
    case attribute::Colour3:
      first = attribute::Colour1;
      break;
    case attribute::Colour2Scroll:
    case attribute::Colour3Scroll:
      first = attribute::Colour1Scroll;
      break;
    case attribute::Colour2Random:
    case attribute::Colour3Random:
      first = attribute::Colour1Random;
      break;
    case attribute::Gobo2:
    case attribute::Gobo2Rotation:
    case attribute::Gobo3:
    case attribute::Gobo3Rotation:
      // A gobo wheel and its rotation come in pairs.
      r = a - 2L * k;
      // One lower bound serves both halves of the pair, as steps are two wide: Gobo3Rotation, 32,
      // goes to 30 and 28, and the next step, 26, is already below Gobo1, 27.
      first = attribute::Gobo1;
      break;
    default:
      if (attribute >= attribute::Custom2 && attribute <= attribute::Custom8) {
        first = attribute::Custom1;
        break;
      }
      return attribute;
  }
  // Colour3, 19, moved back by 2 gives Colour1, 17; moved by 3 it would reach ColourCMY, 16, so it
  // stays 19.
  return r >= first ? static_cast<TAttribute>(r) : attribute;
}

void FloatTo16Bit(float x, unsigned char& coarse, unsigned char& fine) {
  // A level of 0.5 gives 32767.5, cut to 32767 or 0x7FFF: coarse 127, fine 255.
  const unsigned int v = x < 0.0f ? 0 : To16Bit(static_cast<double>(x) * 65535.0);
  coarse = static_cast<unsigned char>((v >> 8) & 0xFF);
  fine = static_cast<unsigned char>(v & 0xFF);
}

unsigned char FloatToByte(float x, bool coarse, unsigned char low, unsigned char high) {
  const unsigned int v = To16Bit(std::fabs(static_cast<double>(x)) * 65535.0);
  const unsigned int b = coarse ? (v >> 8) & 0xFF : v & 0xFF;
  // With 0.5, the coarse byte is 127, which in 0..100 becomes 49.8 and is cut to 49. `low` may
  // exceed `high`, which reverses the direction: 100..0 gives 50.
  const double scaled = b / 255.0 * (static_cast<int>(high) - static_cast<int>(low)) + low;
  return static_cast<unsigned char>(std::trunc(scaled));
}
