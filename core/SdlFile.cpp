/*
 * Wraps a stream from files::OpenRegularStream in an SDL stream that owns it.
 */
#include "core/SdlFile.h"

#include <SDL_error.h>

#include <cstdio>

#include "core/Files.h"

namespace sdlfile {

SDL_RWops* OpenRegular(const std::filesystem::path& path, std::string& reason) {
  std::FILE* stream = files::OpenRegularStream(path, reason);
  if (!stream) return nullptr;
  SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
  if (!source) {
    reason = SDL_GetError();
    // Without an SDL stream nothing else would close the file.
    std::fclose(stream);
  }
  return source;
}

}  // namespace sdlfile
