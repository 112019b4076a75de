/*
 * Drives one colour library and its colours through command items and direct calls, then checks
 * both the state that results and the items that reach the engine. Commands enter at the manager,
 * which finds the library by Index and the colour by IndexSub; replies and change notices are
 * collected by the engine until Take hands them over and empties it. A test that causes a notice
 * on the way therefore has to drain it before it can judge the next step. Colours are mostly added
 * with the silent flag, so that preparing a test leaves nothing to drain.
 */
#include "personality/ColourLibrary.h"

#include <gtest/gtest.h>

#include <limits>

#include "personality/ColourManager.h"
#include "tests/personality/ColourFixture.h"

using namespace colourtest;

namespace {

// One library "Library01" (position 0) after a second one, so that Index 1 is the one under test.
class ColourCommands : public ColourFolders {
 protected:
  void SetUp() override {
    ColourFolders::SetUp();
    // Has to come before the manager is built, because the constructor itself may copy shipped
    // files into the colour folders.
    UpToDate();
    m_manager = std::make_unique<CColourManager>(&m_engine, Resources(), Common());
    m_manager->Add();
    m_manager->Add();
    m_library = m_manager->GetItem(1u);
    // Drops the notices of the two Add calls, so that each test starts with nothing waiting.
    m_engine.Take();
  }

  CCmdItem ToLibrary(TCmdCommand command, const CArg& argument = CArg()) const {
    CCmdItem item(rcp::ColourLibrary, command);
    item.SetIndex(1);
    item.SetArgument(argument);
    return item;
  }
  // The position is passed on unchecked, which lets tests address a colour at -1 or past the end
  // on purpose.
  CCmdItem ToColour(int position, TCmdCommand command, const CArg& argument = CArg()) const {
    CCmdItem item(rcp::Colour, command);
    item.SetIndex(1);
    item.SetIndexSub(position);
    item.SetArgument(argument);
    return item;
  }
  // Sends one item and returns everything that came up.
  std::vector<CCmdItem> Run(const CCmdItem& item) {
    m_manager->Receive(item);
    return m_engine.Take();
  }
  // Follows the order of the list, so comparing the result checks positions as well as content.
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (unsigned i = 0; i < m_library->GetCount(); ++i) labels.push_back(m_library->GetItem(i)->GetLabel());
    return labels;
  }

  // Destroyed before the engine in the base class, which it must be: the manager still reports to
  // the engine while it is being destroyed.
  std::unique_ptr<CColourManager> m_manager;
  // Owned by m_manager; valid only while that library stays in the manager.
  CColourLibrary* m_library = nullptr;
};

TEST_F(ColourCommands, AddMakesUniqueLabelsAndNotifies) {
  auto items = Run(ToLibrary(cmd::Add));
  ASSERT_EQ(items.size(), 1u);
  // Code 3 accompanies a change to the list, whether by add, remove or move; the 1 is the index of
  // the reporting library.
  EXPECT_TRUE(IsNotify(items[0], rcp::ColourLibrary, 3, 1));
  ASSERT_EQ(m_library->GetCount(), 1u);
  EXPECT_EQ(m_library->GetItem(0u)->GetLabel(), "Colour 01");
  EXPECT_EQ(m_library->GetItem(0u)->GetColour(), CColour8(0, 0, 0, 255));
  EXPECT_TRUE(m_library->GetModified());

  // The lower-case label still occupies number 01 and the two equal ones occupy 02, so the next
  // free number is 03. Counting the colours instead would have given 04.
  m_library->GetItem(0u)->SetLabel("colour 01", true);
  m_library->Add("Colour 02", CColour8(1, 2, 3, 255), true);
  m_library->Add("Colour 02", CColour8(1, 2, 3, 255), true);  // a label may repeat
  EXPECT_TRUE(m_engine.Take().empty());
  Run(ToLibrary(cmd::Add));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"colour 01", "Colour 02", "Colour 02", "Colour 03"}));

  CColourLibrary big(nullptr, "Big");
  // An empty label is replaced by a generated one, so this fills Colour 01 to Colour 99. Numbers
  // are padded to two digits and simply grow wider at 100.
  for (int i = 0; i < 99; ++i) big.Add("", CColour8(), true);
  EXPECT_EQ(big.GetItem(8u)->GetLabel(), "Colour 09");
  EXPECT_EQ(big.CreateUniqueLabel(), "Colour 100");
}

