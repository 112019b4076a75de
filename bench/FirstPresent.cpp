// The program's own start-up up to its first present, then a clean shutdown. Prints the
// milliseconds from BENCH_T0_NS (CLOCK_MONOTONIC, set by the launcher) to that present, and the
// milliseconds the shutdown took.
#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "frame/App2.h"
#include "frame/ProgramParts.h"

namespace {
long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}
double MillisecondsSince(long long t0) { return static_cast<double>(NowNs() - t0) / 1e6; }
}  // namespace

int main(int argc, char** argv) {
  const char* t0_text = std::getenv("BENCH_T0_NS");
  const long long t0 = t0_text ? std::atoll(t0_text) : NowNs();
  curl_global_init(CURL_GLOBAL_DEFAULT);
  long long closing = 0;
  {
    CApp2 app(CVersion(1, 4, 34), argc, argv, std::string(), ProgramParts());
    app.PrepareLoop();
    while (app.GetPresentCount() == 0 && app.Frame()) {
    }
    // The frame may have slept after its present: date the present itself.
    const double since_present =
        static_cast<double>(SDL_GetPerformanceCounter() - app.GetLastPresentCounter()) * 1000.0 /
        static_cast<double>(SDL_GetPerformanceFrequency());
    std::printf("first present %.1f ms\n", MillisecondsSince(t0) - since_present);
    std::fflush(stdout);
    closing = NowNs();
  }
  curl_global_cleanup();
  std::printf("shutdown %.1f ms\n", MillisecondsSince(closing));
  return 0;
}
