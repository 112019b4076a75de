#pragma once
// A text a widget shows, kept as its owner gave it: a phrase of the program's own is shown in the
// selected language, translated again at every change of language (CArea2::Relabel); a text of the
// user's (a label they typed, a value) is shown exactly as given, in every language.
#include <string>

#include "ui/ToolkitServices.h"

struct CGivenText {
  std::string text;
  bool translate = false;
  // Capitals, for a translated phrase; the owner capitalises a user's text itself if it wants to.
  bool upper = false;

  std::string Shown() const { return translate ? toolkit::Translate(text, upper) : text; }
};
