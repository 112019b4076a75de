/*
 * Builds wheel parts in a model, drives their slots by commands and by direct calls, and checks
 * what the slots then hold and what the recording root received. Commands go through ToSlot or
 * ToWheel to part 0 of the model; notifications are read back as codes and answers as replies,
 * both gathered in m_root until it is cleared. Other tests read slots from XML and save them
 * again, so that colours, gobos, prisms and ranges can be compared before and after. Channel
 * counts and digests are checked as ranges and colours change. Tests that make several wheels in a
 * loop remove each one, since part 0 has to be the wheel under test.
 */
#include "personality/PersSlot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/Notify.h"
#include "core/Repairs.h"
#include "core/Xml.h"
#include "tests/personality/PartFixture.h"
#include "tests/support/FileHelpers.h"

using parttest::PartTest;

namespace {

// Helpers for tests of slots on top of PartTest. ColourWheel leaves the model unmodified and the
// root empty, so what a test finds afterwards comes from its own commands and not from the setup.
class PersSlotTest : public PartTest {
 protected:
  // A model-level Colour Fix part (index 0) with `count` slots holding the given first colours.
  CPersWheel* ColourWheel(const std::vector<CColour8>& firsts) {
    CPersWheel* wheel = Wheel(part::ColourFix);
    for (const CColour8& colour : firsts) {
      CPersSlot* slot = wheel->AddSlot(true, -1, false);
      // A default colour in the list means a slot without colours. The label is \"c\" followed by
      // the colour's text, which lets a test tell a label taken over together with its colour from
      // one made anew.
      if (colour != CColour8()) slot->AddColour(colour, "c" + colour.GetString(), -1, true);
    }
    // Without these two steps the slots added above could show up as a modified model or as extra
    // codes in the checks of the caller.
    m_model->SetModified(false);
    m_root.Clear();
    return wheel;
  }
  // The part index is fixed at 0, so the wheel meant must be the first one in the model. For the
  // commands that add a colour or a range, child is the position to insert at, and -1 appends.
  void ToSlot(TCmdCommand command, int slot, int child = -1, const CArg& a1 = CArg(), const CArg& a2 = CArg()) {
    ToWheel(rcp::PersModelSlot, command, 0, {slot, child}, a1, a2);
  }
  // Codes sent for the slot itself; those for its ranges and colours carry a target of their own
  // and are asked for separately.
  std::vector<unsigned int> Codes() const { return m_root.Codes(rcp::PersModelSlot); }
  static std::vector<CColour8> Colours(const CPersSlot* slot) {
    std::vector<CColour8> colours;
    for (unsigned int i = 0; i < slot->GetCountColour(); ++i) colours.push_back(slot->GetItemColour(i)->GetColour());
    return colours;
  }

