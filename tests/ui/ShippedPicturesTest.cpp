// The pictures the program ships: the generator draws exactly the committed ones, and the shipped
// folders hold every page, glyph and skin picture the toolkit asks for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/LanguageManager.h"
#include "core/Attribute.h"
#include "core/DmxRange.h"
#include "core/FixtureClass.h"
#include "tests/support/TempDir.h"
#include "ui/CursorManager.h"
#include "ui/GlyphManager.h"
#include "ui/KeyboardKeys.h"
#include "ui/SkinManager.h"

namespace fs = std::filesystem;

namespace {

const fs::path c_picture_resources = fs::path(BRAKFELD_SOURCE_DIR) / "resources";

// The generated pictures under a resources folder, by path relative to it: the skin and every
// glyph page but the gobo libraries, which are not generated.
std::map<std::string, COrlamoImage> Pictures(const fs::path& root) {
  std::map<std::string, COrlamoImage> pictures;
  std::vector<fs::path> folders = {root / "skin"};
  std::error_code error;
  for (const auto& page : fs::directory_iterator(root / "glyphs", error))
    if (page.is_directory() && page.path().filename() != "gobo") folders.push_back(page.path());
  for (const fs::path& folder : folders) {
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (entry.path().extension() != ".png") continue;
      COrlamoImage picture;
      EXPECT_TRUE(picture.Load(entry.path())) << entry.path();
      pictures.emplace(fs::relative(entry.path(), root).string(), picture);
    }
  }
  return pictures;
}

// Compared by decoded pixels: the bytes of a PNG may differ between library versions.
TEST(ShippedPicturesTest, TheGeneratorDrawsTheCommittedPictures) {
  support::TempDir out("resources");
  const std::string command = "BRAKFELD_RESOURCE_GENERATOR='" + std::string(BRAKFELD_BINARY_DIR) +
                              "/scripts/resources/make_resources' '" + BRAKFELD_SOURCE_DIR +
                              "/scripts/make-resources' '" + out.Path().string() + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto drawn = Pictures(out.Path());
  const auto committed = Pictures(c_picture_resources);
  ASSERT_FALSE(committed.empty());
  for (const auto& [name, picture] : committed) {
    const auto it = drawn.find(name);
    if (it == drawn.end()) {
      ADD_FAILURE() << name << " is committed but no longer drawn";
      continue;
    }
    EXPECT_TRUE(it->second == picture) << name << " differs: run scripts/make-resources and commit";
  }
  for (const auto& [name, picture] : drawn) EXPECT_TRUE(committed.count(name)) << name << " is drawn but not committed";
}

class ShippedNamesTest : public ::testing::Test {
 protected:
  ShippedNamesTest() {
    glyphs.Load(c_picture_resources / "glyphs");
    skins.Load(c_picture_resources / "skin");
  }
  CGlyphManager glyphs;
  CSkinManager skins;
};

