/*
 * Formats in two passes, one to measure and one to write, while the calling thread is switched to
 * the C locale.
 */
#include "core/Printf.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace strfmt {

std::string Printf(const char* format, ...) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const locale_t previous = uselocale(c_locale);
  va_list args;
  va_start(args, format);
  va_list copy;
  // Each pass uses up its argument list, so measuring gets a copy.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (length > 0) {
    out.resize(static_cast<std::size_t>(length));
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  uselocale(previous);
  return out;
}

}  // namespace strfmt