  const CColour8 m_red{255, 0, 0}, m_green{0, 255, 0}, m_blue{0, 0, 255}, m_white{255, 255, 255};
};

TEST_F(PersSlotTest, ANinthColourIsRefused) {
  CPersWheel* wheel = ColourWheel({CColour8()});
  // Nine commands append the reds 0 to 8. The first eight fit and announce themselves; the ninth
  // adds nothing and sends nothing, hence eight codes below.
  for (int i = 0; i < 9; ++i) ToSlot(cmd::ccAddColour, 0, -1, CArg(CColour8(i, 0, 0)), CArg("x"));
  CPersSlot* slot = wheel->GetItemSlot(0u);
  EXPECT_EQ(slot->GetCountColour(), 8u);
  EXPECT_EQ(Codes().size(), 8u);
  // The limit holds for direct calls as well, wherever the colour is to go: a full slot answers
  // with null, which a caller has to expect.
  EXPECT_EQ(slot->AddColour(m_red, "", 0, true), nullptr);
  // A new colour at a position goes before the colour there.
  slot->RemoveColour(slot->GetItemColour(7u), true);
  // Removing the last colour made room, as a full slot would refuse this one. Blue goes in at
  // index 1, and the former second colour moves to index 2.
  ToSlot(cmd::ccAddColour, 0, 1, CArg(m_blue), CArg("Blue"));
  EXPECT_EQ(slot->GetItemColour(1u)->GetLabel(), "Blue");
  // The slot's value carries the first four.
  const CArg value = slot->GetArgument();
  EXPECT_EQ(value.GetType(), atColour);
  EXPECT_EQ(value.GetCountColour(), 4u);
  // The value starts with the colour at index 0, so the blue inserted at index 1 is its second
  // colour.
  EXPECT_EQ(CColour8(value.GetColour(1)), m_blue);
}

// Neighbours wrap round the ends of the part: the first slot and the last are next to each other.
// What the slot held before is replaced, not added to.
TEST_F(PersSlotTest, SplitColourTakesTheFirstColoursOfBothNeighbours) {
  CPersWheel* wheel = ColourWheel({m_red, m_green, m_blue, m_white});
  ToSlot(cmd::ccSplitColour, 0);
  // Slot 0 lies between slot 3 (white) and slot 1 (green). It takes the previous slot's first
  // colour, then the next one's, and its own red is gone.
  EXPECT_EQ(Colours(wheel->GetItemSlot(0u)), (std::vector<CColour8>{m_white, m_green}));
  EXPECT_EQ(wheel->GetItemSlot(0u)->GetItemColour(0u)->GetLabel(), "c" + m_white.GetString());
  // One list change for the slot being emptied and one for each of the two colours put in; a split
  // that finds no neighbour colour sends just the first, as the next test shows.
  EXPECT_EQ(Codes(), (std::vector<unsigned int>{NOTIFY_LIST, NOTIFY_LIST, NOTIFY_LIST}));
  // The order of the two splits matters: the slot after slot 3 is slot 0, whose first colour is
  // white since the split above. Before it, the result here would have been blue and red.
  ToSlot(cmd::ccSplitColour, 3);
  EXPECT_EQ(Colours(wheel->GetItemSlot(3u)), (std::vector<CColour8>{m_blue, m_white}));
  EXPECT_TRUE(wheel->GetModified());
}

TEST_F(PersSlotTest, SplitColourWithoutNeighbourColours) {
  struct Case {
    std::vector<CColour8> firsts;
    bool modified;
  };
  const CColour8 none;
  const Case cases[] = {
      {{none, none, none}, false},
      // The slot's own colours are lost: a change to be saved.
      {{none, m_red, none}, true},
  };
  for (const Case& c : cases) {
    // Slot 1 is the one split, and its neighbours 0 and 2 are empty in both cases; they differ in
    // whether slot 1 has a colour to lose.
    CPersWheel* wheel = ColourWheel(c.firsts);
    ToSlot(cmd::ccSplitColour, 1);
    EXPECT_EQ(wheel->GetItemSlot(1u)->GetCountColour(), 0u);
    // The list change is announced even where the slot was empty already, while the modified flag
    // checked next is set just when a colour went.
    EXPECT_EQ(Codes(), (std::vector<unsigned int>{NOTIFY_LIST}));
    EXPECT_EQ(wheel->GetModified(), c.modified);
    // The wheel of the next case has to become part 0 again, or ToSlot would reach this one.
    m_model->RemoveWheel(wheel, true);
  }
  // Alone on its part a slot is its own neighbour and ends empty.
  CPersWheel* single = ColourWheel({m_red});
  single->GetItemSlot(0u)->SplitColour();
  EXPECT_EQ(single->GetItemSlot(0u)->GetCountColour(), 0u);
}

TEST_F(PersSlotTest, GoboTagsAndFacets) {
  CPersWheel* gobo = Wheel(part::Gobo);
  CPersSlot* slot = gobo->AddSlot(true, -1, true);
  ASSERT_NE(slot->GetGobo(), nullptr);
  m_root.Clear();
  // A new slot on a gobo part holds this gobo already, and the name is matched in any letter case.
  // Setting it again changes nothing, so nothing is announced.
  ToSlot(cmd::ccSetGobo, 0, -1, CArg("st_open"));
  EXPECT_TRUE(Codes().empty());
  ToSlot(cmd::ccGetGobo, 0);
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(m_root.Replies()[0].GetArgument1().GetString(), "ST_OPEN");
  // A name that no gobo has does not leave the old gobo in place: the slot ends with none, and
  // that is announced as a change.
  ToSlot(cmd::ccSetGobo, 0, -1, CArg("ST_NOTHING"));
  EXPECT_EQ(slot->GetGobo(), nullptr);
  EXPECT_EQ(Codes(), (std::vector<unsigned int>{NOTIFY_ARGUMENT}));

  m_root.Clear();
  // No facet has been set, so the question stays without an answer.
  ToSlot(cmd::ccGetFacet, 0, -1, CArg(1u));
  EXPECT_TRUE(m_root.Replies().empty());
  ToSlot(cmd::ccSetFacet, 0, -1, CArg(6u));
  ToSlot(cmd::ccGetFacet, 0, -1, CArg(1u));
  // One reply in all: neither the question asked too early nor the setting adds one. The 6 is the
  // facet stored, not the 1 sent along with the question.
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(m_root.Replies()[0].GetArgument1().GetUnsigned(), 6u);
}

TEST_F(PersSlotTest, RangesByPositionAndClearing) {
  CPersWheel* wheel = ColourWheel({m_red});
  CPersSlot* slot = wheel->GetItemSlot(0u);
  ToSlot(cmd::ccAddRange, 0, -1, CArg(static_cast<unsigned int>(rtOn)));
  ToSlot(cmd::ccAddRange, 0, 0, CArg(CDmxRange(rtShake, 2, 5, 6)));
  // Position 9 lies past the end, so the range is appended. The order is now shake, on, scroll:
  // the shake range went in at position 0, before the one added first.
  ToSlot(cmd::ccAddRange, 0, 9, CArg(static_cast<unsigned int>(rtScroll)));
  ASSERT_EQ(slot->GetCountRange(), 3u);
  EXPECT_EQ(slot->GetItemRange(0u), CDmxRange(rtShake, 2, 5, 6));
  EXPECT_EQ(slot->GetItem(1u)->GetType(), rtOn);
  EXPECT_EQ(slot->GetItem(2u)->GetType(), rtScroll);
  // A command that names just the type makes a range at offset 0 over the full 0 to 255. Asking
  // for a type and a number counts within that type, and a number too high gives an invalid range.
  EXPECT_EQ(slot->GetItem(rtScroll, 0u), CDmxRange(rtScroll, 0, 0, 255));
  EXPECT_FALSE(slot->GetItem(rtScroll, 1u).GetValid());

  m_root.Clear();
  // The slot has ranges 0 to 2, so index 3 is one past the last: nothing is removed and nothing
  // announced.
  ToSlot(cmd::ccRemoveRange, 0, -1, CArg(3u));
  EXPECT_TRUE(Codes().empty());
  // The count is the highest offset plus one, here 2 + 1 from the shake range, which happens to
  // equal the number of ranges.
  EXPECT_EQ(slot->GetCountChannel(), 3u);
  // Reset so that the modified flag checked below answers for the clearing and not for the ranges
  // added before.
  m_model->SetModified(false);
  ToSlot(cmd::ccClearRanges, 0);
  EXPECT_EQ(slot->GetCountRange(), 0u);
  // A slot without ranges still counts one channel.
  EXPECT_EQ(slot->GetCountChannel(), 1u);
  EXPECT_TRUE(slot->GetModified());
  EXPECT_EQ(Codes(), (std::vector<unsigned int>{NOTIFY_LIST_RANGE}));
}

TEST_F(PersSlotTest, SlotRangeAndColourCommandsReachTheirChildren) {
  CPersWheel* wheel = ColourWheel({m_red});
  CPersSlot* slot = wheel->GetItemSlot(0u);
  slot->AddRange(CDmxRange(rtOn, 0, 0, 9), -1, true);
  ToWheel(rcp::PersModelSlotRange, cmd::ccSetMax, 0, {0, 0}, CArg(19u));
  EXPECT_EQ(slot->GetItem(0u)->GetMax(), 19u);
  ToWheel(rcp::PersModelSlotRange, cmd::ccSetMax, 0, {0, 1}, CArg(29u));  // no such range

  m_root.Clear();
  // The colour sent is the one held already, so the new label alone is announced. The command
  // after it is the reverse case, a new colour under the same label, and announces the colour
  // alone.
  ToWheel(rcp::PersModelSlotColour, cmd::Set, 0, {0, 0}, CArg(m_red), CArg("Rouge"));
  EXPECT_EQ(m_root.Codes(rcp::PersModelSlotColour), (std::vector<unsigned int>{NOTIFY_LABEL}));
  m_root.Clear();
  ToWheel(rcp::PersModelSlotColour, cmd::Set, 0, {0, 0}, CArg(m_blue), CArg("Rouge"));
  EXPECT_EQ(m_root.Codes(rcp::PersModelSlotColour), (std::vector<unsigned int>{NOTIFY_COLOUR1}));
  const auto codes = m_root.Items();
  ASSERT_FALSE(codes.empty());
  // The last index of the notification is the position of the colour within its slot.
  EXPECT_EQ(codes[0].GetIndexSubSubSubSub(), 0);

  m_root.Clear();
  ToWheel(rcp::PersModelSlotColour, cmd::GetValue, 0, {0, 0});
  ASSERT_EQ(m_root.Replies().size(), 1u);
  EXPECT_EQ(CColour8(m_root.Replies()[0].GetArgument1().GetColour(0)), m_blue);
  EXPECT_EQ(m_root.Replies()[0].GetArgument2().GetString(), "Rouge");

  // Equal colours have equal digests; a change of a colour changes the slot's digest.
  const CDigest before = slot->GetDigest();
  CPersSlotColour* second = slot->AddColour(m_blue, "Rouge", -1, true);
  EXPECT_TRUE(*second == *slot->GetItemColour(0u));
  EXPECT_EQ(second->GetDigest(), slot->GetItemColour(0u)->GetDigest());
  EXPECT_NE(slot->GetDigest(), before);
}

// The kind of a slot comes from its child elements, not from its part: this gobo part ends up with
// colour, gobo and prism slots side by side.
TEST_F(PersSlotTest, SlotElementsReadColoursGobosAndPrisms) {
  CPersWheel* wheel = Wheel(part::Gobo);
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc,
                              "<part><slot><COLOUR>#102030</COLOUR><colour>0x405060</colour><colour></colour>"
                              "<range function=\"On\" offset=\"2\">0,9</range><range>10,19</range></slot>"
                              "<slot><gobo>no_01</gobo></slot><slot><prism>5</prism></slot>"
                              "<slot><gobo>GONE_01</gobo></slot></part>"));
  wheel->Load(doc.child("part"));
  ASSERT_EQ(wheel->GetCountSlot(), 4u);
  const CPersSlot* colours = wheel->GetItemSlot(0u);
  EXPECT_EQ(colours->GetPart(), part::ColourFix);
  // An empty colour element is a colour too, without label.
  ASSERT_EQ(colours->GetCountColour(), 3u);
  EXPECT_EQ(colours->GetItemColour(0u)->GetColour(), CColour8(0x10, 0x20, 0x30));
  EXPECT_EQ(colours->GetItemColour(1u)->GetLabel(), "0x405060");
  EXPECT_EQ(colours->GetItemColour(2u)->GetLabel(), "");
  // The second range element names neither function nor offset and takes both from the range
  // before it: On at offset 2.
  EXPECT_EQ(colours->GetItemRange(1u), CDmxRange(rtOn, 2, 10, 19));
  // The slot points to the gobo of the library itself, found in any letter case; a name the
  // library lacks, as in the last slot, leaves a null pointer.
  EXPECT_EQ(wheel->GetItemSlot(1u)->GetGobo(), m_gobos.GetItemGobo("NO_01"));
  EXPECT_EQ(wheel->GetItemSlot(2u)->GetPart(), part::Prism);
  EXPECT_EQ(wheel->GetItemSlot(2u)->GetFacet(), 5u);
  EXPECT_EQ(wheel->GetItemSlot(3u)->GetGobo(), nullptr);
  // The highest offset in the wheel is 2, in the first slot, which makes three channels.
  EXPECT_EQ(wheel->GetCountChannel(), 3u);

  xml::CDocument saved;
  wheel->GetItemSlot(0u)->Save(saved.append_child("slot"));
  // The value attribute holds the colour in one fixed form, 0x102030, while the text keeps the
  // label as it was written, #102030.
  const std::string text = support::XmlText(saved);
  EXPECT_NE(text.find("<colour value=\"0x102030\">#102030</colour>"), std::string::npos) << text;
  EXPECT_EQ(text.find("<gobo>"), std::string::npos) << text;
  // The third colour has no label, so its code is written both as value and as text.
  const std::string code = colours->GetItemColour(2u)->GetColour().GetString();
  EXPECT_NE(text.find("<colour value=\"" + code + "\">" + code + "</colour>"), std::string::npos) << text;
}

