// make_resources: draws every picture the program ships into a resources folder, deterministically.
// Usage: make_resources <resources folder> <font file> [language folder], the last for the language
// icons. Run through scripts/make-resources.
// A folder it writes holds only its pictures: a picture file of an earlier run that no page
// draws any more is removed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "Pictures.h"
#include "core/SurfaceAdapter.h"

namespace fs = std::filesystem;

namespace art {

Fonts::~Fonts() {
  for (auto& [size, font] : m_open)
    if (font) TTF_CloseFont(font);
}

TTF_Font* Fonts::Get(int size) {
  auto it = m_open.find(size);
  if (it == m_open.end()) it = m_open.emplace(size, TTF_OpenFont(m_path.c_str(), size)).first;
  if (!it->second) std::fprintf(stderr, "make_resources: cannot open %s: %s\n", m_path.c_str(), TTF_GetError());
  return it->second;
}

}  // namespace art

namespace {

// The pages, in the order they are drawn. A new page of pictures is one more line here.
void (*const c_pages[])(std::vector<art::Picture>&, art::Inputs&) = {
    art::AddDisplayPage,
    art::AddSkinPage,
    art::AddToolbarPage,
    art::AddIconPages,
};

bool Write(const art::Picture& picture, const fs::path& file) {
  CSurfaceAdapter surface(picture.image);
  if (IMG_SavePNG(surface.Get(), file.c_str()) != 0) {
    std::fprintf(stderr, "make_resources: cannot write %s: %s\n", file.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: make_resources <resources folder> <font file> [language folder]\n");
    return 2;
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "make_resources: TTF_Init: %s\n", TTF_GetError());
    return 1;
  }
  const fs::path root = argv[1];
  bool ok = true;
  std::map<fs::path, std::set<fs::path>> written;
  {
    art::Fonts fonts(argv[2]);
    art::Inputs inputs{fonts, argc == 4 ? fs::path(argv[3]) : fs::path()};
    std::vector<art::Picture> pictures;
    for (auto page : c_pages) page(pictures, inputs);
    for (const art::Picture& picture : pictures) {
      const fs::path folder = root / picture.folder;
      // A label's spaces are written as '_', which the glyph lookup takes for a space.
      std::string label = picture.label;
      std::replace(label.begin(), label.end(), ' ', '_');
      const fs::path file = folder / (label + "-" + std::to_string(picture.image.GetWidth()) + ".png");
      std::error_code error;
      fs::create_directories(folder, error);
      if (!written[folder].insert(file.filename()).second) {
        std::fprintf(stderr, "make_resources: %s is drawn twice\n", file.c_str());
        ok = false;
      }
      ok = Write(picture, file) && ok;
    }
    std::printf("%zu pictures written under %s\n", pictures.size(), root.c_str());
  }
  for (const auto& [folder, files] : written) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      if (entry.is_regular_file() && entry.path().extension() == ".png" && !files.count(entry.path().filename())) {
        std::printf("removed %s, which no page draws\n", entry.path().c_str());
        fs::remove(entry.path(), error);
      }
    }
  }
  TTF_Quit();
  return ok ? 0 : 1;
}
