/*
 * Exercises a fixture model held by a manufacturer, both by direct calls and by commands that
 * enter at the manager and are routed down by index. The fake root at the top records what comes
 * back, so a test can compare replies, notification codes and macros with the state of the model.
 * Direct calls that end in `true` are the silent form: they change the model without a
 * notification, which lets a test set up its content and then count only what the commands cause.
 * Records add up until the root is cleared, so the tests clear it between steps. Loading and
 * saving are tested on XML documents in memory, partly with models that have no owner.
 */
#include "personality/PersModel.h"

#include <gtest/gtest.h>

#include "app/Notify.h"
#include "core/Xml.h"
#include "personality/PersChange.h"
#include "personality/PersManager.h"
#include "personality/PersWheel.h"
#include "tests/personality/FakeRoot.h"

using testpers::CFakeRoot;
using testpers::Item;

namespace {

class PersModelTest : public testing::Test {
 protected:
  // Clearing the root last drops whatever the setup itself recorded, so each test starts with an
  // empty record.
  PersModelTest() {
    m_manufacturer = m_manager.Add("Acme", true, true);
    m_model = m_manufacturer->AddModel("Spot");
    m_root.Clear();
  }
  // The item goes in at the manager, not at the model, so the routing is tested too. The indices
  // name the first manufacturer and its first model; `level2` is a position inside the model, such
  // as the place for a new mode or sub, and -1 means that none is given.
  void Send(TCmdCommand command, const CArg& a1 = CArg(), const CArg& a2 = CArg(), int level2 = -1) {
    CCmdItem item = Item(rcp::PersModel, command, {0, 0, level2});
    item.SetArgument1(a1);
    item.SetArgument2(a2);
    m_manager.Receive(item);
  }
  // Labels in list order, so one comparison checks the content, the order and the count of the
  // modes.
  std::vector<std::string> Modes() const {
    std::vector<std::string> labels;
    for (unsigned int i = 0; i < m_model->GetCount(); ++i) labels.push_back(m_model->GetItem(i)->GetLabel());
    return labels;
  }

  // The root must be declared before the manager, which keeps its address: members are destroyed
  // in reverse order, so the manager goes first. The two pointers below only refer to objects made
  // through the manager, and the fixture never deletes them.
  CFakeRoot m_root;
  CPersManager m_manager{&m_root};
  CPersManufacturer* m_manufacturer = nullptr;
  CPersModel* m_model = nullptr;
};

TEST_F(PersModelTest, ForcedClassAnswersTheCommandWhileTheAutomaticOneDecides) {
  // With no forced class, GetClass() falls back on the class worked out from the parts, here a
  // single dimmer.
  m_model->AddWheel(part::Dimmer, -1, true);
  EXPECT_EQ(m_model->GetForcedClass(), fixtureclass::Unknown);
  EXPECT_EQ(m_model->GetClass(), fixtureclass::Dimmer);
  Send(cmd::GetClass);
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(m_root.Replies()[0].GetArgument1().GetUnsigned(), 18u);

  // A forced class wins over the dimmer part that is still there. The change gives one
  // notification and marks the model as modified.
  Send(cmd::ccSetClass, CArg(fixtureclass::Fan));
  EXPECT_EQ(m_model->GetClass(), fixtureclass::Fan);
  EXPECT_EQ(m_root.Codes(rcp::PersModel), (std::vector<unsigned int>{NOTIFY_CLASS}));
  EXPECT_TRUE(m_model->GetModified());
}

TEST_F(PersModelTest, AutomaticClassOfMovingHeads) {
  struct Case {
    float pan;
    float tilt;
    bool gobo_on_model;
    TFixtureClass expected;
  };
  // The limits are 300 for pan and 150 for tilt, and a head at or below either one is a scanner
  // even if the other angle is large. 301/151 is just past both, so it counts as a yoke, and the
  // gobo then decides between spot and wash.
  const Case cases[] = {
      {540, 270, false, fixtureclass::YokeWash},  {540, 270, true, fixtureclass::YokeSpot},
      {300, 270, true, fixtureclass::Scanner},    {540, 150, true, fixtureclass::Scanner},
      {301, 151, false, fixtureclass::YokeWash},
  };
  // The position part sits in a mode, not on the model, and is still enough to make the model a
  // moving head.
  CPersMode* mode = m_model->AddMode("Basic", -1, true);
  mode->AddWheel(part::Position, -1, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pan) + "/" + std::to_string(c.tilt));
    m_model->SetAnglePan(c.pan);
    m_model->SetAngleTilt(c.tilt);
    // The model is kept from case to case, so gobo parts pile up: cases two, three and four add
    // one each. The last case needs none, which is why the removal loops until no gobo is left
    // instead of removing one.
    if (c.gobo_on_model) m_model->AddWheel(part::Gobo, -1, true);
    else while (m_model->GetItemWheelPart(part::Gobo, 0)) m_model->RemoveWheel(m_model->GetItemWheelPart(part::Gobo, 0), true);
    EXPECT_EQ(m_model->DetermineClass(), c.expected);
  }
  // A gobo part in a mode counts as well.
  while (m_model->GetItemWheelPart(part::Gobo, 0)) m_model->RemoveWheel(m_model->GetItemWheelPart(part::Gobo, 0), true);
  // The tilt is still 151 from the last case, so with a pan of 540 both angles are past the
  // scanner limits and the gobo alone turns the wash into a spot.
  m_model->SetAnglePan(540);
  mode->AddWheel(part::Gobo, -1, true);
  EXPECT_EQ(m_model->DetermineClass(), fixtureclass::YokeSpot);
}

