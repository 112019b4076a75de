/*
 * Checks CPersonality, a small value that points at a manufacturer, a model, a mode and a sub and
 * answers questions from them. Tests build those objects on the inherited m_model and m_manager,
 * put them in a personality and compare what it reports. One path goes through text: ToString
 * writes the references, Parse finds them again by label in the manager, and the digest is taken
 * from that same text. The other goes through look-ups of wheels, ranges, counts, class and
 * default values, where a sub, once set, stands in for the model and the mode. The personality
 * refers to the shared objects, so a part added to m_model later changes its answers without
 * setting anything again.
 */
#include "personality/Personality.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Digest.h"
#include "personality/PersManufacturer.h"
#include "personality/PersMode.h"
#include "tests/personality/PartFixture.h"

namespace {

// The inherited model is "Spot" of the user manufacturer "Acme", at first without modes, subs or
// wheels; each test adds just what its expectations depend on. The helpers pass -1 as position,
// which places a new item after those already there.
class PersonalityTest : public parttest::PartTest {
 protected:
  // The library folder holds no file of "Acme", so a blocking load keeps the models built here.
  PersonalityTest() { m_manager.SetPath(m_library.Path()); }

  CPersManufacturer* Acme() const { return m_model->GetManufacturer(); }
  CPersMode* Mode(const std::string& label) { return m_model->AddMode(label, -1, true); }
  // Adds to whatever subs the model already has and returns the last one made, or null for a count
  // of 0. On a fresh model Subs(4) returns the sub of index 3, the number ToString writes; a
  // second Subs(4) would return index 7.
  CPersSub* Subs(unsigned int count) {
    CPersSub* last = nullptr;
    for (unsigned int i = 0; i < count; ++i) last = m_model->AddSub(rcp::PersModelSub, -1, true);
    return last;
  }

