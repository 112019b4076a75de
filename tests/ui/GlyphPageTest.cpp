// Glyph pages (folders of icon files, one glyph a label, one frame a file) and the skins built on
// them.
#include "ui/GlyphPage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"
#include "tests/support/TestToolkit.h"
#include "tests/support/PictureFiles.h"
#include "ui/SkinManager.h"

namespace fs = std::filesystem;

namespace {

const CColour8 c_red(255, 0, 0, 255);
const CColour8 c_green(0, 255, 0, 255);
const CColour8 c_blue(0, 0, 255, 255);

// A page of play-32, play-64 and stop, written in an order the listing must not follow.
class GlyphPageTest : public ::testing::Test {
 protected:
  GlyphPageTest() {
    EXPECT_TRUE(support::WritePng(folder.Path() / "stop.png", 20, 20, c_blue));
    EXPECT_TRUE(support::WritePng(folder.Path() / "play-64.png", 64, 10, c_green));
    EXPECT_TRUE(support::WritePng(folder.Path() / "play-32.png", 32, 10, c_red));
    page.Load();
  }

  support::TempDir folder{"page"};
  CGlyphPage page{folder.Path()};
};

TEST_F(GlyphPageTest, EveryFileIsAnEntryAndFilesOfOneLabelAreOneGlyph) {
  EXPECT_EQ(page.GetCount(), 3u);
  ASSERT_NE(page.GetItem(0u), nullptr);
  EXPECT_EQ(page.GetItem(0u)->GetLabel(), "play");
  EXPECT_EQ(page.GetItem(1u), page.GetItem(0u));
  EXPECT_EQ(page.GetItem(2u)->GetLabel(), "stop");
  EXPECT_EQ(page.GetItem(3u), nullptr);
  EXPECT_EQ(std::set<CGlyph*>({page.GetItem(0u), page.GetItem(1u), page.GetItem(2u)}).size(), 2u);
  EXPECT_EQ(page.GetLabel(), folder.Path().filename().string());
}

TEST_F(GlyphPageTest, ASizePicksTheFrameNearestInWidthTheFirstListedOnATie) {
  struct Case {
    unsigned int size;
    unsigned int width;
    CColour8 colour;
  };
  for (const Case& c : {Case{40, 32, c_red}, Case{48, 32, c_red}, Case{1000, 64, c_green}, Case{0, 32, c_red}}) {
    COrlamoImage target;
    ASSERT_TRUE(page.Get(target, "play", c.size));
    EXPECT_EQ(target.GetWidth(), c.width) << c.size;
    EXPECT_EQ(target.GetPixel(0u, 0u), c.colour) << c.size;
    const COrlamoImage* frame = nullptr;
    ASSERT_TRUE(page.Get(&frame, "play", c.size));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWidth(), c.width) << c.size;
  }
  // A frame farther from the size than 10000 does not qualify.
  const COrlamoImage sentinel;
  const COrlamoImage* frame = &sentinel;
  EXPECT_TRUE(page.Get(&frame, "stop", 20000));
  EXPECT_EQ(frame, nullptr);
}

TEST_F(GlyphPageTest, NamesMatchIgnoringCaseAndWithSpacesForUnderscores) {
  const fs::path more = folder.Path() / "more";
  for (const char* file : {"corner_caption-10.png", "my-icon-2.png", "arrow.png", "two words.png"}) {
    ASSERT_TRUE(support::WritePng(more / file, 4, 4, c_red));
  }
  CGlyphPage named(more);
  named.Load();
  struct Case {
    const char* name;
    const char* label;  // null: not found
  };
  const Case cases[] = {
      {"corner caption", "corner_caption"}, {"CORNER_CAPTION", "corner_caption"}, {"my-icon", "my-icon"},
      {"Arrow", "arrow"},                   {"two words", "two words"},           {"two_words", nullptr},
      {"my-icon-2", nullptr},               {"arrow.png", nullptr},               {"", nullptr},
  };
  for (const Case& c : cases) {
    const CGlyph* glyph = named.GetItem(std::string(c.name));
    if (!c.label) {
      EXPECT_EQ(glyph, nullptr) << c.name;
      EXPECT_FALSE(named.Contains(c.name)) << c.name;
      continue;
    }
    ASSERT_NE(glyph, nullptr) << c.name;
    EXPECT_EQ(glyph->GetLabel(), c.label);
  }
  EXPECT_NE(page.GetItem(std::string("PLAY")), nullptr);

  // A missing name leaves the target alone.
  COrlamoImage target(3, 3);
  EXPECT_FALSE(page.Get(target, "pause", 32));
  EXPECT_EQ(target.GetWidth(), 3);
}

