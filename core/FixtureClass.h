#pragma once
// The class of a fixture model (TFixtureClass) and the order of the cells of a pixel matrix
// (TMatrixMapping), with their names as personality files and the editor use them.
#include <cstdint>
#include <string>

using TFixtureClass = std::uint32_t;
using TMatrixMapping = std::uint32_t;

namespace fixtureclass {
inline constexpr TFixtureClass Scanner = 0;
inline constexpr TFixtureClass YokeSpot = 1;
inline constexpr TFixtureClass ColourChanger = 2;
inline constexpr TFixtureClass Strobe = 3;
inline constexpr TFixtureClass Fog = 4;
inline constexpr TFixtureClass Dimmer = 5;
inline constexpr TFixtureClass DimmerChannel = 6;
inline constexpr TFixtureClass Conventional = 7;
inline constexpr TFixtureClass YokeWash = 8;
inline constexpr TFixtureClass Panel = 9;
inline constexpr TFixtureClass Pixel = 10;
inline constexpr TFixtureClass Fan = 11;
inline constexpr TFixtureClass Barrel = 12;
inline constexpr TFixtureClass Flower = 13;
inline constexpr TFixtureClass Led = 14;
inline constexpr TFixtureClass Switchpack = 15;
inline constexpr TFixtureClass SwitchChannel = 16;
inline constexpr TFixtureClass Laser = 17;
inline constexpr TFixtureClass Unknown = 18;
}  // namespace fixtureclass

namespace matrixmapping {
inline constexpr TMatrixMapping hlvt = 0;
inline constexpr TMatrixMapping hrvt = 1;
inline constexpr TMatrixMapping vbhr = 2;
inline constexpr TMatrixMapping vbhl = 3;
inline constexpr TMatrixMapping vthl = 4;
inline constexpr TMatrixMapping cwtl = 5;
inline constexpr TMatrixMapping cctl = 6;
inline constexpr TMatrixMapping cwbr = 7;
inline constexpr TMatrixMapping cwbl = 8;
// No mapping.
inline constexpr TMatrixMapping Unknown = 9;
}  // namespace matrixmapping

// "Unknown" for every value past Laser.
std::string FixtureClassToString(TFixtureClass fixtureClass);
// Ignores ASCII case; accepts "color", "colour" and "yokespot"; fixtureclass::Unknown otherwise.
TFixtureClass StringToFixtureClass(const std::string& text);
// Whether the model properties offer the class; every value past Laser counts as selectable.
bool FixtureClassIsSelectable(TFixtureClass fixtureClass);
// The number of selectable classes among Scanner..Laser.
unsigned int FixtureClassSelectableCount();
bool IsScenery(TFixtureClass fixtureClass);

// Empty past Unknown.
std::string MatrixMappingToString(TMatrixMapping mapping);
// Ignores ASCII case; matrixmapping::Unknown for any other text.
TMatrixMapping StringToMatrixMapping(const std::string& text);
