#pragma once
// The glyph pages, gobo libraries and skin pictures the screen and dialog tests show, written by
// the test into a temporary folder: every picture one flat colour of its own, so that a pixel probe
// tells which picture is where. The glyph pages and the skin are loaded into the program's glyph
// and skin managers; the gobo folder is read by a proxy root's gobo manager on request.
//
//   const auto& pictures = support::GeneratedPictures::Shared();  // written and loaded once
//   pictures.LoadGobos(*pump.Proxy().GetGoboManager());
//   EXPECT_EQ(window.Pixel(x, y), pictures.Colour("skin", "background"));
//
// The pages: "display" (the shipped frame pieces, with the icons the screens name redrawn flat),
// "class", "part", "range", "mapping" (one glyph per name of their name tables), "prism"
// ("facet_1" to "facet_8") and "language" (one per shipped language file). The gobo folder holds
// three libraries; the one at index 2 in folder order holds eleven gobos. The skin holds the three
// backgrounds (at the size of their screen) and the seven toolbar faces in their four states
// ("<face>_off_up", "_on_up", "_off_down", "_on_down", 50 x 48).
// Header-only: for test programs that link the toolkit (ui).
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/Attribute.h"
#include "core/DmxRange.h"
#include "core/FixtureClass.h"
#include "core/SurfaceAdapter.h"
#include "proxy/PrxGoboManager.h"
#include "tests/support/ImageHelpers.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"
#include "ui/GlyphManager.h"
#include "ui/SkinManager.h"

namespace support {

class GeneratedPictures {
 public:
  static constexpr unsigned int c_glyph_width = 32;
  static constexpr unsigned int c_gobo_width = 16;

  // Names of the gobo libraries in folder order, and how many gobos each holds.
  static std::vector<std::pair<std::string, unsigned int>> GoboLibraries() {
    return {{"Alpha", 3}, {"Beta", 4}, {"Gamma", 11}};
  }
  static std::vector<std::string> ToolbarFaces() { return {"cut", "copy", "paste", "undo", "redo", "options", "exit"}; }

  GeneratedPictures() {
    WriteGlyphs();
    WriteGobos();
    WriteSkin();
    // The managers add pages to those they hold: these replace whatever was loaded before.
    CGlyphManager::Instance().Clear();
    CGlyphManager::Instance().FlushBuffer();
    CGlyphManager::Instance().Load(Glyphs());
    CSkinManager::Instance().Clear();
    CSkinManager::Instance().Load(Skin());
  }
  // One set for the whole test program, written and loaded on first use.
  static const GeneratedPictures& Shared() {
    static const GeneratedPictures pictures;
    return pictures;
  }
  GeneratedPictures(const GeneratedPictures&) = delete;
  GeneratedPictures& operator=(const GeneratedPictures&) = delete;

  std::filesystem::path Glyphs() const { return m_folder.Path() / "glyphs"; }
  std::filesystem::path Gobos() const { return Glyphs() / "gobo"; }
  std::filesystem::path Skin() const { return m_folder.Path() / "skin"; }
  // Reads the generated gobo libraries into a proxy root's gobo manager.
  void LoadGobos(CPrxGoboManager& gobos) const { gobos.Load(Gobos()); }

  // The flat colour of a picture ("skin" for the skin's); transparent black for one not generated.
  CColour8 Colour(const std::string& page, const std::string& name) const {
    const auto found = m_colours.find(page + "/" + name);
    return found == m_colours.end() ? CColour8(0u) : found->second;
  }

