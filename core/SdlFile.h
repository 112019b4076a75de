#pragma once
// SDL's readers (pictures, fonts, sounds) open a path they are given for themselves, and would wait
// on a named pipe put there. They are given a stream over a file opened as every reader of this
// program opens one instead (files::OpenRegular): only a regular file, nothing waited on.
#include <SDL_rwops.h>

#include <filesystem>
#include <string>

namespace sdlfile {

// An SDL stream reading the regular file `path`, which closes the file when it is closed (pass 1
// as the readers' "free source" argument); null with why in `reason`.
SDL_RWops* OpenRegular(const std::filesystem::path& path, std::string& reason);

}  // namespace sdlfile
