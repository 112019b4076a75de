#include "personality/PersSub.h"

#include <gtest/gtest.h>

#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/AttributeNames.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "personality/PersWheel.h"
#include "tests/personality/FakeRoot.h"

using testpers::CFakeRoot;
using testpers::Item;

namespace {

class PersSubTest : public testing::Test {
 protected:
  PersSubTest() {
    m_model = m_manager.Add("Acme", true, true)->AddModel("Spot");
    m_mode = m_model->AddMode("Basic", -1, true);
    m_mode->AddSub(rcp::PersModeSub, -1, true);
    m_mode->AddSub(rcp::PersModeSub, -1, true);
    m_sub = m_mode->GetItemSub(1u);
    m_root.Clear();
  }
  // A command to the mode's sub at index 1 (manufacturer 0, model 0, mode 0).
  void ToSub(TCmdCommand command, const CArg& a1 = CArg(), const CArg& a2 = CArg(), int wheel_level = -1) {
    CCmdItem item = Item(rcp::PersModeSub, command, {0, 0, 0, 1, wheel_level});
    item.SetArgument1(a1);
    item.SetArgument2(a2);
    m_manager.Receive(item);
  }
  std::vector<TPart> Kinds(const CPersSub* holder) const {
    std::vector<TPart> kinds;
    for (unsigned int i = 0; i < holder->GetCountWheel(); ++i) kinds.push_back(holder->GetItemWheel(i)->GetPart());
    return kinds;
  }
  std::vector<CCmdItem> CountAnswers() const {
    std::vector<CCmdItem> answers;
    for (const auto& item : m_root.Items())
      if (item.GetCommand() == cmd::GetCountWheel) answers.push_back(item);
    return answers;
  }

  CFakeRoot m_root;
  CPersManager m_manager{&m_root};
  CPersModel* m_model = nullptr;
  CPersMode* m_mode = nullptr;
  CPersSub* m_sub = nullptr;
};

TEST_F(PersSubTest, AddSubAtAPositionInsertsTheRequestedNumberThere) {
  CPersSub* first = m_mode->GetItemSub(0u);
  CCmdItem item = Item(rcp::PersMode, cmd::AddSub, {0, 0, 0, 1});
  item.SetArgument1(CArg(3u));
  m_manager.Receive(item);
  ASSERT_EQ(m_mode->GetCountSub(), 5u);
  EXPECT_EQ(m_mode->GetItemSub(0u), first);
  EXPECT_EQ(m_mode->GetItemSub(4u), m_sub);
  EXPECT_EQ(m_mode->GetItemSub(2u)->GetRecipient(), rcp::PersModeSub);
  EXPECT_EQ(m_root.Codes(rcp::PersMode), (std::vector<unsigned int>(3, NOTIFY_LIST_SUB)));

  m_root.Clear();
  CCmdItem remove = Item(rcp::PersMode, cmd::ccRemoveSub, {0, 0, 0});
  remove.SetArgument1(CArg(5u));
  m_manager.Receive(remove);
  EXPECT_EQ(m_mode->GetCountSub(), 5u);
  EXPECT_TRUE(m_root.Items().empty());
}

TEST_F(PersSubTest, PartsPerKindAreLimited) {
  struct Case {
    TPart kind;
    unsigned int limit;
  };
  const Case cases[] = {{part::ColourFix, 3}, {part::Gobo, 3}, {part::Custom, 8}, {part::Dimmer, 1},
                        {part::Position, 1},  {part::Macro, 1}, {part::Parked, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(PartToString(c.kind));
    for (unsigned int i = 0; i < c.limit; ++i) EXPECT_NE(m_sub->AddWheel(c.kind, -1, false), nullptr);
    m_root.Clear();
    if (c.kind != part::Parked) {
      ToSub(cmd::ccAddWheel, CArg(static_cast<unsigned int>(c.kind)));
      EXPECT_TRUE(m_root.Items().empty());
    }
    EXPECT_EQ(m_sub->GetCountWheel(c.kind), c.limit);
  }
}

TEST_F(PersSubTest, AddWheelPlacesByTheWheelLevelAndAnswersTheCount) {
  ToSub(cmd::ccAddWheel, CArg(static_cast<unsigned int>(part::Dimmer)));
  ToSub(cmd::ccAddWheel, CArg(static_cast<unsigned int>(part::Shutter)), CArg(), 0);
  ToSub(cmd::ccAddWheel, CArg(static_cast<unsigned int>(part::Gobo)), CArg(), 9);
  EXPECT_EQ(Kinds(m_sub), (std::vector<TPart>{part::Shutter, part::Dimmer, part::Gobo}));
  const auto answers = CountAnswers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2].GetRecepient(), rcp::PersModeSub);
  EXPECT_EQ(answers[2].GetArgument1().GetUnsigned(), 3u);
  EXPECT_EQ(answers[2].GetIndexSubSubSub(), 1);
  EXPECT_EQ(m_sub->GetItemWheel(0u)->GetRecipient(), rcp::PersModeSubWheel);
  EXPECT_TRUE(m_model->GetModified());

