#pragma once
// For one scope, a disk with no room left: every write of content fails as a full disk refuses it
// (ENOSPC by default), while renames and links, which take no room, go on.
#include <cerrno>

#include "core/Files.h"

namespace support {

class RefusedWrites {
 public:
  explicit RefusedWrites(int error = ENOSPC) { files::SetRefusedWrites(error); }
  ~RefusedWrites() { files::SetRefusedWrites(0); }
  RefusedWrites(const RefusedWrites&) = delete;
  RefusedWrites& operator=(const RefusedWrites&) = delete;
};

}  // namespace support
