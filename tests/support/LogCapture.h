#pragma once
// Installs a logger of its own as the program's log for its lifetime and reads back what was logged.
// Header-only: for test programs that link the application services.
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/Context.h"
#include "app/Logger.h"
#include "tests/support/TempDir.h"

namespace support {

class LogCapture {
 public:
  LogCapture() : m_logger(2, m_folder.Path()) { m_context.logger.Give(&m_logger); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Everything logged so far, one "[time] [source] text" entry per line.
  std::string Text() {
    m_logger.Save();
    std::ifstream in(m_folder.Path() / m_logger.GetFilename(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::size_t Count(const std::string& needle) {
    const std::string text = Text();
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
  }

 private:
  TempDir m_folder{"log"};
  CLogger m_logger;
  CContext m_context;
};

}  // namespace support