  m_root.Clear();
  ToSub(cmd::ccRemoveWheel, CArg(7u));
  EXPECT_TRUE(m_root.Items().empty());
  ToSub(cmd::ccRemoveWheel, CArg(0u));
  EXPECT_EQ(Kinds(m_sub), (std::vector<TPart>{part::Dimmer, part::Gobo}));
  ASSERT_EQ(CountAnswers().size(), 1u);
}

TEST_F(PersSubTest, MoveWheelStepsUntilTheEndAndAnswersOnce) {
  struct Case {
    float distance;
    float index;
    std::vector<TPart> after;
    std::size_t answers;
  };
  const TPart d = part::Dimmer, s = part::Shutter, z = part::Zoom;
  const Case cases[] = {
      {0, 0, {d, s, z}, 0},   {512, 0, {d, s, z}, 0}, {-512, 2, {d, s, z}, 0}, {1, 2, {d, s, z}, 0},
      {3, 1, {d, z, s}, 1},   {-1, 0, {d, s, z}, 0},  {-5, 2, {z, d, s}, 1},   {1, 7, {d, s, z}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " at " + std::to_string(c.index));
    while (m_sub->GetCountWheel()) m_sub->RemoveWheel(m_sub->GetItemWheel(0u), true);
    for (TPart kind : {d, s, z}) m_sub->AddWheel(kind, -1, true);
    m_root.Clear();
    ToSub(cmd::ccMoveWheel, CArg(c.distance), CArg(c.index));
    EXPECT_EQ(Kinds(m_sub), c.after);
    EXPECT_EQ(CountAnswers().size(), c.answers);
  }
}

TEST_F(PersSubTest, AssignmentCopiesWithinTheLimits) {
  // Reading a file applies no limit, so a sub may hold four gobo parts.
  CPersSub source(nullptr, nullptr, nullptr, nullptr, rcp::PersModelSub);
  for (int i = 0; i < 4; ++i) source.AcquireWheel(part::Gobo)->SetLabel("g" + std::to_string(i), true);
  source.AcquireWheel(part::Dimmer);
  EXPECT_EQ(source.AcquireWheel(part::Dimmer), source.GetItemWheel(4u));
  ASSERT_EQ(source.GetCountWheel(), 5u);

  *m_sub = source;
  EXPECT_EQ(Kinds(m_sub), (std::vector<TPart>{part::Gobo, part::Gobo, part::Gobo, part::Dimmer}));
  EXPECT_EQ(m_sub->GetItemWheel(2u)->GetLabel(), "g2");
  EXPECT_EQ(m_sub->GetItemWheel(0u)->GetRecipient(), rcp::PersModeSubWheel);
  EXPECT_EQ(m_root.Codes(rcp::PersModeSub).back(), NOTIFY_UNKNOWN);
}

TEST_F(PersSubTest, AttributesAreAnsweredByThePartAtTheirOccurrence) {
  m_sub->AddWheel(part::Gobo, -1, true);
  m_sub->AddWheel(part::Gobo, -1, true);
  m_sub->AddWheel(part::Position, -1, true);
  EXPECT_TRUE(m_sub->SupportsAttribute(attribute::Gobo2));
  EXPECT_FALSE(m_sub->SupportsAttribute(attribute::Gobo3));
  EXPECT_EQ(m_sub->GetItemWheelAttribute(attribute::Gobo2), m_sub->GetItemWheel(1u));
  EXPECT_FALSE(m_sub->SupportsAttribute(attribute::Speed));  // needs a Speed range
  EXPECT_EQ(m_sub->GetPositionResolution(), 1);
  EXPECT_FALSE(m_sub->SupportsAttribute(attribute::Dimmer));
}