// The parts of the first sub add up through the test, and each new one outranks those before it: a
// shutter gives a switchpack, a dimmer beside it a dimmer, and colour mixing beside both a panel.
TEST_F(PersModelTest, OnlyTheFirstModelLevelSubDecidesTheClass) {
  CPersSub* first = m_model->AddSub(rcp::PersModelSub, -1, true);
  CPersSub* second = m_model->AddSub(rcp::PersModelSub, -1, true);
  second->AddWheel(part::ColourMix, -1, true);
  m_model->AddMode("Basic", -1, true)->AddWheel(part::Position, -1, true);
  // The first sub is still empty, and the class stays unknown although the second sub has colour
  // mixing and the mode has a position part.
  EXPECT_EQ(m_model->DetermineClass(), fixtureclass::Unknown);
  first->AddWheel(part::Shutter, -1, true);
  EXPECT_EQ(m_model->DetermineClass(), fixtureclass::Switchpack);
  first->AddWheel(part::Dimmer, -1, true);
  EXPECT_EQ(m_model->DetermineClass(), fixtureclass::Dimmer);
  first->AddWheel(part::ColourMix, -1, true);
  EXPECT_EQ(m_model->DetermineClass(), fixtureclass::Panel);
}

TEST_F(PersModelTest, ModeLabelsAreMadeUnique) {
  m_model->AddMode("01", -1, true);
  m_model->AddMode("02", -1, true);
  m_model->AddMode("basic", -1, true);
  // An empty label is replaced by the first free number: "01" and "02" are taken, so the mode
  // becomes "03".
  Send(cmd::ccAddMode, CArg(std::string("")));
  // Labels clash whatever their case, so "Basic" meets "basic" and becomes "Basic - Copy". The
  // next command finds that name taken as well and gets "Basic - Copy (2)"; its level 2 index of 0
  // puts it at the front of the list.
  Send(cmd::ccAddMode, CArg(std::string("Basic")));
  Send(cmd::ccAddMode, CArg(std::string("Basic")), CArg(), 0);
  EXPECT_EQ(Modes(), (std::vector<std::string>{"Basic - Copy (2)", "01", "02", "basic", "03", "Basic - Copy"}));
  // Three notifications for six modes: the first three were added silently.
  EXPECT_EQ(m_root.Codes(rcp::PersModel),
            (std::vector<unsigned int>{NOTIFY_LIST_MODE, NOTIFY_LIST_MODE, NOTIFY_LIST_MODE}));
}