TEST_F(ShippedNamesTest, EveryGlyphTheWidgetsAskForIsThereAsAWhiteMask) {
  const char* const names[] = {
      "corner_off_up", "corner_off_down", "corner_on_up", "corner_on_down", "corner_fill_up", "corner_fill_down",
      "side_off_up",   "side_off_down",   "side_on_up",   "side_on_down",   "side_fill_up",   "side_fill_down",
      "corner caption", "check", "graph", "loading", "loadingr", "swatch", "grip_up", "up", "down", "left", "right",
  };
  for (const char* name : names) {
    const COrlamoImage picture = glyphs.Get(CGlyphManager::c_page_display, name, 32);
    ASSERT_GT(picture.GetWidth(), 0) << name;
    ASSERT_GT(picture.GetHeight(), 0) << name;
    unsigned int shown = 0;
    for (unsigned int y = 0; y < picture.GetHeight(); ++y) {
      for (unsigned int x = 0; x < picture.GetWidth(); ++x) {
        const CColour8 pixel = picture.GetPixel(x, y);
        if (pixel.GetAlpha() == 0) continue;
        ++shown;
        EXPECT_EQ(pixel, CColour8(255, 255, 255, pixel.GetAlpha())) << name << " at " << x << "," << y;
      }
    }
    EXPECT_GT(shown, 0u) << name;
  }
  // Sides are one pixel wide and as high as their corners; corners 8 to 12 pixels.
  for (const char* state : {"off_up", "off_down", "on_up", "on_down", "fill_up", "fill_down"}) {
    const COrlamoImage corner = glyphs.Get("display", std::string("corner_") + state, 32);
    const COrlamoImage side = glyphs.Get("display", std::string("side_") + state, 32);
    EXPECT_GE(corner.GetWidth(), 8) << state;
    EXPECT_LE(corner.GetWidth(), 12) << state;
    EXPECT_EQ(side.GetWidth(), 1) << state;
    EXPECT_EQ(side.GetHeight(), corner.GetHeight()) << state;
  }
  EXPECT_NEAR(glyphs.Get("display", "loading", 15).GetWidth(), 30, 4);
  EXPECT_NEAR(glyphs.Get("display", "loadingr", 30).GetWidth(), 60, 8);
}

// A check box's 40 x 40 frame from the shipped pieces: an outline round a clear inside, and a
// pressed "on" frame solid throughout.
TEST_F(ShippedNamesTest, FramesCutFromTheShippedPiecesHaveEdgesAndInsides) {
  COrlamoImage frame;
  glyphs.GetFrame(frame, 40, 40, false, false);
  EXPECT_EQ(frame.GetPixel(20u, 20u).GetAlpha(), 0);
  EXPECT_GT(frame.GetPixel(20u, 0u).GetAlpha(), 200);
  EXPECT_GT(frame.GetPixel(0u, 20u).GetAlpha(), 200);
  EXPECT_GT(frame.GetPixel(39u, 20u).GetAlpha(), 200);
  EXPECT_GT(frame.GetPixel(20u, 39u).GetAlpha(), 200);
  EXPECT_EQ(frame.GetPixel(0u, 0u).GetAlpha(), 0);  // rounded corners
  glyphs.GetFrame(frame, 40, 40, true, true);
  for (const auto& [x, y] : {std::pair{20u, 20u}, std::pair{20u, 0u}, std::pair{0u, 20u}, std::pair{5u, 5u}}) {
    EXPECT_EQ(frame.GetPixel(x, y).GetAlpha(), 255) << x << "," << y;
  }
}

TEST_F(ShippedNamesTest, TheSkinHoldsTheKeyboardsAndEveryCursorShape) {
  for (const char* name : {"keyboard", "keyboard2"}) {
    COrlamoImage keyboard;
    ASSERT_TRUE(skins.Get(keyboard, name, 32)) << name;
    EXPECT_EQ(keyboard.GetWidth(), 540) << name;
    EXPECT_EQ(keyboard.GetHeight(), 199) << name;
    // The key colours show through the middle of every key; the gaps between keys are opaque.
    for (const CKeyboardKey& key : c_keyboard_keys) {
      EXPECT_LT(keyboard.GetPixel(static_cast<unsigned int>(key.left + 2), static_cast<unsigned int>(key.top + 2))
                    .GetAlpha(),
                64)
          << name << " key " << key.letters;
    }
    EXPECT_EQ(keyboard.GetPixel(2u, 2u).GetAlpha(), 255) << name;
  }
  COrlamoImage letters, numbers;
  skins.Get(letters, "keyboard", 32);
  skins.Get(numbers, "keyboard2", 32);
  EXPECT_NE(letters, numbers);

  for (TPointerType type : {POINTER_HAND_GRAB, POINTER_DROP_DENIED, POINTER_TRASH, POINTER_SIZE_DIAGONAL_LEFT,
                            POINTER_SIZE_DIAGONAL_RIGHT, POINTER_SIZE_LEFT_RIGHT, POINTER_SIZE_TOP_BOTTOM}) {
    const char* name = CCursorManager::SkinPicture(type);
    ASSERT_NE(name, nullptr) << type;
    COrlamoImage shape;
    ASSERT_TRUE(skins.Get(shape, name, 32)) << name;
    EXPECT_EQ(shape.GetWidth(), 32) << name;
    EXPECT_EQ(shape.GetHeight(), 32) << name;
    for (unsigned int y = 0; y < 32; ++y) {
      for (unsigned int x = 0; x < 32; ++x) {
        const CColour8 pixel = shape.GetPixel(x, y);
        const bool pure = pixel.GetAlpha() == 0 || pixel == CColour8(0, 0, 0, 255) || pixel == CColour8(255, 255, 255, 255);
        EXPECT_TRUE(pure) << name << " at " << x << "," << y;
      }
    }
  }
}