TEST_F(PersSubTest, InitialInfoAndDigest) {
  ToSub(cmd::ccGetInitialInfo);
  EXPECT_TRUE(m_root.Items().empty());
  const CDigest empty = m_sub->GetDigest();
  EXPECT_EQ(empty, CHash().Get());
  m_sub->AddWheel(part::Dimmer, -1, true);
  ToSub(cmd::ccGetInitialInfo);
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(m_root.Replies()[0].GetCommand(), cmd::GetCountWheel);
  CHash hash;
  hash.Input(m_sub->GetItemWheel(0u)->GetDigest());
  EXPECT_EQ(m_sub->GetDigest(), hash.Get());
}

// Reads a part element into a fresh sub: one wheel of the kind, or none for a kind below 0.
void ExpectPartKind(const pugi::xml_node& node, int kind) {
  CPersSub sub(nullptr, nullptr, nullptr, nullptr, rcp::PersModelSub);
  sub.LoadPart(node);
  if (kind < 0) {
    EXPECT_EQ(sub.GetCountWheel(), 0u);
  } else {
    ASSERT_EQ(sub.GetCountWheel(), 1u);
    EXPECT_EQ(sub.GetItemWheel(0u)->GetPart(), static_cast<TPart>(kind));
  }
}

TEST_F(PersSubTest, PartElementsNameTheirKind) {
  struct Case {
    const char* attribute;
    const char* value;
    int kind;  // -1: skipped
  };
  const Case cases[] = {
      {"type", "Strobe", static_cast<int>(part::Shutter)},
      {"attribute", "Intensity", static_cast<int>(part::Dimmer)},
      {"attribute", "Parked", static_cast<int>(part::Parked)},
      {"attribute", "nonsense", -1},
      {"type", "nonsense", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("part");
    node.append_attribute(c.attribute) = c.value;
    ExpectPartKind(node, c.kind);
  }
}

// A part with several attributes: any "type" wins over "attribute" wherever it stands, the first of
// each name counts, and names match exactly.
TEST_F(PersSubTest, PartKindComesFromTheFirstTypeElseTheFirstAttribute) {
  using Attributes = std::vector<std::pair<const char*, const char*>>;
  struct Case {
    Attributes attributes;
    int kind;  // -1: skipped
  };
  const Case cases[] = {
      {{{"attribute", "Gobo"}, {"type", "Prism"}}, static_cast<int>(part::Prism)},
      {{{"type", "Prism"}, {"attribute", "Gobo"}}, static_cast<int>(part::Prism)},
      {{{"label", "x"}, {"attribute", "Gobo"}, {"type", "Strobe"}}, static_cast<int>(part::Shutter)},
      {{{"type", "Prism"}, {"type", "Gobo"}}, static_cast<int>(part::Prism)},
      {{{"attribute", "Dimmer"}, {"attribute", "Gobo"}}, static_cast<int>(part::Dimmer)},
      {{{"Type", "Prism"}, {"attribute", "Gobo"}}, static_cast<int>(part::Gobo)},
      {{{"typ", "Prism"}, {"types", "Prism"}, {"attribute", "Gobo"}}, static_cast<int>(part::Gobo)},
      {{{"attributes", "Gobo"}, {"Attribute", "Gobo"}, {"attribut", "Gobo"}}, -1},
      {{{"type", "nonsense"}, {"attribute", "Gobo"}}, -1},
      {{{"attribute", "nonsense"}, {"attribute", "Gobo"}}, -1},
      {{{"attribute", "Gobo"}, {"type", "nonsense"}}, -1},
      {{{"type", ""}, {"attribute", "Gobo"}}, -1},
      {{}, -1},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("part");
    std::string trace;
    for (const auto& [name, value] : c.attributes) {
      node.append_attribute(name) = value;
      trace += std::string(name) + "=" + value + " ";
    }
    SCOPED_TRACE(trace);
    ExpectPartKind(node, c.kind);
  }
}

// The part reader answers function names from a table of its own: every name of the vocabulary, in
// any case, must read as the vocabulary's own look-up says, and near misses must not read at all.
TEST_F(PersSubTest, EveryFunctionNameInAnyCaseReadsAsTheVocabularySays) {
  std::vector<std::string> texts = {"Intensity", "intensity", "", " Dimmer", "Dimmer ", "Dimme", "Dimmers",
                                    "Colour RGBx", std::string(40, 'A'), "Parked", "PARKED"};
  for (const vocabulary::TAttributeRow& row : vocabulary::Attributes()) {
    const std::string name(row.function);
    texts.push_back(name);
    texts.push_back(ToUpperAscii(name));
    texts.push_back(ToLowerAscii(name));
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE("\"" + text + "\"");
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("part");
    node.append_attribute("attribute") = text.c_str();
    CPersSub sub(nullptr, nullptr, nullptr, nullptr, rcp::PersModelSub);
    sub.LoadPart(node);
    const TAttribute function = StringToFunction(text);
    if (function != attribute::Parked) {
      ASSERT_EQ(sub.GetCountWheel(), 1u);
      EXPECT_EQ(sub.GetItemWheel(0u)->GetPart(), AttributeToPart(function));
    } else if (EqualsIgnoringCase(text, "parked")) {
      ASSERT_EQ(sub.GetCountWheel(), 1u);
      EXPECT_EQ(sub.GetItemWheel(0u)->GetPart(), part::Parked);
    } else {
      EXPECT_EQ(sub.GetCountWheel(), 0u);
    }
  }
}

// Which parts share a control channel goes by the first part of each kind, and by each of the first
// three gobo wheels; a fourth gobo wheel and a kind past the names take part in nothing.
TEST_F(PersSubTest, FinalizeJoinsEachPartToTheFirstPartsItSharesAChannelWith) {
  CPersSub sub(nullptr, nullptr, nullptr, nullptr, rcp::PersModelSub);
  pugi::xml_document doc;
  for (const char* function : {"Gobo", "Shutter", "Gobo", "Lamp", "Gobo", "Gobo", "Prism", "Dimmer"}) {
    pugi::xml_node node = doc.append_child("part");
    node.append_attribute("attribute") = function;
    sub.LoadPart(node);
  }
  ASSERT_NE(sub.AddWheel(40u, -1, true), nullptr);
  ASSERT_EQ(sub.GetCountWheel(), 9u);
  std::vector<CPersWheel*> wheels;
  for (unsigned int i = 0; i < sub.GetCountWheel(); ++i) wheels.push_back(sub.GetItemWheel(i));
  sub.Finalize();
  CPersWheel* shutter = wheels[1];
  CPersWheel* lamp = wheels[3];
  CPersWheel* dimmer = wheels[7];
  using List = std::vector<CPersWheel*>;
  const List gobo_coop = {shutter, lamp, dimmer};
  EXPECT_EQ(wheels[0]->GetCoop(), gobo_coop);
  EXPECT_EQ(wheels[2]->GetCoop(), gobo_coop);
  EXPECT_EQ(wheels[4]->GetCoop(), gobo_coop);
  EXPECT_TRUE(wheels[5]->GetCoop().empty());
  EXPECT_EQ(wheels[6]->GetCoop(), gobo_coop);
  EXPECT_EQ(shutter->GetCoop(), (List{lamp, dimmer}));
  EXPECT_EQ(lamp->GetCoop(), (List{dimmer, shutter}));
  EXPECT_EQ(dimmer->GetCoop(), (List{shutter, lamp}));
  EXPECT_TRUE(wheels[8]->GetCoop().empty());
}

TEST(PersWheel, LabelAndTimeCommandsAnswerUpwards) {
  CFakeRoot root;
  CPersManager manager(&root);
  CPersModel* model = manager.Add("Acme", true, true)->AddModel("Spot");
  CPersWheel* lamp = model->AddWheel(part::Lamp, -1, true);
  root.Clear();

  auto send = [&](TCmdCommand command, const CArg& value) {
    CCmdItem item = Item(rcp::PersModelWheel, command, {0, 0, 0});
    item.SetArgument1(value);
    manager.Receive(item);
  };
  send(cmd::ccGetTime, CArg(5.0f));
  EXPECT_TRUE(root.Items().empty());
  send(cmd::ccSetTime, CArg(2.5f));
  send(cmd::ccGetTime, CArg(5.0f));
  send(cmd::SetLabel, CArg(std::string("Lamp")));
  std::vector<CCmdItem> items;
  for (const auto& item : root.Items())
    if (item.GetRecepient() == rcp::PersModelWheel) items.push_back(item);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].GetCommand(), cmd::ccGetTime);
  EXPECT_EQ(static_cast<float>(items[1].GetArgument1()), 2.5f);
  EXPECT_EQ(items[2].GetCommand(), cmd::GetLabel);
  EXPECT_EQ(items[2].GetIndexSubSub(), 0);
  EXPECT_EQ(lamp->GetLabel(), "Lamp");
  EXPECT_TRUE(model->GetModified());
}

}  // namespace