TEST_F(GlyphPageTest, AFileThatCannotBeReadRepeatsTheFrameBeforeIt) {
  const fs::path broken = folder.Path() / "broken";
  ASSERT_TRUE(support::WritePng(broken / "a-1.png", 20, 5, c_red));
  folder.Write("broken/a-2.png", "not a picture");
  folder.Write("broken/b-1.png", "not a picture");
  ASSERT_TRUE(support::WritePng(broken / "b-2.png", 20, 5, c_green));
  CGlyphPage page(broken);
  page.Load();
  CGlyph* a = page.GetItem(std::string("a"));
  ASSERT_NE(a, nullptr);
  COrlamoImage target;
  a->Get(target, 1000);
  EXPECT_EQ(a->GetCount(), 2u);
  EXPECT_EQ(target, support::Solid(20, 5, c_red));
  // Read once: a second request reads nothing more.
  a->Get(target, 20);
  EXPECT_EQ(a->GetCount(), 2u);

  // A broken first file is an empty frame; the readable one after it is the nearer to 20.
  CGlyph* b = page.GetItem(std::string("b"));
  ASSERT_NE(b, nullptr);
  const COrlamoImage* frame = b->Get(20);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetPixel(0u, 0u), c_green);
  frame = b->Get(0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetWidth(), 0);
}

// Scaled and tinted copies are kept by name, size and colour; a new colour of a kept size tints
// that copy again.
TEST_F(GlyphPageTest, BufferedGlyphsAreScaledTintedAndKept) {
  const CColour8 tint(10, 20, 30, 255);
  COrlamoImage target;
  ASSERT_TRUE(page.GenerateBuffered(target, "play", 16, 8, tint, 32));
  ASSERT_EQ(target.GetWidth(), 16);
  ASSERT_EQ(target.GetHeight(), 8);
  EXPECT_EQ(target.GetPixel(8u, 4u), tint);  // the red frame, tinted keeping its alpha
  EXPECT_FALSE(page.GenerateBuffered(target, "pause", 16, 8, tint, 32));

  // Untinted (transparent black): the frame's own colour.
  COrlamoImage plain;
  ASSERT_TRUE(page.GenerateBuffered(plain, "play", 16, 8, CColour8(0u), 1000));
  EXPECT_EQ(plain.GetPixel(8u, 4u), tint);  // the kept 16 x 8 copy, not the 64 frame
  page.FlushBuffer();
  ASSERT_TRUE(page.GenerateBuffered(plain, "play", 16, 8, CColour8(0u), 1000));
  EXPECT_EQ(plain.GetPixel(8u, 4u), c_green);
}

TEST(GlyphPageListingTest, AnEmptyOrMissingFolderFindsNothing) {
  support::TempDir folder("empty");
  for (const fs::path& path : {folder.Path(), folder.Path() / "missing"}) {
    CGlyphPage page(path);
    page.Load();
    EXPECT_EQ(page.GetCount(), 0u);
    EXPECT_EQ(page.GetItem(0u), nullptr);
    COrlamoImage target(2, 2);
    EXPECT_FALSE(page.Get(target, "anything", 32));
    EXPECT_EQ(target.GetWidth(), 2);
  }
}

