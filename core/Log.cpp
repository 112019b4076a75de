#include "core/Log.h"

#include <atomic>
#include <cstdio>

namespace core {
namespace {

void StdoutSink(const std::string& source, const std::string& text, int) {
  std::printf("[%s] %s\n", source.c_str(), text.c_str());
}

std::atomic<LogSink> g_sink{&StdoutSink};

}  // namespace

void SetLogSink(LogSink sink) { g_sink.store(sink ? sink : &StdoutSink); }

void Log(const std::string& source, const std::string& text, int level) { g_sink.load()(source, text, level); }

}  // namespace core
