#include "core/Xml.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Shortage.h"
#include "core/XmlMemory.h"
#include "tests/support/TempDir.h"

TEST(Xml, TextIsFirstChildTrimmedAndCollapsed) {
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc, "<r><a>  one \t two\n  three  </a><b><c/>text</b><d/><e><![CDATA[ x  y ]]></e></r>"));
  pugi::xml_node r = doc.child("r");
  EXPECT_EQ(xml::GetText(r.child("a")), "one two three");
  EXPECT_EQ(xml::GetText(r.child("b")), "");  // first child is an element
  EXPECT_EQ(xml::GetText(r.child("d")), "");
  EXPECT_EQ(xml::GetText(r.child("e")), "x y");
  // The raw text is the same first child, as it stands.
  EXPECT_EQ(xml::GetRawText(r.child("a")), "  one \t two\n  three  ");
  EXPECT_EQ(xml::GetRawText(r.child("b")), "");
  EXPECT_EQ(xml::GetRawText(r.child("d")), "");
  EXPECT_EQ(xml::GetRawText(r.child("e")), " x  y ");
  EXPECT_EQ(xml::GetRawText(r.child("missing")), "");
}

namespace {

// The text rules written out plainly: trimmed, each run of blanks (space, tab, line feed, vertical
// tab, form feed, return) made one space.
std::string Collapsed(const std::string& raw) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::string out;
  bool pending = false;
  for (char c : raw) {
    if (blank(c)) {
      pending = !out.empty();
      continue;
    }
    if (pending) out += ' ';
    pending = false;
    out += c;
  }
  return out;
}

// Every byte, alone or doubled, at the start, inside and at the end of a text.
std::vector<std::string> TextsOfEveryByte() {
  std::vector<std::string> texts;
  for (int byte = 1; byte < 256; ++byte) {
    const std::string c(1, static_cast<char>(byte));
    for (const std::string& raw : {c, c + "ab", "ab" + c, "a" + c + "b", "a" + c + c + "b", "a " + c + "b",
                                   "a" + c + " b", c + c + "x" + c + c, "abcdefghijklmnopqrst" + c + c + "u"})
      texts.push_back(raw);
  }
  return texts;
}

}  // namespace

// Every byte, alone or doubled, at the start, inside and at the end of a text: the text reads trimmed,
// with each run of blanks (space, tab, line feed, vertical tab, form feed, return) made one space.
TEST(Xml, TextOfEveryByteIsTrimmedAndCollapsedAlike) {
  pugi::xml_document doc;
  pugi::xml_node element = doc.append_child("t");
  pugi::xml_node text = element.append_child(pugi::node_pcdata);
  for (const std::string& raw : TextsOfEveryByte()) {
    text.set_value(raw.c_str());
    ASSERT_EQ(xml::GetText(element), Collapsed(raw)) << "text " << testing::PrintToString(raw);
  }
}

// The view form reads the same texts; one scratch serves every read, so a collapsed text must not
// leave anything behind for the next, and a text that needs no collapse is shown where the document
// holds it.
TEST(Xml, TextViewsReadAlikeAndCopyOnlyWhatTheyCollapse) {
  pugi::xml_document doc;
  pugi::xml_node element = doc.append_child("t");
  pugi::xml_node text = element.append_child(pugi::node_pcdata);
  std::string scratch = "left over";
  for (const std::string& raw : TextsOfEveryByte()) {
    text.set_value(raw.c_str());
    const std::string_view view = xml::GetText(element, scratch);
    const std::string expected = Collapsed(raw);
    ASSERT_EQ(view, expected) << "text " << testing::PrintToString(raw);
    if (expected.empty()) continue;
    // Trimming alone gives the text: it is the document's own bytes.
    const char* stored = text.value();
    const std::size_t first = raw.find(expected.front());
    if (raw.compare(first, expected.size(), expected) == 0)
      ASSERT_EQ(view.data(), stored + first) << "text " << testing::PrintToString(raw);
    else
      ASSERT_EQ(view.data(), scratch.data()) << "text " << testing::PrintToString(raw);
  }
  pugi::xml_document other;
  ASSERT_TRUE(xml::LoadString(other, "<r><a>  one \t two  </a><b><c/>text</b><e><![CDATA[ x  y ]]></e></r>"));
  const pugi::xml_node r = other.child("r");
  EXPECT_EQ(xml::GetText(r.child("a"), scratch), "one two");
  EXPECT_EQ(xml::GetText(r.child("b"), scratch), "");  // first child is an element
  EXPECT_EQ(xml::GetText(r.child("missing"), scratch), "");
  EXPECT_EQ(xml::GetText(r.child("e"), scratch), "x y");
}