// Element names are read in any case; names that only begin or contain a known one are ignored.
TEST_F(PersSlotTest, ChildNamesReadInAnyCaseAndOnlyWhole) {
  CPersWheel* wheel = Wheel(part::Gobo);
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc,
                              "<part><slot><Range>1,2</Range><RANGE>3,4</RANGE><rangE>5,6</rangE><ranges>7,8</ranges>"
                              "<rang>9,9</rang><xrange>1,1</xrange><range>10,11</range><COLOURS>#102030</COLOURS>"
                              "</slot><slot><Prism>4</Prism><prisms>7</prisms></slot>"
                              "<slot><GOBO>no_01</GOBO><Colour>#102030</Colour></slot><slot><gobos>no_01</gobos></slot>"
                              "</part>"));
  wheel->Load(doc.child("part"));
  ASSERT_EQ(wheel->GetCountSlot(), 4u);
  const CPersSlot* ranges = wheel->GetItemSlot(0u);
  // Four of the seven range-like elements count: ranges, rang and xrange are passed over without
  // disturbing the order of the others.
  ASSERT_EQ(ranges->GetCountRange(), 4u);
  const unsigned char expected[][2] = {{1, 2}, {3, 4}, {5, 6}, {10, 11}};
  for (unsigned int i = 0; i < 4; ++i) {
    EXPECT_EQ(ranges->GetItemRange(i).GetMin(), expected[i][0]) << i;
    EXPECT_EQ(ranges->GetItemRange(i).GetMax(), expected[i][1]) << i;
  }
  EXPECT_EQ(ranges->GetCountColour(), 0u);
  EXPECT_EQ(wheel->GetItemSlot(1u)->GetPart(), part::Prism);
  EXPECT_EQ(wheel->GetItemSlot(1u)->GetFacet(), 4u);
  // The later colour makes the slot a colour slot; its gobo was read first.
  const CPersSlot* mixed = wheel->GetItemSlot(2u);
  EXPECT_EQ(mixed->GetPart(), part::ColourFix);
  ASSERT_EQ(mixed->GetCountColour(), 1u);
  EXPECT_EQ(mixed->GetItemColour(0u)->GetColour(), CColour8(0x10, 0x20, 0x30));
  // A slot read from a file does not get the gobo that a slot newly added to such a part starts
  // with: with no gobo element recognised it has none.
  EXPECT_EQ(wheel->GetItemSlot(3u)->GetGobo(), nullptr);
}

