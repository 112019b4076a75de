#pragma once
// Where the test programs find the source tree and the build folder. Every test
// program reads BRAKFELD_SOURCE_DIR and BRAKFELD_BINARY_DIR through these, so
// that no object of a test file holds the clone's path and the compiler cache
// serves every clone of the same code.
namespace support {
const char *SourceDir();
const char *BinaryDir();
} // namespace support