TEST(Xml, NameComparisonsMatchWholeNames) {
  struct Case {
    const char* name;
    const char* expected;
    bool exact, ignoring_case;
  } cases[] = {
      {"range", "range", true, true},  {"Range", "range", false, true}, {"RANGE", "range", false, true},
      {"rang", "range", false, false}, {"ranges", "range", false, false}, {"", "range", false, false},
      {"", "", true, true},            {"r@nge", "range", false, false}, {"slot", "range", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.expected);
    EXPECT_EQ(xml::NameIs(c.name, c.expected), c.exact);
    EXPECT_EQ(xml::NameIsIgnoringCase(c.name, c.expected), c.ignoring_case);
    // A literal, as the readers write it, is compared by unrolled code of its own.
    if (std::string_view(c.expected) == "range") {
      EXPECT_EQ(xml::NameIs(c.name, "range"), c.exact);
    }
  }
}

TEST(Xml, NumbersReadLikeScanf) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } ints[] = {{"12", true, 12},   {"  -7", true, -7},   {"12abc", true, 12}, {"+3", true, 3},
              {"abc", false, 0},  {"", false, 0},       {"- 1", false, 0},   {"99999999999", true, INT32_MAX}};
  for (const Case& c : ints) {
    SCOPED_TRACE(c.text);
    int32_t out = -99;
    EXPECT_EQ(xml::ParseInt(c.text, out), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : -99);
  }
  double d = 0;
  // The decimal point is '.' whatever locale the process runs in.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string saved = old ? old : "C";
  ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "scripts/install-deps makes this locale";
  EXPECT_TRUE(xml::ParseDouble(" 540.4xyz", d));
  EXPECT_DOUBLE_EQ(d, 540.4);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_FALSE(xml::ParseDouble("x1", d));
}

// Attribute values are read where they stand, without being measured first; they read exactly as
// the same text handed over with its length, and a text with a length stops there.
TEST(Xml, NumbersReadAlikeFromAttributesAndMeasuredTexts) {
  const char* texts[] = {"12", "  -7", "12abc", "+3", "abc", "", "- 1", "99999999999", "-99999999999",
                         "\t\n 0", "-1", "4294967296", "+", "007", " 255,0"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    pugi::xml_document doc;
    doc.append_child("r").append_attribute("n").set_value(text);
    const pugi::xml_node r = doc.child("r");
    int32_t measured = -99, attribute = -99, value = -99;
    const bool read = xml::ParseInt(std::string_view(text), measured);
    EXPECT_EQ(xml::QueryInt(r, "n", attribute), read);
    EXPECT_EQ(xml::QueryIntValue(text, value), read);
    EXPECT_EQ(attribute, measured);
    EXPECT_EQ(value, measured);
    uint32_t unsigned_measured = 99, unsigned_attribute = 99;
    EXPECT_EQ(xml::QueryUnsigned(r, "n", unsigned_attribute), xml::ParseUnsigned(std::string_view(text), unsigned_measured));
    EXPECT_EQ(unsigned_attribute, unsigned_measured);
  }
  int32_t out = 0;
  EXPECT_TRUE(xml::ParseInt(std::string_view("1234", 2), out));
  EXPECT_EQ(out, 12);
  EXPECT_FALSE(xml::ParseInt(std::string_view("  5", 2), out));
  EXPECT_FALSE(xml::QueryIntValue(nullptr, out));
  uint32_t u = 0;
  EXPECT_TRUE(xml::ParseUnsigned(std::string_view("-1"), u));
  EXPECT_EQ(u, UINT32_MAX);
}

