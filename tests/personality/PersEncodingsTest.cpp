// A file that several manufacturers share, in every encoding the reader accepts: whatever is
// removed, renamed or saved, every manufacturer keeps every model, every other element keeps every
// letter, and the file keeps its comments, instructions and document type.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "personality/PersChange.h"
#include "personality/PersDocument.h"
#include "tests/personality/LibraryFolder.h"

using testpers::CLibrary;
using testpers::ManufacturerElement;

namespace {

std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
    char32_t code = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += code;
    i += 1 + extra;
  }
  return out;
}

std::string Utf16(const std::u32string& text, bool big_endian) {
  std::string out;
  auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out += big_endian ? std::string{high, low} : std::string{low, high};
  };
  unit(0xFEFF);
  for (char32_t code : text) {
    if (code < 0x10000) {
      unit(code);
    } else {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Latin1(const std::u32string& text) {
  std::string out;
  for (char32_t code : text) {
    EXPECT_LT(code, 0x100u) << "a fixture letter Latin-1 cannot hold";
    out += static_cast<char>(code);
  }
  return out;
}

struct Encoding {
  const char* name;
  const char* declared;
  std::string (*encode)(const std::string& utf8);
  // Whether the reader takes the bytes as they are, so that an element can be cut in place.
  bool as_is;
};

const Encoding c_encodings[] = {
    {"UTF-8", "UTF-8", [](const std::string& t) { return t; }, true},
    {"UTF-8 with a byte-order mark", "UTF-8", [](const std::string& t) { return "\xEF\xBB\xBF" + t; }, true},
    {"UTF-16 LE", "UTF-16", [](const std::string& t) { return Utf16(Decode(t), false); }, false},
    {"UTF-16 BE", "UTF-16", [](const std::string& t) { return Utf16(Decode(t), true); }, false},
    {"ISO-8859-1", "ISO-8859-1", [](const std::string& t) { return Latin1(Decode(t)); }, false},
};

struct Layout {
  const char* name;
  std::string user;
  // Empty: as many letters past ASCII as put Bolt's element, read converted, where Cabo's starts.
  std::string note;
  std::vector<std::string> bolt;
  std::vector<std::string> cabo;
};

const std::string c_separator = "\n  ";

std::string AcmeElement(const Layout& layout, const std::string& note) {
  return ManufacturerElement("Acme", {"a1"},
                 "<model label=\"a0\"><changelogs><change username=\"" + layout.user + "\" notes=\"" + note +
                     "\"/></changelogs></model>");
}

std::string Document(const std::string& declared, const std::vector<std::string>& elements) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"" + declared +
                    "\"?>\n<!DOCTYPE personalities>\n<?editor keep?>\n<personalities>\n<!-- kept by hand -->";
  for (const std::string& element : elements) xml += c_separator + element;
  return xml + "\n</personalities>\n";
}

std::size_t PastAscii(const std::string& utf8) {
  std::size_t count = 0;
  for (char32_t code : Decode(utf8)) count += code >= 0x80 ? 1 : 0;
  return count;
}

// The note of a layout, made to its length where it has none.
std::string Note(const Layout& layout) {
  if (!layout.note.empty()) return layout.note;
  const std::string bolt = ManufacturerElement("Bolt", layout.bolt);
  // Every letter past ASCII before Bolt moves its converted position one byte on.
  const std::size_t wanted = Decode(bolt).size() + c_separator.size() - PastAscii(layout.user);
  const std::u32string letters = U"éàüßøñç";
  std::u32string note;
  while (note.size() < wanted) note += letters[note.size() % letters.size()];
  std::string utf8;
  for (char32_t code : note) utf8 += {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
  return utf8;
}

// Each manufacturer element of a document printed alone, by label.
std::map<std::string, std::string> Printed(const pugi::xml_document& doc) {
  std::map<std::string, std::string> printed;
  for (pugi::xml_node element : doc.child("personalities").children("manufacturer")) {
    std::ostringstream out;
    element.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    printed[element.attribute("label").value()] = out.str();
  }
  return printed;
}

pugi::xml_document Parsed(const std::string& bytes) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_buffer(bytes.data(), bytes.size(),
                              pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                                  pugi::parse_doctype));
  return doc;
}