 private:
  // Opaque colours that differ in every picture written.
  CColour8 NextColour() {
    const unsigned int n = ++m_count;
    return CColour8(static_cast<unsigned char>(37 * n % 251), static_cast<unsigned char>(n % 256),
                    static_cast<unsigned char>(n / 256 * 64 + 16), 255);
  }
  void Write(const std::filesystem::path& folder, const std::string& page, const std::string& name,
             unsigned int width, unsigned int height) {
    const CColour8 colour = NextColour();
    m_colours[page + "/" + name] = colour;
    EXPECT_TRUE(WritePng(folder / (name + "-" + std::to_string(width) + ".png"), width, height, colour)) << name;
  }
  void WritePage(const std::string& page, const std::vector<std::string>& names) {
    for (const std::string& name : names) Write(Glyphs() / page, page, name, c_glyph_width, c_glyph_width);
  }

  void WriteGlyphs() {
    // The frame pieces come from the shipped page; the icons the screens ask for by name are flat.
    const std::filesystem::path shipped = std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources";
    std::filesystem::create_directories(Glyphs() / "display");
    const std::vector<std::string> icons = {"up", "down", "shutter_on", "lamp_on", "lamp_off", "reset", "attribute_off"};
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "glyphs" / "display")) {
      const std::string file = entry.path().filename().string();
      const std::string label = file.substr(0, file.rfind('-'));
      if (std::find(icons.begin(), icons.end(), label) == icons.end())
        std::filesystem::copy_file(entry.path(), Glyphs() / "display" / file);
    }
    WritePage("display", icons);

    std::vector<std::string> names;
    for (unsigned int c = 0; c <= fixtureclass::Unknown; ++c) names.push_back(FixtureClassToString(static_cast<TFixtureClass>(c)));
    WritePage("class", names);
    names.clear();
    for (unsigned int p = 0; !PartToString(static_cast<TPart>(p)).empty(); ++p) names.push_back(PartToString(static_cast<TPart>(p)));
    WritePage("part", names);
    names.clear();
    for (unsigned int t = 0; t < 64; ++t)
      if (!CDmxRange::TypeToString(static_cast<TRangeType>(t)).empty()) names.push_back(CDmxRange::TypeToString(static_cast<TRangeType>(t)));
    WritePage("range", names);
    names.clear();
    for (unsigned int m = 0; !MatrixMappingToString(static_cast<TMatrixMapping>(m)).empty(); ++m)
      names.push_back(MatrixMappingToString(static_cast<TMatrixMapping>(m)));
    WritePage("mapping", names);
    names.clear();
    for (unsigned int f = 1; f <= 8; ++f) names.push_back("facet_" + std::to_string(f));
    WritePage("prism", names);
    names.clear();
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "languages")) names.push_back(entry.path().stem().string());
    WritePage("language", names);
  }

  // Gobo libraries: "library.txt" (the quoted prefix, then the quoted notes) and BMP pictures.
  void WriteGobos() {
    for (const auto& [library, count] : GoboLibraries()) {
      const std::filesystem::path folder = Gobos() / library;
      std::filesystem::create_directories(folder);
      m_folder.Write("glyphs/gobo/" + library + "/library.txt",
                     "\"" + library.substr(0, 2) + "_\"\n\"Generated for the tests\"\n");
      for (unsigned int k = 0; k < count; ++k) {
        const std::string name = library + " " + std::to_string(k + 1);
        const CColour8 colour = NextColour();
        m_colours["gobo/" + library + "/" + name] = colour;
        CSurfaceAdapter surface(Solid(c_gobo_width, c_gobo_width, colour));
        EXPECT_EQ(SDL_SaveBMP(surface.Get(), (folder / (name + ".bmp")).string().c_str()), 0) << name;
      }
    }
  }

  void WriteSkin() {
    Write(Skin(), "skin", "background", 1024, 768);
    Write(Skin(), "skin", "background_wsvga", 1024, 600);
    Write(Skin(), "skin", "background_sxga", 1280, 1024);
    for (const std::string& face : ToolbarFaces())
      for (const char* state : {"_off_up", "_on_up", "_off_down", "_on_down"}) Write(Skin(), "skin", face + state, 50, 48);
  }

  TempDir m_folder{"pictures"};
  std::map<std::string, CColour8> m_colours;
  unsigned int m_count = 0;
};

}  // namespace support
