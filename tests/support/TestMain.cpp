// Entry point of every test program: headless SDL drivers and a home folder of its own,
// so no test reaches a display, a sound card or the user's real files.
#include <SDL_stdinc.h>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

int main(int argc, char** argv) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  support::TempDir home("home");
  setenv("HOME", home.Path().c_str(), 1);
  testing::InitGoogleTest(&argc, argv);
  // As the program does: libcurl's global set-up once, before any thread starts.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  const int result = RUN_ALL_TESTS();
  curl_global_cleanup();
  return result;
}