// A slot whose only colour element is empty, in a part of another kind, keeps its kind and its
// ranges through saving and reading again.
TEST_F(PersSlotTest, EmptyColourElementSurvivesTwoSaves) {
  CPersWheel* first = Wheel(part::Dimmer);
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc, "<part><slot><colour/><range function=\"On\" offset=\"1\">198,255</range>"
                                   "</slot></part>"));
  first->Load(doc.child("part"));
  pugi::xml_document once;
  first->Save(once.append_child("part"));
  // A model holds one dimmer part; any other kind without slots of its own reads slots alike.
  CPersWheel* second = Wheel(part::Lamp);
  ASSERT_NE(second, nullptr);
  second->Load(once.child("part"));
  pugi::xml_document twice;
  second->Save(twice.append_child("part"));
  // The slot elements alone are compared, because the parts around them are of different kinds.
  std::ostringstream slot_once, slot_twice;
  once.child("part").child("slot").print(slot_once);
  twice.child("part").child("slot").print(slot_twice);
  EXPECT_EQ(slot_once.str(), slot_twice.str());
  ASSERT_EQ(second->GetCountSlot(), 1u);
  EXPECT_EQ(second->GetItemSlot(0u)->GetPart(), part::ColourFix);
  EXPECT_EQ(second->GetItemSlot(0u)->GetCountRange(), 1u);
}

