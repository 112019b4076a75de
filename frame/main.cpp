// Entry point of the program: the application object starts everything, runs the main loop until
// a quit is accepted, and shuts everything down again; its exit status is the program's.
#include <curl/curl.h>

#include <cstdio>
#include <new>

#include "app/ProgramVersion.h"
#include "core/Reason.h"
#include "core/Shortage.h"
#include "frame/App2.h"
#include "frame/ProgramParts.h"

int main(int argc, char** argv) {
  // libcurl's global set-up is not thread-safe: once, before any thread of ours starts.
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // What is kept only to be quicker gives way before any allocation reports a shortage.
  shortage::InstallNewHandler();
  int status = 0;
  // The application object says itself what its start had no memory for; this is only the last net
  // for what it could not catch (its own first members), which leaves no thread of ours running.
  try {
    CApp2 app(ProgramVersion(), argc, argv, std::string(), ProgramParts());
    app.Loop();
    status = app.GetExitStatus();
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "Memory ran out (%s); the program ends\n", reasons::Key(TReason::NotEnoughMemory));
    status = CApp2::c_exit_short_of_memory;
  }
  curl_global_cleanup();
  return status;
}
