/*
 * Expands the two path macros here; callers just link this.
 */
#include "tests/support/BuildPaths.h"

namespace support {

const char* SourceDir() { return BRAKFELD_PATH_SOURCE; }
const char* BinaryDir() { return BRAKFELD_PATH_BINARY; }

}  // namespace support
