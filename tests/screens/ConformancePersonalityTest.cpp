// What the screens rely on of the personality library: the gobo and gobo-library bases, the labels,
// kinds and switching times of parts and modes as the mirrors carry them, and the most subs.
#include "personality/BaseGobo.h"
#include "personality/BasePersonalityMode.h"
#include "personality/BasePersonalityWheel.h"
#include "tests/screens/AreaModelFixture.h"
#include "tests/screens/Conformance.h"

namespace {

using conformance::Rgba;
using conformance::Text;

// The base supplies the screens and the Model lookup used below; the subclass only gives these
// tests a suite name of their own.
class ConformancePersonalityTest : public modeleditor_test::AreaModelFixture {};

TEST_F(ConformancePersonalityTest, GobosLoadTheirPictureOnceAndAreNamedAfterTheirFile) {
  const auto& pictures = screens.Pictures();
  const std::string library = support::GeneratedPictures::GoboLibraries().front().first;
  const std::string name = library + " 1";
  CBaseGobo gobo(pictures.Gobos() / library / (name + ".bmp"));
  // Turned into text before GetImage below, because the same gobo reports true from then on.
  // Moving this line down would make the row fail.
  const std::string loaded_before = Text(gobo.GetLoaded());
  const COrlamoImage image = gobo.GetImage();
  CBaseGoboLibrary folder;
  // The path alone is enough for the label; nothing else is called on the library first.
  folder.SetPath(pictures.Gobos() / library);

  // In "/a/b.c/Star.gobo.bmp" the dot in the folder plays no part, and of the file name only
  // ".bmp" goes. The picture row joins the width, 16, with the pixel at 8,8, and takes the
  // expected colour from the generator, so no colour is written out here.
  conformance::Check({
      {"a gobo's label is its file name without the extension", gobo.GetLabel(), name},
      {"only up to the last dot goes", CBaseGobo("/a/b.c/Star.gobo.bmp").GetLabel(), "Star.gobo"},
      {"a name without a dot stays whole", CBaseGobo("/a/Star").GetLabel(), "Star"},
      {"no path, no label", CBaseGobo().GetLabel(), ""},
      {"not read before the first request", loaded_before, "false"},
      {"read by it", Text(gobo.GetLoaded()), "true"},
      {"the picture", std::to_string(image.GetWidth()) + " " + Rgba(image.GetPixel(8u, 8u)),
       "16 " + Rgba(pictures.Colour("gobo", library + "/" + name))},
      {"a library is named after its folder", folder.GetLabel(), library},
  });
}

TEST_F(ConformancePersonalityTest, PartsAndModesCarryTheirLabelsKindsAndTimes) {
  CPrxPersModel& pump = Model("Pump");
  // Reading the mirrors through references to their base class checks that the values reach the
  // base's getters.
  const CBasePersonalityWheel& labelled = *pump.GetItemWheel(0);
  const CBasePersonalityWheel& plain = *pump.GetItemWheel(1);
  const CBasePersonalityWheel& dimmer = *pump.GetItemWheel(6);
  const CBasePersonalityWheel& lamp = *Model("Modes").GetItemWheel(0);
  const CBasePersonalityMode& basic = *pump.GetItemMode(0);

  // std::to_string gives a double six decimals, hence "5.000000" and "-1.000000". The lamp's -1 is
  // kept as it is and not clamped to 0.
  conformance::Check({
      {"a Custom part's label", labelled.GetLabel(), "Pump"},
      {"no label unless set", plain.GetLabel(), ""},
      {"the kind", PartToString(dimmer.GetPart()), "Dimmer"},
      {"the default switching time", std::to_string(dimmer.GetTime()), "5.000000"},
      {"a negative time switches", std::to_string(lamp.GetTime()), "-1.000000"},
      {"a mode's label", basic.GetLabel(), "Basic"},
      {"the most subs of a mode or the model level", std::to_string(CBasePersonalityMode::c_max_subs), "512"},
  });
}

}  // namespace