// Whether any pixel shows.
bool HasInk(const COrlamoImage& picture) {
  for (unsigned int y = 0; y < picture.GetHeight(); ++y)
    for (unsigned int x = 0; x < picture.GetWidth(); ++x)
      if (picture.GetPixel(x, y).GetAlpha() > 0) return true;
  return false;
}

// The pixels as text, to tell pictures apart in a set.
std::string Key(const COrlamoImage& picture) {
  std::string key;
  for (unsigned int y = 0; y < picture.GetHeight(); ++y)
    for (unsigned int x = 0; x < picture.GetWidth(); ++x) key += std::to_string(picture.GetPixel(x, y).GetUnsigned()) + ",";
  return key;
}

// The names the screens and dialogs ask the icon pages for, page by page, from the program's own
// name tables and the shipped language files.
std::map<std::string, std::vector<std::string>> IconNames() {
  std::map<std::string, std::vector<std::string>> names;
  for (unsigned int c = 0; c <= fixtureclass::Unknown; ++c)
    names["class"].push_back(FixtureClassToString(static_cast<TFixtureClass>(c)));
  for (unsigned int p = 0; !PartToString(static_cast<TPart>(p)).empty(); ++p)
    names["part"].push_back(PartToString(static_cast<TPart>(p)));
  for (unsigned int t = 0; t < 64; ++t) {
    const std::string name = CDmxRange::TypeToString(static_cast<TRangeType>(t));
    if (!name.empty()) names["range"].push_back(name);
  }
  for (unsigned int m = 0; m < matrixmapping::Unknown; ++m)
    names["mapping"].push_back(MatrixMappingToString(static_cast<TMatrixMapping>(m)));
  support::TempDir common("languages");
  CLanguageManager languages(true, c_picture_resources, common.Path());
  for (unsigned int k = 0; k < languages.GetCount(); ++k) names["language"].push_back(languages.GetItem(k)->GetIconLabel());
  return names;
}

// Every icon is found at the size each lookup asks: 32 through the copying form, 64 through the
// manager's doubling one; and no two names of a page share a picture.
TEST_F(ShippedNamesTest, EveryIconTheScreensNameIsThereAtBothSizesAndItsOwn) {
  const auto pages = IconNames();
  EXPECT_GE(pages.at("class").size(), 19u);  // "Unknown" included
  EXPECT_GE(pages.at("range").size(), 63u);
  EXPECT_EQ(pages.at("mapping").size(), 9u);
  EXPECT_GE(pages.at("language").size(), 2u);
  for (const auto& [page, names] : pages) {
    std::map<std::string, std::string> seen;  // picture bytes to name
    for (const std::string& name : names) {
      COrlamoImage small;
      glyphs.Get(small, page, name, 32);
      const COrlamoImage large = glyphs.Get(page, name, 32);
      EXPECT_EQ(small.GetWidth(), 32u) << page << "/" << name;
      EXPECT_EQ(small.GetHeight(), 32u) << page << "/" << name;
      EXPECT_EQ(large.GetWidth(), 64u) << page << "/" << name;
      EXPECT_EQ(large.GetHeight(), 64u) << page << "/" << name;
      EXPECT_TRUE(HasInk(small)) << page << "/" << name;
      const auto [it, fresh] = seen.emplace(Key(large), name);
      EXPECT_TRUE(fresh) << page << "/" << name << " looks like " << it->second;
    }
  }
}