TEST_F(ColourCommands, SilentAddMarksOnlyTheColour) {
  m_manager->SetModified(false);
  CColourItem* white = m_library->Add("White", CColour8(255, 255, 255, 255), true);
  EXPECT_TRUE(white->GetModified());  // the label changed
  // Cleared first, so that the check on the library shows whether the silent Add set anything
  // there.
  white->SetModified(false);
  EXPECT_FALSE(m_library->GetModified());
  CColourItem* plain = m_library->Add("", CColour8(255, 255, 255, 255), true);
  EXPECT_TRUE(plain->GetModified());
  // Clearing the library also clears its colours.
  m_library->SetModified(false);
  EXPECT_FALSE(plain->GetModified());
}

TEST_F(ColourCommands, GetCountAndGetLabelAnswerWithACopyOfTheRequest) {
  m_library->Add("A", CColour8(), true);
  m_library->Add("B", CColour8(), true);
  auto items = Run(ToLibrary(cmd::GetCount));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].GetRecepient(), rcp::ColourLibrary);
  EXPECT_EQ(items[0].GetCommand(), cmd::GetCount);
  EXPECT_EQ(items[0].GetIndex(), 1);
  EXPECT_EQ(static_cast<unsigned>(items[0].GetArgument()), 2u);
  items = Run(ToLibrary(cmd::GetLabel));
  ASSERT_EQ(items.size(), 1u);
  // The library under test is the second one added, hence the generated number 02.
  EXPECT_EQ(items[0].GetArgument().GetString(), "Library02");
  EXPECT_EQ(items[0].GetArgument().GetType(), atString);
}

TEST_F(ColourCommands, RemoveByPositionOrLabel) {
  for (const char* label : {"Red", "Green", "red", "Blue"}) m_library->Add(label, CColour8(), true);
  struct Case {
    const char* name;
    CArg argument;
    std::vector<std::string> left;
  };
  // The cases run in order on the same library, each starting from what the one before left. "RED"
  // takes only the first match, Red at position 0, and leaves red; position 1 of Green, red, Blue
  // is then red. With four colours the valid positions are 0 to 3, so 4 removes nothing.
  const Case cases[] = {
      {"position equal to the count", CArg(4u), {"Red", "Green", "red", "Blue"}},
      {"label of none", CArg("Pink"), {"Red", "Green", "red", "Blue"}},
      {"neither kind", CArg(1.0f), {"Red", "Green", "red", "Blue"}},
      {"no argument", CArg(), {"Red", "Green", "red", "Blue"}},
      {"label ignoring case", CArg("RED"), {"Green", "red", "Blue"}},
      {"position", CArg(1u), {"Green", "Blue"}},
  };
  for (const Case& c : cases) {
    m_library->SetModified(false);
    const std::size_t before = m_library->GetCount();
    const auto items = Run(ToLibrary(cmd::Remove, c.argument));
    EXPECT_EQ(Labels(), c.left) << c.name;
    const bool removed = m_library->GetCount() < before;
    EXPECT_EQ(items.size(), removed ? 1u : 0u) << c.name;
    if (removed) {
      EXPECT_TRUE(IsNotify(items[0], rcp::ColourLibrary, 3, 1)) << c.name;
    }
    EXPECT_EQ(m_library->GetModified(), removed) << c.name;
  }
  CColourLibrary other(nullptr, "Other");
  CColourItem* stranger = other.Add("Stranger", CColour8(), true);
  // A colour that belongs to another library is neither removed nor reported, and null is
  // accepted.
  m_library->Remove(stranger);
  m_library->Remove(nullptr);
  EXPECT_EQ(other.GetCount(), 1u);
  EXPECT_TRUE(m_engine.Take().empty());
}

