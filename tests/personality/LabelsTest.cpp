#include "personality/Labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Files.h"

TEST(Labels, CompareFoldsAsciiCaseAndPutsHighBytesFirst) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"acme", "ACME", 0},   {"Acme", "Beta", -1},     {"beta", "Acme", 1},   {"Ab", "Abc", -1},
      {"", "A", -1},         {"\xC3\x84rger", "A", -1}, {"_", "a", 1},        {"Z", "_", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const int result = perslabel::Compare(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
  EXPECT_TRUE(perslabel::Same("Mode 1", "MODE 1"));
  EXPECT_FALSE(perslabel::Same("Mode 1", "Mode 1 "));
}

TEST(Labels, UniqueLabelsCountOnFromTheWantedOne) {
  std::set<std::string> taken{"Acme", "Acme - Copy", "Model01"};
  auto is_taken = [&](const std::string& c) { return taken.count(c) > 0; };
  EXPECT_EQ(perslabel::MakeUnique("Beta", "Model", is_taken), "Beta");
  EXPECT_EQ(perslabel::MakeUnique("Acme", "Model", is_taken), "Acme - Copy (2)");
  EXPECT_EQ(perslabel::MakeUnique("", "Model", is_taken), "Model02");
  EXPECT_EQ(perslabel::MakeUnique("", "", [](const std::string& c) { return c == "01" || c == "02"; }), "03");
}

// A file name never leaves the folder, and gives its label back (for a file that cannot be read).
TEST(Labels, FileNamesNeverLeaveTheFolderAndGiveTheirLabelBack) {
  struct Case {
    std::string label;
    std::string name;
  };
  const Case cases[] = {
      {"Acme", "Acme.xml"},
      {"../../evil", "%2E.%2F..%2Fevil.xml"},
      {"a/b\\c", "a%2Fb%5Cc.xml"},
      {"100%", "100%25.xml"},
      {".hidden", "%2Ehidden.xml"},
      {std::string("nul\0x", 5), "nul%00x.xml"},
      {"tab\there", "tab%09here.xml"},
      {"", "%00.xml"},
      {"Ärger", "Ärger.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(perslabel::ToFileName(c.label, "xml"), c.name);
    const std::filesystem::path path = perslabel::PathInFolder("/lib/User", c.label, "xml");
    EXPECT_EQ(path.parent_path(), std::filesystem::path("/lib/User"));
    EXPECT_EQ(perslabel::FromFileName(c.name), c.label);
  }
  // Names this program did not make: another case of extension, a stray '%', no extension.
  EXPECT_EQ(perslabel::FromFileName("Acme.XML"), "Acme");
  EXPECT_EQ(perslabel::FromFileName("50%.xml"), "50%");
  EXPECT_EQ(perslabel::FromFileName("a%2fb.xml"), "a/b");
  EXPECT_EQ(perslabel::FromFileName("Acme"), "Acme");
}

TEST(Labels, LongNamesLeaveRoomForEveryNameDerivedFromThem) {
  // The writer's temporary name and a removal's name, numbered up to " (999)", append to the file
  // name; both must fit in 255.
  constexpr std::size_t longest = 255 - std::max<std::size_t>(files::c_temporary_suffix_bytes, 6 + 8);
  const std::string plain(300, 'a');
  EXPECT_EQ(perslabel::ToFileName(plain, "xml"), std::string(longest - 4, 'a') + ".xml");
  EXPECT_LE(files::TemporaryPathFor(perslabel::ToFileName(plain, "xml")).string().size(), 255u);
  for (const unsigned int number : {2u, 12u}) {
    const std::filesystem::path named = perslabel::PathInFolder("/lib/User", plain, "xml", number);
    EXPECT_LE(perslabel::AsidePath(named, perslabel::c_max_aside_number - 1).filename().string().size(), 255u);
  }

  // The cut falls before an escape that would not fit whole.
  const std::string escaped = std::string(longest - 6, 'a') + "////";
  EXPECT_EQ(perslabel::ToFileName(escaped, "xml"), std::string(longest - 6, 'a') + ".xml");

  // A numbered name keeps its number whole and cuts the label instead; numbers below 2 are the label's own name.
  EXPECT_EQ(perslabel::ToFileName(plain, "xml", 12), std::string(longest - 9, 'a') + " (12).xml");
  EXPECT_EQ(perslabel::ToFileName("A/B", "xml", 2), "A%2FB (2).xml");
  EXPECT_EQ(perslabel::ToFileName("Acme", "xml", 1), "Acme.xml");

  // Multi-byte characters: the name keeps whole characters only.
  struct Case {
    const char* character;
    std::size_t bytes;
  };
  for (const Case& c : {Case{"\xC3\xA4", 2}, Case{"\xE6\x97\xA5", 3}, Case{"\xF0\x9F\x92\xA1", 4}}) {
    std::string label;
    for (int i = 0; i < 130; ++i) label += c.character;
    const std::string cut = perslabel::ToFileName(label, "xml");
    EXPECT_LE(cut.size(), longest);
    EXPECT_GT(cut.size(), longest - c.bytes);
    EXPECT_EQ((cut.size() - 4) % c.bytes, 0u);
  }
}
