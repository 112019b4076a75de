// Every shipped font, as the font manager finds it, has a glyph for every character of the shipped
// language files, so no translated text shows a missing-glyph box.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "app/Language.h"
#include "app/LanguageManager.h"
#include "tests/support/PaintHarness.h"
#include "tests/support/TempDir.h"
#include "ui/FontManager.h"

namespace {

// The code points of UTF-8 text; false when a sequence is malformed.
bool AddCodePoints(const std::string& text, std::set<uint32_t>& points) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3Fu);
    }
    points.insert(point);
    i += length;
  }
  return true;
}

TEST(ShippedFontTest, DrawsEveryCharacterOfTheShippedLanguages) {
  support::TempDir common("fonttexts");
  CLanguageManager shipped(true, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources", common.Path());
  ASSERT_GE(shipped.GetCount(), 2u);
  std::set<uint32_t> points;
  for (unsigned i = 0; i < shipped.GetCount(); ++i) {
    const CLanguage& language = *shipped.GetItem(i);
    EXPECT_TRUE(AddCodePoints(language.GetLabel(), points)) << language.GetLabel();
    for (const auto& [key, translation] : language.GetPhrases()) {
      EXPECT_TRUE(AddCodePoints(key, points)) << key;
      EXPECT_TRUE(AddCodePoints(translation, points)) << translation;
    }
  }
  // The second language brings letters beyond ASCII; the check must see them.
  ASSERT_GT(*points.rbegin(), 0x7Fu);

  CFontManager fonts;
  fonts.Load(support::PaintHarness::FontFolder());
  ASSERT_GT(fonts.GetCountAvailable(), 0u);
  for (unsigned i = 0; i < fonts.GetCountAvailable(); ++i) {
    const std::string file = fonts.GetItemAvailable(i);
    TTF_Font* font = fonts.GetFont(file.substr(0, file.rfind('.')), 12);
    ASSERT_NE(font, nullptr) << file;
    for (uint32_t point : points) EXPECT_TRUE(TTF_GlyphIsProvided32(font, point)) << file << " lacks U+" << std::hex << point;
  }
}

}  // namespace
