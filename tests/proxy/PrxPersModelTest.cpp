/*
 * Checks how the proxy's mirror of one model, with its modes, subs, parts and change-log entries,
 * follows the engine and turns edits into commands. Most tests feed hand-made notices and answers
 * into a CProxyBuilder, then compare what the mirrors sent to a recording engine and which codes
 * an observer heard. Other tests hand over a model's content as one answer, or check when that
 * content may be dropped. The last group runs against an engine driven by a pump and uses digests
 * to show that both sides agree. What a test grows or sends must be cleared before the step under
 * test, because the comparisons cover exact item lists, order included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Notify.h"
#include "core/ContentRecords.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersManager.h"
#include "proxy/PrxPersManufacturer.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersWheel.h"
#include "tests/proxy/PersMirrorFakes.h"
#include "tests/proxy/ProxyFakes.h"
#include "tests/proxy/SampleTree.h"
#include "tests/support/EnginePump.h"
#include "tests/support/LogCapture.h"

using support::Item;

namespace {

// Manufacturer 0, model 0. Paths below the model start with these two numbers, so a test that adds
// another manufacturer or model in front would have to change this.
const std::vector<int> c_model = {0, 0};

// Puts the model's own position in front of the levels below it: Path({1, 2}) gives {0, 0, 1, 2},
// and Path({}) the model itself.
std::vector<int> Path(std::vector<int> below) {
  std::vector<int> path = c_model;
  path.insert(path.end(), below.begin(), below.end());
  return path;
}

// The notification code travels as the first argument, and the path names the object it is about,
// not that object's parent.
Item Notice(TCmdRecepient recepient, std::vector<int> below, unsigned code) {
  return {recepient, cmd::Notify, Path(std::move(below)), CArg(code)};
}

// Builds one request without arguments per command, with the same recipient and path throughout.
// The order of the commands is kept and counts, since the result is compared with what was sent as
// a whole list.
std::vector<Item> Asks(TCmdRecepient recepient, std::vector<int> below, const std::vector<TCmdCommand>& gets) {
  std::vector<Item> items;
  for (TCmdCommand get : gets) items.push_back({recepient, get, Path(below)});
  return items;
}

// What a model asks for when it can't tell what changed, in the order it is sent. It is expected
// after an unhandled notification code and also when a content answer has to be replaced by
// level-by-level questions.
const std::vector<TCmdCommand> c_model_everything = {
    cmd::ccGetModified, cmd::GetLabel, cmd::GetCountMode, cmd::GetCountSub, cmd::GetCountWheel,
    cmd::ccGetCountChange, cmd::GetClass, cmd::ccGetAlias, cmd::ccGetAngle, cmd::ccGetMatrix};
// The same fallback for a mode. Note that it asks for parts before subs, the reverse of the
// model's order, and has no class, alias, angle or change log.
const std::vector<TCmdCommand> c_mode_everything = {cmd::GetLabel, cmd::GetCountWheel, cmd::GetCountSub,
                                                    cmd::ccGetMatrix};

// One user manufacturer "Mine" with the model "Spot" at (0, 0), filled by the test's own answers.
class PrxPersModelTest : public testing::Test {
 protected:
  // Runs after the members below are constructed, so the engine and the root are ready when the
  // library is built into them.
  PrxPersModelTest() { support::BuildLibrary(m_root, m_engine, {{"Mine", true, {"Spot"}}}); }
  // Looks the model up through the manager at each call instead of keeping a pointer, so it gives
  // the mirror that stands at (0, 0) at that moment.
  CPrxPersModel& Model() { return *m_root.GetPersonalityManager()->GetItem(0)->GetItem(0); }
  void Feed(const std::vector<Item>& items) { support::Feed(m_root, items); }
  // Answers as the engine gives them, then forgets what the mirrors asked on the way.
  void Grow(const std::vector<Item>& items) {
    // New children make the mirrors ask for more, such as digests. Without the clearing below,
    // those questions would show up in the next comparison of sent items.
    Feed(items);
    m_engine.m_macros.clear();
  }
  // Model-level lists of these lengths.
  void GrowModel(unsigned modes, unsigned subs, unsigned wheels, unsigned changes) {
    // Sends the four count answers one after the other. The children made this way still have
    // their starting values, which is why some tests can compare with an empty label, 180 and 90
    // degrees or a time of 5.
    Grow({{rcp::PersModel, cmd::GetCountMode, c_model, CArg(modes)},
          {rcp::PersModel, cmd::GetCountSub, c_model, CArg(subs)},
          {rcp::PersModel, cmd::GetCountWheel, c_model, CArg(wheels)},
          {rcp::PersModel, cmd::ccGetCountChange, c_model, CArg(changes)}});
  }

  // Must stay above m_root, which is given its address: members are constructed in this order and
  // destroyed in reverse, so the engine outlives the root.
  support::RecordingEngine m_engine;
  CProxyBuilder m_root{&m_engine};
  // Declared last and therefore destroyed first, while the mirrors it may still be attached to
  // exist.
  support::RecordingObserver m_observer;
};

}  // namespace

TEST_F(PrxPersModelTest, NotificationsAskForTheMatchingValues) {
  // One mode and one change-log entry are enough for the rows with the path {0}; without them
  // those notices would reach no mirror and ask nothing.
  GrowModel(1, 0, 0, 1);
  struct Case {
    TCmdRecepient recepient;
    std::vector<int> below;
    unsigned code;
    // The requests expected in reply, addressed to the same recipient and path as the notice. An
    // empty list means the notice must cause no request.
    std::vector<TCmdCommand> gets;
  };
  // Three kinds of row: a code with its own request, a code that is deliberately answered with
  // silence, and a code the recipient has no special case for, which makes it ask for everything.
  // The same code can differ by recipient: NOTIFY_MODIFIED makes the model ask, but not a mode or
  // an entry, and NOTIFY_LIST_MODE sent to a mode is an unhandled code.
  const Case cases[] = {
      {rcp::PersModel, {}, NOTIFY_MODIFIED, {cmd::ccGetModified}},
      {rcp::PersModel, {}, NOTIFY_RELEASE, {}},
      {rcp::PersModel, {}, NOTIFY_LIST_MODE, {cmd::GetCountMode}},
      {rcp::PersModel, {}, NOTIFY_CLASS, {cmd::GetClass}},
      {rcp::PersModel, {}, NOTIFY_LIST_SUB, {cmd::GetCountSub}},
      {rcp::PersModel, {}, NOTIFY_LIST_WHEEL, {cmd::GetCountWheel}},
      {rcp::PersModel, {}, NOTIFY_ALIAS, {cmd::ccGetAlias}},
      {rcp::PersModel, {}, NOTIFY_ANGLE, {cmd::ccGetAngle}},
      {rcp::PersModel, {}, NOTIFY_MATRIX_MAPPING, {cmd::ccGetMatrixMapping}},
      {rcp::PersModel, {}, NOTIFY_MATRIX_WIDTH, {cmd::ccGetMatrixWidth}},
      {rcp::PersModel, {}, NOTIFY_LIST_CHANGE, {cmd::ccGetCountChange}},
      {rcp::PersModel, {}, NOTIFY_LABEL, {cmd::GetLabel}},
      {rcp::PersModel, {}, NOTIFY_UNKNOWN, c_model_everything},
      {rcp::PersModel, {}, NOTIFY_COUNT_CHANNEL, c_model_everything},  // never sent by the engine
      {rcp::PersMode, {0}, NOTIFY_MODIFIED, {}},
      {rcp::PersMode, {0}, NOTIFY_RELEASE, {}},
      {rcp::PersMode, {0}, NOTIFY_LIST_SUB, {cmd::GetCountSub}},
      {rcp::PersMode, {0}, NOTIFY_LIST_WHEEL, {cmd::GetCountWheel}},
      {rcp::PersMode, {0}, NOTIFY_MATRIX_MAPPING, {cmd::ccGetMatrixMapping}},
      {rcp::PersMode, {0}, NOTIFY_MATRIX_WIDTH, {cmd::ccGetMatrixWidth}},
      {rcp::PersMode, {0}, NOTIFY_LABEL, {cmd::GetLabel}},
      {rcp::PersMode, {0}, NOTIFY_LIST_MODE, c_mode_everything},
      {rcp::PersChange, {0}, NOTIFY_NOTES, {cmd::ccGetNotes}},
      {rcp::PersChange, {0}, NOTIFY_MODIFIED, {}},
      {rcp::PersChange, {0}, NOTIFY_RELEASE, {}},
      {rcp::PersChange, {0}, NOTIFY_TIME, {cmd::ccGetTime}},
      {rcp::PersChange, {0}, NOTIFY_USER, {cmd::GetUser}},
      {rcp::PersChange, {0}, NOTIFY_DATE, {cmd::ccGetDate}},
      {rcp::PersChange, {0}, NOTIFY_UNKNOWN, {cmd::GetUser, cmd::ccGetNotes, cmd::ccGetDateTime}},
  };
  // No answers are fed in between, so the mirrors stay as they were and the rows don't depend on
  // each other. TakeSent also empties the record for the next row.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << CmdRecepientToString(c.recepient) << " " << c.code);
    Feed({Notice(c.recepient, c.below, c.code)});
    EXPECT_EQ(m_engine.TakeSent(), Asks(c.recepient, c.below, c.gets));
  }
  // Following the engine is not an edit by the user, so none of these notices may leave an undo
  // step.
  EXPECT_FALSE(m_root.CanUndo());

  Model().Attach(&m_observer);
  Feed({Notice(rcp::PersModel, {}, NOTIFY_RELEASE)});
  EXPECT_EQ(m_observer.m_codes, std::vector<unsigned>{NOTIFY_RELEASE}) << "passed on; the mirror lives on";
}

// Feeds each answer twice: the first must differ from what the mirror holds and tell the observer,
// the second is equal and must stay silent.
TEST_F(PrxPersModelTest, AnswersAreStoredAndToldOnlyWhenTheyDiffer) {
  // The pointers and references taken below remain good through the test because no later answer
  // changes the length of a list.
  GrowModel(1, 0, 0, 1);
  CPrxPersModel& model = Model();
  CPrxPersMode& mode = *model.GetItemMode(0);
  CPrxPersChange& change = *model.GetItemChange(0);
  // NaN compares unequal even to itself, which is what the last check of this test relies on.
  const float nan = std::nanf("");
  struct Case {
    const char* what;
    // The mirror that has to tell the change. The observer is attached to this one alone, so a
    // code told by a parent would not be counted.
    CSubject* mirror;
    Item answer;
    std::vector<unsigned> codes;  // the first time; the same answer again tells nothing
  };
  // The order matters for the entry's rows: the combined answer comes after the separate date and
  // time and differs from both, so it must tell two codes. The matrix answer likewise carries two
  // values, mapping 2 and width 4, and tells one code for each.
  const Case cases[] = {
      {"label", &model, {rcp::PersModel, cmd::GetLabel, c_model, CArg("Beam")}, {NOTIFY_LABEL}},
      {"alias", &model, {rcp::PersModel, cmd::ccGetAlias, c_model, CArg("B")}, {NOTIFY_ALIAS}},
      {"class", &model, {rcp::PersModel, cmd::GetClass, c_model, CArg(5u)}, {NOTIFY_CLASS}},
      {"angles", &model, {rcp::PersModel, cmd::ccGetAngle, c_model, CArg(360.0f), CArg(270.0f)}, {NOTIFY_ANGLE}},
      {"modified", &model, {rcp::PersModel, cmd::ccGetModified, c_model, CArg(false)}, {NOTIFY_MODIFIED}},
      {"matrix", &model, {rcp::PersModel, cmd::ccGetMatrix, c_model, CArg(2u), CArg(4u)},
       {NOTIFY_MATRIX_MAPPING, NOTIFY_MATRIX_WIDTH}},
      {"mode label", &mode, {rcp::PersMode, cmd::GetLabel, Path({0}), CArg("Basic")}, {NOTIFY_LABEL}},
      {"mode width", &mode, {rcp::PersMode, cmd::ccGetMatrixWidth, Path({0}), CArg(3u)}, {NOTIFY_MATRIX_WIDTH}},
      {"mode mapping", &mode, {rcp::PersMode, cmd::ccGetMatrixMapping, Path({0}), CArg(1u)}, {NOTIFY_MATRIX_MAPPING}},
      {"user", &change, {rcp::PersChange, cmd::GetUser, Path({0}), CArg("Cleo")}, {NOTIFY_USER}},
      {"notes, told as a label", &change, {rcp::PersChange, cmd::ccGetNotes, Path({0}), CArg("n")}, {NOTIFY_LABEL}},
      {"date", &change, {rcp::PersChange, cmd::ccGetDate, Path({0}), CArg(CDate(2024, 5, 6))}, {NOTIFY_DATE}},
      {"time", &change, {rcp::PersChange, cmd::ccGetTime, Path({0}), CArg(CTime(10, 20, 30))}, {NOTIFY_TIME}},
      {"date and time", &change,
       {rcp::PersChange, cmd::ccGetDateTime, Path({0}), CArg(CDate(2025, 1, 2)), CArg(CTime(1, 2, 3))},
       {NOTIFY_DATE, NOTIFY_TIME}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.mirror->Attach(&m_observer);
    Feed({c.answer});
    EXPECT_EQ(m_observer.m_codes, c.codes);
    // Forgets the codes of the first answer, so that whatever is heard after the repeated one
    // stands out.
    m_observer.Clear();
    Feed({c.answer});
    EXPECT_TRUE(m_observer.m_codes.empty());
    // Without detaching, the model would still be observed in the later rows, and the observer
    // would hear the same code more than once.
    c.mirror->Detach(&m_observer);
    m_observer.Clear();
  }
  // Storing an answer must not lead to a new question, or the proxy and the engine could keep each
  // other busy.
  EXPECT_TRUE(m_engine.m_macros.empty());
  // Reads the values back after the whole table has run, so this also shows that no later answer
  // disturbed an earlier value.
  EXPECT_EQ(model.GetLabel(), "Beam");
  EXPECT_EQ(model.GetAlias(), "B");
  EXPECT_EQ(model.GetClassForce(), 5u);
  EXPECT_EQ(model.GetAnglePan(), 360.0f);
  EXPECT_FALSE(model.GetModified());
  EXPECT_EQ(model.GetMatrixWidth(), 4u);
  EXPECT_EQ(mode.GetLabel(), "Basic");
  EXPECT_EQ(change.GetUserName(), "Cleo");
  EXPECT_EQ(change.GetNotes(), "n");
  // The date from the combined answer, 2025-01-02, has replaced the 2024-05-06 of the separate
  // one.
  EXPECT_EQ(change.GetDate(), std::chrono::year_month_day(std::chrono::year(2025), std::chrono::month(1),
                                                         std::chrono::day(2)));

  model.Attach(&m_observer);
  // The tilt is 270 both times and already stored, so the NaN pan alone makes the two identical
  // answers count as changes.
  for (int i = 0; i < 2; ++i) Feed({{rcp::PersModel, cmd::ccGetAngle, c_model, CArg(nan), CArg(270.0f)}});
  EXPECT_EQ(m_observer.m_codes, (std::vector<unsigned>{NOTIFY_ANGLE, NOTIFY_ANGLE})) << "a NaN always differs";
}

TEST_F(PrxPersModelTest, AChangeLogEntryKeepsTheEnginesDateSoItsDigestAgrees) {
  // One empty entry, with no user, notes, date or time reported yet.
  GrowModel(0, 0, 0, 1);
  CPrxPersChange& change = *Model().GetItemChange(0);
  EXPECT_FALSE(change.GetDate().has_value()) << "a fresh entry holds no date";
  // A date with don't-care parts is no calendar day, but its digest must still agree.
  CDate any;
  // Together with day 0 this gives a date that cannot be turned into a year_month_day. The entry
  // has to keep the engine's own CDate for the digest, because a converted value would have lost
  // these parts.
  any.SetMonth(MONTH_DONT_CARE);
  any.SetDay(0);
  // Works out the engine's side by hand: user, notes, date, time, in that order. A hash depends on
  // the order of its input, so a change to the entry's digest has to be matched here.
  const CDigest engine = [&] {
    CHash hash;
    hash.Input(std::string("Cleo"));
    hash.Input(std::string("n"));
    hash.Input(any);
    hash.Input(CTime(1, 2, 3));
    return hash.Get();
  }();
  // The entry is still empty, so its digest differs from the engine's and it asks for its whole
  // content, with date and time in one request.
  Feed({{rcp::PersChange, cmd::ccDigest, Path({0}), CArg(engine)}});
  EXPECT_EQ(m_engine.TakeSent(), Asks(rcp::PersChange, {0}, {cmd::GetUser, cmd::ccGetNotes, cmd::ccGetDateTime}));
  // Supplies exactly the values hashed above. From here on the entry's digest should equal the one
  // in engine.
  Feed({{rcp::PersChange, cmd::GetUser, Path({0}), CArg("Cleo")},
        {rcp::PersChange, cmd::ccGetNotes, Path({0}), CArg("n")},
        {rcp::PersChange, cmd::ccGetDateTime, Path({0}), CArg(any), CArg(CTime(1, 2, 3))}});
  EXPECT_FALSE(change.GetDate().has_value()) << "not a date";
  // The same digest as before, but now it must match. If the mirror had hashed a converted date,
  // the entry would ask again after each digest it gets.
  Feed({{rcp::PersChange, cmd::ccDigest, Path({0}), CArg(engine)}});
  EXPECT_TRUE(m_engine.m_macros.empty()) << "equal digests: no refetch";
}

TEST_F(PrxPersModelTest, ListsFollowTheCountFromTheBackAndAskEveryChildForItsDigest) {
  // Three children in each list, so that going down to two removes one and leaves two whose
  // identity can be checked.
  GrowModel(3, 3, 3, 3);
  CPrxPersModel& model = Model();
  struct Case {
    const char* what;
    // The shortened count for one list. The other lists keep their lengths, so the rows don't
    // affect each other.
    Item count;
    // Returns the child at a position as a plain CSubject, which lets one loop handle four
    // different child types. It looks the child up anew at each call and gives null past the end.
    std::function<CSubject*(unsigned)> child;
    TCmdRecepient child_recepient;
    unsigned code;
  };
  const Case cases[] = {
      {"modes", {rcp::PersModel, cmd::GetCountMode, c_model, CArg(2u)}, [&](unsigned i) { return model.GetItemMode(i); },
       rcp::PersMode, NOTIFY_LIST_MODE},
      {"subs", {rcp::PersModel, cmd::GetCountSub, c_model, CArg(2u)}, [&](unsigned i) { return model.GetItemSub(i); },
       rcp::PersModelSub, NOTIFY_LIST_SUB},
      {"parts", {rcp::PersModel, cmd::GetCountWheel, c_model, CArg(2u)},
       [&](unsigned i) { return model.GetItemWheel(i); }, rcp::PersModelWheel, NOTIFY_LIST_WHEEL},
      {"entries", {rcp::PersModel, cmd::ccGetCountChange, c_model, CArg(2u)},
       [&](unsigned i) { return model.GetItemChange(i); }, rcp::PersChange, NOTIFY_LIST_CHANGE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The addresses are kept to prove below that the survivors are the same objects and not equal
    // replacements; screens may be holding them.
    CSubject* first = c.child(0);
    CSubject* second = c.child(1);
    // A separate observer for the mirror at position 2, so its release is not mixed with what the
    // model tells. It is declared inside the loop because each row loses another mirror.
    support::RecordingObserver gone;
    c.child(2)->Attach(&gone);
    model.Attach(&m_observer);
    Feed({c.count});
    EXPECT_EQ(gone.m_codes, std::vector<unsigned>{NOTIFY_RELEASE}) << "the last mirror went";
    EXPECT_EQ(c.child(0), first);
    EXPECT_EQ(c.child(1), second);
    EXPECT_EQ(c.child(2), nullptr);
    // Guards the access to the first code. Only that one is compared, so the model may tell
    // further codes after the list's own.
    ASSERT_FALSE(m_observer.m_codes.empty());
    EXPECT_EQ(m_observer.m_codes[0], c.code);
    // A count doesn't say which child the engine removed. The mirror drops its last one and then
    // asks both survivors, at 0 and 1, for their digests to find out whose content has moved.
    EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{c.child_recepient, cmd::ccDigest, Path({0})},
                                                     {c.child_recepient, cmd::ccDigest, Path({1})}}));
    model.Detach(&m_observer);
    m_observer.Clear();
    // The survivors keep their objects: equal digests ask nothing.
    Feed({{c.child_recepient, cmd::ccDigest, Path({0}), CArg(first->GetDigest())}});
    EXPECT_TRUE(m_engine.m_macros.empty());
  }
  model.Attach(&m_observer);
  // Two modes are left from the first row, so this count is equal. Nothing is told, yet two digest
  // requests go out, because a child may have been exchanged for another without the count
  // changing.
  Feed({{rcp::PersModel, cmd::GetCountMode, c_model, CArg(2u)}});
  EXPECT_TRUE(m_observer.m_codes.empty()) << "an equal count only checks";
  EXPECT_EQ(m_engine.TakeSent().size(), 2u);
}

TEST_F(PrxPersModelTest, ASubRemovedInTheMiddleDeletesTheLastSubMirrorAndOnlyTheChangedOneRefetches) {
  GrowModel(1, 0, 0, 0);
  // Gives the three subs one, two and three parts, so that their digests differ and it can be seen
  // which sub each mirror stands for.
  Grow({{rcp::PersMode, cmd::GetCountSub, Path({0}), CArg(3u)},
        {rcp::PersModeSub, cmd::GetCountWheel, Path({0, 0}), CArg(1u)},
        {rcp::PersModeSub, cmd::GetCountWheel, Path({0, 1}), CArg(2u)},
        {rcp::PersModeSub, cmd::GetCountWheel, Path({0, 2}), CArg(3u)}});
  CPrxPersMode& mode = *Model().GetItemMode(0);
  CPrxPersSub* first = mode.GetItemSub(0);
  CPrxPersSub* second = mode.GetItemSub(1);
  // The engine's second sub (two parts) went: its third is now at position 1.
  const CDigest engine_second = mode.GetItemSub(2)->GetDigest();
  // The mirror at position 1 survives although its sub is the one that went. It still holds two
  // parts until its digest is compared.
  Feed({{rcp::PersMode, cmd::GetCountSub, Path({0}), CArg(2u)}});
  EXPECT_EQ(mode.GetCountSub(), 2u);
  EXPECT_EQ(mode.GetItemSub(0), first);
  EXPECT_EQ(mode.GetItemSub(1), second);
  // Drops the digest requests that the new count caused, leaving just the reaction to the two
  // digests below.
  m_engine.m_macros.clear();
  // Position 0 gets its own digest back and stays quiet. Position 1 holds two parts while the
  // digest is that of three, so it must ask for its parts again.
  Feed({{rcp::PersModeSub, cmd::ccDigest, Path({0, 0}), CArg(first->GetDigest())},
        {rcp::PersModeSub, cmd::ccDigest, Path({0, 1}), CArg(engine_second)}});
  EXPECT_EQ(m_engine.TakeSent(), (std::vector<Item>{{rcp::PersModeSub, cmd::GetCountWheel, Path({0, 1})}}));
}

TEST_F(PrxPersModelTest, ItemsReachTheChildTheirPathNamesAndPositionsOutOfRangeAreDropped) {
  // Two children per list make position 1 the last valid one and position 2 the first beyond it.
  GrowModel(2, 2, 2, 2);
  // Fills only the branches at position 1 one level deeper. Those at position 0 stay empty, so a
  // path such as {0, 0} fails at its last level and not at its first.
  Grow({{rcp::PersMode, cmd::GetCountSub, Path({1}), CArg(2u)},
        {rcp::PersMode, cmd::GetCountWheel, Path({1}), CArg(2u)},
        {rcp::PersModelSub, cmd::GetCountWheel, Path({1}), CArg(2u)},
        {rcp::PersModeSub, cmd::GetCountWheel, Path({1, 1}), CArg(2u)}});
  // What a part asks for when everything may have changed: its kind and the number of its ranges.
  const std::vector<TCmdCommand> part_everything = {cmd::ccGetPart, cmd::ccGetCountRange};
  struct Case {
    TCmdRecepient recepient;
    std::vector<int> below;
    std::vector<TCmdCommand> gets;  // empty: dropped
  };
  // Valid paths are paired with ones that fail at one level: {1, 1, 1} reaches a part of the
  // second sub of the second mode, while {1, 0, 0} finds that mode's first sub without parts.
  // Position -1 must be dropped as well and not be used as an index.
  const Case cases[] = {
      {rcp::PersMode, {1}, c_mode_everything},
      {rcp::PersMode, {2}, {}},
      {rcp::PersModelSub, {1}, {cmd::GetCountWheel}},
      {rcp::PersModelSub, {2}, {}},
      {rcp::PersModelWheel, {1}, part_everything},
      {rcp::PersModelWheel, {-1}, {}},
      {rcp::PersChange, {1}, {cmd::GetUser, cmd::ccGetNotes, cmd::ccGetDateTime}},
      {rcp::PersChange, {2}, {}},
      {rcp::PersModeSub, {1, 1}, {cmd::GetCountWheel}},
      {rcp::PersModeSub, {1, 2}, {}},
      {rcp::PersModeWheel, {1, 1}, part_everything},
      {rcp::PersModeWheel, {0, 0}, {}},  // the first mode holds no parts
      {rcp::PersModelSubWheel, {1, 1}, part_everything},
      {rcp::PersModelSubWheel, {0, 1}, {}},
      {rcp::PersModeSubWheel, {1, 1, 1}, part_everything},
      {rcp::PersModeSubWheel, {1, 0, 0}, {}},
      {rcp::PersModelSlot, {1, 0}, {}},  // no slots yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << CmdRecepientToString(c.recepient) << " " << testing::PrintToString(c.below));
    // NOTIFY_UNKNOWN is used because it makes whichever mirror it reaches ask for everything, so
    // silence means that no mirror was reached. The path in the requests shows that it was the
    // right one.
    Feed({Notice(c.recepient, c.below, NOTIFY_UNKNOWN)});
    EXPECT_EQ(m_engine.TakeSent(), Asks(c.recepient, c.below, c.gets));
  }
}

TEST_F(PrxPersModelTest, EditsOfTheModelAndItsModes) {
  // Two modes, five subs, four parts and one entry. The positions expected for new objects in the
  // tables below follow from these lengths: a part is added at 4, a sub at 5, a mode at 2.
  GrowModel(2, 5, 4, 1);
  Grow({{rcp::PersModel, cmd::GetLabel, c_model, CArg("Spot")},
        {rcp::PersMode, cmd::GetLabel, Path({0}), CArg("Basic")},
        {rcp::PersMode, cmd::GetLabel, Path({1}), CArg("Full")},
        {rcp::PersMode, cmd::GetCountSub, Path({1}), CArg(2u)},
        {rcp::PersModelWheel, cmd::ccGetPart, Path({1}), CArg(part::Dimmer)},
        {rcp::PersModelWheel, cmd::ccGetPart, Path({3}), CArg(part::Zoom)}});
  // These pointers are used throughout both tables. They stay valid because no count answer is fed
  // after this point, so no list shrinks.
  CPrxPersModel& model = Model();
  CPrxPersMode* basic = model.GetItemMode(0);
  CPrxPersMode* full = model.GetItemMode(1);
  CPrxPersWheel* w1 = model.GetItemWheel(1);
  CPrxPersWheel* w3 = model.GetItemWheel(3);
  CPrxPersSub* s1 = model.GetItemSub(1);
  CPrxPersSub* s3 = model.GetItemSub(3);
  const std::vector<int> p = c_model;
  // Bringing back a part takes its creation at the old position and then its label and time. The
  // empty label and the 5.0 are what a part holds when the engine has reported neither.
  const auto part_undo = [&](int position, TPart kind) {
    return std::vector<Item>{{rcp::PersModel, cmd::ccAddWheel, Path({position}), CArg(kind), CArg(false)},
                             {rcp::PersModelWheel, cmd::SetLabel, Path({position}), CArg("")},
                             {rcp::PersModelWheel, cmd::ccSetTime, Path({position}), CArg(5.0f)}};
  };
  // The undo runs upwards, position 1 before 3. Each part then lands on its old place: with 1
  // filled again, the positions up to 3 are what they were before the removal.
  std::vector<Item> remove_parts_undo = part_undo(1, part::Dimmer);
  for (const Item& item : part_undo(3, part::Zoom)) remove_parts_undo.push_back(item);
  // Removal runs downwards. Taking 3 first leaves 1 where it is; taking 1 first would move the
  // other part to 2, and the command for 3 would hit nothing or the wrong part.
  const std::vector<Item> remove_parts = {{rcp::PersModel, cmd::ccRemoveWheel, p, CArg(3u)},
                                          {rcp::PersModel, cmd::ccRemoveWheel, p, CArg(1u)}};
  // The same downward order for subs, and below it the upward order for their undo. These subs
  // hold no parts, so creating them is enough to restore them.
  const std::vector<Item> remove_subs = {{rcp::PersModel, cmd::ccRemoveSub, p, CArg(3u)},
                                         {rcp::PersModel, cmd::ccRemoveSub, p, CArg(1u)}};
  const std::vector<Item> remove_subs_undo = {{rcp::PersModel, cmd::AddSub, Path({1})},
                                              {rcp::PersModel, cmd::AddSub, Path({3})}};
  // Restores the mode called Full, addressed at position 0 because the table moves it there first.
  // The label, mapping 9, width 0 and the two subs are all written after the creation, since they
  // need a mode to go into.
  const std::vector<Item> full_undo = {
      {rcp::PersModel, cmd::ccAddMode, Path({0}), CArg("Full")},
      {rcp::PersMode, cmd::SetLabel, Path({0}), CArg("Full")},
      {rcp::PersMode, cmd::ccSetMatrixMapping, Path({0}), CArg(9u)},
      {rcp::PersMode, cmd::ccSetMatrixWidth, Path({0}), CArg(0u)},
      {rcp::PersMode, cmd::AddSub, Path({0})},
      {rcp::PersMode, cmd::AddSub, Path({0})}};
  // Undoing the creation of n subs removes position 2 n times: after each removal the next new sub
  // slides down to 2, and the mode's first two subs are left alone.
  const auto remove_sub = [&](unsigned n) { return std::vector<Item>(n, {rcp::PersMode, cmd::ccRemoveSub, Path({1}), CArg(2u)}); };
  // Each row holds a name, an edit, the items it sends and the items of its undo; two empty lists
  // mean that nothing is sent. The last argument of the count requests is a serial that runs
  // through all lists and on into the second table, 1 to 6 here, so adding, removing or reordering
  // a row that asks for a count shifts the later numbers. AddSub(0) names place 8 because three
  // subs created at 5 are still unreported. Setting one angle sends both, as the command carries
  // the pair.
  support::ExpectEdits(m_root, m_engine, {
      {"SetLabel, unchanged", [&] { model.SetLabel("Spot"); }, {}, {}},
      {"SetLabel", [&] { model.SetLabel("Beam"); }, {{rcp::PersModel, cmd::SetLabel, p, CArg("Beam")}},
       {{rcp::PersModel, cmd::SetLabel, p, CArg("Spot")}}},
      {"SetAlias, unchanged", [&] { model.SetAlias(""); }, {}, {}},
      {"SetAlias", [&] { model.SetAlias("S"); }, {{rcp::PersModel, cmd::ccSetAlias, p, CArg("S")}},
       {{rcp::PersModel, cmd::ccSetAlias, p, CArg("")}}},
      {"SetAnglePan, unchanged", [&] { model.SetAnglePan(180.0f); }, {}, {}},
      {"SetAngleTilt", [&] { model.SetAngleTilt(45.0f); },
       {{rcp::PersModel, cmd::ccSetAngle, p, CArg(180.0f), CArg(45.0f)}},
       {{rcp::PersModel, cmd::ccSetAngle, p, CArg(180.0f), CArg(90.0f)}}},
      {"SetClassForce, unchanged", [&] { model.SetClassForce(fixtureclass::Unknown); }, {}, {}},
      {"SetClassForce", [&] { model.SetClassForce(fixtureclass::Dimmer); },
       {{rcp::PersModel, cmd::ccSetClass, p, CArg(5u)}}, {{rcp::PersModel, cmd::ccSetClass, p, CArg(18u)}}},
      {"SetMatrixMapping, unchanged, is sent", [&] { model.SetMatrixMapping(matrixmapping::Unknown); },
       {{rcp::PersModel, cmd::ccSetMatrixMapping, p, CArg(9u)}},
       {{rcp::PersModel, cmd::ccSetMatrixMapping, p, CArg(9u)}}},
      {"SetMatrixWidth, unchanged, is sent", [&] { model.SetMatrixWidth(0); },
       {{rcp::PersModel, cmd::ccSetMatrixWidth, p, CArg(0u)}}, {{rcp::PersModel, cmd::ccSetMatrixWidth, p, CArg(0u)}}},
      // Each creation names the place its undo addresses, past those the engine has not reported yet.
      {"AddMode", [&] { model.AddMode(); }, {{rcp::PersModel, cmd::ccAddMode, Path({2})}, {rcp::PersModel, cmd::GetCountMode, p, CArg(), CArg(1u)}},
       {{rcp::PersModel, cmd::ccRemoveMode, p, CArg(2u)}}},
      {"AddSub(3)", [&] { model.AddSub(3); },
       {{rcp::PersModel, cmd::AddSub, Path({5}), CArg(3u)}, {rcp::PersModel, cmd::GetCountSub, p, CArg(), CArg(2u)}},
       std::vector<Item>(3, {rcp::PersModel, cmd::ccRemoveSub, p, CArg(5u)})},
      {"AddSub(0) adds one", [&] { model.AddSub(0); },
       {{rcp::PersModel, cmd::AddSub, Path({8}), CArg(0u)}, {rcp::PersModel, cmd::GetCountSub, p, CArg(), CArg(3u)}},
       {{rcp::PersModel, cmd::ccRemoveSub, p, CArg(8u)}}},
      {"mode AddSub(4) on two subs", [&] { full->AddSub(4); },
       {{rcp::PersMode, cmd::AddSub, Path({1, 2}), CArg(4u)}, {rcp::PersMode, cmd::GetCountSub, Path({1}), CArg(), CArg(4u)}},
       remove_sub(4)},
      {"mode SetLabel, unchanged, is sent", [&] { basic->SetLabel("Basic"); },
       {{rcp::PersMode, cmd::SetLabel, Path({0}), CArg("Basic")}},
       {{rcp::PersMode, cmd::SetLabel, Path({0}), CArg("Basic")}}},
      {"AddWheel", [&] { model.AddWheel(part::Fog, true); },
       {{rcp::PersModel, cmd::ccAddWheel, Path({4}), CArg(part::Fog), CArg(true)},
        {rcp::PersModel, cmd::GetCountWheel, p, CArg(), CArg(5u)}},
       {{rcp::PersModel, cmd::ccRemoveWheel, p, CArg(4u), CArg(true)}}},
      {"AddChange", [&] { model.AddChange("Cleo", "more"); },
       {{rcp::PersModel, cmd::ccAddChange, p, CArg("Cleo"), CArg("more")}},
       {{rcp::PersModel, cmd::ccRemoveChange, p, CArg(1u), CArg("more")}}},
      {"Move a part", [&] { model.Move(w1, 2); }, {{rcp::PersModel, cmd::ccMoveWheel, p, CArg(2.0f), CArg(1.0f)}},
       {{rcp::PersModel, cmd::ccMoveWheel, p, CArg(-2.0f), CArg(3.0f)}}},
      // The engine's answer shows the new order; until then what is sent addresses Full at 0.
      {"Move a mode", [&] { model.Move(full, -1); },
       {{rcp::PersModel, cmd::ccMoveMode, p, CArg(-1.0f), CArg(1.0f)}, {rcp::PersModel, cmd::GetCountMode, p, CArg(), CArg(6u)}},
       {{rcp::PersModel, cmd::ccMoveMode, p, CArg(1.0f), CArg(0.0f)}}},
      {"Move nothing", [&] { model.Move(static_cast<const CPrxPersMode*>(nullptr), 1); }, {}, {}},
  });
  m_root.ClearUndoAndRedo();  // the history keeps sixteen steps
  // A removal and its undo end with count requests whose serials name where the engine removes
  // and re-creates.
  support::ExpectEdits(m_root, m_engine, {
      {"RemoveWheel 1 and 3", [&] { model.RemoveWheel({w1, w3}); },
       support::WithCount(remove_parts, {rcp::PersModel, cmd::GetCountWheel, p, CArg(), CArg(7u)}),
       support::WithCount(remove_parts_undo, {rcp::PersModel, cmd::GetCountWheel, p, CArg(), CArg(8u)})},
      // Parts whose removal is on its way are left out: the engine holds them no more.
      {"RemoveWheel of those again, unsorted, repeated, with a null", [&] { model.RemoveWheel({w3, nullptr, w1, w3}); },
       {}, {}},
      {"RemoveWheel of nothing", [&] { model.RemoveWheel({}); }, {}, {}},
      {"RemoveSub 1 and 3 of five", [&] { model.RemoveSub({s3, s1}); },
       support::WithCount(remove_subs, {rcp::PersModel, cmd::GetCountSub, p, CArg(), CArg(9u)}),
       support::WithCount(remove_subs_undo, {rcp::PersModel, cmd::GetCountSub, p, CArg(), CArg(10u)})},
      {"RemoveSub of another owner's sub", [&] { full->RemoveSub({s1}); }, {}, {}},
      {"mode ClearSubs", [&] { full->ClearSubs(); },
       {{rcp::PersMode, cmd::ccRemoveSub, Path({0}), CArg(1u)}, {rcp::PersMode, cmd::ccRemoveSub, Path({0}), CArg(0u)},
        {rcp::PersMode, cmd::GetCountSub, Path({0}), CArg(), CArg(11u)}},
       {{rcp::PersMode, cmd::AddSub, Path({0, 0})}, {rcp::PersMode, cmd::AddSub, Path({0, 1})},
        {rcp::PersMode, cmd::GetCountSub, Path({0}), CArg(), CArg(12u)}}},
      {"Remove a mode", [&] { model.Remove({full}); },
       {{rcp::PersModel, cmd::ccRemoveMode, p, CArg(0u)}, {rcp::PersModel, cmd::GetCountMode, p, CArg(), CArg(13u)}},
       support::WithCount(full_undo, {rcp::PersModel, cmd::GetCountMode, p, CArg(), CArg(14u)})},
      {"Remove of nothing", [&] { model.Remove({nullptr}); }, {}, {}},
      // A mode whose removal is on its way is left out: the engine holds it no more.
      {"ClearModes", [&] { model.ClearModes(); },
       {{rcp::PersModel, cmd::ccRemoveMode, p, CArg(0u)}, {rcp::PersModel, cmd::GetCountMode, p, CArg(), CArg(15u)}},
       {{rcp::PersModel, cmd::ccAddMode, Path({0}), CArg("Basic")},
        {rcp::PersMode, cmd::SetLabel, Path({0}), CArg("Basic")},
        {rcp::PersMode, cmd::ccSetMatrixMapping, Path({0}), CArg(9u)},
        {rcp::PersMode, cmd::ccSetMatrixWidth, Path({0}), CArg(0u)},
        {rcp::PersModel, cmd::GetCountMode, p, CArg(), CArg(16u)}}},
  });
  // Leaves just the macro of the next edit to be looked at.
  m_engine.m_macros.clear();
  // The usual test for an unchanged value can't hold for NaN, so the edit goes out whatever pan is
  // stored.
  model.SetAnglePan(std::nanf(""));
  ASSERT_EQ(m_engine.m_macros.size(), 1u) << "a NaN is always sent";
  EXPECT_EQ(support::Commands(m_engine.m_macros[0]), std::vector<TCmdCommand>{cmd::ccSetAngle});
  // Edits are commands to the engine and not changes to the mirror. After all the renaming, adding
  // and removing above, label and part count are as they were fed, because no answer has come.
  EXPECT_EQ(model.GetLabel(), "Spot") << "nothing changes before the engine answers";
  EXPECT_EQ(model.GetCountWheel(), 4u);
}

TEST_F(PrxPersModelTest, QueriesOfModesAndSubs) {
  // Two model-level subs plus three in the second mode give the combined numbering used below.
  GrowModel(2, 2, 0, 0);
  Grow({{rcp::PersMode, cmd::GetLabel, Path({0}), CArg("Basic")},
        {rcp::PersMode, cmd::GetLabel, Path({1}), CArg("Basic Extended")},
        {rcp::PersMode, cmd::GetCountSub, Path({1}), CArg(3u)}});
  CPrxPersModel& model = Model();
  CPrxPersMode* extended = model.GetItemMode(1);
  // Labels are compared without regard to case, but as a whole. One label here begins with the
  // other, so a prefix comparison would find the wrong mode.
  EXPECT_EQ(model.GetItemMode("BASIC EXTENDED"), extended);
  EXPECT_EQ(model.GetItemMode("basic"), model.GetItemMode(0));
  EXPECT_EQ(model.GetItemMode("Basic Ext"), nullptr) << "a prefix never matches";
  EXPECT_EQ(model.GetItemMode(2), nullptr);

  // Without a mode just the two model-level subs count; with the extended mode it is 2 + 3 = 5.
  EXPECT_EQ(model.GetCountSub(nullptr), 2u);
  EXPECT_EQ(model.GetCountSub(extended), 5u);
  EXPECT_EQ(model.GetItemSub(extended, 1), model.GetItemSub(1));
  // In the combined numbering the model-level subs come first, at 0 and 1, so 2 is the mode's own
  // sub 0 and 5 is one past the end. With no mode, 2 is already past the end.
  EXPECT_EQ(model.GetItemSub(extended, 2), extended->GetItemSub(0));
  EXPECT_EQ(model.GetItemSub(extended, 5), nullptr);
  EXPECT_EQ(model.GetItemSub(nullptr, 2), nullptr);
  // The three subs of the extended mode are left out of this count.
  EXPECT_EQ(model.GetMatrixWidth(), 2u) << "automatic: the model-level subs";
  // GetIndex counts within the mode and not in the combined numbering, where this sub would be 4.
  EXPECT_EQ(extended->GetItemSub(2)->GetIndex(), 2);
  EXPECT_EQ(extended->GetItemSub(2)->GetMode(), extended);
}

// With no model-level sub the automatic width would come out as 0. The model gives at least 1, so
// a caller can lay out or divide by it.
TEST_F(PrxPersModelTest, AnAutomaticWidthWithoutSubsIsOne) {
  EXPECT_TRUE(Model().MatrixWidthIsAutomatic());
  EXPECT_EQ(Model().GetMatrixWidth(), 1u);
}

namespace {

// A model's content as the engine writes it: a mode with a sub holding a dimmer with one range, a
// model-level colour wheel with a slot of two colours and a range, and one change-log entry.
std::string SmallContent(unsigned ranges_of_slot = 1) {
  // Records follow each other depth first, and the counts at the end of a record say how many
  // children come after it. The model's 1, 0, 1, 1 announce one mode, no model-level sub, one part
  // and one entry. A count that doesn't match the records written below it would make the content
  // unreadable.
  content::CWriter out;
  out.Put(content::TModel{"Spot", "S", 0, 540.0f, 270.0f, 0, 0, true, 1, 0, 1, 1});
  out.Put(content::TMode{"Basic", 0, 2, 1, 0});
  out.Put(content::TSub{1});
  out.Put(content::TPartRecord{part::Dimmer, "", 5.0f, 0, 1});
  out.Put(content::TRange{3, rtControl, 0, 255});
  out.Put(content::TPartRecord{part::ColourFix, "", 5.0f, 1, 0});
  out.Put(content::TSlot{part::ColourFix, 1, "", 2, ranges_of_slot});
  out.Put(content::TColour{CColour8(255, 0, 0), "Red"});
  out.Put(content::TColour{CColour8(0, 0, 255), "Blue"});
  // The loop has to agree with the count in the slot record above. Two ranges instead of one give
  // a content that differs in just this place, which a later test uses to tell old from new.
  for (unsigned i = 0; i < ranges_of_slot; ++i) out.Put(content::TRange{4, rtOn, 10, 19});
  out.Put(content::TChange{"Ann", "first", CDate(2020, 1, 2), CTime(10, 11, 12)});
  return out.Take();
}

}  // namespace

// A model whose content is asked whole gets it in one answer: everything below it is made from it at
// once, nothing more is asked, its observers hear its lists changed, and the answer confirms it
// complete.
TEST_F(PrxPersModelTest, AContentAnswerMakesEverythingBelowTheModelAtOnce) {
  CPrxPersModel& model = Model();
  CCmdMacro own;
  // The requests collected here are not sent by the test, so the one item taken below comes from
  // MirrorWhole alone.
  model.AddRequestsOwn(own);
  model.Attach(&m_observer);
  // Returns true when it has sent a request for the content. That single request replaces the many
  // questions of a level-by-level walk.
  ASSERT_TRUE(model.MirrorWhole());
  const std::vector<Item> asked = m_engine.TakeSent();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].command, cmd::ccGetContent);
  EXPECT_EQ(asked[0].levels, c_model);
  // The answer hands back the request's second argument, by which the model recognises which of
  // its requests is being answered.
  Feed({{rcp::PersModel, cmd::ccGetContent, c_model, CArg(SmallContent()), asked[0].argument2}});
  EXPECT_TRUE(m_engine.TakeSent().empty()) << "asked nothing more";
  EXPECT_EQ(model.GetAlias(), "S");
  EXPECT_EQ(model.GetAnglePan(), 540.0f);
  // The counts are asserted before the children are used, because a position past the end gives a
  // null pointer that the next line would dereference.
  ASSERT_EQ(model.GetCountMode(), 1u);
  CPrxPersMode& mode = *model.GetItemMode(0);
  EXPECT_EQ(mode.GetLabel(), "Basic");
  EXPECT_EQ(mode.GetMatrixWidth(), 2u);
  ASSERT_EQ(mode.GetCountSub(), 1u);
  ASSERT_EQ(mode.GetItemSub(0)->GetCountWheel(), 1u);
  const CPrxPersWheel& dimmer = *mode.GetItemSub(0)->GetItemWheel(0);
  EXPECT_EQ(dimmer.GetPart(), part::Dimmer);
  ASSERT_EQ(dimmer.GetCountRange(), 1u);
  EXPECT_EQ(dimmer.GetItemRange(0)->GetOffset(), 3u);
  ASSERT_EQ(model.GetCountWheel(), 1u);
  const CPrxPersWheel& wheel = *model.GetItemWheel(0);
  ASSERT_EQ(wheel.GetCountSlot(), 1u);
  const CPrxPersSlot& slot = *wheel.GetItemSlot(0);
  ASSERT_EQ(slot.GetCountColour(), 2u);
  EXPECT_EQ(slot.GetItemColour(1)->GetLabel(), "Blue");
  EXPECT_EQ(slot.GetItemColour(1)->GetColour(), CColour8(0, 0, 255));
  ASSERT_EQ(slot.GetCountRange(), 1u);
  EXPECT_EQ(slot.GetItemRange(0)->GetMax(), 19u);
  ASSERT_EQ(model.GetCountChange(), 1u);
  EXPECT_EQ(model.GetItemChange(0)->GetUserName(), "Ann");
  // The highest offset in the content is 4, in the slot's range, which makes five channels, 0 to
  // 4.
  EXPECT_EQ(model.GetCountChannelMax(), 5u) << "counted from the content";
  // Searches for the codes instead of comparing the whole list, since the model's own values also
  // changed and told theirs. There is no check for subs because the content has none at model
  // level.
  for (unsigned code : {NOTIFY_LIST_MODE, NOTIFY_LIST_WHEEL, NOTIFY_LIST_CHANGE})
    EXPECT_NE(std::find(m_observer.m_codes.begin(), m_observer.m_codes.end(), code), m_observer.m_codes.end()) << code;
  EXPECT_TRUE(model.IsComplete());
  model.Detach(&m_observer);
}

// A content answer the engine had no memory to make comes without its text, and the mirror refuses
// it: nothing below the model is kept, nothing is asked now, the work waiting for it (the editor
// about to open) is refused with the reason, and the model asks for its content again the next
// time a screen shows it.
TEST_F(PrxPersModelTest, AContentAnswerWithoutMemoryIsRefusedAndAskedAgainWhenNextShown) {
  CPrxPersModel& model = Model();
  CCmdMacro own;
  model.AddRequestsOwn(own);
  ASSERT_TRUE(model.MirrorWhole());
  const std::vector<Item> asked = m_engine.TakeSent();
  ASSERT_EQ(asked.size(), 1u);
  std::vector<std::string> refused;
  // The hold has to stay alive while the answer is fed, so it is kept in a named variable. Its
  // refuse callback collects the reasons.
  const CProxy::CInputHold hold =
      m_root.HoldInput({.refuse = [&](const std::string& why) { refused.push_back(why); }});
  // The first argument is empty where the text would be, while the second still matches the
  // request. The answer therefore counts as the one waited for and isn't passed over as outdated.
  Feed({{rcp::PersModel, cmd::ccGetContent, c_model, CArg(), asked[0].argument2}});
  // Comparing the whole list also shows that the waiting work was refused once and not several
  // times.
  EXPECT_EQ(refused, (std::vector<std::string>{std::string(CProxy::c_short_of_memory)}));
  EXPECT_TRUE(model.IsDropped());
  EXPECT_EQ(model.GetCountMode(), 0u);
  EXPECT_FALSE(model.IsComplete());
  EXPECT_TRUE(m_engine.TakeSent().empty()) << "nothing asked now";
  // Stands for a screen showing the model again. The refused answer must not leave the request
  // marked as still on its way, or nothing would be sent here.
  ASSERT_TRUE(model.MirrorWhole());
  const std::vector<Item> again = m_engine.TakeSent();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].command, cmd::ccGetContent);
}

// Where the content answer cannot simply be taken, the mirror does not guess: an answer to an
// earlier request waits for the later one, one cut short or one for a model something holds below
// is asked again level by level (keeping every mirror that stays), and one that an edit sent after
// the request overtook fills the model but does not confirm it.
TEST_F(PrxPersModelTest, AContentAnswerThatCannotSimplyBeTakenIsNotGuessedAt) {
  struct Case {
    const char* what;
    std::function<void(CPrxPersModel&)> before;  // after the request
    std::string bytes;
    // True when the answer can't be used and the ordinary requests for all levels must follow.
    bool level_by_level;
    // Whether the model may count as confirmed afterwards. It can be filled and still not be
    // complete, as in the row with the edit.
    bool complete;
  };
  const std::string whole = SmallContent();
  // One content in four situations: three bytes too few and one byte too many are both refused, so
  // the records have to use up the text exactly.
  const Case cases[] = {
      {"taken", nullptr, whole, false, true},
      {"an edit went down after the request", [](CPrxPersModel& m) { m.SetAlias("T"); }, whole, false, false},
      {"cut short", nullptr, whole.substr(0, whole.size() - 3), true, false},
      {"longer than its records", nullptr, whole + "x", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine and root for each row, because a model that has been filled or has requests
    // pending would change how the next row goes.
    support::RecordingEngine engine;
    CProxyBuilder root{&engine};
    support::BuildLibrary(root, engine, {{"Mine", true, {"Spot"}}});
    CPrxPersModel& model = *root.GetPersonalityManager()->GetItem(0)->GetItem(0);
    // Two requests for the same model, told apart by their second argument. The answers fed below
    // name one or the other.
    CCmdMacro earlier, later;
    model.AddRequestsAll(earlier);
    model.AddRequestsAll(later);
    if (c.before) c.before(model);
    // An edit made by the row has been recorded by now. Clearing it leaves only what the answers
    // cause.
    engine.m_macros.clear();
    support::LogCapture log;
    // The earlier request's answer is passed over: the later one's follows it.
    support::Feed(root, {{rcp::PersModel, cmd::ccGetContent, c_model, CArg(whole), earlier.GetItem(0).GetArgument2()}});
    // The earlier answer holds valid content, so an empty mode list shows that it was skipped
    // because of its age.
    EXPECT_EQ(model.GetCountMode(), 0u);
    support::Feed(root, {{rcp::PersModel, cmd::ccGetContent, c_model, CArg(c.bytes), later.GetItem(0).GetArgument2()}});
    const std::vector<Item> sent = engine.TakeSent();
    EXPECT_EQ(sent, c.level_by_level ? Asks(rcp::PersModel, {}, c_model_everything) : std::vector<Item>{});
    // When the model asks level by level it takes nothing from the unusable text, not even the
    // part before the cut, so the list stays empty until those answers arrive.
    EXPECT_EQ(model.GetCountMode(), c.level_by_level ? 0u : 1u);
    EXPECT_EQ(model.IsComplete(), c.complete);
    EXPECT_EQ(log.Count("could not be read; it is asked level by level"), c.level_by_level ? 1u : 0u);
  }

  // Something holds a mode: the next content answer leaves it where it is and asks level by level.
  CPrxPersModel& model = Model();
  CCmdMacro asked;
  model.AddRequestsAll(asked);
  // A first answer fills the model while nothing is held, so there is a mode to hold in the next
  // step.
  Feed({{rcp::PersModel, cmd::ccGetContent, c_model, CArg(whole), asked.GetItem(0).GetArgument2()}});
  CPrxPersMode* held = model.GetItemMode(0);
  // One observed mirror below the model is enough. Taking a new content answer would replace that
  // mirror under its observer.
  m_observer.AddSubject(held);
  m_engine.m_macros.clear();
  CCmdMacro again;
  model.AddRequestsAll(again);
  // This text is complete and answers the latest request. Its two slot ranges would be seen in the
  // mirror if it were taken, but the count checked below is still 1.
  Feed({{rcp::PersModel, cmd::ccGetContent, c_model, CArg(SmallContent(2)), again.GetItem(0).GetArgument2()}});
  EXPECT_EQ(m_engine.TakeSent(), Asks(rcp::PersModel, {}, c_model_everything));
  EXPECT_EQ(model.GetItemMode(0), held);
  EXPECT_EQ(model.GetItemWheel(0)->GetItemSlot(0)->GetCountRange(), 1u) << "until its answers come";
  m_observer.RemoveSubject(held);
}

// A model drops what is below it only while nothing holds any of it and no change of its lists is
// on its way: an observer on any one mirror at any depth keeps it all, and so does a removal at any
// level (or a creation of its own) that the engine has not answered; with neither, everything below
// goes.
TEST(PrxPersModelDropTest, AnythingHeldOrChangingAtAnyDepthKeepsTheContent) {
  using Tree = support::SampleTree;
  struct Case {
    std::string what;
    // Picks the mirror to observe, and is null in the rows where nothing is held.
    std::function<CSubject*(Tree&)> held;
    // Starts a change that stays unanswered, because the recording engine just keeps what it is
    // sent.
    std::function<void(Tree&)> change;
  };
  // Covers each kind of mirror below the model on its own, since a check that skipped one level
  // would delete a mirror in use there. No row both holds and changes, so a failure points to one
  // cause.
  const std::vector<Case> cases = {
      {"nothing", nullptr, nullptr},
      {"the model held", [](Tree& t) { return t.Model(0); }, nullptr},
      {"a mode held", [](Tree& t) { return t.Mode(1); }, nullptr},
      {"a model-level sub held", [](Tree& t) { return t.Sub(1); }, nullptr},
      {"a mode's sub held", [](Tree& t) { return t.ModeSub(2); }, nullptr},
      {"a model-level part held", [](Tree& t) { return t.Part(2); }, nullptr},
      {"a mode's part held", [](Tree& t) { return t.ModePart(1); }, nullptr},
      {"a sub's part held", [](Tree& t) { return t.SubPart(1); }, nullptr},
      {"a slot held", [](Tree& t) { return t.Slot(1); }, nullptr},
      {"a part-level range held", [](Tree& t) { return t.Range(2); }, nullptr},
      {"a slot's range held", [](Tree& t) { return t.Slot(0)->GetItemRange(0); }, nullptr},
      {"a slot's colour held", [](Tree& t) { return t.Slot(0)->GetItemColour(1); }, nullptr},
      {"a change-log entry held", [](Tree& t) { return t.Model(0)->GetItemChange(0); }, nullptr},
      {"a mode going", nullptr, [](Tree& t) { t.Model(0)->Remove({t.Mode(1)}); }},
      {"a model-level sub going", nullptr, [](Tree& t) { t.Model(0)->RemoveSub({t.Sub(0)}); }},
      {"a mode's sub going", nullptr, [](Tree& t) { t.Mode(0)->RemoveSub({t.ModeSub(1)}); }},
      {"a model-level part going", nullptr, [](Tree& t) { t.Model(0)->RemoveWheel({t.Part(2)}); }},
      {"a mode's part going", nullptr, [](Tree& t) { t.Mode(0)->RemoveWheel({t.ModePart(1)}); }},
      {"a sub's part going", nullptr, [](Tree& t) { t.ModeSub(0)->RemoveWheel({t.SubPart(1)}); }},
      {"a slot going", nullptr, [](Tree& t) { t.Part(0)->Remove(std::vector<CPrxPersSlot*>{t.Slot(1)}); }},
      {"a part-level range going", nullptr,
       [](Tree& t) { t.Part(0)->Remove(std::vector<CPrxPersRange*>{t.Range(1)}); }},
      {"a slot's range going", nullptr, [](Tree& t) { t.Slot(0)->RemoveRange(0); }},
      {"a mode coming", nullptr, [](Tree& t) { t.Model(0)->AddMode(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new tree for each row, because a successful drop empties the model.
    Tree tree;
    // Gives the model one entry, so that the row holding a change-log entry has something to hold.
    support::Feed(tree.m_root, {{rcp::PersModel, cmd::ccGetCountChange, {0, 0}, CArg(1u)}});
    tree.m_engine.m_macros.clear();
    CPrxPersModel& model = *tree.Model(0);
    ASSERT_EQ(model.GetCountChange(), 1u);
    support::RecordingObserver holder;
    CSubject* held = c.held ? c.held(tree) : nullptr;
    if (held) holder.AddSubject(held);
    if (c.change) {
      c.change(tree);
      // Without this check a change that sent nothing would make the row test the wrong thing.
      ASSERT_FALSE(tree.m_engine.m_macros.empty()) << "the change was sent";
    }
    // Either reason alone is enough to keep the content. In the first row both are missing, and
    // there the drop must succeed.
    const bool kept = held || c.change;
    EXPECT_EQ(model.DropContent(), !kept);
    EXPECT_EQ(model.IsDropped(), !kept);
    // The sample model has two modes and three parts. They must be there in full or gone
    // altogether, not partly dropped.
    EXPECT_EQ(model.GetCountMode(), kept ? 2u : 0u);
    EXPECT_EQ(model.GetCountWheel(), kept ? 3u : 0u);
    // The rows with a change end here: its answer never comes, so their content has to stay.
    if (!held) continue;
    // Once the holder lets go, the same model must drop. This shows that the observer was the one
    // thing keeping it.
    holder.RemoveSubject(held);
    EXPECT_TRUE(model.DropContent()) << "let go, it drops";
    EXPECT_EQ(model.GetCountMode() + model.GetCountSub() + model.GetCountWheel() + model.GetCountChange(), 0u);
  }
}

namespace {

// A user manufacturer with one model: two modes, model-level subs and parts (no slots or ranges
// yet) and three change-log entries.
const char c_library[] = R"(<?xml version="1.0"?>
<personalities><manufacturer label="Mine" revision="1">
  <model label="Spot" alias="S" angle_pan="360" angle_tilt="270">
    <changelogs>
      <change username="Ann" notes="first" date="2020-01-02" time="10:11:12"/>
      <change username="Bob" notes="second" date="2021-03-04" time="13:14:15"/>
      <change username="Cy" notes="third" date="2022-05-06" time="16:17:18"/>
    </changelogs>
    <part type="Fog"/>
    <part type="Lamp" time="7.5"/>
    <part type="Custom" label="Fx"/>
    <sub><part type="Dimmer"/></sub>
    <sub><part type="Shutter"/><part type="Zoom"/></sub>
    <sub><part type="Iris"/></sub>
    <mode label="Basic" matrix_width="2"><part type="Focus"/><sub><part type="Dimmer"/></sub></mode>
    <mode label="Full"/>
  </model>
</manufacturer></personalities>)";

class PrxPersModelPumpTest : public testing::Test {
 protected:
  // The file has to be in place before the engine starts. Loading the manufacturer is a separate
  // request, so the pump must settle once more before its models can be counted. A failed
  // assertion here keeps the test body from running.
  void SetUp() override {
    m_pump.Lay("Personalities", "Mine.xml", c_library, true);
    ASSERT_TRUE(m_pump.Start());
    ASSERT_TRUE(m_pump.Settle());
    Manufacturer().Load();
    ASSERT_TRUE(m_pump.Settle());
    ASSERT_EQ(Manufacturer().GetCount(), 1u);
  }
  // Looked up anew at each call, as is the model below. One test removes the model and brings it
  // back, and a reference kept across that would point to a deleted mirror.
  CPrxPersManufacturer& Manufacturer() { return *m_pump.Proxy().GetPersonalityManager()->GetItem(0); }
  CPrxPersModel& Model() { return *Manufacturer().GetItem(0); }
  // The engine's own answer: the manufacturer's digest, which covers every object below it, equals
  // the mirror's.
  bool AgreesWithTheEngine() {
    // This sends the question; the answer has arrived only after Settle, so IsComplete must be
    // read last.
    Manufacturer().CheckComplete();
    return m_pump.Settle() && Manufacturer().IsComplete();
  }

  support::EnginePump m_pump;
};

}  // namespace

TEST_F(PrxPersModelPumpTest, AfterLoadingEveryMirrorHoldsWhatTheEngineHolds) {
  // The values below are spread over different depths and lists of the library text, so a level
  // that was not fetched shows up by name and not just as a digest that differs.
  CPrxPersModel& model = Model();
  EXPECT_TRUE(AgreesWithTheEngine());
  EXPECT_EQ(model.GetAlias(), "S");
  EXPECT_EQ(model.GetAnglePan(), 360.0f);
  ASSERT_EQ(model.GetCountMode(), 2u);
  EXPECT_EQ(model.GetItemMode(0)->GetMatrixWidth(), 2u);
  EXPECT_EQ(model.GetItemMode(0)->GetItemSub(0)->GetItemWheel(0)->GetPart(), part::Dimmer);
  EXPECT_EQ(model.GetCountSub(), 3u);
  EXPECT_EQ(model.GetItemSub(1)->GetCountWheel(), 2u);
  ASSERT_EQ(model.GetCountWheel(), 3u);
  EXPECT_EQ(model.GetItemWheel(1)->GetTime(), 7.5f);
  EXPECT_EQ(model.GetItemWheel(2)->GetLabel(), "Fx");
  ASSERT_EQ(model.GetCountChange(), 3u);
  EXPECT_EQ(model.GetItemChange(2)->GetUserName(), "Cy");
  EXPECT_EQ(model.GetItemChange(1)->GetDate(),
            std::chrono::year_month_day(std::chrono::year(2021), std::chrono::month(3), std::chrono::day(4)));
}

TEST_F(PrxPersModelPumpTest, TheEngineRemovingTheLastPartReleasesThatPartsMirrorOnly) {
  CPrxPersModel& model = Model();
  // Created at full size, because the observers are attached by address and a growing vector would
  // move them.
  std::vector<support::RecordingObserver> observers(3);
  for (unsigned i = 0; i < 3; ++i) model.GetItemWheel(i)->Attach(&observers[i]);
  CPrxPersWheel* first = model.GetItemWheel(0);
  // Builds the command by hand and sends it directly, without RemoveWheel. The mirror then learns
  // of the loss only from what the engine reports, as with a change made elsewhere.
  CCmdItem remove(rcp::PersModel, cmd::ccRemoveWheel);
  // Writes the model's own path into the item; the position of the part to remove goes into the
  // first argument.
  model.SetIndex(remove);
  remove.SetArgument1(CArg(2u));
  CCmdMacro macro;
  macro.Add(remove);
  m_pump.Proxy().SendToEngine(macro);
  ASSERT_TRUE(m_pump.Settle());
  // Just the release, and just for position 2. The two parts in front must hear nothing, as
  // neither their content nor their place has changed.
  EXPECT_EQ(observers[2].m_codes, std::vector<unsigned>{NOTIFY_RELEASE});
  EXPECT_TRUE(observers[0].m_codes.empty());
  EXPECT_TRUE(observers[1].m_codes.empty());
  EXPECT_EQ(model.GetItemWheel(0), first);
  EXPECT_EQ(model.GetCountWheel(), 2u);
  EXPECT_TRUE(AgreesWithTheEngine());
}

TEST_F(PrxPersModelPumpTest, RemovingASubInTheMiddleOrTheModelAndUndoingRestoresIt) {
  ASSERT_TRUE(AgreesWithTheEngine());
  // Kept as a value, since the model's mirror itself is deleted further down. Both undos are
  // measured against it.
  const CDigest before = Model().GetDigest();

  // Takes the sub with Shutter and Zoom from between two others, so the mirrors must also get the
  // move of the last sub right.
  Model().RemoveSub({Model().GetItemSub(1)});
  ASSERT_TRUE(m_pump.Settle());
  ASSERT_EQ(Model().GetCountSub(), 2u);
  // The sub with Iris has moved from position 2 to 1, and the surviving mirror there has fetched
  // its new content.
  EXPECT_EQ(Model().GetItemSub(1)->GetItemWheel(0)->GetPart(), part::Iris);
  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  ASSERT_EQ(Model().GetCountSub(), 3u);
  EXPECT_EQ(Model().GetItemSub(1)->GetCountWheel(), 2u) << "back at its place with its parts";
  // Equal digests cover the whole model, including the order of its subs, which the counts alone
  // wouldn't show.
  EXPECT_EQ(Model().GetDigest(), before);
  EXPECT_TRUE(AgreesWithTheEngine());

  // Now the whole model goes. The reference passed here is dead after the pump settles, hence the
  // new call of Model() in each line below.
  Manufacturer().Remove({&Model()});
  ASSERT_TRUE(m_pump.Settle());
  ASSERT_EQ(Manufacturer().GetCount(), 0u);
  m_pump.Proxy().Undo();
  ASSERT_TRUE(m_pump.Settle());
  ASSERT_EQ(Manufacturer().GetCount(), 1u);
  // Back in its row; a screen that shows it has it whole.
  EXPECT_TRUE(Model().HasSummary());
  // After the undo the model is back but not necessarily with its content, so it is asked for
  // whole and the pump must settle before entries and digest are compared.
  Model().MirrorWhole();
  ASSERT_TRUE(m_pump.Settle());
  EXPECT_EQ(Model().GetCountChange(), 3u);
  EXPECT_EQ(Model().GetDigest(), before) << "modes, subs, parts and the change log came back";
  EXPECT_TRUE(AgreesWithTheEngine());
}