TEST_F(ColourCommands, ColourLabelCommands) {
  CColourItem* red = m_library->Add("Red", CColour8(255, 0, 0, 255), true);
  m_library->Add("Green", CColour8(0, 255, 0, 255), true);
  red->SetModified(false);

  // Setting the label it already has counts as no change: no reply and no modified flag.
  EXPECT_TRUE(Run(ToColour(0, cmd::SetLabel, CArg("Red"))).empty());
  EXPECT_FALSE(red->GetModified());

  auto items = Run(ToColour(0, cmd::SetLabel, CArg("Crimson")));
  EXPECT_EQ(red->GetLabel(), "Crimson");
  EXPECT_TRUE(red->GetModified());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].GetRecepient(), rcp::Colour);
  // The answer to a Set command carries the matching Get command with the new value and the same
  // address.
  EXPECT_EQ(items[0].GetCommand(), cmd::GetLabel);
  EXPECT_EQ(items[0].GetIndex(), 1);
  EXPECT_EQ(items[0].GetIndexSub(), 0);
  EXPECT_EQ(items[0].GetArgument().GetString(), "Crimson");

  items = Run(ToColour(1, cmd::GetLabel));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].GetIndexSub(), 1);
  EXPECT_EQ(items[0].GetArgument().GetString(), "Green");
  EXPECT_EQ(m_manager->StringToColour("crimson"), CColour8(255, 0, 0, 255));
}

TEST_F(ColourCommands, ColourValueCommands) {
  CColourItem* colour = m_library->Add("Mix", CColour8(1, 2, 3, 255), true);
  colour->SetModified(false);
  CColour16 wide;
  wide.SetRed(1.0f);
  // 32896 is 128 * 257, the 16-bit counterpart of the 8-bit value 128, so the conversion back has
  // to give exactly 128.
  wide.SetGreen(32896.0f / 65535.0f);
  ASSERT_EQ(wide.GetRed16(), 65535);
  ASSERT_EQ(wide.GetGreen16(), 32896);
  CArg argument(wide);
  auto items = Run(ToColour(0, cmd::SetColour, argument));
  const CColour8 orange(255, 128, 0, 255);
  EXPECT_EQ(colour->GetColour(), orange);
  EXPECT_TRUE(colour->GetModified());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].GetCommand(), cmd::GetColour);
  EXPECT_EQ(items[0].GetArgument().GetType(), atColour);
  EXPECT_EQ(CColour8(items[0].GetArgument().GetColour(0)), orange);

  colour->SetModified(false);
  EXPECT_TRUE(Run(ToColour(0, cmd::SetColour, argument)).empty());
  EXPECT_FALSE(colour->GetModified());

  items = Run(ToColour(0, cmd::GetValue));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].GetCommand(), cmd::GetValue);
  // GetValue answers with both parts of a colour: the value in the first argument, the label in
  // the second.
  EXPECT_EQ(CColour8(items[0].GetArgument1().GetColour(0)), orange);
  EXPECT_EQ(items[0].GetArgument2().GetString(), "Mix");
  items = Run(ToColour(0, cmd::GetColour));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(CColour8(items[0].GetArgument().GetColour(0)), orange);
}