TEST_F(PersModelTest, MoveModeStepsUntilTheEnd) {
  struct Case {
    float distance;
    float index;
    std::vector<std::string> after;
    unsigned int notifications;
  };
  // A move stops at the end of the list: 5 steps from index 1 take B one place, and -2 from index
  // 2 brings C to the front. However many steps are made, one notification follows, and none if
  // nothing moved. A distance of 512 is not cut down like the 5 but ignored, and so is index 9,
  // which has no mode.
  const Case cases[] = {
      {5, 1, {"A", "C", "B"}, 1}, {0, 0, {"A", "B", "C"}, 0},  {512, 0, {"A", "B", "C"}, 0},
      {-1, 0, {"A", "B", "C"}, 0}, {-2, 2, {"C", "A", "B"}, 1}, {1, 9, {"A", "B", "C"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " at " + std::to_string(c.index));
    while (m_model->GetCount()) m_model->RemoveMode(m_model->GetItem(0u), true);
    for (const char* label : {"A", "B", "C"}) m_model->AddMode(label, -1, true);
    m_root.Clear();
    Send(cmd::ccMoveMode, CArg(c.distance), CArg(c.index));
    EXPECT_EQ(Modes(), c.after);
    EXPECT_EQ(m_root.Codes(rcp::PersModel).size(), c.notifications);
  }
}

TEST_F(PersModelTest, RemoveModeByIndexOrLabelIgnoringCase) {
  for (const char* label : {"Mode 1", "Mode 2", "Mode 3"}) m_model->AddMode(label, -1, true);
  Send(cmd::ccRemoveMode, CArg(std::string("MODE 1")));
  // The index counts in the list as it is now. "Mode 1" is already gone, so index 1 is "Mode 3"
  // and "Mode 2" remains.
  Send(cmd::ccRemoveMode, CArg(1u));
  Send(cmd::ccRemoveMode, CArg(1.0f));  // neither an index nor a label
  Send(cmd::ccRemoveMode, CArg(7u));
  EXPECT_EQ(Modes(), (std::vector<std::string>{"Mode 2"}));
  EXPECT_EQ(m_root.Codes(rcp::PersModel), (std::vector<unsigned int>{NOTIFY_LIST_MODE, NOTIFY_LIST_MODE}));
}

TEST_F(PersModelTest, SetAngleNotifiesOncePerChangedAngle) {
  struct Case {
    float pan;
    float tilt;
    std::size_t notifications;
  };
  // The angles carry over from case to case, so each count is relative to the case before. 180/90
  // is what a new model has and changes nothing, 180/270 changes the tilt only, and 540/135
  // changes both.
  for (const auto& c : {Case{180, 90, 0}, Case{180, 270, 1}, Case{540, 135, 2}}) {
    m_root.Clear();
    Send(cmd::ccSetAngle, CArg(c.pan), CArg(c.tilt));
    EXPECT_EQ(m_root.Codes(rcp::PersModel).size(), c.notifications);
    EXPECT_EQ(m_model->GetAnglePan(), c.pan);
    EXPECT_EQ(m_model->GetAngleTilt(), c.tilt);
  }
  m_root.Clear();
  Send(cmd::ccGetAngle);
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(static_cast<float>(m_root.Replies()[0].GetArgument1()), 540.0f);
  EXPECT_EQ(static_cast<float>(m_root.Replies()[0].GetArgument2()), 135.0f);
}

TEST_F(PersModelTest, InitialInfoListsOnlyWhatDiffersFromANewModel) {
  // A model with nothing but a label answers with that label alone; values still at their defaults
  // are left out.
  Send(cmd::ccGetInitialInfo);
  auto replies = m_root.Replies();
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].GetCommand(), cmd::GetLabel);
  EXPECT_EQ(replies[0].GetArgument1().GetString(), "Spot");

  m_model->SetAlias("S", true);
  m_model->AddMode("Basic", -1, true);
  m_model->AddSub(rcp::PersModelSub, -1, true);
  m_model->AddWheel(part::Dimmer, -1, true);
  m_model->SetForcedClass(fixtureclass::Fog);
  m_model->SetAngleTilt(45);
  // Some of the setters above were not silent, so their notifications are dropped before the
  // question is asked.
  m_root.Clear();
  Send(cmd::ccGetInitialInfo);
  replies = m_root.Replies();
  // All the answers travel in one macro, in a fixed order with the label first. The angle is
  // listed although only the tilt was changed, because one reply carries both angles.
  ASSERT_EQ(m_root.Macros().size(), 1u);
  std::vector<TCmdCommand> commands;
  for (const auto& r : replies) commands.push_back(r.GetCommand());
  EXPECT_EQ(commands, (std::vector<TCmdCommand>{cmd::GetLabel, cmd::ccGetAlias, cmd::GetCountMode, cmd::GetCountSub,
                                                cmd::GetCountWheel, cmd::GetClass, cmd::ccGetAngle}));
}