// The attribute cells' switch glyphs and the buttons' arrows at 32 and 64; the prism cells' and
// picker's facets 1 to 16, each its own.
TEST_F(ShippedNamesTest, TheSwitchCellArrowAndFacetGlyphsAreThere) {
  for (const char* name : {"up", "down", "shutter_on", "lamp_on", "lamp_off", "reset", "attribute_off"}) {
    COrlamoImage small;
    glyphs.Get(small, CGlyphManager::c_page_display, name, 32);
    EXPECT_EQ(small.GetWidth(), 32u) << name;
    EXPECT_EQ(glyphs.Get(CGlyphManager::c_page_display, name, 32).GetWidth(), 64u) << name;
    EXPECT_TRUE(HasInk(small)) << name;
  }
  std::set<std::string> facets;
  for (unsigned int n = 1; n <= 16; ++n) {
    const std::string name = "facet_" + std::to_string(n);
    const COrlamoImage facet = glyphs.Get("prism", name, 32);
    EXPECT_GE(facet.GetWidth(), 64u) << name;
    EXPECT_EQ(facet.GetWidth(), facet.GetHeight()) << name;
    EXPECT_TRUE(facets.insert(Key(facet)).second) << name;
  }
}

// The main screen's backgrounds at their screen sizes, and the toolbar faces in the four states a
// glyph button asks for, 50 x 48, each lit face's body plainly brighter than its unlit one.
TEST_F(ShippedNamesTest, TheSkinHoldsTheBackgroundsAndEveryToolbarFace) {
  const struct {
    const char* name;
    unsigned int width, height;
  } backgrounds[] = {{"background", 1024, 768}, {"background_wsvga", 1024, 600}, {"background_sxga", 1280, 1024}};
  for (const auto& background : backgrounds) {
    COrlamoImage picture;
    ASSERT_TRUE(skins.Get(picture, background.name, 32)) << background.name;
    EXPECT_EQ(picture.GetWidth(), background.width) << background.name;
    EXPECT_EQ(picture.GetHeight(), background.height) << background.name;
  }
  // The body beside the symbol, where a probe of the toolbar tells lit from unlit.
  const auto brightness = [](const COrlamoImage& face) {
    const CColour8 p = face.GetPixel(5u, 24u);
    EXPECT_EQ(p.GetAlpha(), 255);
    return (p.GetRed() + p.GetGreen() + p.GetBlue()) / 3.0;
  };
  std::set<std::string> distinct;
  for (const char* face : {"cut", "copy", "paste", "undo", "redo", "options", "exit"}) {
    std::map<std::string, COrlamoImage> states;
    for (const char* state : {"_off_up", "_on_up", "_off_down", "_on_down"}) {
      COrlamoImage picture;
      ASSERT_TRUE(skins.Get(picture, face + std::string(state), 32)) << face << state;
      EXPECT_EQ(picture.GetWidth(), 50u) << face << state;
      EXPECT_EQ(picture.GetHeight(), 48u) << face << state;
      states[state] = picture;
    }
    EXPECT_GT(brightness(states["_on_up"]), brightness(states["_off_up"]) + 60) << face;
    EXPECT_GT(brightness(states["_on_down"]), brightness(states["_off_down"]) + 60) << face;
    EXPECT_NE(states["_off_up"], states["_off_down"]) << face;
    EXPECT_NE(states["_on_up"], states["_on_down"]) << face;
    EXPECT_TRUE(distinct.insert(Key(states["_off_up"])).second) << face << " looks like another face";
  }
}

}  // namespace
