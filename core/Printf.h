#pragma once
// printf-style formatting into a std::string of whatever length the result needs, always with the
// C locale's decimal point.
#include <string>

namespace strfmt {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace strfmt
