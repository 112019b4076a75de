/*
 * Checks how a four-part text (manufacturer, model, mode, sub index) becomes a reference into a
 * mirrored library. Parse resolves what the tree already holds and keeps the rest as text or
 * index; Refresh fills the gaps later, the model before its mode. Tests change the tree by feeding
 * replies into m_root and compare the resolved pointers with the tree's own objects. Further cases
 * cover equality, the written form and the matrix size.
 */
#include "proxy/PrxPersonality.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/proxy/SampleTree.h"

namespace {

// The sample tree with its first model's modes labelled "Basic" and "Full"; m0 has two model-level
// subs and "Basic" three subs of its own.
class PrxPersonalityTest : public testing::Test, public support::SampleTree {
 protected:
  // The bases are built before this body runs, so the sample tree already exists when the labels
  // are fed.
  PrxPersonalityTest() {
    support::Feed(m_root, {{rcp::PersMode, cmd::GetLabel, {0, 0, 0}, CArg("Basic")},
                           {rcp::PersMode, cmd::GetLabel, {0, 0, 1}, CArg("Full")}});
  }
};

}  // namespace

TEST_F(PrxPersonalityTest, TheEmptyValue) {
  const CPrxPersonality empty;
  EXPECT_EQ(empty.GetItemWheelAttribute(attribute::Colour1), nullptr);
  EXPECT_EQ(empty.GetItemWheelAttribute(attribute::Dimmer), nullptr);
  EXPECT_EQ(empty.ToString(), " \"-\" \"-1\"");
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.GetMatrixWidth(), 0u);
  EXPECT_EQ(empty.GetMatrixHeight(), 0u);
}

