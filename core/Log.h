#pragma once
// Logging for code below the application services. The services install the real sink at
// start-up (CApp::Log); until then, and in tests, messages go to standard output.
#include <string>

namespace core {

using LogSink = void (*)(const std::string& source, const std::string& text, int level);

void SetLogSink(LogSink sink);
void Log(const std::string& source, const std::string& text, int level = 0);

}  // namespace core
