// Loading threads read slots, resolving colour labels and gobo tags, while the engine thread keeps
// changing the colour libraries. Meant to run under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/Xml.h"
#include "tests/personality/ColourFixture.h"
#include "tests/personality/PartFixture.h"

namespace {

using colourtest::ColourFolders;

class SlotThreads : public ColourFolders {};

TEST_F(SlotThreads, LoadingThreadsResolveColoursAndGobosWhileTheEngineChangesColours) {
  m_common.Write("Colours/Factory/A.xml",
                 colourtest::ColourFile({{"label=\"Base\"", {{"Red", "#FF0000"}, {"Green", "#00FF00"}}}}));
  UpToDate();
  auto colours = Loaded();
  support::TempDir gobo_folder("slot-thread-gobos");
  parttest::WriteGoboLibrary(gobo_folder.Path() / "Standard", "ST_", {"open.gif"});
  CGoboManager gobos(nullptr);
  gobos.Load(gobo_folder.Path());
  ASSERT_NE(gobos.GetItemGobo("ST_OPEN"), nullptr);

  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc,
                              "<part><slot><colour>red</colour><colour>#0000FF</colour>"
                              "<range function=\"On\" offset=\"1\">0,9</range></slot>"
                              "<slot><gobo>ST_OPEN</gobo></slot></part>"));
  const pugi::xml_node element = doc.child("part");
  const CColour8 red(255, 0, 0, 255), dark(128, 0, 0, 255), blue(0, 0, 255, 255);

  std::atomic<bool> stop{false};
  std::atomic<unsigned> wrong{0}, loads{0};
  std::vector<std::thread> loaders;
  for (int t = 0; t < 4; ++t) {
    loaders.emplace_back([&] {
      while (!stop.load()) {
        CPersWheel wheel(nullptr, part::ColourFix, rcp::PersModelWheel, colours.get(), &gobos);
        wheel.Load(element);
        const CPersSlot* first = wheel.GetItemSlot(0u);
        const CPersSlot* second = wheel.GetItemSlot(1u);
        if (!first || !second || first->GetCountColour() != 2) {
          ++wrong;
        } else {
          const CColour8 value = first->GetItemColour(0u)->GetColour();
          if (!(value == red || value == dark)) ++wrong;
          if (first->GetItemColour(1u)->GetColour() != blue) ++wrong;
          if (second->GetGobo() != gobos.GetItemGobo("ST_OPEN")) ++wrong;
          if (wheel.GetCountChannel() != 2) ++wrong;
        }
        ++loads;
      }
    });
  }
  while (loads.load() < 4) std::this_thread::yield();
  for (int round = 0; round < 200; ++round) {
    const int base = colours->IndexOf(colours->GetItem("Base"));
    CCmdItem colour(rcp::Colour, cmd::SetColour);
    colour.SetIndex(base);
    colour.SetIndexSub(0);
    colour.SetArgument(CArg(round % 2 ? red : dark));
    colours->Receive(colour);
    colours->Add();
    colours->Move(colours->GetItem(colours->GetCount() - 1), -1);
  }
  while (loads.load() < 50) std::this_thread::yield();
  stop = true;
  for (std::thread& loader : loaders) loader.join();
  EXPECT_EQ(wrong.load(), 0u);
}

}  // namespace