// Each colour keeps the label of its own element, collapsed texts included; the value is the first
// attribute of that name wherever it stands; elements a slot does not know change nothing.
TEST_F(PersSlotTest, EachColourKeepsItsOwnTextAndValue) {
  CPersWheel* wheel = Wheel(part::ColourFix);
  pugi::xml_document doc;
  // The first slot covers spaces and tabs within a label, a value after another attribute, an
  // attribute that is no value, a value given twice and an unknown element. The second has nine
  // colours, one more than fits.
  ASSERT_TRUE(xml::LoadString(doc,
                              "<part><slot><colour>  Deep \t Red </colour><colour> Lee  Blue</colour>"
                              "<colour>0x102030</colour><colour name=\"n\" value=\"#405060\">Mixed   Label</colour>"
                              "<colour name=\"n\">0x708090</colour>"
                              "<colour value=\"#0A0B0C\" value=\"#0D0E0F\">Twice</colour><note>0xFFFFFF</note>"
                              "</slot><slot>"
                              "<colour>1</colour><colour>2</colour><colour>3</colour><colour>4</colour><colour>5</colour>"
                              "<colour>6</colour><colour>7</colour><colour>8</colour><colour>0x010203</colour>"
                              "</slot></part>"));
  // Has to exist before the load, since its summary is to tell what that load dropped.
  repairs::CTally tally;
  wheel->Load(doc.child("part"));
  ASSERT_EQ(wheel->GetCountSlot(), 2u);
  const CPersSlot* slot = wheel->GetItemSlot(0u);
  EXPECT_EQ(slot->GetPart(), part::ColourFix);
  const std::vector<std::string> labels = {"Deep Red", "Lee Blue", "0x102030", "Mixed Label", "0x708090", "Twice"};
  ASSERT_EQ(slot->GetCountColour(), labels.size());
  for (unsigned int i = 0; i < labels.size(); ++i) EXPECT_EQ(slot->GetItemColour(i)->GetLabel(), labels[i]) << i;
  // Without a value attribute the colour is read from the text, here and for index 4; the
  // attribute called name plays no part.
  EXPECT_EQ(slot->GetItemColour(2u)->GetColour(), CColour8(0x10, 0x20, 0x30));
  EXPECT_EQ(slot->GetItemColour(3u)->GetColour(), CColour8(0x40, 0x50, 0x60));
  EXPECT_EQ(slot->GetItemColour(4u)->GetColour(), CColour8(0x70, 0x80, 0x90));
  EXPECT_EQ(slot->GetItemColour(5u)->GetColour(), CColour8(0x0A, 0x0B, 0x0C));
  // Past eight the colours are dropped, told once, and leave the first eight as they were.
  const CPersSlot* full = wheel->GetItemSlot(1u);
  ASSERT_EQ(full->GetCountColour(), CPersSlot::c_max_colours);
  EXPECT_EQ(full->GetItemColour(7u)->GetLabel(), "8");
  EXPECT_EQ(tally.Summary(), "colours beyond the most a slot holds dropped (1)");
}

