// Entry point of the program: starts the application services, writes the start-up report and
// shuts down cleanly. The window, the engine and the main loop join here as they are built.
#include <SDL.h>
#include <SDL_net.h>
#include <curl/curl.h>

#include <cstdio>

#include "app/App.h"

int main(int argc, char** argv) {
  // libcurl's global set-up is not thread-safe: once, before any thread of ours starts.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  {
    CApp app(CVersion(1, 4, 34), argc, argv);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) std::printf("ERROR SDL_Init\n");
    if (SDLNet_Init() != 0) std::printf("ERROR SDLNet_Init\n");
    CApp::UpdateIpAddress();
    CApp::PrintLogSdlInfo();
    app.PrintLogInfo();
    SDLNet_Quit();
    SDL_Quit();
  }
  curl_global_cleanup();
  return 0;
}