TEST(Xml, ElementsSkipsEverythingButElements) {
  pugi::xml_document doc;
  ASSERT_TRUE(xml::LoadString(doc, "<r>t<!--c--><a/><b/><?pi x?><a/></r>"));
  std::vector<std::string> all, only_a;
  for (pugi::xml_node n : xml::Elements(doc.child("r"))) all.push_back(n.name());
  for (pugi::xml_node n : xml::Elements(doc.child("r"), "a")) only_a.push_back(n.name());
  EXPECT_EQ(all, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(only_a.size(), 2u);
  EXPECT_STREQ(xml::FirstElement(doc.child("r")).name(), "a");
  EXPECT_STREQ(xml::FirstElement(doc.child("r"), "b").name(), "b");
}

TEST(Xml, SaveWritesDeclarationEscapesAndRoundTrips) {
  support::TempDir dir("xml");
  xml::CDocument doc;
  auto root = doc.append_child("personalities");
  root.append_attribute("label") = "Acme & Sons";
  root.append_child("model").text() = "a < b";
  auto path = dir.Path() / "out.xml";
  ASSERT_TRUE(xml::SaveFile(doc, path, "Test"));
  std::string text = dir.Read("out.xml");
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
  EXPECT_NE(text.find("Acme &amp; Sons"), std::string::npos);
  EXPECT_NE(text.find("\n    <model>a &lt; b</model>"), std::string::npos);
  EXPECT_EQ(text.find("<?xml", 5), std::string::npos);  // one declaration only
  pugi::xml_document back;
  ASSERT_TRUE(xml::LoadFile(back, path, "Test"));
  EXPECT_EQ(xml::GetAttribute(back.child("personalities"), "label"), "Acme & Sons");
}

TEST(Xml, LoadFailuresAreReportedNotThrown) {
  support::TempDir dir("xml");
  pugi::xml_document doc;
  EXPECT_FALSE(xml::LoadFile(doc, dir.Path() / "missing.xml", "Test"));
  auto cut = dir.Write("cut.xml", "<a><b x=\"1");
  EXPECT_FALSE(xml::LoadFile(doc, cut, "Test"));
  auto big = dir.Write("big.xml", "<a>" + std::string(2000, 'x') + "</a>");
  EXPECT_FALSE(xml::LoadFile(doc, big, "Test", 1000));
  EXPECT_TRUE(xml::LoadFile(doc, big, "Test"));
}

namespace {

// A document large enough that its nodes, attributes and values take many pages of the document
// memory, and its text many growths.
void FillLarge(pugi::xml_node root) {
  for (int model = 0; model < 300; ++model) {
    pugi::xml_node element = root.append_child("model");
    element.append_attribute("label") = ("Model with a long label number " + std::to_string(model)).c_str();
    for (int range = 0; range < 20; ++range) {
      pugi::xml_node child = element.append_child("range");
      child.append_attribute("function") = "Control";
      child.append_attribute("offset") = range;
      child.text() = "0,255";
    }
  }
}

}  // namespace

// Memory refused at any allocation of a document built to write, or of the text it is written
// into, leaves no text and no file: the document or its text says it is not whole, and the old
// file stays byte for byte. Past the last allocation the whole text is written.
TEST(Xml, MemoryRefusedAnywhereLeavesNoTextAndTheOldFile) {
  support::TempDir dir("xml");
  const auto path = dir.Write("out.xml", "old bytes");
  std::string whole;
  {
    xml::CDocument doc;
    FillLarge(doc.append_child("personalities"));
    ASSERT_TRUE(xml::ToString(doc, whole));
  }
  unsigned refused = 0;
  for (unsigned nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    const uint64_t before = xmlmemory::GetRefused();
    xmlmemory::RefuseForTest(nth);
    xml::CDocument doc;
    FillLarge(doc.append_child("personalities"));
    std::string text;
    const bool built = xml::ToString(doc, text);
    xmlmemory::RefuseForTest(0);
    // A document once refused anything stays refused, for every text written from it.
    std::string reason;
    const bool saved = xml::SaveFile(doc, path, "Test", files::c_mode_default, &reason);
    if (xmlmemory::GetRefused() == before) {
      // Every allocation was granted: the whole text, written.
      EXPECT_TRUE(built && saved);
      EXPECT_EQ(text, whole);
      EXPECT_EQ(dir.Read("out.xml"), whole);
      break;
    }
    ++refused;
    EXPECT_FALSE(built);
    EXPECT_EQ(text, "");
    EXPECT_FALSE(saved);
    EXPECT_EQ(reason, shortage::c_not_enough_memory);
    EXPECT_EQ(dir.Read("out.xml"), "old bytes");
  }
  // Pages of the document and growths of the text alike.
  EXPECT_GT(refused, 20u);
}

// An element printed on its own checks its text's growth as a document does.
TEST(Xml, AnElementsTextIsWholeOrEmpty) {
  xml::CDocument doc;
  FillLarge(doc.append_child("personalities"));
  const pugi::xml_node model = doc.child("personalities").first_child();
  std::string whole;
  ASSERT_TRUE(xml::ToString(model, 1, whole));
  EXPECT_EQ(whole.rfind("    <model label=\"Model with a long label number 0\">\n", 0), 0u) << whole;
  xmlmemory::RefuseForTest(1);
  std::string text = "before";
  EXPECT_FALSE(xml::ToString(model, 1, text));
  EXPECT_EQ(text, "");
  xmlmemory::RefuseForTest(0);
}
