#include "core/Log.h"

#include <atomic>
#include <cstdio>

#include "core/Reason.h"

namespace core {
namespace {

void StdoutSink(const std::string& source, const std::string& text, int) {
  std::printf("[%s] %s\n", source.c_str(), text.c_str());
}

std::atomic<LogSink> g_sink{&StdoutSink};

}  // namespace

void SetLogSink(LogSink sink) { g_sink.store(sink ? sink : &StdoutSink); }

void Log(const std::string& source, const std::string& text, int level) {
  // A reason the program worded itself reads in English, whatever line it was put in.
  const LogSink sink = g_sink.load();
  if (reasons::Holds(text)) {
    sink(source, reasons::English(text), level);
    return;
  }
  sink(source, text, level);
}

}  // namespace core