TEST_F(PersModelTest, AddSubAppendsAtLeastOneOrInsertsAtLevelTwoAndRemoveSubDefaultsToTheFirst) {
  // A count of 0 still adds one sub.
  Send(cmd::AddSub, CArg(0u));
  EXPECT_EQ(m_model->GetCountSub(), 1u);
  CPersSub* first = m_model->GetItemSub(0u);
  m_root.Clear();
  Send(cmd::AddSub, CArg(3u));
  EXPECT_EQ(m_model->GetCountSub(), 4u);
  EXPECT_EQ(m_model->GetItemSub(0u), first) << "appended";
  // One notification for each sub added, not one for the whole command.
  EXPECT_EQ(m_root.Codes(rcp::PersModel), (std::vector<unsigned int>(3, NOTIFY_LIST_SUB)));
  CPersSub* second = m_model->GetItemSub(1u);
  EXPECT_EQ(second->GetRecipient(), rcp::PersModelSub);

  // Without a count one sub is added, and the level 2 index makes it an insertion at place 1,
  // which pushes `second` to place 2.
  Send(cmd::AddSub, CArg(), CArg(), 1);
  ASSERT_EQ(m_model->GetCountSub(), 5u);
  EXPECT_EQ(m_model->GetItemSub(0u), first);
  EXPECT_NE(m_model->GetItemSub(1u), second) << "inserted at level 2";
  EXPECT_EQ(m_model->GetItemSub(2u), second);

  // No argument is given, and one sub before `second` goes, so `second` moves back from place 2 to
  // place 1.
  Send(cmd::ccRemoveSub);
  EXPECT_EQ(m_model->GetItemSub(1u), second);
}

TEST_F(PersModelTest, MatrixWidthReadsAreClampedAndTheWidthStaysOutOfTheDigest) {
  struct Case {
    const char* width;
    unsigned int expected;
  };
  // A width outside 1 to 512 is read as 1, not as the nearest limit: 600 does not become 512.
  for (const auto& c : {Case{"600", 1}, Case{"512", 512}, Case{"-3", 1}, Case{"4", 4}}) {
    SCOPED_TRACE(c.width);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("model");
    node.append_attribute("label") = "Bar";
    node.append_attribute("matrix_width") = c.width;
    // A model can be built and loaded without an owner, which lets the reading be tested alone.
    CPersModel model(nullptr, nullptr, nullptr);
    model.LoadXml(node);
    EXPECT_EQ(model.GetMatrixWidth(), c.expected);
  }

  // Two models that differ only in matrix width have the same digest. The alias set at the end
  // does change it, which shows that the digest is worked out again and that the equality above is
  // not just an old value being returned.
  const CDigest before = m_model->GetDigest();
  Send(cmd::ccSetMatrixWidth, CArg(8u));
  EXPECT_EQ(m_model->GetMatrixWidth(), 8u);
  EXPECT_EQ(m_root.Codes(rcp::PersModel), (std::vector<unsigned int>{NOTIFY_MATRIX_WIDTH}));
  EXPECT_EQ(m_model->GetDigest(), before);
  Send(cmd::ccSetAlias, CArg(std::string("Bar")));
  EXPECT_NE(m_model->GetDigest(), before);
}