TEST_F(PersSlotTest, StoredColourValueWinsOverTheLibraries) {
  const std::filesystem::path file = m_colour_folder.Path() / "Filters.xml";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before LoadFile reads it.
  std::ofstream(file) << "<show><libraries><library label=\"Filters\">"
                         "<colour label=\"Red\">#FF0000</colour><colour label=\"Moved\">#010203</colour>"
                         "</library></libraries></show>";

  // The colour is expected twice: on reading with the libraries loaded, and on reading the saved
  // slot again without them. The label is checked on the first reading.
  struct Case {
    const char* element;
    CColour8 colour;
    std::string label;
  };
  const Case cases[] = {
      // Written before values were stored: the label is resolved as ever.
      {"<colour>Red</colour>", CColour8(0xFF, 0, 0), "Red"},
      {"<colour>0x405060</colour>", CColour8(0x40, 0x50, 0x60), "0x405060"},
      // The libraries now give Moved another colour than when the file was written.
      {"<colour value=\"0xA0B0C0\">Moved</colour>", CColour8(0xA0, 0xB0, 0xC0), "Moved"},
      // No library knows the label; the value alone keeps the colour (not black).
      {"<colour value=\"#123456\">Bastard Amber</colour>", CColour8(0x12, 0x34, 0x56), "Bastard Amber"},
      {"<colour value=\"0x123456\"></colour>", CColour8(0x12, 0x34, 0x56), ""},
      // A value that does not read as a colour falls back to the label.
      {"<colour value=\"0x12345\">Red</colour>", CColour8(0xFF, 0, 0), "Red"},
      {"<colour value=\"red\">Moved</colour>", CColour8(1, 2, 3), "Moved"},
      {"<colour value=\"\">0x0A0B0C</colour>", CColour8(0x0A, 0x0B, 0x0C), "0x0A0B0C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // The end of the previous case emptied the libraries, so they are loaded anew each time.
    m_colours.Clear();
    m_colours.LoadFile(file);
    // Shows that the libraries are in place and match labels in any letter case; otherwise the
    // cases that fall back to a label would prove nothing.
    ASSERT_EQ(m_colours.StringToColour("red"), CColour8(0xFF, 0, 0));
    CPersWheel* wheel = Wheel(part::ColourFix);
    pugi::xml_document doc;
    ASSERT_TRUE(xml::LoadString(doc, std::string("<part><slot>") + c.element + "</slot></part>"));
    wheel->Load(doc.child("part"));
    ASSERT_EQ(wheel->GetCountSlot(), 1u);
    const CPersSlot* slot = wheel->GetItemSlot(0u);
    ASSERT_EQ(slot->GetCountColour(), 1u);
    EXPECT_EQ(slot->GetItemColour(0u)->GetColour(), c.colour);
    EXPECT_EQ(slot->GetItemColour(0u)->GetLabel(), c.label);
    // Taking a colour from the libraries or from a stored value is part of reading and must not
    // mark the slot as changed.
    EXPECT_FALSE(slot->GetModified());

    // Written back, the colour reads the same even with the libraries gone; a second write matches.
    xml::CDocument first;
    slot->Save(first.append_child("part").append_child("slot"));
    m_colours.Clear();
    // With the libraries gone, Moved gives black. A colour read correctly below can therefore not
    // come from a library lookup.
    ASSERT_EQ(m_colours.StringToColour("Moved"), CColour8(0, 0, 0));
    CPersWheel* again = Wheel(part::ColourFix);
    again->Load(first.child("part"));
    ASSERT_EQ(again->GetCountSlot(), 1u);
    const CPersSlot* read = again->GetItemSlot(0u);
    ASSERT_EQ(read->GetCountColour(), 1u);
    // The label is not compared here, as it may change once: a colour 0x123456 without label is
    // saved with its code as text and comes back labelled 0x123456. Saving that again gives the
    // same text, which the comparison below confirms.
    EXPECT_EQ(read->GetItemColour(0u)->GetColour(), c.colour);
    xml::CDocument second;
    read->Save(second.append_child("part").append_child("slot"));
    EXPECT_EQ(support::XmlText(second), support::XmlText(first));
    m_model->RemoveWheel(again, true);
    m_model->RemoveWheel(wheel, true);
  }
}

// The channel count follows the highest offset, not the number of different ones: offsets 0 and 2
// make three channels, and with all ranges moved to 5 there are six.
TEST_F(PersSlotTest, OffsetsAreTheDistinctRangeOffsets) {
  CPersSlot* slot = Wheel(part::Gobo)->AddSlot(true, -1, false);
  EXPECT_TRUE(slot->GetOffsets().empty());
  EXPECT_EQ(slot->GetCountChannel(), 1u);
  slot->AddRange(CDmxRange(rtOn, 2, 0, 9), -1, true);
  slot->AddRange(CDmxRange(rtOn, 0, 10, 19), -1, true);
  slot->AddRange(CDmxRange(rtOn, 2, 20, 29), -1, true);
  EXPECT_EQ(slot->GetOffsets(), (std::set<unsigned int>{0, 2}));
  EXPECT_EQ(slot->GetCountChannel(), 3u);
  slot->SetOffsetAllRanges(5);
  EXPECT_EQ(slot->GetOffsets(), (std::set<unsigned int>{5}));
  EXPECT_EQ(slot->GetCountChannel(), 6u);
}

// Counts already worked out must follow a range added to a slot, up to the wheel, loaded or not.
TEST_F(PersSlotTest, AddedRangeRaisesTheCountsAlreadyWorkedOut) {
  // The counts must follow whether or not the change is announced, so keeping them up to date
  // cannot hang on the notification.
  for (const bool silent : {true, false}) {
    SCOPED_TRACE(silent);
    CPersWheel* wheel = Wheel(part::Gobo);
    CPersSlot* slot = wheel->AddSlot(true, -1, false);
    slot->AddRange(CDmxRange(rtOn, 1, 0, 9), -1, silent);
    // Asking for the counts and the digest here is the point of the test: values already worked
    // out must not be given again after the next range. Offset 1 makes two channels, offset 4 then
    // makes five.
    EXPECT_EQ(slot->GetCountChannel(), 2u);
    EXPECT_EQ(wheel->GetCountChannel(), 2u);
    const CDigest before = wheel->GetDigest();
    // Inserted before the existing range, so the new highest offset is not that of the last range
    // in the list.
    slot->AddRange(CDmxRange(rtOn, 4, 10, 19), 0, silent);
    EXPECT_EQ(slot->GetCountChannel(), 5u);
    EXPECT_EQ(wheel->GetCountChannel(), 5u);
    EXPECT_NE(wheel->GetDigest(), before);
    m_model->RemoveWheel(wheel, true);
  }
}

}  // namespace
