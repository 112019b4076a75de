/*
 * Formats a byte count as size text, rounding down: 1536 gives "1kB".
 */
#include "core/BaseFile.h"

std::string CBaseFile::GetSize() const {
  if (m_size < 1024u) return std::to_string(m_size);
  if (m_size < 1048576u) return std::to_string(m_size / 1024u) + "kB";
  return std::to_string(m_size / 1048576u) + "MB";
}
