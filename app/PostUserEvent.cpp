/*
 * Turns requests into SDL events that wait in the queue until they are polled.
 */
#include <SDL.h>

#include "app/App.h"

void CApp::PostUserEvent(int code) {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  event.user.code = code;
  SDL_PushEvent(&event);
}

void CApp::ExitApplication() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}
