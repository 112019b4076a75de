#pragma once
// The pictures the program ships, drawn by this generator, page by page. A page is a function
// that appends its pictures; main() lists the pages.
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/OrlamoImage.h"

namespace art {

// The font the program ships, opened at any size.
class Fonts {
 public:
  explicit Fonts(std::string path) : m_path(std::move(path)) {}
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  // Null when the file cannot be opened.
  TTF_Font* Get(int size);

 private:
  std::string m_path;
  std::map<int, TTF_Font*> m_open;
};

// What the pages draw from: the font, and the language files whose icons the language page draws.
struct Inputs {
  Fonts& fonts;
  std::filesystem::path languages;
};

struct Picture {
  std::string folder;  // under the resources folder
  std::string label;   // the name the program asks for; the file is "<label>-<width>.png"
  COrlamoImage image;
};

// glyphs/display: the widget frame pieces and the widget icons, white masks the widgets recolour.
void AddDisplayPage(std::vector<Picture>& pictures, Inputs& inputs);
// skin: the main screen's backgrounds, the keyboard pictures and the cursor shapes.
void AddSkinPage(std::vector<Picture>& pictures, Inputs& inputs);
// skin: the main screen's toolbar faces, "<command>_<off|on>_<up|down>".
void AddToolbarPage(std::vector<Picture>& pictures, Inputs& inputs);
// glyphs/class, part, range, mapping, prism and language: the icons of the grids and pickers.
void AddIconPages(std::vector<Picture>& pictures, Inputs& inputs);

}  // namespace art