enum TOperation { REMOVE, RENAME, ADD, SAVE_ANOTHER };

}  // namespace

// The table: each encoding, each operation on one of three manufacturers in one file, each layout
// of letters past ASCII (which the reader's conversion turns into more or fewer bytes), then a save,
// a new start, an edit of the manufacturer that holds letters, a save and a new start again.
TEST(SharedFileEncodings, EveryManufacturerKeepsEveryModelAndEveryLetter) {
  const Layout layouts[] = {
      {"letters before, the converted position inside the element", "Jörg", "café", {"b0"}, {"c0"}},
      {"letters before, the converted position exactly on the next element", "Jörg", "", {"b0"}, {"c0"}},
      {"letters only inside the elements", "Jorg", "plain", {"b0", "bé"}, {"c0", "çà"}},
  };
  struct Operation {
    TOperation what;
    const char* name;
  };
  const Operation operations[] = {
      {REMOVE, "remove Bolt"}, {RENAME, "rename Bolt"}, {ADD, "add a model to Bolt"}, {SAVE_ANOTHER, "save Cabo"}};
  for (const Encoding& encoding : c_encodings)
    for (const Layout& layout : layouts)
      for (const Operation& operation : operations) {
        SCOPED_TRACE(std::string(encoding.name) + ", " + layout.name + ", " + operation.name);
        const std::string note = Note(layout);
        const std::map<std::string, std::string> elements = {
            {"Acme", AcmeElement(layout, note)}, {"Bolt", ManufacturerElement("Bolt", layout.bolt)}, {"Cabo", ManufacturerElement("Cabo", layout.cabo)}};
        const std::string original = encoding.encode(
            Document(encoding.declared, {elements.at("Acme"), elements.at("Bolt"), elements.at("Cabo")}));
        CLibrary library;
        library.Lay("bundle.xml", original);
        library.Start();
        std::map<std::string, std::vector<std::string>> models = {
            {"Acme", {"a0", "a1"}}, {"Bolt", layout.bolt}, {"Cabo", layout.cabo}};
        std::set<std::string> untouched = {"Acme", "Bolt", "Cabo"};
        switch (operation.what) {
          case REMOVE:
            ASSERT_TRUE(library.Manager().Remove(library.Item("Bolt")));
            models.erase("Bolt");
            untouched.erase("Bolt");
            break;
          case RENAME:
            ASSERT_TRUE(library.Rename("Bolt", "Bœlt"));
            models["Bœlt"] = models["Bolt"];
            models.erase("Bolt");
            untouched.erase("Bolt");
            break;
          case ADD:
            library.Item("Bolt")->Add("nouvé", -1, false);
            models["Bolt"].push_back("nouvé");
            untouched.erase("Bolt");
            break;
          case SAVE_ANOTHER:
            library.Item("Cabo")->Add("neuü", -1, false);
            models["Cabo"].push_back("neuü");
            untouched.erase("Cabo");
            break;
        }
        const std::map<std::string, std::string> before = Printed(Parsed(original));
        auto check = [&](const char* when) {
          SCOPED_TRACE(when);
          std::vector<std::string> shown;
          for (auto& [label, list] : models) {
            std::sort(list.begin(), list.end());
            std::string text = label + "[";
            for (std::size_t k = 0; k < list.size(); ++k) text += (k ? "," : "") + list[k];
            shown.push_back(text + "]");
          }
          EXPECT_EQ(library.SaveAndStartAgain(), shown);
          const CPersModel* a0 = library.Item("Acme") ? library.Item("Acme")->GetItem("a0") : nullptr;
          ASSERT_NE(a0, nullptr);
          ASSERT_EQ(a0->GetCountChange(), 1u);
          EXPECT_EQ(a0->GetItemChange(0)->GetUserName(), layout.user);
          EXPECT_EQ(a0->GetItemChange(0)->GetNotes(), note);

          const std::string now = library.Read("bundle.xml");
          pugi::xml_document doc;
          std::string error;
          EXPECT_TRUE(persdocument::Load(doc, library.User() / "bundle.xml", error)) << error;
          const pugi::xml_document full = Parsed(now);
          // Written whole or not, what the declaration says is what the file holds.
          EXPECT_STREQ(full.first_child().attribute("encoding").value(), "UTF-8");
          std::set<pugi::xml_node_type> kinds;
          for (pugi::xml_node node : full.children()) kinds.insert(node.type());
          EXPECT_TRUE(kinds.count(pugi::node_doctype) && kinds.count(pugi::node_pi)) << now;
          EXPECT_TRUE(full.child("personalities").find_child([](pugi::xml_node n) {
            return n.type() == pugi::node_comment && std::string(n.value()) == " kept by hand ";
          })) << now;
          const std::map<std::string, std::string> after = Printed(full);
          for (const std::string& label : untouched) {
            ASSERT_TRUE(after.count(label)) << label;
            EXPECT_EQ(after.at(label), before.at(label)) << label;
          }
          // Read as it is, the file changed only in the element addressed.
          if (encoding.as_is) {
            for (const std::string& label : untouched) EXPECT_NE(now.find(elements.at(label)), std::string::npos) << label;
          }

          std::set<std::string> names = {"bundle.xml"};
          if (operation.what == REMOVE) names.insert("bundle.xml.removed");
          EXPECT_EQ(library.Names(), names);
          if (operation.what == REMOVE) {
            EXPECT_EQ(library.Read("bundle.xml.removed"), original);
          }
        };
        check("after the operation");
        // A second save, of the manufacturer whose letters moved the others: nothing grows or goes.
        library.Item("Acme")->Add("a2", -1, false);
        models["Acme"].push_back("a2");
        untouched.erase("Acme");
        check("after an edit of Acme");
      }
}

