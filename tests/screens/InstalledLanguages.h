#pragma once
// The program's language manager over the shipped language files, installed as CApp's for as long
// as it lives. A screen test declares it before its ScreenHarness, so that it outlives the engine,
// which reads it too. With no language selected, texts are translated as they stand, upper-cased
// where asked.
#include <filesystem>

#include "app/App.h"
#include "app/LanguageManager.h"
#include "tests/support/TempDir.h"

namespace screens_test {

struct InstalledLanguages {
  InstalledLanguages() { CApp::i_language_man = &languages; }
  ~InstalledLanguages() { CApp::i_language_man = nullptr; }
  InstalledLanguages(const InstalledLanguages&) = delete;
  InstalledLanguages& operator=(const InstalledLanguages&) = delete;

  support::TempDir common{"languages"};
  CLanguageManager languages{false, std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources", common.Path()};
};

}  // namespace screens_test
