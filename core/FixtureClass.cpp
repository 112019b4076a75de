#include "core/FixtureClass.h"

#include <string_view>

#include "core/NameTable.h"

namespace {

using nametable::SameName;

struct TClassRow {
  std::string_view name;
  bool selectable;
};

constexpr TClassRow kClasses[] = {
    {"Scanner", true},       {"Yoke spot", true},      {"Colour changer", true},
    {"Strobe", true},        {"Fog", true},            {"Dimmer", true},
    {"Dimmer Channel", false}, {"Conventional", false}, {"Yoke wash", true},
    {"Panel", true},         {"Pixel", false},         {"Fan", true},
    {"Barrel", true},        {"Flower", true},         {"Led", true},
    {"Switchpack", true},    {"Switch Channel", false}, {"Laser", true},
};

constexpr std::string_view kMappings[] = {"hlvt", "hrvt", "vbhr", "vbhl", "vthl",
                                          "cwtl", "cctl", "cwbr", "cwbl", "Unknown"};

}  // namespace

std::string FixtureClassToString(TFixtureClass fixtureClass) {
  return fixtureClass < std::size(kClasses) ? std::string(kClasses[fixtureClass].name)
                                            : std::string("Unknown");
}

TFixtureClass StringToFixtureClass(const std::string& text) {
  std::string_view name = text;
  if (SameName(name, "color")) name = "Colour changer";
  if (SameName(name, "colour")) name = "Colour changer";
  if (SameName(name, "yokespot")) name = "Yoke spot";
  for (TFixtureClass c = 0; c < std::size(kClasses); ++c) {
    if (SameName(name, kClasses[c].name)) return c;
  }
  return fixtureclass::Unknown;
}

bool FixtureClassIsSelectable(TFixtureClass fixtureClass) {
  return fixtureClass >= std::size(kClasses) || kClasses[fixtureClass].selectable;
}

unsigned int FixtureClassSelectableCount() {
  unsigned int count = 0;
  for (const TClassRow& row : kClasses) count += row.selectable ? 1 : 0;
  return count;
}

bool IsScenery(TFixtureClass fixtureClass) { return fixtureClass == fixtureclass::Conventional; }

std::string MatrixMappingToString(TMatrixMapping mapping) {
  return mapping < std::size(kMappings) ? std::string(kMappings[mapping]) : std::string();
}

TMatrixMapping StringToMatrixMapping(const std::string& text) {
  for (TMatrixMapping m = 0; m < matrixmapping::Unknown; ++m) {
    if (SameName(text, kMappings[m])) return m;
  }
  return matrixmapping::Unknown;
}
