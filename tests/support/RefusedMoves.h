#pragma once
// For one scope, a file system that has neither RENAME_NOREPLACE nor hard links, as some FUSE and
// network mounts: every file put aside or renamed goes by a copy made new under its name.
#include <cerrno>

#include "core/Files.h"

namespace support {

class RefusedMoves {
 public:
  // Not `refused`: the file system at hand, so that a test can run on both.
  explicit RefusedMoves(bool refused = true, int rename_error = EINVAL, int link_error = EPERM) {
    if (refused) files::SetRefusedMoves(rename_error, link_error);
  }
  ~RefusedMoves() { files::SetRefusedMoves(0, 0); }
  RefusedMoves(const RefusedMoves&) = delete;
  RefusedMoves& operator=(const RefusedMoves&) = delete;
};

}  // namespace support
