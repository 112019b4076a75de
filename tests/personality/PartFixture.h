#pragma once
// A library tree for the tests of parts, slots and ranges: one model of one manufacturer under a
// fake engine root, with gobo libraries read from a temporary folder ("Standard" with OPEN and
// CLOSED under "ST_", "Numbers" with 01 under "NO_") and a colour manager without libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "personality/ColourManager.h"
#include "personality/GoboManager.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "personality/PersRange.h"
#include "personality/PersSlot.h"
#include "personality/PersSlotColour.h"
#include "personality/PersWheel.h"
#include "tests/personality/FakeRoot.h"
#include "tests/support/TempDir.h"

namespace parttest {

inline void WriteGoboLibrary(const std::filesystem::path& folder, const std::string& prefix,
                             const std::vector<std::string>& files) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "library.txt") << "\"" << prefix << "\"\n\"notes\"\n";
  for (const std::string& file : files) std::ofstream(folder / file) << "";
}

class PartTest : public testing::Test {
 protected:
  PartTest() {
    WriteGoboLibrary(m_gobo_folder.Path() / "Standard", "ST_", {"open.gif", "closed.gif"});
    WriteGoboLibrary(m_gobo_folder.Path() / "Numbers", "NO_", {"01.gif"});
    m_gobos.Load(m_gobo_folder.Path());
    m_manager.SetManagers(&m_colours, &m_gobos);
    m_model = m_manager.Add("Acme", true, true)->AddModel("Spot");
    m_root.Clear();
  }

  // A model-level part of that kind, fresh and unmodified.
  CPersWheel* Wheel(TPart kind) {
    CPersWheel* wheel = m_model->AddWheel(kind, -1, true);
    m_model->SetModified(false);
    m_root.Clear();
    return wheel;
  }
  // A command to the model-level part at `wheel`; `child` addresses a slot or range below it.
  void ToWheel(TCmdRecepient recepient, TCmdCommand command, int wheel, std::vector<int> below = {},
               const CArg& a1 = CArg(), const CArg& a2 = CArg()) {
    std::vector<int> path = {0, 0, wheel};
    path.insert(path.end(), below.begin(), below.end());
    CCmdItem item = testpers::Item(recepient, command, path);
    item.SetArgument1(a1);
    item.SetArgument2(a2);
    m_manager.Receive(item);
  }
  // The answers (records that are not notifications) with that command.
  std::vector<CCmdItem> Answers(TCmdCommand command) const {
    std::vector<CCmdItem> answers;
    for (const CCmdItem& item : m_root.Replies())
      if (item.GetCommand() == command) answers.push_back(item);
    return answers;
  }
  static std::vector<TRangeType> Types(const CPersWheel* wheel) {
    std::vector<TRangeType> types;
    for (unsigned int i = 0; i < wheel->GetCountRange(); ++i) types.push_back(wheel->GetItemRange(i)->GetType());
    return types;
  }

  testpers::CFakeRoot m_root;
  support::TempDir m_gobo_folder{"part-gobos"};
  support::TempDir m_colour_folder{"part-colours"};
  CGoboManager m_gobos{nullptr};
  CColourManager m_colours{&m_root, m_colour_folder.Path(), m_colour_folder.Path()};
  CPersManager m_manager{&m_root};
  CPersModel* m_model = nullptr;
};

}  // namespace parttest