TEST_F(ColourCommands, ItemsThatAddressNothingAreIgnored) {
  m_library->Add("Only", CColour8(), true);
  // There are two libraries, so Index 2 is the first one past the end.
  CCmdItem beyond = ToLibrary(cmd::Add);
  beyond.SetIndex(2);
  CCmdItem unset = ToLibrary(cmd::Add);
  unset.SetIndex(-1);
  const CCmdItem ignored[] = {beyond,
                              unset,
                              ToColour(1, cmd::SetLabel, CArg("X")),
                              ToColour(-1, cmd::GetLabel),
                              ToColour(0, cmd::Move, CArg(1u)),
                              ToLibrary(cmd::Move, CArg(0u)),
                              ToLibrary(cmd::GetColour)};
  for (const CCmdItem& item : ignored) EXPECT_TRUE(Run(item).empty()) << item.Marshal();
  // Shows that a bad index did not fall back to the first library.
  EXPECT_EQ(m_manager->GetItem(0u)->GetCount(), 0u);
  EXPECT_EQ(m_library->GetCount(), 1u);
  EXPECT_EQ(m_library->GetItem(0u)->GetLabel(), "Only");
}

TEST_F(ColourCommands, LibraryLabelCommandIsAccepted) {
  m_library->SetModified(false);
  EXPECT_TRUE(Run(ToLibrary(cmd::SetLabel, CArg("Library02"))).empty());
  EXPECT_FALSE(m_library->GetModified());
  const auto items = Run(ToLibrary(cmd::SetLabel, CArg("Gels")));
  EXPECT_EQ(m_library->GetLabel(), "Gels");
  EXPECT_TRUE(m_library->GetModified());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].GetCommand(), cmd::GetLabel);
  EXPECT_EQ(items[0].GetIndex(), 1);
  EXPECT_EQ(items[0].GetArgument().GetString(), "Gels");
}

TEST_F(ColourCommands, MoveColours) {
  for (const char* label : {"A", "B", "C", "D"}) m_library->Add(label, CColour8(), true);
  m_library->SetModified(false);
  const CColourItem* b = m_library->GetItem(1u);
  // From position 1 an offset of -3 would lead to -2; the target is held at 0.
  m_library->Move(b, -3);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"B", "A", "C", "D"}));
  auto items = m_engine.Take();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(IsNotify(items[0], rcp::ColourLibrary, 3, 1));
  EXPECT_TRUE(m_library->GetModified());
  m_library->Move(b, 2);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A", "C", "B", "D"}));
  m_engine.Take();
  // The smallest int has no positive counterpart, so it checks that the offset is limited without
  // being negated.
  m_library->Move(b, std::numeric_limits<int>::min());
  EXPECT_EQ(Labels(), (std::vector<std::string>{"B", "A", "C", "D"}));
  m_engine.Take();
  // The last colour cannot go further down, so this is no move and sends no notice, just like
  // offset 0 and null.
  m_library->Move(m_library->GetItem(3u), 1);
  m_library->Move(b, 0);
  m_library->Move(nullptr, 1);
  EXPECT_TRUE(m_engine.Take().empty());
}

TEST_F(ColourCommands, PaletteFlagMarksOnlyAChange) {
  m_library->SetModified(false);
  m_library->SetPalette(false);
  EXPECT_FALSE(m_library->GetModified());
  m_library->SetPalette(true);
  EXPECT_TRUE(m_library->GetPalette());
  EXPECT_TRUE(m_library->GetModified());
  CColourLibrary small(nullptr, "Small"), large(nullptr, "Large");
  large.Add("x", CColour8(), true);
  // Orders by number of colours, 0 before 1. Equal sizes must give false, as a strict ordering for
  // sorting requires.
  EXPECT_TRUE(SortLT(&small, &large));
  EXPECT_FALSE(SortLT(&large, &small));
  EXPECT_FALSE(SortLT(&small, &small));
  EXPECT_EQ(small.GetIndex(), -1);
  EXPECT_EQ(large.GetItem(0u)->GetIndex(), 0);
  // A library answers with an empty text when none of its colours has the value.
  EXPECT_EQ(large.ColourToString(CColour8(1, 2, 3, 255)), "");
}

}  // namespace