// The order of preference is the mode's own width, then the model's, then the number of the
// model's subs, and 1 if there is nothing to go by. The test climbs it from the bottom: 1, 3 for
// three subs, 5 from the model, 2 from the mode.
TEST_F(PersModelTest, MatrixWidthOfAModeFallsBackToTheModelAndItsSubs) {
  CPersMode* mode = m_model->AddMode("Basic", -1, true);
  EXPECT_EQ(m_model->GetMatrixWidth(mode), 1u);
  for (int i = 0; i < 3; ++i) m_model->AddSub(rcp::PersModelSub, -1, true);
  EXPECT_EQ(m_model->GetMatrixWidth(mode), 3u);
  m_model->SetMatrixWidth(5, true);
  EXPECT_EQ(m_model->GetMatrixWidth(mode), 5u);
  mode->SetMatrixWidth(2, true);
  EXPECT_EQ(m_model->GetMatrixWidth(mode), 2u);
  // Without a mode the answer is the model's own width, whatever its modes hold.
  EXPECT_EQ(m_model->GetMatrixWidth(nullptr), 5u);
}

TEST_F(PersModelTest, HasSubsNeedsEveryModeToHaveSome) {
  CPersMode* a = m_model->AddMode("A", -1, true);
  CPersMode* b = m_model->AddMode("B", -1, true);
  a->AddSub(rcp::PersModeSub, -1, true);
  EXPECT_FALSE(m_model->HasSubs());
  b->AddSub(rcp::PersModeSub, -1, true);
  EXPECT_TRUE(m_model->HasSubs());
  EXPECT_EQ(m_model->GetCountSub(b), 1u);
  EXPECT_EQ(m_model->GetItemSub(b, 0u), b->GetItemSub(0u));
  // A null mode is accepted and gives no sub.
  EXPECT_EQ(m_model->GetItemSub(nullptr, 0u), nullptr);
}

TEST_F(PersModelTest, CopyTakesEverythingButTheLabel) {
  m_model->SetAlias("S", true);
  m_model->SetAnglePan(540);
  m_model->AddMode("Basic", -1, true)->AddSub(rcp::PersModeSub, -1, true)->AddWheel(part::Gobo, -1, true);
  m_model->AddSub(rcp::PersModelSub, -1, true);
  m_model->AddWheel(part::Dimmer, -1, true)->SetLabel("Main", true);
  CPersChange* change = m_model->AddChange("ann", "first", -1, true);
  change->SetDate(CDate(2020, 5, 6), true);

  // The label "Spot" is taken in this manufacturer, so the new model is named "Spot - Copy". The
  // assignment that follows must leave that name alone, or two models would share one label.
  CPersModel* copy = m_manufacturer->AddModel("Spot");
  *copy = *m_model;
  EXPECT_EQ(copy->GetLabel(), "Spot - Copy");
  EXPECT_EQ(copy->GetAlias(), "S");
  EXPECT_EQ(copy->GetAnglePan(), 540.0f);
  ASSERT_EQ(copy->GetCount(), 1u);
  EXPECT_EQ(copy->GetItem(0u)->GetItemSub(0u)->GetCountWheel(part::Gobo), 1u);
  EXPECT_EQ(copy->GetCountSub(), 1u);
  EXPECT_EQ(copy->GetItemWheel(0u)->GetLabel(), "Main");
  ASSERT_EQ(copy->GetCountChange(), 1u);
  EXPECT_FALSE(copy->GetItemChange(0u)->GetDate() != CDate(2020, 5, 6));
  // The label is part of what differs, so it is made equal first; equal digests then compare the
  // rest of the content in one step, beyond the values checked above.
  copy->SetLabel("Spot", true);
  EXPECT_EQ(copy->GetDigest(), m_model->GetDigest());
}

TEST_F(PersModelTest, SilentChangesStillRefreshTheCachedDigests) {
  // Reading a digest fills its cache, so each one is read before the change. Otherwise it would be
  // worked out for the first time afterwards, and a cache that was not refreshed would go
  // unnoticed.
  const CDigest manufacturer = m_manufacturer->GetDigest();
  CDigest model = m_model->GetDigest();
  m_model->AddMode("Basic", -1, true);
  EXPECT_NE(m_model->GetDigest(), model);
  EXPECT_NE(m_manufacturer->GetDigest(), manufacturer);
  model = m_model->GetDigest();
  // The change is made two levels down, on a sub of a mode, and must still reach the model's
  // cached digest.
  m_model->GetItem(0u)->AddSub(rcp::PersModeSub, -1, true)->AddWheel(part::Dimmer, -1, true);
  EXPECT_NE(m_model->GetDigest(), model);
  model = m_model->GetDigest();
  m_model->AddChange("ann", "", -1, true);
  EXPECT_NE(m_model->GetDigest(), model);
}