// The same files give the same positions and frames on every file system.
TEST(GlyphPageListingTest, FilesAreListedSortedByName) {
  support::TempDir folder("sorted");
  for (const char* file : {"b-1.png", "a-2.png", "C-1.png", "a-1.png", "_x.png"}) {
    ASSERT_TRUE(support::WritePng(folder.Path() / file, 2, 2, c_red));
  }
  fs::create_directories(folder.Path() / "sub.png");
  CGlyphPage page(folder.Path());
  page.Load();
  std::vector<std::string> labels;
  for (unsigned int i = 0; i < page.GetCount(); ++i) labels.push_back(page.GetItem(i)->GetLabel());
  EXPECT_EQ(labels, (std::vector<std::string>{"C", "_x", "a", "a", "b"}));
}

// The edition's skins: pictures directly in the folder are the common page, every sub-folder a
// skin; a request looks in the selected skin, then in the common page only.
class SkinManagerTest : public ::testing::Test {
 protected:
  SkinManagerTest() {
    EXPECT_TRUE(support::WritePng(folder.Path() / "button.png", 10, 10, c_red));
    EXPECT_TRUE(support::WritePng(folder.Path() / "dark" / "button.png", 10, 10, c_green));
    EXPECT_TRUE(support::WritePng(folder.Path() / "dark" / "knob.png", 10, 10, c_green));
    EXPECT_TRUE(support::WritePng(folder.Path() / "other" / "knob.png", 10, 10, c_blue));
    skins.Load(folder.Path());
  }

  // The colour of the picture found, or none.
  std::string Found(const std::string& name) {
    COrlamoImage target;
    const bool found = skins.Get(target, name, 32);
    const COrlamoImage* frame = nullptr;
    EXPECT_EQ(skins.Get(&frame, name, 32), found) << name;
    EXPECT_EQ(skins.Get(name, 32), target) << name;
    if (!found) return "none";
    EXPECT_EQ(*frame, target);
    const CColour8 colour = target.GetPixel(0u, 0u);
    return colour == c_red ? "common" : colour == c_green ? "dark" : "other";
  }

  support::TempDir folder{"skin"};
  CSkinManager skins;
};

TEST_F(SkinManagerTest, TheSelectedSkinComesFirstThenTheCommonPage) {
  struct Case {
    const char* skin;
    const char* button;
    const char* knob;
  };
  const Case cases[] = {
      {"dark", "dark", "dark"},
      {"Dark", "dark", "dark"},
      {"light", "common", "none"},  // no such skin: the common page alone
      {"orlamo", "common", "none"},
      {"other", "common", "other"},  // lacks button: the common page's
  };
  EXPECT_EQ(skins.GetSkin(), "orlamo");
  for (const Case& c : cases) {
    skins.SetSkin(c.skin);
    EXPECT_EQ(Found("button"), c.button) << c.skin;
    EXPECT_EQ(Found("knob"), c.knob) << c.skin;
  }
  EXPECT_EQ(skins.GetItem(0u)->GetLabel(), folder.Path().filename().string());
  EXPECT_NE(skins.GetItem("DARK"), nullptr);
}

TEST(SkinManagerLoadTest, NoFolderMeansNoPicturesAndTheReportSaysWhatWasLoaded) {
  support::TestToolkit toolkit;
  CSkinManager none;
  COrlamoImage target(4, 4);
  EXPECT_FALSE(none.Get(target, "button", 32));
  support::TempDir folder("skins");
  none.Load(folder.Path() / "missing");
  EXPECT_FALSE(none.Get(target, "button", 32));
  EXPECT_EQ(target.GetWidth(), 4);
  EXPECT_EQ(none.Get("button", 32).GetWidth(), 0);

  CSkinManager skins;
  ASSERT_TRUE(support::WritePng(folder.Path() / "a.png", 2, 2, c_red));
  ASSERT_TRUE(support::WritePng(folder.Path() / "dark" / "b.png", 2, 2, c_red));
  ASSERT_TRUE(support::WritePng(folder.Path() / "dark" / "c.png", 2, 2, c_red));
  skins.Load(folder.Path());
  const std::string text = toolkit.LogText();
  EXPECT_NE(text.find("Loading from \"" + folder.Path().string() + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("2 glyph pages loaded:"), std::string::npos) << text;
  EXPECT_NE(text.find("Page \"dark\" loaded 2 images from " + (folder.Path() / "dark").string()), std::string::npos)
      << text;
}

}  // namespace