TEST_F(PrxPersonalityTest, TheFourthFieldChoosesTheModelsSubThenTheModes) {
  struct Case {
    const char* field;
    CPrxPersSub* sub;
    int kept;
  };
  // The index counts through the model's two subs, then the mode's three, and is kept relative to
  // the list it falls in: 4 gives 4 - 2 = 2, the mode's last sub. 5 is past the end, so no sub is
  // set but 5 - 2 = 3 is kept. A leading blank, a plus sign and trailing letters are tolerated;
  // empty, negative, non-numeric or overflowing text gives -1. Parse still succeeds in every case
  // here.
  const Case cases[] = {
      {"1", Sub(1), 1},       {"2", ModeSub(0), 0},   {"4", ModeSub(2), 2}, {"5", nullptr, 3},
      {"", nullptr, -1},      {" +0x", Sub(0), 0},    {"-1", nullptr, -1},  {"x1", nullptr, -1},
      {"99999999999", nullptr, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    CPrxPersonality value;
    EXPECT_TRUE(value.Parse(std::string("\"U1\" \"m0\" \"Basic\" \"") + c.field + "\"", Manager(), true));
    EXPECT_EQ(value.GetMode(), Mode(0));
    EXPECT_EQ(value.GetSub(), c.sub);
    EXPECT_EQ(value.GetSubIndex(), c.kept);
  }
  // Parsing the same text into an already resolved value must not shift the index again.
  CPrxPersonality twice;
  for (int i = 0; i < 2; ++i) {
    twice.Parse("\"U1\" \"m0\" \"Basic\" \"1\"", Manager(), true);
    EXPECT_EQ(twice.GetSub(), Sub(1));
    EXPECT_EQ(twice.GetSubIndex(), 1);
  }
  EXPECT_FALSE(twice.SetSub(1)) << "choosing the sub already set changes nothing";
}

TEST_F(PrxPersonalityTest, AnUnknownManufacturerIsKeptAndTheModelStays) {
  CPrxPersonality value;
  value.Parse("\"U1\" \"m1\" \"-\" \"-1\"", Manager(), true);
  ASSERT_EQ(value.GetModel(), Model(1));
  EXPECT_TRUE(value.IsValid()) << "a model without modes needs none";
  EXPECT_FALSE(value.Parse("\"Nobody\" \"m1\" \"-\" \"-1\"", Manager(), true));
  EXPECT_EQ(value.GetUnknownManufacturer(), "Nobody");
  EXPECT_EQ(value.GetManufacturer(), nullptr);
  EXPECT_EQ(value.GetModel(), Model(1));
  // The last argument picks the library: true finds the user manufacturer U1, false looks among
  // the factory ones.
  EXPECT_FALSE(value.Parse("\"U1\" \"m0\" \"-\" \"-1\"", Manager(), false)) << "U1 is no factory manufacturer";
}

TEST_F(PrxPersonalityTest, EqualityIgnoresTheModelAndModeTexts) {
  EXPECT_TRUE(CPrxPersonality(Maker(0), Model(0), Mode(0)) == CPrxPersonality(Maker(0), Model(0), Mode(0)));
  EXPECT_TRUE(CPrxPersonality(Maker(0), Model(0), Mode(0)) != CPrxPersonality(Maker(0), Model(0), Mode(1)));
  // Nothing resolves without manager and owners: only the texts differ.
  CPrxPersonality a, b;
  a.Parse("\"X\" \"m0\" \"Basic\" \"1\"", nullptr, true);
  // The sub indexes 1 and 2 differ as well, and equality passes over them here too.
  b.Parse("\"X\" \"zz\" \"yy\" \"2\"", nullptr, true);
  EXPECT_TRUE(a == b);
  b.Parse("\"Y\" \"m0\" \"Basic\" \"1\"", nullptr, true);
  EXPECT_TRUE(a != b) << "the manufacturer texts differ";
}

TEST_F(PrxPersonalityTest, MatrixSizeAndLayer) {
  // Model width 4, the mode's own width 0 (automatic), and 2 + 6 subs for the mode: 4 by 2.
  support::Feed(m_root, {{rcp::PersModel, cmd::ccGetMatrix, {0, 0}, CArg(0u), CArg(4u)},
                         {rcp::PersMode, cmd::GetCountSub, {0, 0, 0}, CArg(6u)}});
  ASSERT_EQ(Model(0)->GetMatrixWidth(), 4u);
  const CPrxPersonality value(Maker(0), Model(0), Mode(0));
  EXPECT_EQ(value.GetMatrixWidth(), 4u);
  EXPECT_EQ(value.GetMatrixHeight(), 2u);

  support::BuildLibrary(m_other, m_engine, {{"Orlamo Handelwerks", false, {"Internal Matrix", "internal matrix"}}});
  CPrxPersManufacturer* orlamo = m_other.GetPersonalityManager()->GetItem(0);
  // The two models differ only in letter case, so this pair pins down that the label match is
  // case-sensitive.
  EXPECT_TRUE(CPrxPersonality(orlamo, orlamo->GetItem(0u), nullptr).IsMatrixLayer());
  EXPECT_FALSE(CPrxPersonality(orlamo, orlamo->GetItem(1u), nullptr).IsMatrixLayer());
}

TEST_F(PrxPersonalityTest, RefreshCompletesAReferenceAsTheMirrorsAppear) {
  CPrxPersonality value;
  EXPECT_FALSE(value.Parse("\"U1\" \"m3\" \"Basic\" \"1\"", Manager(), true));
  ASSERT_EQ(value.GetManufacturer(), Maker(0));
  EXPECT_EQ(value.GetModel(), nullptr) << "not mirrored yet";
  EXPECT_FALSE(value.Refresh(Model(0))) << "another label";

  // The model count comes first: raising it to 4 creates index 3, which the later replies address.
  support::Feed(m_root, {{rcp::PersManufacturer, cmd::GetCount, {0}, CArg(4u)},
                         {rcp::PersModel, cmd::GetLabel, {0, 3}, CArg("m3")},
                         {rcp::PersModel, cmd::GetCountMode, {0, 3}, CArg(1u)},
                         {rcp::PersMode, cmd::GetLabel, {0, 3, 0}, CArg("Basic")},
                         {rcp::PersMode, cmd::GetCountSub, {0, 3, 0}, CArg(2u)}});
  CPrxPersModel* m3 = Maker(0)->GetItem(3u);
  ASSERT_NE(m3, nullptr);
  EXPECT_FALSE(value.Refresh(Mode(0))) << "no model yet";
  EXPECT_TRUE(value.Refresh(m3));
  EXPECT_FALSE(value.Refresh(m3)) << "set already";
  // Both modes are labelled "Basic", so a matching text is not enough: the mode must belong to the
  // model already set.
  EXPECT_FALSE(value.Refresh(Mode(0))) << "another model's mode";
  EXPECT_TRUE(value.Refresh(m3->GetItemMode(0)));
  // No model-level subs were fed for m3, so index 1 counts straight into its mode's own two.
  EXPECT_EQ(value.GetSub(), m3->GetItemMode(0)->GetItemSub(1)) << "the kept index";
  EXPECT_TRUE(value.IsValid());
  EXPECT_EQ(value.ToString(), "\"U1\" \"m3\" \"Basic\" \"1\"");
}