// A file declaring an encoding the reader does not convert (windows-1252, ISO-8859-15) is taken byte
// for byte: spliced, or written whole when the element's label moved in the file meanwhile, every
// other element keeps its bytes and the declaration still names the encoding they are in. A file
// the reader converted (ISO-8859-1) is written whole as UTF-8 and declared so.
TEST(SharedFileEncodings, AFileTakenByteForByteKeepsItsDeclarationWrittenWholeOrNot) {
  struct Case {
    const char* declared;
    int element;  // where Bolt was read; 0 holds Acme: its label moved since
    const char* declared_after;
    const char* acme_after;  // Acme's element as the file holds it then
  };
  const std::string acme = "<manufacturer label=\"Acme\"><model label=\"caf\xE9\"/></manufacturer>";
  const Case cases[] = {
      {"windows-1252", 1, "windows-1252", "spliced"},
      {"windows-1252", 0, "windows-1252", "whole"},
      {"ISO-8859-15", 1, "ISO-8859-15", "spliced"},
      {"ISO-8859-15", 0, "ISO-8859-15", "whole"},
      {"ISO-8859-1", 1, "UTF-8", "converted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.declared) + ", " + c.acme_after);
    const std::string before = "<?xml version=\"1.0\" encoding=\"" + std::string(c.declared) +
                               "\"?>\n<personalities>\n  " + acme +
                               "\n  <manufacturer label=\"Bolt\"><model label=\"b0\"/></manufacturer>\n</personalities>\n";
    int element = c.element;
    std::string text;
    std::string error;
    ASSERT_TRUE(persdocument::Rewrite(
        before, element, "Bolt",
        [](pugi::xml_node m) {
          m.append_attribute("label").set_value("Bolt");
          m.append_child("model").append_attribute("label").set_value("b1");
        },
        text, error))
        << error;
    const pugi::xml_document doc = Parsed(text);
    EXPECT_STREQ(doc.first_child().attribute("encoding").value(), c.declared_after) << text;
    const std::string how = c.acme_after;
    if (how == "spliced") {
      const std::string bolt = "<manufacturer label=\"Bolt\"";
      EXPECT_EQ(text.substr(0, text.find(bolt)), before.substr(0, before.find(bolt)));
    } else if (how == "whole") {
      // Its letter past ASCII is the byte it was, whatever else the writer changed around it.
      EXPECT_NE(text.find("\"caf\xE9\""), std::string::npos) << text;
      EXPECT_EQ(element, 2);
    } else {
      EXPECT_NE(text.find("\"caf\xC3\xA9\""), std::string::npos) << text;
    }
    EXPECT_NE(text.find("\"b1\""), std::string::npos) << text;
  }
}