TEST_F(PersModelTest, ChangeLogEntries) {
  Send(cmd::ccAddChange, CArg(std::string("ann")), CArg(std::string("lamp fixed")));
  ASSERT_EQ(m_model->GetCountChange(), 1u);
  CPersChange* entry = m_model->GetItemChange(0u);
  EXPECT_EQ(entry->GetUserName(), "ann");
  EXPECT_EQ(entry->GetNotes(), "lamp fixed");
  EXPECT_EQ(m_root.Codes(rcp::PersModel), (std::vector<unsigned int>{NOTIFY_LIST_CHANGE}));
  // Both flags are cleared here so that the checks below see only what the commands to the entry
  // do.
  m_model->SetModified(false);
  m_manufacturer->SetModified(false);
  m_root.Clear();

  // Addresses the entry itself: first manufacturer, first model, first entry of its change log.
  auto to_entry = [&](TCmdCommand command, const CArg& a1 = CArg()) {
    CCmdItem item = Item(rcp::PersChange, command, {0, 0, 0});
    item.SetArgument1(a1);
    m_manager.Receive(item);
  };
  to_entry(cmd::SetUser, CArg(std::string("bob")));
  to_entry(cmd::ccSetNotes, CArg(std::string("new notes")));
  EXPECT_EQ(entry->GetUserName(), "bob");
  EXPECT_EQ(entry->GetNotes(), "new notes");
  // A new user name or new notes are notified but do not mark the model as modified.
  EXPECT_FALSE(m_model->GetModified());
  // Setting the date it already has does nothing, which is why NOTIFY_DATE appears only once in
  // the codes below.
  to_entry(cmd::ccSetDate, CArg(entry->GetDate()));
  EXPECT_FALSE(m_model->GetModified());
  to_entry(cmd::ccSetDate, CArg(CDate(2021, 2, 3)));
  to_entry(cmd::ccSetTime, CArg(CTime(10, 11, 12)));
  EXPECT_TRUE(m_model->GetModified());
  EXPECT_TRUE(m_manufacturer->GetModified());
  EXPECT_EQ(m_root.Codes(rcp::PersChange),
            (std::vector<unsigned int>{NOTIFY_USER, NOTIFY_NOTES, NOTIFY_DATE, NOTIFY_TIME}));
  for (const auto& item : m_root.Items())
    if (item.GetRecepient() == rcp::PersChange) {
      // Each notification carries the entry's index at the third level, so a receiver can tell
      // which entry changed.
      EXPECT_EQ(item.GetIndexSubSub(), 0);
    }

  m_root.Clear();
  to_entry(cmd::ccGetDateTime);
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_FALSE(static_cast<CDate>(m_root.Replies()[0].GetArgument1()) != CDate(2021, 2, 3));
  EXPECT_FALSE(m_root.Replies()[0].GetArgument2().GetTime() != CTime(10, 11, 12));

  // Entries compare by user name and notes only.
  CPersChange other(nullptr, "bob", "new notes", CDate(1999, 1, 1), CTime());
  EXPECT_TRUE(other == *entry);

  // An index past the last entry is ignored.
  Send(cmd::ccRemoveChange, CArg(3u));
  EXPECT_EQ(m_model->GetCountChange(), 1u);
  Send(cmd::ccRemoveChange, CArg(0u));
  EXPECT_EQ(m_model->GetCountChange(), 0u);
}

TEST_F(PersModelTest, ChangeEntryLoadKeepsTheDefaultDateWhenAbsent) {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("change");
  node.append_attribute("username") = "ann";
  CPersChange entry(nullptr);
  entry.Load(node);
  EXPECT_EQ(entry.GetUserName(), "ann");
  EXPECT_FALSE(entry.GetDate() != CDate());
}

