// The least SDL program that opens the program's window the same way (same size, title, renderer
// choice and texture) and presents one picture: the yardstick of the start-up benchmark.
// Prints the milliseconds from BENCH_T0_NS (CLOCK_MONOTONIC, set by the launcher) to the present.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <ctime>
#include <vector>

#include "bench/LaunchClock.h"

int main(int argc, char** argv) {
  const bool stay = argc > 1 && std::string_view(argv[1]) == "--stay";
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768, 0);
  SDL_SetWindowTitle(window, "BareWindow");
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengles2", SDL_HINT_OVERRIDE);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, 1024, 768);
  std::vector<Uint32> picture(1024 * 768, 0xFF342C28u);
  SDL_UpdateTexture(texture, nullptr, picture.data(), 1024 * 4);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  std::printf("first present %.1f ms\n", MillisecondsSinceLaunch());
  std::fflush(stdout);
  bool quit = !stay;
  while (!quit) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) quit = true;
    }
    SDL_Delay(40);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
