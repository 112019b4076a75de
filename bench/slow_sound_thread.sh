#!/usr/bin/env bash
# Runs a ThreadSanitizer test program with SDL's sound thread held 1.5 s before it first reads
# SDL's hint list, as on a machine too loaded to schedule it: whatever the program's thread adds to
# that list meanwhile (an SDL hint set, a window or renderer made) is then reported as a race. It
# makes a rare report of a loaded CI machine come every time a process starts several applications
# (ThreadSanitizer tells each race once a process). Needs gcc.
# Usage: bench/slow_sound_thread.sh PROGRAM [GTEST ARGUMENTS...]
#   e.g. bench/slow_sound_thread.sh build-tsan/test_frame --gtest_filter='App2InputTest*'
set -euo pipefail
program=$1
shift
shim=$(mktemp -d)
trap 'rm -rf "$shim"' EXIT
cat > "$shim/slow.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <string.h>
#include <unistd.h>
static __thread int held;
/* SDL reads a hint through getenv first: its sound thread is held there once. */
char* getenv(const char* name) {
  static char* (*real)(const char*);
  if (!real) real = (char* (*)(const char*))dlsym(RTLD_NEXT, "getenv");
  if (!held) {
    char thread[32] = "";
    pthread_getname_np(pthread_self(), thread, sizeof thread);
    if (strncmp(thread, "SDLAudio", 8) == 0) {
      held = 1;
      usleep(1500 * 1000);
    }
  }
  return real(name);
}
C
gcc -shared -fPIC -O1 "$shim/slow.c" -o "$shim/slow.so" -ldl
cd "$(dirname "$program")"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LD_PRELOAD="$shim/slow.so" "./$(basename "$program")" "$@"
