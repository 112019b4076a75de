/*
 * Holds the constant tables that give attribute and part numbers their texts. The two tables refer
 * to each other: an attribute row names its part, and a part row names the attribute that leads
 * it. Callers reach them as spans through Attributes and Parts, while SameName compares two names
 * without regard to ASCII case.
 */
#include "core/AttributeNames.h"

namespace vocabulary {
namespace {

// A row's position is its attribute's value, so the rows must stay in the order of the TAttribute
// constants: Position is row 0 and Parked is row 60. A row inserted or moved here without the same
// change there shifts the names of the rows behind it. The function text may repeat, as "Strobe"
// does in three rows, whereas name and shortName are distinct.
constexpr TAttributeRow kAttributes[] = {
    {"Position", "posi", "Position", part::Position},
    {"Shape", "shap", "Shape", part::Position},
    {"Speed", "spee", "Speed", part::Position},
    {"Dimmer", "dimm", "Dimmer", part::Dimmer},
    {"Intensity FX", "infx", "Intensity FX", part::Dimmer},
    {"Shutter", "shut", "Shutter", part::Shutter},
    {"Iris", "iris", "Iris", part::Iris},
    {"Iris FX", "irfx", "Iris Fx", part::Iris},
    {"Focus", "focu", "Focus", part::Focus},
    {"Zoom", "zoom", "Zoom", part::Zoom},
    {"Frost", "fros", "Frost", part::Frost},
    {"Strobe linear", "slin", "Strobe", part::Shutter},
    {"Strobe pulse", "spul", "Strobe", part::Shutter},
    {"Strobe random", "sran", "Strobe", part::Shutter},
    {"Colour RGB", "rgb", "Colour RGB", part::ColourMix},
    {"Colour Mix FX", "cmfx", "ColourMix FX", part::ColourMix},
    {"Colour CMY", "cmy", "Colour CMY", part::ColourMix},
    {"Colour 1", "col1", "Colour", part::ColourFix},
    {"Colour 2", "col2", "Colour", part::ColourFix},
    {"Colour 3", "col3", "Colour", part::ColourFix},
    {"Colour 1 scroll", "csc1", "Colour 1 scroll", part::ColourFix},
    {"Colour 2 scroll", "csc2", "Colour 2 scroll", part::ColourFix},
    {"Colour 3 scroll", "csc3", "Colour 3 scroll", part::ColourFix},
    {"Colour 1 random", "cra1", "Colour random", part::ColourFix},
    {"Colour 2 random", "cra2", "Colour random", part::ColourFix},
    {"Colour 3 random", "cra3", "Colour random", part::ColourFix},
    {"Ctc", "ctc", "Ctc", part::CTC},
    {"Gobo 1", "gob1", "Gobo", part::Gobo},
    {"Gobo 1 rotation", "rot1", "Gobo rotation", part::Gobo},
    {"Gobo 2", "gob2", "Gobo", part::Gobo},
    {"Gobo 2 rotation", "rot2", "Gobo rotation", part::Gobo},
    {"Gobo 3", "gob3", "Gobo", part::Gobo},
    {"Gobo 3 rotation", "rot3", "Gobo rotation", part::Gobo},
    {"Gobo scroll", "gscr", "Gobo scroll", part::Gobo},
    {"Gobo index", "gndx", "Gobo index", part::Gobo},
    {"Gobo shake", "gsha", "Gobo shake", part::Gobo},
    {"Prism", "prsm", "Prism", part::Prism},
    {"Prism scroll", "pscr", "Prism scroll", part::Prism},
    {"Prism shake", "prsh", "Prism shake", part::Prism},
    {"Prism rotation", "prot", "Prism rotation", part::Prism},
    {"Prism index", "pndx", "Prism index", part::Prism},
    {"Lamp on", "laon", "Lamp", part::Lamp},
    {"Lamp off", "laof", "Lamp", part::Lamp},
    {"Reset", "rese", "Reset", part::Reset},
    {"Fog", "fog", "Fog", part::Fog},
    {"Fan", "fan", "Fan", part::Fan},
    {"LAD", "lad", "LAD", part::LAD},
    {"Stand alone", "stan", "Stand alone", part::StandAlone},
    {"Display", "disp", "Display", part::Display},
    {"Barrel", "barr", "Barrel", part::Barrel},
    {"Macro", "macr", "Macro", part::Macro},
    {"Frame", "fram", "Frame", part::Frame},
    {"Custom 1", "cus1", "Custom", part::Custom},
    {"Custom 2", "cus2", "Custom", part::Custom},
    {"Custom 3", "cus3", "Custom", part::Custom},
    {"Custom 4", "cus4", "Custom", part::Custom},
    {"Custom 5", "cus5", "Custom", part::Custom},
    {"Custom 6", "cus6", "Custom", part::Custom},
    {"Custom 7", "cus7", "Custom", part::Custom},
    {"Custom 8", "cus8", "Custom", part::Custom},
    {"Parked", "unkn", "Parked", part::Parked},
};

// The row position is the part's value, and first is the lowest-numbered attribute that
// kAttributes assigns to that part. The attributes of a part need not be neighbours: Shutter is
// row 5 there but its strobe attributes are rows 11 to 13, so counting on from first does not list
// a whole part.
constexpr TPartRow kParts[] = {
    {"Position", attribute::Position},
    {"Dimmer", attribute::Dimmer},
    {"Shutter", attribute::Shutter},
    {"Iris", attribute::Iris},
    {"Focus", attribute::Focus},
    {"Zoom", attribute::Zoom},
    {"Frost", attribute::Frost},
    {"Colour Mix", attribute::ColourRGB},
    {"Colour Fix", attribute::Colour1},
    {"CTC", attribute::Ctc},
    {"Gobo", attribute::Gobo1},
    {"Prism", attribute::Prism},
    {"Lamp", attribute::LampOn},
    {"Reset", attribute::Reset},
    {"Fog", attribute::Fog},
    {"Fan", attribute::Fan},
    {"LAD", attribute::LAD},
    {"Stand alone", attribute::StandAlone},
    {"Display", attribute::Display},
    {"Barrel", attribute::Barrel},
    {"Macro", attribute::Macro},
    {"Frame", attribute::Frame},
    {"Custom", attribute::Custom1},
    {"Parked", attribute::Parked},
};

// Changes just a to z and ignores the locale, so other bytes, such as those of UTF-8 letters
// beyond ASCII, compare exactly.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// The span covers static data and stays valid for the whole run. Indexing a span is unchecked, so
// compare a value with size() first.
std::span<const TAttributeRow> Attributes() { return kAttributes; }
std::span<const TPartRow> Parts() { return kParts; }

bool SameName(std::string_view a, std::string_view b) {
  // The length test rejects prefixes and keeps b[i] in range in the loop below. "gobo 1" matches
  // "Gobo 1" but "Gobo1" does not; two empty names are equal.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

}  // namespace vocabulary