TEST_F(PersModelTest, ModesReadFromAFileDropRepeatedLabelsAndNumberTheUnlabelled) {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("model");
  node.append_attribute("label") = "Bar";
  // A missing label reads as an empty one, which the mode keeps once read, so the second unlabelled
  // mode repeats it; a repeat, whatever its case, is dropped, and "01" is then free.
  for (const char* label : {"Basic", static_cast<const char*>(nullptr), "BASIC", "", "01", "Basic - Copy"}) {
    // The null entry gets no label attribute at all and the empty string gets an empty one, so
    // both ways of being unlabelled are covered.
    pugi::xml_node mode = node.append_child("mode");
    if (label) mode.append_attribute("label") = label;
  }
  CPersModel model(nullptr, nullptr, nullptr);
  model.LoadXml(node);
  std::vector<std::string> labels;
  for (unsigned int i = 0; i < model.GetCount(); ++i) labels.push_back(model.GetItem(i)->GetLabel());
  // Reading drops a repeated label, whereas the command that adds a mode renames it. Six nodes
  // therefore leave four modes.
  EXPECT_EQ(labels, (std::vector<std::string>{"Basic", "", "01", "Basic - Copy"}));
}

TEST_F(PersModelTest, ChangeEntryLoadSetsOnlyTheAttributesPresentEvenWhenEmpty) {
  pugi::xml_document doc;
  pugi::xml_node first = doc.append_child("change");
  first.append_attribute("username") = "ann";
  first.append_attribute("notes") = "first";
  pugi::xml_node second = doc.append_child("change");
  second.append_attribute("notes") = "";
  CPersChange entry(nullptr);
  entry.Load(first);
  // The second load runs on the same entry: the absent user name keeps "ann", while the notes,
  // present but empty, replace "first".
  entry.Load(second);
  EXPECT_EQ(entry.GetUserName(), "ann");
  EXPECT_EQ(entry.GetNotes(), "");
}

TEST_F(PersModelTest, SavedModelReadsBackTheSame) {
  m_model->SetAlias("S", true);
  m_model->SetForcedClass(fixtureclass::YokeSpot);
  // The angle comes back as 540, without its fraction, whereas the time of the lamp part keeps its
  // 2.5.
  m_model->SetAnglePan(540.4f);
  m_model->SetMatrixMapping(matrixmapping::cwtl, true);
  m_model->AddChange("ann", "first", -1, true);
  CPersMode* mode = m_model->AddMode("Basic", -1, true);
  mode->SetMatrixWidth(4, true);
  mode->AddSub(rcp::PersModeSub, -1, true)->AddWheel(part::Gobo, -1, true);
  m_model->AddWheel(part::Lamp, -1, true)->SetTime(2.5f, true);

  pugi::xml_document doc;
  m_model->Save(doc.append_child("model"));
  CPersModel read(nullptr, nullptr, nullptr);
  read.LoadXml(doc.child("model"));
  EXPECT_EQ(read.GetLabel(), "Spot");
  EXPECT_EQ(read.GetAlias(), "S");
  EXPECT_EQ(read.GetForcedClass(), fixtureclass::YokeSpot);
  EXPECT_EQ(read.GetAnglePan(), 540.0f);
  EXPECT_EQ(read.GetMatrixMappingMethod(), matrixmapping::cwtl);
  ASSERT_EQ(read.GetCount(), 1u);
  EXPECT_EQ(read.GetItem(0u)->GetMatrixWidth(), 4u);
  EXPECT_EQ(read.GetItem(0u)->GetItemSub(0u)->GetCountWheel(part::Gobo), 1u);
  EXPECT_EQ(read.GetItemWheel(0u)->GetTime(), 2.5f);
  EXPECT_EQ(read.GetCountChange(), 1u);

  // A new model writes its label and an empty change log only.
  pugi::xml_document plain;
  CPersModel fresh(nullptr, nullptr, nullptr);
  fresh.SetLabel("Plain", true);
  fresh.Save(plain.append_child("model"));
  // Counting the attributes catches any default that gets written besides the label.
  EXPECT_EQ(std::distance(plain.child("model").attributes_begin(), plain.child("model").attributes_end()), 1);
  EXPECT_TRUE(plain.child("model").child("changelogs"));
}

}  // namespace
