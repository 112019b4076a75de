/*
 * Translates fixture classes and matrix mappings between numbers and names through two tables in
 * which a row's index is the number itself. Lookups by number check the bound before indexing;
 * searches by name return the index of the first row that matches.
 */
#include "core/FixtureClass.h"

#include <string_view>

#include "core/AsciiCase.h"

namespace {

struct TClassRow {
  std::string_view name;
  bool selectable;
};

// Rows must keep the order of the fixtureclass constants; Unknown (18) has no row and so fails
// every bound check.
constexpr TClassRow c_classes[] = {
    {"Scanner", true},       {"Yoke spot", true},      {"Colour changer", true},
    {"Strobe", true},        {"Fog", true},            {"Dimmer", true},
    {"Dimmer Channel", false}, {"Conventional", false}, {"Yoke wash", true},
    {"Panel", true},         {"Pixel", false},         {"Fan", true},
    {"Barrel", true},        {"Flower", true},         {"Led", true},
    {"Switchpack", true},    {"Switch Channel", false}, {"Laser", true},
};

// Unknown has a row here, so 9 gives "Unknown" but 10 an empty string.
constexpr std::string_view c_mappings[] = {"hlvt", "hrvt", "vbhr", "vbhl", "vthl",
                                          "cwtl", "cctl", "cwbr", "cwbl", "Unknown"};

}  // namespace

std::string FixtureClassToString(TFixtureClass fixtureClass) {
  return fixtureClass < std::size(c_classes) ? std::string(c_classes[fixtureClass].name)
                                            : std::string("Unknown");
}

TFixtureClass StringToFixtureClass(const std::string& text) {
  std::string_view name = text;
  // Aliases become the table's own spelling, which the search must find: "COLOR" turns into
  // "Colour changer" and returns 2.
  if (EqualsIgnoringCase(name, "color")) name = "Colour changer";
  if (EqualsIgnoringCase(name, "colour")) name = "Colour changer";
  if (EqualsIgnoringCase(name, "yokespot")) name = "Yoke spot";
  for (TFixtureClass c = 0; c < std::size(c_classes); ++c) {
    if (EqualsIgnoringCase(name, c_classes[c].name)) return c;
  }
  return fixtureclass::Unknown;
}

bool FixtureClassIsSelectable(TFixtureClass fixtureClass) {
  return fixtureClass >= std::size(c_classes) || c_classes[fixtureClass].selectable;
}

unsigned int FixtureClassSelectableCount() {
  unsigned int count = 0;
  // Four of the 18 rows are false, giving 14; Unknown is selectable yet not counted.
  for (const TClassRow& row : c_classes) count += row.selectable ? 1 : 0;
  return count;
}

bool IsScenery(TFixtureClass fixtureClass) { return fixtureClass == fixtureclass::Conventional; }

std::string MatrixMappingToString(TMatrixMapping mapping) {
  return mapping < std::size(c_mappings) ? std::string(c_mappings[mapping]) : std::string();
}

TMatrixMapping StringToMatrixMapping(const std::string& text) {
  for (TMatrixMapping m = 0; m < matrixmapping::Unknown; ++m) {
    if (EqualsIgnoringCase(text, c_mappings[m])) return m;
  }
  return matrixmapping::Unknown;
}