  // Being a member, it is built before the constructor body runs, so the folder exists by the time
  // its path is handed to the manager.
  support::TempDir m_library{"personality-library"};
};

// A missing manufacturer or model drops out of the text altogether, while a missing mode is
// written as "-" and a missing sub as "-1". The blank belongs to the field after it: with nothing
// set, the text still starts with the blank in front of the mode.
TEST_F(PersonalityTest, TextLeavesOutMissingManufacturerAndModelWithTheirBlanks) {
  CPersMode* basic = Mode("Basic");
  CPersSub* fourth = Subs(4);
  struct Case {
    CPersManufacturer* manufacturer;
    CPersModel* model;
    CPersMode* mode;
    CPersSub* sub;
    const char* text;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, R"( "-" "-1")"},
      {Acme(), nullptr, nullptr, nullptr, R"("Acme" "-" "-1")"},
      {nullptr, m_model, nullptr, nullptr, R"( "Spot" "-" "-1")"},
      {Acme(), m_model, nullptr, nullptr, R"("Acme" "Spot" "-" "-1")"},
      {Acme(), m_model, basic, nullptr, R"("Acme" "Spot" "Basic" "-1")"},
      {Acme(), m_model, nullptr, fourth, R"("Acme" "Spot" "-" "3")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CPersonality personality(c.manufacturer, c.model, c.mode);
    // The constructor takes no sub, so it is set apart; null here gives the "-1" of the text.
    personality.SetSub(c.sub);
    EXPECT_EQ(personality.ToString(), c.text);
  }
}

// Written text carries the sub's index, but Parse leaves the sub null, so a round trip keeps three
// of the four references at most.
TEST_F(PersonalityTest, TextReadsBackWithoutTheSub) {
  CPersMode* basic = Mode("Basic");
  // Gives the "-" written for a missing mode something to match; without this mode the reader
  // would find none and return null.
  Mode("-");
  for (CPersMode* mode : {static_cast<CPersMode*>(nullptr), basic}) {
    CPersonality written(Acme(), m_model, mode);
    written.SetSub(Subs(4));
    CPersonality read;
    read.Parse(written.ToString(), &m_manager, true);
    EXPECT_EQ(read.GetManufacturer(), Acme());
    EXPECT_EQ(read.GetModel(), m_model);
    EXPECT_EQ(read.GetSub(), nullptr);
    // "-" is an ordinary label to the reader, so a mode of that name is found for "no mode".
    EXPECT_EQ(read.GetMode(), mode ? mode : m_model->GetItem("-"));
    // Equality includes the sub, which the reader never restores, so it is cleared before
    // comparing. The pass without a mode is left out, since there the reader holds the mode "-"
    // and the written value holds null.
    written.SetSub(nullptr);
    if (mode) {
      EXPECT_EQ(read, written);
    }
  }
}

TEST_F(PersonalityTest, ParseTakesQuotedFieldsFromLeftToRight) {
  CPersMode* basic = Mode("Basic");
  // A name that is manufacturer, model and mode at once shows a text without quotes.
  CPersModel* solo_model = m_manager.Add("Solo", true, true)->AddModel("Solo");
  CPersMode* solo_mode = solo_model->AddMode("Solo", -1, true);
  struct Case {
    const char* text;
    CPersManufacturer* manufacturer;
    CPersModel* model;
    CPersMode* mode;
  };
  // Fields are taken by position and matched without regard to case. Each is looked up inside the
  // one before, so a miss ends the chain: "Nope" as model also leaves the mode null although
  // "Basic" exists, and "Nobody" leaves all three null. A text that starts with "-" has that taken
  // as the manufacturer's name.
  const Case cases[] = {
      {R"("Acme" "Spot" "Basic" "-1")", Acme(), m_model, basic},
      {R"(junk"ACME"  , "spot"x"basic")", Acme(), m_model, basic},  // anything between fields is skipped
      {R"("Acme""Spot""Basic")", Acme(), m_model, basic},
      {R"("Acme" "Spot" "Nope" "-1")", Acme(), m_model, nullptr},
      {R"("Acme" "Nope" "Basic" "-1")", Acme(), nullptr, nullptr},
      {R"("Acme" "Spot)", Acme(), m_model, nullptr},  // an open field runs to the end
      {"Solo", solo_model->GetManufacturer(), solo_model, solo_mode},
      {"", nullptr, nullptr, nullptr},
      {R"( "-" "-1")", nullptr, nullptr, nullptr},
      {R"("Nobody" "Spot" "Basic" "-1")", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Parsing replaces whatever the value held before.
    CPersonality personality(Acme(), m_model, basic);
    personality.SetSub(Subs(1));
    personality.Parse(c.text, &m_manager, true);
    EXPECT_EQ(personality.GetManufacturer(), c.manufacturer);
    EXPECT_EQ(personality.GetModel(), c.model);
    EXPECT_EQ(personality.GetMode(), c.mode);
    EXPECT_EQ(personality.GetSub(), nullptr);
  }
}

// The last argument of Parse picks the library, true for user and false for factory. A null
// manager is accepted, and like a name not found it leaves the value equal to an empty one, not
// with its former references.
TEST_F(PersonalityTest, ParseWithoutManagerOrInTheOtherLibraryResolvesNothing) {
  Mode("Basic");
  const std::string text = R"("Acme" "Spot" "Basic" "-1")";
  CPersonality personality(Acme(), m_model, nullptr);
  personality.Parse(text, nullptr, true);
  EXPECT_EQ(personality, CPersonality());
  // "Acme" is only a user manufacturer.
  personality.Parse(text, &m_manager, false);
  EXPECT_EQ(personality, CPersonality());

  // The same labels now exist in both libraries, so only the flag decides which "Spot" is found.
  // The factory model has no modes, hence the null mode below although the user's "Spot" has
  // "Basic".
  CPersModel* factory_model = m_manager.Add("Acme", true, false)->AddModel("Spot");
  // Marked as loaded, so the parse has no file to read before it looks up the model just added.
  factory_model->GetManufacturer()->SetState(c_manufacturer_loaded);
  personality.Parse(text, &m_manager, false);
  EXPECT_EQ(personality.GetManufacturer(), factory_model->GetManufacturer());
  EXPECT_EQ(personality.GetModel(), factory_model);
  EXPECT_EQ(personality.GetMode(), nullptr);
  personality.Parse(text, &m_manager, true);
  EXPECT_EQ(personality.GetModel(), m_model);
}

TEST_F(PersonalityTest, ParseLoadsTheModelsOfAnUnloadedManufacturerFirst) {
  m_library.Write("Factory/Beta.xml",
                  "<?xml version=\"1.0\"?><personalities><manufacturer label=\"Beta\">"
                  "<model label=\"Wash\"><mode label=\"Basic\"><part attribute=\"Dimmer\"/></mode>"
                  "<mode label=\"Extended\"><part attribute=\"Dimmer\"/></mode></model>"
                  "</manufacturer></personalities>");
  // Makes the manufacturer known by its label only; its models stay unread. The checks that follow
  // pin this down, as otherwise the parse could find the model without having loaded anything.
  m_manager.LoadXml(true);
  CPersManufacturer* beta = m_manager.GetItemFactory("Beta");
  ASSERT_NE(beta, nullptr);
  ASSERT_EQ(beta->GetState(), c_manufacturer_not_loaded);
  EXPECT_EQ(beta->GetCount(), 0u);

  CPersonality personality;
  // Finding the manufacturer triggers the load, and only then can "wash" and "EXTENDED" be
  // matched, again without regard to case.
  personality.Parse(R"("Beta" "wash" "EXTENDED" "-1")", &m_manager, false);
  EXPECT_EQ(beta->GetState(), c_manufacturer_loaded);
  ASSERT_NE(personality.GetModel(), nullptr);
  EXPECT_EQ(personality.GetModel()->GetLabel(), "Wash");
  ASSERT_NE(personality.GetMode(), nullptr);
  EXPECT_EQ(personality.GetMode()->GetLabel(), "Extended");
  EXPECT_TRUE(personality.IsValid());
}

TEST_F(PersonalityTest, ValidNeedsManufacturerModelAndAModeWhenTheModelHasModes) {
  CPersonality personality;
  EXPECT_FALSE(personality.IsValid());
  personality.SetManufacturer(Acme());
  EXPECT_FALSE(personality.IsValid());
  personality.SetModel(m_model);
  EXPECT_TRUE(personality.IsValid());
  // Validity is worked out on each call: the personality itself is untouched, yet it stops being
  // valid once its model gains a first mode and none is chosen.
  CPersMode* basic = Mode("Basic");
  EXPECT_FALSE(personality.IsValid());
  personality.SetMode(basic);
  EXPECT_TRUE(personality.IsValid());
  personality.SetManufacturer(nullptr);
  EXPECT_FALSE(personality.IsValid());
}

TEST_F(PersonalityTest, EqualityComparesAllFourReferences) {
  CPersMode* basic = Mode("Basic");
  const CPersonality a(Acme(), m_model, basic);
  CPersonality b = a;
  EXPECT_TRUE(a == b);
  b.SetSub(Subs(1));
  EXPECT_TRUE(a != b);
  // The sub is put back first, so that the mode alone makes the two differ in the last check.
  b.SetSub(nullptr);
  b.SetMode(nullptr);
  EXPECT_FALSE(a == b);
}

// Without a sub the class is the model's own. With one, a dimmer becomes a dimmer channel, a
// switchpack a switch channel, and a panel or LED a pixel, while the other classes listed stay as
// they are. A sub without a model gives Unknown.
TEST_F(PersonalityTest, ClassOfACellFollowsTheModelsClass) {
  CPersSub* sub = Subs(1);
  struct Case {
    TFixtureClass model;
    TFixtureClass cell;
  };
  const Case cases[] = {
      {fixtureclass::Dimmer, fixtureclass::DimmerChannel}, {fixtureclass::Panel, fixtureclass::Pixel},
      {fixtureclass::Led, fixtureclass::Pixel},            {fixtureclass::Switchpack, fixtureclass::SwitchChannel},
      {fixtureclass::YokeSpot, fixtureclass::YokeSpot},    {fixtureclass::Pixel, fixtureclass::Pixel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    m_model->SetForcedClass(c.model);
    CPersonality personality(Acme(), m_model, nullptr);
    EXPECT_EQ(personality.GetClass(), c.model);
    personality.SetSub(sub);
    EXPECT_EQ(personality.GetClass(), c.cell);
  }
  CPersonality without_model;
  without_model.SetSub(sub);
  EXPECT_EQ(without_model.GetClass(), fixtureclass::Unknown);
}

// Subs of model and mode add up, 2 + 1 = 3, but the matrix width is not combined: the mode's 3
// replaces the model's 7. An empty personality counts nothing yet is still one wide.
TEST_F(PersonalityTest, CountsAndMatrixComeFromModelAndMode) {
  const CPersonality empty;
  EXPECT_EQ(empty.GetCountChannel(), 0u);
  EXPECT_EQ(empty.GetCountSub(), 0u);
  EXPECT_EQ(empty.GetMatrixWidth(), 1u);
  EXPECT_EQ(empty.GetMatrixMapping(), matrixmapping::Unknown);

  Subs(2);
  CPersMode* cells = Mode("Cells");
  cells->AddSub(rcp::PersModeSub, -1, true);
  cells->SetMatrixWidth(3, true);
  cells->SetMatrixMappingMethod(matrixmapping::vbhr, true);
  m_model->SetMatrixWidth(7, true);
  // The second argument of the range is a channel counted from 0. The model's range on 1 therefore
  // makes 2 channels, and the mode's on 5 makes 6: the highest channel plus one, not the sum of
  // both.
  Wheel(part::Dimmer)->AddRange(rtOn, CDmxRange(rtOn, 1, 0, 255));
  cells->AddWheel(part::Zoom, -1, true)->AddRange(rtOn, CDmxRange(rtOn, 5, 0, 255));

  CPersonality personality(Acme(), m_model, nullptr);
  EXPECT_EQ(personality.GetCountChannel(), 2u);
  EXPECT_EQ(personality.GetCountSub(), 2u);
  EXPECT_EQ(personality.GetMatrixWidth(), 7u);
  personality.SetMode(cells);
  EXPECT_EQ(personality.GetCountChannel(), 6u);
  EXPECT_EQ(personality.GetCountSub(), 3u);
  EXPECT_EQ(personality.GetMatrixWidth(), 3u);
  EXPECT_EQ(personality.GetMatrixMapping(), matrixmapping::vbhr);
  // One cell is one wide whatever the model says.
  personality.SetSub(m_model->GetItemSub(0u));
  EXPECT_EQ(personality.GetMatrixWidth(), 1u);
}

// Model and mode both have a dimmer, which shows the order: the model's is returned while a model
// is set, the mode's only once the model is cleared. With a sub set neither is asked, so the
// dimmer is null though two exist.
TEST_F(PersonalityTest, WheelLookUpTakesTheSubAloneElseTheModelBeforeTheMode) {
  CPersMode* basic = Mode("Basic");
  CPersWheel* model_dimmer = Wheel(part::Dimmer);
  CPersWheel* mode_dimmer = basic->AddWheel(part::Dimmer, -1, true);
  CPersWheel* mode_zoom = basic->AddWheel(part::Zoom, -1, true);
  CPersSub* sub = Subs(1);
  CPersWheel* sub_focus = sub->AddWheel(part::Focus, -1, true);

  CPersonality personality(Acme(), m_model, basic);
  EXPECT_EQ(personality.GetItemWheelAttribute(attribute::Dimmer), model_dimmer);
  EXPECT_EQ(personality.GetItemWheelAttribute(attribute::Zoom), mode_zoom);
  EXPECT_EQ(personality.GetItemWheelAttribute(attribute::Focus), nullptr);
  personality.SetModel(nullptr);
  EXPECT_EQ(personality.GetItemWheelAttribute(attribute::Dimmer), mode_dimmer);
  personality.SetModel(m_model);
  personality.SetSub(sub);
  EXPECT_EQ(personality.GetItemWheelAttribute(attribute::Focus), sub_focus);
  EXPECT_EQ(personality.GetItemWheelAttribute(attribute::Dimmer), nullptr);
}

TEST_F(PersonalityTest, LaterWheelsOfAGroupAreAskedOfTheModeRenumbered) {
  // The model has one gobo wheel; the mode two, of which only the first rotates.
  CPersMode* basic = Mode("Basic");
  Wheel(part::Gobo)->AddRange(rtRotateCw, CDmxRange(rtRotateCw, 0, 0, 255));
  basic->AddWheel(part::Gobo, -1, true);
  // This second wheel of the mode gets the rotation range and the first gets none, so that the
  // answers below tell which of the two was reached.
  basic->AddWheel(part::Gobo, -1, true)->AddRange(rtRotateCw, CDmxRange(rtRotateCw, 1, 0, 255));
  CPersonality personality(Acme(), m_model, basic);
  struct Case {
    TAttribute attribute;
    bool supported;
    bool rotating;  // the answering wheel holds a rotation range
  };
  // The model's wheels take the first numbers and the mode's follow. With one gobo wheel in the
  // model, Gobo3 is asked of the mode as Gobo2, its second wheel, and Gobo2 as Gobo1. A rotation
  // attribute also needs a rotation range on the wheel reached, so Gobo2Rotation fails while Gobo2
  // is supported.
  const Case cases[] = {
      {attribute::Gobo1, true, true},           // the model's wheel
      {attribute::Gobo2, true, false},          // the mode's first
      {attribute::Gobo3, true, true},           // the mode's second
      {attribute::Gobo1Rotation, true, true},   {attribute::Gobo2Rotation, false, false},
      {attribute::Gobo3Rotation, true, true},   {attribute::Zoom, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    EXPECT_EQ(personality.SupportsAttribute(c.attribute), c.supported);
    EXPECT_EQ(personality.SupportsAttributeAndRange(c.attribute, rtRotateCw), c.rotating);
  }

  // Without a mode only the model's own wheel answers; without a model the mode is asked as is.
  const CPersonality model_only(Acme(), m_model, nullptr);
  EXPECT_TRUE(model_only.SupportsAttribute(attribute::Gobo1));
  EXPECT_FALSE(model_only.SupportsAttribute(attribute::Gobo2));
  const CPersonality mode_only(nullptr, nullptr, basic);
  // No model wheel shifts the numbers here: Gobo2 is the mode's second wheel and Gobo3 has none
  // left.
  EXPECT_TRUE(mode_only.SupportsAttribute(attribute::Gobo2));
  EXPECT_FALSE(mode_only.SupportsAttribute(attribute::Gobo3));
  EXPECT_FALSE(mode_only.SupportsAttributeAndRange(attribute::Gobo1Rotation, rtRotateCw));
  EXPECT_FALSE(CPersonality().SupportsAttribute(attribute::Gobo1));
}

TEST_F(PersonalityTest, ASubAloneAnswersForACell) {
  CPersMode* basic = Mode("Basic");
  Wheel(part::Zoom);
  basic->AddWheel(part::Focus, -1, true);
  CPersSub* sub = Subs(1);
  sub->AddWheel(part::Iris, -1, true)->AddRange(rtOn, CDmxRange(rtOn, 0, 0, 255));
  CPersonality personality(Acme(), m_model, basic);
  EXPECT_TRUE(personality.SupportsAttribute(attribute::Zoom));
  EXPECT_TRUE(personality.SupportsAttribute(attribute::Focus));
  personality.SetSub(sub);
  EXPECT_FALSE(personality.SupportsAttribute(attribute::Zoom));
  EXPECT_FALSE(personality.SupportsAttribute(attribute::Focus));
  EXPECT_TRUE(personality.SupportsAttribute(attribute::Iris));
  EXPECT_TRUE(personality.SupportsAttributeAndRange(attribute::Iris, rtOn));
  // Having the wheel is not enough; the range must be of the very type asked for.
  EXPECT_FALSE(personality.SupportsAttributeAndRange(attribute::Iris, rtOff));
}

TEST_F(PersonalityTest, VirtualDimmerNeedsAColourMixWithoutADimmer) {
  CPersMode* basic = Mode("Basic");
  CPersonality personality(Acme(), m_model, basic);
  EXPECT_FALSE(personality.SupportsVirtualDimmer());
  basic->AddWheel(part::ColourMix, -1, true);
  EXPECT_TRUE(personality.SupportsVirtualDimmer());
  // The colour mix sits in the mode and this dimmer in the model: a dimmer in either one rules the
  // virtual dimmer out.
  CPersWheel* dimmer = Wheel(part::Dimmer);
  EXPECT_FALSE(personality.SupportsVirtualDimmer());
  m_model->RemoveWheel(dimmer, true);
  EXPECT_TRUE(personality.SupportsVirtualDimmer());

  // A cell looks at its own parts only.
  CPersSub* sub = Subs(1);
  personality.SetSub(sub);
  EXPECT_FALSE(personality.SupportsVirtualDimmer());
  sub->AddWheel(part::ColourMix, -1, true);
  EXPECT_TRUE(personality.SupportsVirtualDimmer());
  sub->AddWheel(part::Dimmer, -1, true);
  EXPECT_FALSE(personality.SupportsVirtualDimmer());
}

TEST_F(PersonalityTest, DefaultOfAColourFixIsItsFirstSlotElseOpaqueWhite) {
  const CColour16 white(CColour8(255, 255, 255, 255));
  CPersMode* basic = Mode("Basic");
  CPersonality personality(Acme(), m_model, basic);
  for (TAttribute colour : {attribute::Colour1, attribute::Colour2, attribute::Colour3}) {
    const CArg value = personality.GetDefaultValue(colour);
    EXPECT_EQ(value.GetType(), atColour);
    EXPECT_EQ(value.GetColour(0), white);
    EXPECT_EQ(value.GetCountColour(), 1u);
  }

  // A colour wheel without slots keeps the white.
  CPersWheel* wheel = basic->AddWheel(part::ColourFix, -1, true);
  EXPECT_EQ(personality.GetDefaultValue(attribute::Colour1).GetColour(0), white);

  // The default takes every colour of the first slot in order, red then blue, so the value holds
  // two colours. The green of the second slot must not appear.
  CPersSlot* first = wheel->AddSlot(true, -1, false);
  first->AddColour(CColour8(255, 0, 0), "Red", -1, true);
  first->AddColour(CColour8(0, 0, 255), "Blue", -1, true);
  wheel->AddSlot(true, -1, false)->AddColour(CColour8(0, 255, 0), "Green", -1, true);
  const CArg value = personality.GetDefaultValue(attribute::Colour1);
  ASSERT_EQ(value.GetCountColour(), 2u);
  EXPECT_EQ(CColour8(value.GetColour(0)), CColour8(255, 0, 0));
  EXPECT_EQ(CColour8(value.GetColour(1)), CColour8(0, 0, 255));
  // The second colour wheel does not exist.
  EXPECT_EQ(personality.GetDefaultValue(attribute::Colour2).GetColour(0), white);
}

// An empty personality is enough here, since these values depend on the attribute and not on any
// part: zoom rests at half, RGB at black, and a gobo gives an unsigned number.
TEST_F(PersonalityTest, OtherDefaultsComeFromTheAttributeOrStayWhite) {
  const CPersonality empty;
  EXPECT_FLOAT_EQ(static_cast<float>(empty.GetDefaultValue(attribute::Zoom)), 0.5f);
  EXPECT_EQ(empty.GetDefaultValue(attribute::ColourRGB).GetColour(0), CColour16(CColour8(0, 0, 0)));
  EXPECT_EQ(empty.GetDefaultValue(attribute::Gobo1).GetType(), atUnsigned);
  // Attributes without a resting value keep the white colour.
  const CArg reset = empty.GetDefaultValue(attribute::Reset);
  EXPECT_EQ(reset.GetType(), atColour);
  EXPECT_EQ(reset.GetColour(0), CColour16(CColour8(255, 255, 255, 255)));
}

// The digest of a personality equals that of its text, so any change to the format of ToString
// changes the digests too. Leaving out the mode turns "Basic" into "-", which is enough to make
// them differ.
TEST_F(PersonalityTest, DigestFollowsTheReferenceText) {
  CPersMode* basic = Mode("Basic");
  const auto digest = [](const CPersonality& personality) {
    CHash hash;
    HashInput(hash, personality);
    return hash.Get();
  };
  CHash text;
  text.Input(std::string(R"("Acme" "Spot" "Basic" "-1")"));
  EXPECT_EQ(digest(CPersonality(Acme(), m_model, basic)), text.Get());
  EXPECT_NE(digest(CPersonality(Acme(), m_model, nullptr)), digest(CPersonality(Acme(), m_model, basic)));
}

}  // namespace
