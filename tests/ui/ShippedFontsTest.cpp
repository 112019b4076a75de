// The shipped fonts serve every font name and size the areas ask for, and draw every character of
// the shipped language files.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/LanguageManager.h"
#include "tests/support/TempDir.h"
#include "ui/FontManager.h"

namespace {

const std::filesystem::path c_resources = std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources";

// The code points of a UTF-8 text; a malformed byte stands for itself.
std::set<Uint32> CodePoints(const std::string& text) {
  std::set<Uint32> points;
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const int length = byte < 0x80 ? 1 : byte >> 5 == 0x6 ? 2 : byte >> 4 == 0xE ? 3 : byte >> 3 == 0x1E ? 4 : 1;
    Uint32 point = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    points.insert(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

class ShippedFontsTest : public ::testing::Test {
 protected:
  ShippedFontsTest() { fonts.Load(c_resources / "fonts"); }
  CFontManager fonts;
};

// Areas use "arial" at the sizes they set or shrink to, captions "helvetica-normal", the attribute
// cells "Arial" at 10 and 12.
TEST_F(ShippedFontsTest, EveryNameAndSizeTheAreasAskForOpens) {
  for (const char* name : {"arial", "Arial", "helvetica-normal"})
    for (unsigned int size : {6u, 7u, 9u, 10u, 11u, 12u, 14u, 16u, 18u, 20u, 24u, 30u, 50u})
      EXPECT_NE(fonts.GetFont(name, size), nullptr) << name << " at " << size;
  EXPECT_EQ(fonts.GetFont("Helvetica", 12), nullptr);  // no file answers for a name it lacks
}

TEST_F(ShippedFontsTest, BothFontsDrawEveryCharacterOfTheShippedLanguages) {
  support::TempDir common("languages");
  CLanguageManager languages(true, c_resources, common.Path());
  ASSERT_GE(languages.GetCount(), 2u);
  std::set<Uint32> points;
  for (unsigned int k = 0; k < languages.GetCount(); ++k) {
    const CLanguage* language = languages.GetItem(k);
    for (Uint32 point : CodePoints(language->GetLabel())) points.insert(point);
    for (const auto& [key, text] : language->GetPhrases()) {
      for (Uint32 point : CodePoints(key)) points.insert(point);
      for (Uint32 point : CodePoints(text)) points.insert(point);
    }
  }
  EXPECT_TRUE(points.count(0xFC));  // the second language's umlauts are among them
  for (const char* name : {"arial", "helvetica-normal"}) {
    TTF_Font* font = fonts.GetFont(name, 12);
    ASSERT_NE(font, nullptr) << name;
    for (Uint32 point : points) {
      if (point < 0x20) continue;  // line breaks and tabs are laid out, not drawn
      EXPECT_TRUE(TTF_GlyphIsProvided32(font, point)) << name << " lacks U+" << std::hex << point;
    }
  }
}

}  // namespace
